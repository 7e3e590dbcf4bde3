#pragma once
// The room's free look. A tap on the rotation button turns it on: a one-finger drag turns the camera in place
// and a pinch changes its field of view. Dropping the same icon on the baby glides the camera to the baby
// instead, with drag and pinch off. The back key, a second tap or another activity (CameraRotation::back)
// switches it off again through the back stack, and the camera glides back to its rest pose.
#include <vector>

#include "baby/generate_children.h"
#include "controls/gui_state.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/drag_gesture.h"
#include "input/two_fingers_gestures.h"
#include "objects/area_action_base.h"
#include "scene/back_stack.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class BarDragInfo;
class ButtonInput;
class ButtonRotation;
class GUIInfo;
class MyButton;

class CameraRotation : public engine::Behaviour,
                       public DragGesture::IDragGesture,
                       public TwoFingersGestures::ITwoFingersGestures {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CameraRotation>& b);

  // Configured.
  float horizontalDragPower = 0.01f;            // degrees of turn per pixel of horizontal drag
  float verticalDragPower = 0.01f;              // degrees of tilt per pixel of vertical drag
  float maxHorizontal = 1, minHorizontal = -1;  // degrees
  float maxVertical = 1, minVertical = -1;      // degrees
  float zoomPower = 1;                          // pinch sensitivity
  float maxZoom = 40;                           // the narrowest field of view
  float minZoom = 60;                           // the widest field of view
  float naturalZoom = 40;                       // the field of view at rest
  engine::Ref<engine::Camera> fovCamera;        // default: the camera on this object
  bool permitZoom = true;                       // the pinch comes on with the free look
  engine::Ref<engine::Object> baby;             // the target of the zoom on the baby
  float babyZoom = 40;
  engine::Ref<DragGesture> dragHandler;         // default: the one on this object
  engine::Ref<TwoFingersGestures> zoomHandler;  // default: the one on this object
  bool skipEnabling = false;                    // enabling leaves the input handlers alone
  engine::Ref<ButtonRotation> buttonRotation;
  std::vector<engine::Ref<engine::Behaviour>> behaviours;  // switched on by forceEnable and forceDisable
  engine::Ref<GUIInfo> guiInfo;                            // default: the first one below the scene root
  engine::Ref<ButtonInput> buttonInput;                    // default: the rotation button's, found on first use
  engine::Ref<BarDragInfo> bar;                            // default: the bar above buttonInput

  // Run time.
  engine::Quat currentRotation = engine::maths::identity();  // at the start of the current drag
  float currentZoom = 0;                                     // at the start of the current pinch
  engine::Ref<BackStack> backStack;
  bool initialized = false;

  // The free look is on. Switching it holds (on) or releases (off) the bar's automatic retraction and
  // writes the interface context's cameraActived.
  bool actived() const { return _activated; }
  void setActived(bool value);
  // Stops the glides and glides back to the identity rotation and naturalZoom over `time` seconds; at the end
  // the interface context's cameraReseted is set.
  void resetRotation(float time);
  // Switches the free look off from outside: unselects the rotation button and closes it on the back stack.
  void back();
  // Glides to look at the baby, zooming to babyZoom over `time` seconds; nothing without a baby.
  void zoomBaby(float time);
  // Drag and (when permitted) pinch on; every listed behaviour on.
  void forceEnable();
  // Drag and pinch off; every listed behaviour on.
  void forceDisable();

  void drag(const DragGesture::DragInfo& info) override;
  void rotoScale(const TwoFingersGestures::RotoScaleInfo& info) override;

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void lookups();
  void changed();
  engine::Routine glide(engine::Quat target, float fov, float time, bool reset);
  bool _activated = false;
};

// The rotation button: a tap turns the free look on or off, a drop on the baby zooms on it. An element of the
// back stack while the free look is on.
class ButtonRotation : public AreaActionBase, public IBackStack {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<ButtonRotation>& b);

  engine::Ref<CameraRotation> cameraRotation;
  std::vector<engine::Ref<engine::Behaviour>> behaviours;          // on while the button is pressed
  std::vector<engine::Ref<engine::Behaviour>> negativeBehaviours;  // off while the button is pressed
  engine::Ref<ButtonInput> input;
  float resetTime = 1;
  float zoomTime = 1;
  engine::Ref<MyButton> button;  // default: the picture button on this object
  engine::Ref<BackStack> backStack;

  DraggingType type() const override { return DraggingType::Observe; }
  void act() override { action(); }
  void clickAction() { action(); }
  // The button was tapped (its pressed state already shows the new choice).
  void action();
  // The icon was dropped on the baby.
  void doDragAction();
  // Asks the back stack to close the button while the free look is on.
  void goBackIfActived();
  // Closes the free look; true, so the back stack drops the entry.
  bool back() override;

  bool inAction() const;
  bool inClickAction() const { return _inClickAction && inAction(); }
  bool inDragAction() const { return _inDragAction && inAction(); }

  void start() override;

 private:
  void normalizeAction();
  void switchBehaviours(bool pressed);
  bool _inDragAction = false;  // nothing sets it
  bool _inClickAction = false;
};

// The drop area action of the baby for the rotation icon: a drop zooms the camera on the baby.
class ButtonRotationDrag : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<ButtonRotationDrag>& b);
  engine::Ref<ButtonRotation> rotation;

  DraggingType type() const override { return DraggingType::Observe; }
  void act() override;
};

// A start-up step of the room controller: gives every ButtonRotationDrag below its object its rotation button.
class ButtonRotationOperation : public GenerateChildrenOperation {
 public:
  using Base = GenerateChildrenOperation;
  static void describe(engine::TypeBuilder<ButtonRotationOperation>& b);
  engine::Ref<ButtonRotation> rotation;

  void operate() override;
};

// Asked by condition sets of the interface: whether the rotation button's click or drag action is in the
// wanted state.
class ButtonRotationAccepter : public engine::Behaviour, public GUIState::IAccepter {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ButtonRotationAccepter>& b);
  enum class Value { Ignored = 0, Actived = 1, Inactived = 2 };
  Value acceptingClicks = Value::Ignored;
  Value acceptingDrags = Value::Ignored;
  engine::Ref<ButtonRotation> buttonRotation;  // default: the one on this object, found on first use

  bool accepted() override;
};

}  // namespace game
