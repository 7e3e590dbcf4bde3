#pragma once
// The rattle: played by shaking the phone, it calms a crying baby and is put away by the back key or by
// activities that need the baby (the hug stops it). This holds the configuration and the stop; the playing
// itself comes with the toys.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "scene/back_stack.h"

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
  engine::Ref<engine::Object> sonaglio;  // the rattle's model, shown while playing
  engine::Ref<CharacterBase> characterBase;
  engine::Ref<Objective> objective;  // completed by calming a crying baby

  bool inShake = false, firstShake = false, inBack = false;

  // Puts the rattle away: the routines stop, the rattling flag clears, the calming request the rattle holds
  // (if any) is released, the model hides and the component switches off; off the back stack unless the
  // back key is closing it.
  void stop();
  bool back() override;
  // The rattle took a calming request of the baby (the play takes it, the stop gives it back).
  bool holdsCalming() const { return holdsCalming_; }

 protected:
  bool holdsCalming_ = false;
};

}  // namespace game
