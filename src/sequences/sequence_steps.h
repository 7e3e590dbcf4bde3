#pragma once
// Script steps with one effect each: show or hide an object, switch a component, change what a button or a
// bar allows, start or close an animation, move the camera back, tell the quilt or the wash basin to move.
// A step that "ends at once" lets the runner go on in the same frame; a step of one frame waits one frame
// after its effect. A step whose target is not set logs an error naming its field and does nothing else.
#include <memory>
#include <string>
#include <vector>

#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "sequences/sequence.h"

namespace engine {
class Animation;
class AnimationClip;
class Camera;
}  // namespace engine

namespace game {

class BackButton;
class BarDragInfo;
class ButtonInput;
class CharacterBase;
class DragAnimation;
class DropArea;
class GenerateChildren;
class GUIInfo;
class HelpAction;
class HugBaby;
class InputHugBaby;
class InputObject;
class LavatoioAnimation;
class MyButton;
class ObjectViewer;
class PlayAnimation;
class SetupGUI;
class SwapSceneAction;

// Shows or hides `gameObj`. Ends at once.
class SequenceActivateDeactivate : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceActivateDeactivate>& b);
  engine::Ref<engine::Object> gameObj;
  bool activate = false;
  engine::Routine act(SwapScene* scene) override;
};

// The room controller's automatic lamp on or off. Ends at once.
class SequenceChangeAutoLight : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceChangeAutoLight>& b);
  engine::Ref<GenerateChildren> child;
  bool autoLight = false;
  engine::Routine act(SwapScene* scene) override;
};

// What a bar button answers: taps, drags; optionally unselects it. Ends at once.
class SequenceChangeButtonCharacteristics : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceChangeButtonCharacteristics>& b);
  engine::Ref<ButtonInput> button;
  bool clickable = false, draggable = false, unselect = false;
  engine::Routine act(SwapScene* scene) override;
};

// Whether the listed buttons keep their looks when shown inactive. One frame.
class SequenceChangeButtonsTransparenceStatus : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceChangeButtonsTransparenceStatus>& b);
  std::vector<engine::Ref<MyButton>> buttons;
  bool skipTransparence = false;
  engine::Routine act(SwapScene* scene) override;
};

// The area a bar's buttons are dragged to. Ends at once.
class SequenceChangeDropArea : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceChangeDropArea>& b);
  engine::Ref<DropArea> newArea;
  engine::Ref<BarDragInfo> bar;
  engine::Routine act(SwapScene* scene) override;
};

// Asks the scene manager for the scene `sceneName`; without a manager nothing happens. Ends at once (the
// change goes on by itself).
class SequenceChangeScene : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceChangeScene>& b);
  engine::Ref<SwapSceneAction> swapSceneAction;
  std::string sceneName;
  engine::Routine act(SwapScene* scene) override;
};

// Unselects `button` and locks every other button of the bar (shown inactive, input objects off), then
// enables `inputs`. Ends at once.
class SequenceDeselectButton : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceDeselectButton>& b);
  engine::Ref<BarDragInfo> bar;
  engine::Ref<ButtonInput> button;
  std::vector<engine::Ref<InputObject>> inputs;
  engine::Routine act(SwapScene* scene) override;
};

// The bar's inactive buttons become `disabledButtons`, shown at once, and no button is active. Ends at once.
class SequenceEnableButtonsInBar : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceEnableButtonsInBar>& b);
  engine::Ref<BarDragInfo> bar;
  std::vector<engine::Ref<engine::Object>> disabledButtons;
  engine::Routine act(SwapScene* scene) override;
};

// Enables or disables one component. Ends at once.
class SequenceEnableDisable : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceEnableDisable>& b);
  engine::Ref<engine::Behaviour> behaviour;
  bool enable = false;
  engine::Routine act(SwapScene* scene) override;
};

// The help button accepts the next press. One frame.
class SequenceExecutedHelp : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceExecutedHelp>& b);
  engine::Ref<HelpAction> help;
  engine::Routine act(SwapScene* scene) override;
};

// Closes an entry animation through the current scene's back stack; with `wait`, until it has gone back.
class SequenceGoBackPlayAnimation : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceGoBackPlayAnimation>& b);
  engine::Ref<PlayAnimation> playAnimation;
  bool wait = false;
  engine::Routine act(SwapScene* scene) override;
};

// Allows more of the hug's tilt input; never takes anything back. One frame.
class SequenceHugBabyInputChanges : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceHugBabyInputChanges>& b);
  engine::Ref<InputHugBaby> input;
  bool enable = false, enableStop = false, enableStopCrying = false;
  engine::Routine act(SwapScene* scene) override;
};

// The on-screen back button works during the tutorial. Ends at once.
class SequencePermitBackButton : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequencePermitBackButton>& b);
  engine::Ref<BackButton> button;
  engine::Routine act(SwapScene* scene) override;
};

// Plays `target`'s default clip, or the clip named like `clip` at `speed` (backwards from its end below 0).
// With a clip and `wait`, lasts the clip's stored length whatever the speed; otherwise ends at once.
class SequencePlayAnimation : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequencePlayAnimation>& b);
  engine::Ref<engine::Animation> target;
  std::shared_ptr<engine::AnimationClip> clip;
  bool wait = false;
  float speed = 1;
  engine::Routine act(SwapScene* scene) override;
};

// Every synchronised control re-evaluates. Ends at once.
class SequenceRescanInput : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceRescanInput>& b);
  engine::Ref<GUIInfo> guiInfo;
  engine::Routine act(SwapScene* scene) override;
};

// Blends `resetted` back to its rest pose (no rotation; with the flags, also zero position and unit scale)
// and a camera's field of view to `targetFov` over `duration` seconds, then waits one frame more. A
// `duration` of 0 or less lands on the targets at once.
class SequenceResetTrasformations : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceResetTrasformations>& b);
  engine::Ref<engine::Object> resetted;
  float duration = 0.2f;
  bool resetPosition = false;
  bool resetScale = false;
  bool resetRotation = true;
  engine::Ref<engine::Camera> resetCamera;
  float targetFov = 60;
  std::vector<engine::Ref<engine::Behaviour>> disableBehaviours;
  engine::Routine act(SwapScene* scene) override;
};

// Closes a drag-to-open object with its normal motion. Ends at once.
class SequenceRetractDragAnimation : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceRetractDragAnimation>& b);
  engine::Ref<DragAnimation> dragAnimation;
  engine::Routine act(SwapScene* scene) override;
};

// Closes an object viewer. Ends at once.
class SequenceRetractObjectViewer : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceRetractObjectViewer>& b);
  engine::Ref<ObjectViewer> objectViewer;
  engine::Routine act(SwapScene* scene) override;
};

// Calming in the hug sends the baby to sleep, after a calming time in the given range. Ends at once.
class SequenceSetupHug : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceSetupHug>& b);
  engine::Ref<HugBaby> hugBaby;
  float minimumStopCrying = 3;
  float maximumStopCrying = 30;
  engine::Routine act(SwapScene* scene) override;
};

// With `endTutorial`: the quilt opens during the tutorial, else takes its saved state. Ends at once.
class SequenceSetupQuilt : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceSetupQuilt>& b);
  engine::Ref<DragAnimation> quilt;
  std::string gameDataString = "game";
  std::string roomDataString = "room";
  bool endTutorial = false;
  engine::Routine act(SwapScene* scene) override;
};

// Opens the bars at once where asked (always, or on a new game) and starts their automatic retraction.
// Ends at once.
class SequenceStartAutoRetractBars : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceStartAutoRetractBars>& b);
  std::string gameDataString = "game";
  std::vector<engine::Ref<BarDragInfo>> bars;
  bool alwaysStartExpanded = true;
  engine::Routine act(SwapScene* scene) override;
};

// Starts the baby's behaviour: enables the first character found on `child` or below it. Ends at once.
class SequenceStartChildBase : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceStartChildBase>& b);
  engine::Ref<engine::Object> child;
  engine::Routine act(SwapScene* scene) override;
};

// The wash basin closes by itself after `closeTime` seconds. Ends at once.
class SequenceStartingClose : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceStartingClose>& b);
  engine::Ref<LavatoioAnimation> lavatoio;
  float closeTime = 5;
  engine::Routine act(SwapScene* scene) override;
};

// Every control below the interface root re-synchronises ("updateSync"). Ends at once.
class SequenceUpdateGUI : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceUpdateGUI>& b);
  engine::Ref<SetupGUI> gui;
  engine::Routine act(SwapScene* scene) override;
};

}  // namespace game
