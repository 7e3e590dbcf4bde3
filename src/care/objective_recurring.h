#pragma once
// Objectives that count repeated care actions within a game day: bottle feeds (ObjectiveFeed), baths
// (ObjectiveWash) and high-chair meals (ObjectiveHighChair). Each counts recurrences, is done after
// numberOfRecurrences, keeps the moment of the last one and offers a countdown until the next is due. The
// parameter text: the done flag ("0"/"1"), the last moment (100-ns ticks, universal time; 0 = never) and the
// recurrences counted today, separated by blanks; after a reset "0 0 0". A text of two fields or fewer is
// replaced by "0 0 0" before it is read; a field that is no number stops the reading.
#include <cstdint>
#include <string>

#include "care/objective.h"

namespace game {

class DragAnimation;

// What the three share.
class RecurringObjective : public Objective {
 public:
  using Base = Objective;
  static void describe(engine::TypeBuilder<RecurringObjective>& b);

  float totalTime = 10800;  // seconds from one recurrence until the next is due
  int numberOfRecurrences = 1;
  float partialRecurrencePoints = 0;  // share of the engine's parentPoints paid at a recurrence
  bool withPreciseTime = true;        // false: current only once totalTime has run out since the last one
  std::string readyBaseName;          // key of the text shown when the next recurrence is due

  int64_t lastTime = 0;
  int currentRecurrences = 0;

  // 0 just after a recurrence, 1 when the next one is due, above 1 later.
  float progression();
  // The countdown until the next recurrence.
  std::string countdownText();

  // 0: the ready text when the next recurrence is due, else the countdown; any other index: the count.
  std::string ToString(int index) override;
  // One recurrence of a feed or a bath (see the source).
  void tryDone() override;
  bool canBeCurrent() override;
  void reset(int numDays) override;
  void parameterSet() override;
  void doneTrigger() override;

 protected:
  // The text "0 <moment> <recurrences>" of a recurrence that has not completed the objective.
  std::string openText(int64_t moment) const;
  // The partial share of a recurrence, when there is one.
  void payRecurrence();
  // The completion at the limit, judged by whether the objective was due when the recurrence began: the
  // recurrence itself restarts the countdown.
  void completeRecurrence(bool wasDue);

 private:
  bool dueAtRecurrence_ = false;
};

class ObjectiveFeed : public RecurringObjective {
 public:
  using Base = RecurringObjective;
  static void describe(engine::TypeBuilder<ObjectiveFeed>& b);
  ObjectiveFeed() { readyBaseName = "feedNow"; }

  engine::Ref<DragAnimation> biberon;  // the bottle of the feeding place
  int daysPerIncrement = 7;            // game days per amount step; 0: no steps; -1: one step less a day
  float baseValue = 60, incrementValue = 30, scaleValue = 240, maxValueShowed = 240;

  // Amount steps for the baby's day.
  int steps();
  // The bottle level (1 = full) at or below which a feed counts.
  float calculatedMaxValue();
  // Gives the bottle its opening limit. The bottle's drag-to-open component does not take one yet.
  void SetupBiberon() {}

  void parameterSet() override;
  // The milk amount.
  std::string ToString() override;
  using RecurringObjective::ToString;
};

class ObjectiveWash : public RecurringObjective {
 public:
  using Base = RecurringObjective;
  static void describe(engine::TypeBuilder<ObjectiveWash>& b) {}
  ObjectiveWash() {
    totalTime = 21600;
    numberOfRecurrences = 2;
    readyBaseName = "washNow";
  }
  std::string ToString() override { return ToString(0); }
  using RecurringObjective::ToString;
};

class ObjectiveHighChair : public RecurringObjective {
 public:
  using Base = RecurringObjective;
  static void describe(engine::TypeBuilder<ObjectiveHighChair>& b);
  ObjectiveHighChair() {
    totalTime = 21600;
    numberOfRecurrences = 2;
    readyBaseName = "highChairNow";
  }

  int inactiveForDays = 15;
  std::string baseStringWhenElapsed, baseStringWhenNotElapsed, baseStringWhenElapsed2, baseStringWhenNotElapsed2;

  // One meal: counted; before the objective is done it moves towards done (the completing meal pays no
  // partial share); the last moment moves in any case.
  void tryDone() override;
  // A recurrence that never completes.
  void failing();
  bool inactive() override;
  std::string ToString() override { return ToString(0); }
  std::string ToString(int index) override;
};

}  // namespace game
