#pragma once
// The hug: the player takes the baby out of the cot into the arms. HugBaby moves the camera to the cot in two
// eased legs, parents the baby to the arms' joint and hands over to the tilt input (InputHugBaby on the same
// object), which rocks the view and calms the baby; the back key plays the legs in reverse and puts the baby
// back. Feeding and medicine run inside the hug and lock it against the back key meanwhile.
//
// States: idle -> entering (first leg, inputs exclusive, back stack locked) -> taking (second leg, baby on the
// joint) -> held (tilt input on, place Hug, inputs back, store saved) -> leaving (rotation reset, second leg
// reversed, baby back in the cot, first leg reversed) -> idle (back in the place the hug started from, flags
// cleared).
//
// Calming requests: the hug holds at most one (taken when the tilt input calms a crying baby without `sleep`)
// and releases that one, once, when the hug ends.
#include <memory>
#include <string>
#include <vector>

#include "controls/gui_state.h"
#include "engine/animation/clip.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "objects/area_action_base.h"
#include "scene/back_stack.h"
#include "scene/easer.h"

namespace engine {
class Animation;
class Renderer;
}  // namespace engine

namespace game {

class ButtonInput;
class CameraRotation;
class CharacterBase;
class GUIInfo;
class InputHugBaby;
class InputStack;
class ObjectViewer;
class SequenceWait;
class Sonaglio;

class HugBaby : public AreaActionBase, public IBackStack {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<HugBaby>& b);

  // Camera clips (their lengths time feedAct and the rotation reset of the stop).
  engine::Ref<engine::Animation> cameraAnimator;
  std::shared_ptr<engine::AnimationClip> firstClip, secondClip, firstClipReverse, secondClipReverse;
  // The baby and where it goes.
  engine::Ref<engine::Object> joint;       // the arms' joint the baby is parented to while held
  engine::Ref<engine::Object> baby;        // the baby object
  engine::Ref<engine::Object> baseParent;  // the baby's parent in the cot
  int referenceEnding = 0;                 // the Reference under the baby marking the camera's end pose
  // Tutorial steps.
  engine::Ref<SequenceWait> sequenceWait, stopSequenceWait, stopCryingSequenceWait;
  bool feed = false;                         // the end of the hug keeps the camera near the cot
  engine::Ref<engine::Object> rotateCamera;  // pivot turned by the tilt input
  engine::Ref<CameraRotation> mainCamera, cameraRotation;
  bool permitBack = true;
  bool backOnlyAfterStopCrying = false;
  bool crying = false;  // cleared by stopCrying
  bool backWithStopMotion = true;
  engine::Ref<GUIInfo> guiInfo;
  std::vector<engine::Ref<engine::Renderer>> objectsToHide;
  float minimumStopCrying = 3, maximumStopCrying = 30;
  engine::Ref<Sonaglio> sonaglio;
  engine::Ref<engine::Object> cameraPosition;  // the camera moved by the legs
  EaserEase curve = EaserEase::InSine;
  engine::Ref<ButtonInput> buttonForMilk;
  engine::Ref<ObjectViewer> viewerForMilk;
  bool sleep = false;  // calming sends the baby into a forced nap
  std::vector<engine::Ref<engine::Behaviour>> disabled, disabledPermanently;
  engine::Vec3 displacementVector{0};
  float animation1Time = 2, animation2Time = 1;
  bool reenablingDisable = true;

  // Run time.
  bool stopped = false, wait = false, goBack = false, inAnimation = false;
  bool lockedWithAction = false;  // feeding or medicine runs
  bool stopping = false;          // from the stop until the next start
  bool isPlaying = false, isPlaying2 = false;
  bool playUpdateStop = false, playTerminateStop = false;
  engine::Vec3 startingPosition{0};
  engine::Quat startingRotation = engine::maths::identity();
  engine::Vec3 refBedPosition{0};
  engine::Quat refBedRotation = engine::maths::identity();
  engine::Ref<engine::Object> endingTransformation;
  engine::Ref<engine::Component> animationToGoBack;      // a back-stack element removed when the hug ends
  engine::Ref<engine::Object> animationHugNextReceiver;  // told "hugTerminated"
  bool holdsCalming() const { return holdsCalming_; }
  // The baby is in the arms and the hug is not leaving: feeding and medicine may start.
  bool held() const { return held_; }

  DraggingType type() const override { return DraggingType::Use; }
  // Starts the hug.
  void act() override;
  // The back key: refused while entering, while feeding, when not permitted or while crying with
  // backOnlyAfterStopCrying; otherwise the stop starts.
  bool back() override;
  // An editor-bound end of the hug.
  void stopMotion();
  // The tilt input has calmed the baby.
  void stopCrying();
  void setupHugAction();
  void reinitialize();
  void feedAct();
  void reset(float time);
  void hideObjects(bool hide);

  void update() override;

  CharacterBase* characterBase();
  InputHugBaby* inputHug();

 private:
  void stop();
  void terminate();
  void updateStop();
  void terminateStop();
  void setPlace(int place);
  void setPreHugging(bool value);
  void setHugging(bool value);
  void findEnding();
  engine::Routine animation1(bool reverse);
  engine::Routine animation2(bool reverse);
  engine::Routine take();
  engine::Routine resetRotation(float time);
  BackStack* backStack();
  InputStack* inputStack();

  engine::Ref<CharacterBase> characterBase_;
  engine::Ref<BackStack> backStack_;
  engine::Ref<InputStack> inputStack_;
  bool holdsCalming_ = false;  // this hug asked the baby to stop crying and has not released it
  // Where the player was when the hug started (the cot view unless known); the ended hug goes back there, so a
  // hug started from the room gives the room's controls back.
  GUIState::Place placeBefore_ = GUIState::Place::Bed;
  bool held_ = false;
};

// Plays a looped hug clip on the character of its own object while enabled; stopCrying plays the calming clip
// once and gives the clip choice back to the baby's behaviour.
class HugAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HugAction>& b);
  std::string animationName, stopCryingAnimationName;

  void stopCrying();
  void onEnable() override;

 private:
  engine::Routine loop();
  engine::Routine calm();
};

// A special hug entered through an entry animation: swaps the hug's clips and path for its own while inside.
class ChangeHugBabyParameters : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChangeHugBabyParameters>& b);

  engine::Ref<HugBaby> hugBaby;
  std::shared_ptr<engine::AnimationClip> firstClip, secondClip, firstClipReverse, secondClipReverse;
  engine::Ref<engine::Object> animationToGoBack;  // carries a back-stack element
  engine::Vec3 displacementVector{0};
  int reference = 0;
  float animation1Time = 2, animation2Time = 1;
  bool reenablingDisable = true;
  bool endingWithHugTermination = false;

  void startPlayAnimation(bool reversing);
  void hugTerminated();
  void onEnable() override;

 private:
  struct Values {
    std::shared_ptr<engine::AnimationClip> firstClip, secondClip, firstClipReverse, secondClipReverse;
    engine::Vec3 displacementVector{0};
    int reference = 0;
    float animation1Time = 2, animation2Time = 1;
    bool reenablingDisable = true;
  };
  void restore();
  bool saved_ = false;
  Values saved_values_;
};

// Mirrors its object's place once, one frame after its start: p + (d.x, d.y, -d.z) with p the mirror point
// and d the target reference's position minus p.
class MirrorHugRef : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<MirrorHugRef>& b);
  engine::Ref<engine::Object> targetReference, pointForMirroring;
  void start() override;

 private:
  engine::Routine mirror();
};

// Holds a hug for scene data.
class HugRoute : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HugRoute>& b) { b.field("target", &HugRoute::target); }
  engine::Ref<HugBaby> target;
};

}  // namespace game
