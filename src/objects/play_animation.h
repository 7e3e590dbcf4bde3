#pragma once
// Activity entry animations. Entering an activity plays a camera clip while the inputs are held off, then
// switches the interface context to the activity's place; leaving plays it back (the back key, or the activity
// through the back stack) and restores the place and the camera. The activity's controller hears
// "startPlayAnimation" and "endPlayAnimation" (bool: leaving) at both ends of each run.
//
// Timeline of an entry with clip length L: at 0 the inputs go off and the start message goes out; at the pre
// time the clip starts and the entry goes on the (locked) back stack; at pre + L the inputs come back, the end
// message goes out, the place switches and the back stack unlocks; at pre + L + post the end lists apply and a
// waiting script step is released. The exit mirrors it.
#include <memory>
#include <string>
#include <vector>

#include "controls/gui_state.h"
#include "controls/trigger_action_sprite.h"
#include "engine/animation/clip.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "objects/area_action_base.h"
#include "scene/back_stack.h"

namespace engine {
class Animation;
}

namespace game {

class BackStack;
class CameraRotation;
class CharacterBase;
class DressBaby;
class GUIInfo;
class GameData;
class InputStack;
class PushableGUI;
class SequenceWait;
class WashBaby;

// What both kinds of entry share: the timeline, the camera limits, the baby's preparation and the back stack.
class EntryAnimation : public AreaActionBase, public IBackStack {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<EntryAnimation>& b);

  // Clip.
  engine::Ref<engine::Animation> objectToAnimate;
  std::shared_ptr<engine::AnimationClip> animationClip;
  float preTime = 0, postTime = 0, reversePreTime = 0, reversePostTime = 0;
  engine::Ref<engine::Object> endReceiver;  // none: this object
  bool permitBack = true;
  // Camera.
  engine::Ref<CameraRotation> cameraRotation;
  bool setLimits = false;
  float maxHorizontal = 1, minHorizontal = -1, maxVertical = 1, minVertical = -1;
  float maxZoom = 40, minZoom = 60, naturalZoom = 60;
  // Scene switches.
  std::vector<engine::Ref<engine::Object>> objectsDisabled;  // hidden while inside
  std::vector<engine::Ref<engine::Behaviour>> enableAtStart, enableAtEnd;
  // Interface context.
  GUIState::Place place = GUIState::Place::None;  // None: the place is left alone
  GUIState::Place oldPlace = GUIState::Place::Room;
  engine::Ref<GUIInfo> guiInfo;
  // Baby.
  engine::Ref<engine::Object> baby;  // none: the baby is not touched
  bool avoidCry = true, avoidSleep = true, immediateCry = false, immediateCryOnReturn = true;
  bool immediateCryOnReturnWashing = false;
  engine::Ref<DressBaby> dressBaby;
  engine::Ref<WashBaby> washBaby;
  // Sequencing.
  engine::Ref<SequenceWait> wait;
  bool locked = false;  // holds the way back until the activity's own closing is done
  std::string gameDataString = "game";

  // Run time.
  float oldMaxHorizontal = 0, oldMinHorizontal = 0, oldMaxVertical = 0, oldMinVertical = 0;
  float oldMaxZoom = 0, oldMinZoom = 0, oldNaturalZoom = 0;
  bool ended = false;      // the last clip has reached its end
  bool reversing = false;  // the current run goes back
  bool goBack = false;     // a back request is pending
  bool backing() const { return goBack; }

  // Leaves the free look first, then enters.
  void act() override;
  // The back key or an activity: refused while a clip plays; otherwise the exit starts.
  bool back() override;
  // The beginning of a run (entry or exit).
  void doAnimation(bool reverse);
  // (Re)starts the play routine.
  void play();
  // The clip has ended.
  virtual void endAnimation();
  // After the post time.
  virtual void stop() = 0;
  void setupWait();

  // Reports the required configuration that is missing (the entry then runs without that part).
  void awake() override;

 protected:
  virtual const char* startMessage() const = 0;
  virtual const char* endMessage() const = 0;
  virtual void beginRun(bool /*reverse*/) {}
  virtual bool playsAtOnce() const { return false; }
  // The interface context's sub-camera flag follows the run (on inside, off outside).
  virtual bool switchesSubCamera() const { return false; }
  virtual engine::Routine playRoutine() = 0;

  // An exit waits while the activity holds the way back (not in the tutorial).
  bool heldByLock();
  void send(const char* message);
  void setup(bool exit);
  void resetCamera(float duration);
  // Rewinds the clip and plays it forwards (speed 1 from 0) or backwards (speed -1 from the end).
  void playClip(const std::shared_ptr<engine::AnimationClip>& clip, bool backwards);
  void stopClip(const std::shared_ptr<engine::AnimationClip>& clip);
  // The delayed end of the clip, the stop and the script step's release.
  void scheduleEnds(float clipLength, float stopTime);
  // Puts the entry on the back stack; `lock` holds the back key until the clip ends.
  void pushOnBackStack(bool lock);
  void releaseBackStack();
  bool tutorial();
  BackStack* backStack();
  InputStack* inputStack();

 private:
  engine::Ref<BackStack> backStack_;
  engine::Ref<InputStack> inputStack_;
  engine::Ref<CharacterBase> characterBase_;
  bool exitLockedBack_ = false;  // back() locked the back stack for the exit under way
};

class PlayAnimation : public EntryAnimation, public TriggerActionSprite::Act {
 public:
  using Base = EntryAnimation;
  static void describe(engine::TypeBuilder<PlayAnimation>& b);

  std::shared_ptr<engine::AnimationClip> reverseAnimationClip;  // played forwards on the way back
  bool skipAnimation = false;                                   // no clip: its length counts as 0
  std::vector<engine::Ref<engine::Behaviour>> behavioursDisabledPermanently;
  std::vector<engine::Ref<engine::Behaviour>> disableAtStart, disableAtEnd;
  std::vector<engine::Ref<PushableGUI>> dontShowGUI;
  bool skipResetOnReversing = false;
  bool subCamera = false;
  engine::Ref<PlayAnimation> playNext;  // started when this entry ends
  bool nextFast = false;                // the next run applies at once, without clips
  bool skipNextStack = false;           // the next run stays off the back stack

  DraggingType type() const override { return DraggingType::Observe; }
  void act() override { EntryAnimation::act(); }
  void endAnimation() override;
  void stop() override;

 protected:
  const char* startMessage() const override { return "startPlayAnimation"; }
  const char* endMessage() const override { return "endPlayAnimation"; }
  void beginRun(bool reverse) override;
  bool playsAtOnce() const override { return nextFast; }
  bool switchesSubCamera() const override { return subCamera; }
  engine::Routine playRoutine() override;
};

class PlayAnimationUse : public EntryAnimation {
 public:
  using Base = EntryAnimation;
  static void describe(engine::TypeBuilder<PlayAnimationUse>& b) {}

  DraggingType type() const override { return DraggingType::Use; }
  void stop() override;

 protected:
  const char* startMessage() const override { return "startPlayAnimationUse"; }
  const char* endMessage() const override { return "endPlayAnimationUse"; }
  engine::Routine playRoutine() override;
};

}  // namespace game
