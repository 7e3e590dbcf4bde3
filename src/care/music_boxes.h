#pragma once
// The music boxes: two toys that stand in the room's slots and play a tune that calms the crying baby.
// CarillonAnimator is the cot music box: a tap spins its figure up, the background music fades out, the tune
// plays, and the figure spins down; played while the baby cries awake it completes its objective at once.
// DragAnimatonSong is a toy the player opens by dragging it (a drag-to-open object); once open it plays its tune
// and closes itself slowly while the tune plays. Both ask the crying baby to calm down after a random delay,
// raise a flag of the baby while the tune plays (musicBox, peluche) and are switched on and off by their slot
// ("instantiated", "deleted").
//
// Each toy holds at most one calming request of the baby and gives back only the one it holds, once: a toy
// placed and removed unplayed, or played again before its tune, leaves the baby's calming count as it found it.
#include <string>

#include "baby/character_base.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "input/touch_gesture.h"

namespace engine {
class AudioSource;
}

namespace game {

class BackgroundAudio;
class DragAnimation;

// What both toys share: the room's music and the baby, found when missing, the toy's flag of the baby and the
// one calming request.
class MusicToy : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MusicToy>& b);

  float minimumStopCrying = 3, maximumStopCrying = 30;  // seconds, range of the calming delay
  engine::Ref<BackgroundAudio> backgroundAudio;         // on the main camera
  engine::Ref<CharacterBase> characterBase;

  // Sets the toy's flag of the baby, unless it already has that value or the baby is in a forced nap.
  void changeState(bool begin);
  // The toy took a calming request that it has not given back.
  bool holdsCalming() const { return holdsCalming_; }
  // The toy's flag is up in the baby's record.
  bool babyFlag() const;

 protected:
  // The toy's flag in the baby's record.
  virtual bool CharacterBase::State::*flag() const = 0;
  void findLinks();
  // Asks the baby to calm after a random delay, with the flag raised when it does; none when one is held.
  void requestCalming();
  // Gives back the request held, if any.
  void releaseCalming();
  // The slot took the toy away: the music released with `time`, a pending calming cancelled, the flag down,
  // the input stack rescanned, the request given back.
  void removed(float time);
  engine::AudioSource* tune() const;

 private:
  bool holdsCalming_ = false;
};

class CarillonAnimator : public MusicToy, public TouchGesture::ITouchGesture {
 public:
  using Base = MusicToy;
  static void describe(engine::TypeBuilder<CarillonAnimator>& b);

  float activatedSpeed = 3;  // degrees per second of the figure while playing
  float acceleration = 1;    // change of the spin speed per second when starting and stopping
  float preTime = 1;         // from the music's fade-out to the tune
  float duration = 10;       // the tune's time
  float postTime = 1;        // added to the music hold
  engine::Vec3 axis{0, 1, 0};
  engine::Ref<engine::Object> target;  // the spinning figure
  std::string objectiveName = "cryHouse";

  float speed = 0;

  void instantiated();
  void deleted();
  // The tap: nothing while the tune plays; otherwise the play starts over.
  void act() override;

  void update() override;

 private:
  bool CharacterBase::State::*flag() const override { return &CharacterBase::State::musicBox; }
  engine::Routine move();
  engine::Routine startStop(bool starting);
  void completeObjective();
};

class DragAnimatonSong : public MusicToy {
 public:
  using Base = MusicToy;
  static void describe(engine::TypeBuilder<DragAnimatonSong>& b);

  float startWait = 0.2f;  // before the tune
  float endWait = 0.2f;    // after it

  bool playing = false;
  engine::Ref<DragAnimation> dragAnimation;  // on this object
  engine::Ref<engine::Behaviour> dragGesture;

  void instantiated();
  void deleted();
  void draggedExpansion(bool expanded);

  void onEnable() override;

 private:
  bool CharacterBase::State::*flag() const override { return &CharacterBase::State::peluche; }
  engine::Routine play();
  void findOwn();
  float tuneLength() const;
};

}  // namespace game
