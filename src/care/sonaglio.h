#pragma once
// The rattle: shown while it plays (at most maximumTime seconds from its start), it squeaks and swings while
// the phone is shaken; the first shake of a play calms a crying baby. The back key, a lost interface sync
// and the hug put it away. SonaglioGame is the rattle item of the toy viewer: the games slot starts and
// stops the rattle through it.
#include "care/game_toy.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/back_stack.h"

namespace engine {
class AudioSource;
}

namespace game {

class CharacterBase;
class Objective;

class Sonaglio : public engine::Behaviour, public IBackStack {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Sonaglio>& b);

  float minimumStopCrying = 3, maximumStopCrying = 30;  // seconds, range of the calming delay
  float maximumTime = 10;                               // seconds of play
  float minimumMagnitude = 0.3f;                        // acceleration change that counts as shaking
  float smoothPower = 0.5f;
  engine::Ref<engine::Object> shakeMin, shakeMax, shakeNeutral;  // poses of the rattle (world pose)
  engine::Ref<engine::Object> sonaglio;                          // the rattle's model, shown while playing
  engine::Ref<CharacterBase> characterBase;                      // missing: the first one under the scene root
  engine::Ref<Objective> objective;                              // completed by calming a crying baby

  bool inShake = false, firstShake = false, inBack = false;

  // Takes the rattle out: enabled, the play routine (re)started from a fresh first shake. Bound as "start"
  // (the C++ name start is the engine's start hook).
  void startPlay();
  // Puts the rattle away: the routines stop, the rattling flag clears, the calming request the rattle holds
  // (if any) is released, the model hides and the component switches off; off the back stack unless the
  // back key is closing it.
  void stop();
  // The back key: closes the rattle and the element beneath it.
  bool back() override;
  // A lost match of the interface sync puts the rattle away.
  void syncMatch(bool match);
  // The rattle took a calming request of the baby (the first shake takes it, the stop gives it back).
  bool holdsCalming() const { return holdsCalming_; }
  // The swing of the last shake frame, -1..1 (0: neutral).
  float swing() const { return swing_; }

 protected:
  bool holdsCalming_ = false;

 private:
  engine::Routine playRoutine();
  engine::Routine shakeRoutine();
  // Everything of stop() but stopping the routines (the play routine ends itself through it).
  void putAway();
  // Swing 0 is the neutral pose; towards shakeMax by a positive swing, towards shakeMin by a negative one.
  void pose(float swing);
  CharacterBase* baby();
  engine::AudioSource* sound() const;
  float swing_ = 0;
};

class SonaglioGame : public Game {
 public:
  using Base = Game;
  static void describe(engine::TypeBuilder<SonaglioGame>& b);
  engine::Ref<Sonaglio> sonaglio;

  void start(SlotPositioningGames* slot) override;
  void stop(SlotPositioningGames* slot) override;
};

}  // namespace game
