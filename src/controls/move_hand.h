#pragma once
// Demonstrating hands: while a `MoveHandBase` is enabled it drives a `HandBase` with the demonstration of its
// subclass ("BaseDraw"), hides the hand while the player is already making the shown gesture (the input
// stack's capturing handler is one of `inputObject`'s) and gives way to a bar hand (`handBar`) while the
// item bar is not fully open. Each return after such an interruption restarts the demonstration with
// fast = true. Enabling starts it, disabling ends it.
#include <functional>

#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace engine {
class Camera;
}

namespace game {

class HandBase;
class HandDragBar;
class InputObject;
class InputStack;
class MyButton;

class MoveHandBase : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  using Point = std::function<engine::Vec2()>;  // a screen point evaluated again every frame
  static void describe(engine::TypeBuilder<MoveHandBase>& b);

  EditorEvent<> onEnableEvent;           // "onEnable" in scene data: raised when the component is enabled
  EditorEvent<> onDisableEvent;          // "onDisable" in scene data: raised when it is disabled
  engine::Ref<InputObject> inputObject;  // the input whose use hides the hand
  engine::Ref<HandBase> hand;            // none: the first one on this object or its parents
  float firstWait = 0.2f;                // before the first demonstration
  engine::Ref<HandDragBar> handBar;      // shown instead while its bar is not fully open
  int showHandCounter = 0;               // reasons to hide the hand now
  engine::Ref<InputStack> inputStack;    // the scene's, taken when enabled

  // The demonstration; fast when it restarts after an interruption. The base shows nothing.
  virtual engine::Routine BaseDraw(bool fast);

  // Finds `hand` when missing and shows or hides it.
  void Setup(bool enable);
  // The screen point in pixels of a world position seen through the camera.
  static engine::Vec2 Get3DPosition(const engine::Camera& camera, engine::Vec3 position);
  // The button's touch area minimum plus `relative` times its size, in pixels.
  static engine::Vec2 ButtonPosition(const MyButton& button, engine::Vec2 relative);
  // Moves the hand from start() to stop() in `time` seconds, both evaluated every frame so the hand follows
  // moving targets; the last frame puts it exactly on stop(). A time of 0 or less goes there at once.
  engine::Routine InterpolatePositions(Point start, Point stop, float time);
  // The same, turning the hand from rotationStart to rotationStop degrees on the way.
  engine::Routine InterpolatePositions(Point start, Point stop, float rotationStart, float rotationStop, float time);

  void onEnable() override;
  void onDisable() override;

 protected:
  // The demonstration may not run without its hand: null after one error line.
  HandBase* requireHand();

 private:
  engine::Routine baseLoop();
  engine::Routine CheckInputs();
  engine::Routine CheckBar();
  engine::Routine interpolate(Point start, Point stop, bool turning, float rotationStart, float rotationStop,
                              float time);
  bool reportedHand_ = false;
};

// Strokes back and forth over a button: reference1 to reference2, then back, for ever.
class MoveHandButton : public MoveHandBase {
 public:
  using Base = MoveHandBase;
  static void describe(engine::TypeBuilder<MoveHandButton>& b);
  engine::Ref<MyButton> button;
  engine::Vec2 reference1{0.5f, 0.5f};  // fractions of the button's area
  engine::Vec2 reference2{0.5f, 0.5f};
  float rotation = 0;  // degrees
  float oneWayTime = 0.5f;
  engine::Routine BaseDraw(bool fast) override;
};

// Drags from a bar button onto the screen point of an object of the 3D scene.
class MoveHandDragButton : public MoveHandBase {
 public:
  using Base = MoveHandBase;
  static void describe(engine::TypeBuilder<MoveHandDragButton>& b);
  engine::Ref<MyButton> button;                 // where the drag starts
  engine::Vec2 referenceButton{0.5f, 0.5f};     // the start as a fraction of the button's area
  engine::Ref<engine::Camera> referenceCamera;  // none: the main camera
  int referenceID = -1;                     // 0 or more: the target is the Reference with this number below reference3D
  engine::Ref<engine::Object> reference3D;  // the target (or the object searched for it)
  float rotationStart = 0, rotationEnd = 0;
  float oneWayTime = 1;
  float waitBeforeDrag = 0.2f, waitAfterDrag = 0.2f;
  float waitBetweenDrags = 0.5f;  // hidden
  int times = -1;                 // drags to show; negative: endless
  bool completed = false;         // all `times` drags have been shown
  engine::Routine BaseDraw(bool fast) override;
};

// Drags over an object: from its screen point by `displacement` screen fractions.
class MoveHandDragInPlace : public MoveHandBase {
 public:
  using Base = MoveHandBase;
  static void describe(engine::TypeBuilder<MoveHandDragInPlace>& b);
  engine::Ref<engine::Camera> referenceCamera;  // none: the main camera
  engine::Ref<engine::Object> reference;        // the object over which the drag is shown
  bool updated = false;                         // project the start point again before every repetition
  engine::Vec2 displacement{0, 0};              // times the screen size
  bool bothSides = false;                       // every repetition reverses the drag
  float oneWayTime = 1;
  float waitStillStart = 0.1f, waitStillEnd = 0.2f;
  float waitBetweenMovements = 0.2f;  // hidden
  int times = -1;
  bool completed = false;
  engine::Routine BaseDraw(bool fast) override;
};

}  // namespace game
