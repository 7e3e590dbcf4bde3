#pragma once
// Objectives whose moment the day draws. ObjectiveCry: the crying baby is to be calmed within a window of
// `duration` seconds from a cry time drawn in [startInitTime, stopInitTime); the text is the done flag, a
// blank and the cry time, and the window follows the text, so it survives a reload. ObjectiveDiaper: a
// diaper gets dirty at a time drawn the same way and is to be changed while it is its turn; diapers form a
// chain through the day (each one's dirty time plus its duration is the earliest dirty time of the next).
#include "care/objective.h"
#include "engine/random.h"

namespace game {

class DiaperCheck;
class DiaperConfigurator;

class ObjectiveCry : public Objective {
 public:
  using Base = Objective;
  static void describe(engine::TypeBuilder<ObjectiveCry>& b);
  ObjectiveCry();

  int startInitTime = 0, stopInitTime = 0, duration = 0;
  int currentTime = 0;  // the drawn cry time, seconds of the day

  // Completes the objective when it is current, not done and not failed.
  void calm(float time);
  void reset(int numDays) override;
  void parameterSet() override;
  void doneTrigger() override;

 private:
  engine::Random random_;
};

class ObjectiveDiaper : public Objective {
 public:
  using Base = Objective;
  static void describe(engine::TypeBuilder<ObjectiveDiaper>& b);
  ObjectiveDiaper();

  int startInitTime = 0, stopInitTime = 0, duration = 0;
  engine::Ref<ObjectiveDiaper> nextDiaper;
  engine::Ref<DiaperCheck> diaperCheck;
  engine::Ref<DiaperConfigurator> diaperConfigurator;
  int currentTime = 0;  // the drawn dirty time, seconds of the day

  // The diaper is dirty now and it is its turn.
  bool inTime();
  // Points the diaper check at the link of the chain that answers now.
  void setupDiaper();
  // The base rule, and until the next diaper's window begins.
  bool current() override;
  // The base rule, or (not changed) the next diaper's window has begun.
  bool failed() override;
  void reset(int numDays) override;
  void parameterSet() override;
  void doneTrigger() override;

 private:
  // The game clock has passed the next diaper's configured start.
  bool nextStarted();
  engine::Random random_;
};

}  // namespace game
