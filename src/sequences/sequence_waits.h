#pragma once
// Wait steps of a script that hold the runner until the player has done something: objects shown or hidden,
// an object viewer closed, the camera turned, a bar button clicked. And two small listeners that set the flag
// of a wait: a click relay for `SequenceCameraMovements` and the wash basin's expansion for a `SequenceWait`.
// No flag is cleared when a step starts or ends: a flag set before the step runs ends it at once.
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "sequences/sequence.h"

namespace game {

class CameraRotation;
class ObjectViewer;
class SequenceWait;

// Waits until every object of `actived` is active and every object of `notActived` inactive (each object's
// own flag). With `waitFirstActivation`, the wait first waits for that state to be left, so an action that
// hides and shows the objects again must take place.
class SequenceWaitActiveUnactive : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceWaitActiveUnactive>& b);

  std::vector<engine::Ref<engine::Object>> actived;
  std::vector<engine::Ref<engine::Object>> notActived;
  bool waitFirstActivation = true;
  bool terminated = false;  // an object viewer closed; recorded only, the wait does not read it

  // "objectRectractShow" from an object viewer.
  void objectRectractShow(ObjectViewer* viewer) { terminated = true; }
  // Some object is not in its wanted state.
  bool away() const;
  engine::Routine act(SwapScene* scene) override;
};

// Waits until the player has turned the free-look camera the way `direction` asks, then switches the free look
// off. The camera's free look must have been switched on by an earlier step.
class SequenceWaitCameraMovements : public SequenceAction {
 public:
  using Base = SequenceAction;
  enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3, ZoomIn = 4, All = 5 };
  static void describe(engine::TypeBuilder<SequenceWaitCameraMovements>& b);

  engine::Ref<CameraRotation> movements;
  float min = 0.6f;          // share of the range the other axis may stray from the centre
  float max = 0.8f;          // share of the range the asked axis must reach
  float fovIn = 42;          // degrees: the field of view a zoom must reach
  float minMovements = 180;  // degrees of turn (plus field of view widened) for `All`
  Direction direction = Direction::Up;

  // The test of one frame for the directed kinds: pitch and yaw in (-180, 180], the limits H and V.
  bool directionReached(float pitch, float yaw, float fov, float H, float V) const;
  engine::Routine act(SwapScene* scene) override;
};

// Waits until an object viewer reports that it has closed ("objectRectractShow").
class SequenceWaitExpansion : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceWaitExpansion>& b);
  bool terminated = false;

  void objectRectractShow(ObjectViewer* viewer) { terminated = true; }
  engine::Routine act(SwapScene* scene) override;
};

// Waits until `started` is set (by `startMovements`, bound to scene events, or by a `SignalClickToSequence`);
// ends one frame after it has seen it.
class SequenceCameraMovements : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceCameraMovements>& b);
  bool started = false;

  void startMovements() { started = true; }
  engine::Routine act(SwapScene* scene) override;
};

// On a bar button: its click ("clickAction") starts the awaited camera movements.
class SignalClickToSequence : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SignalClickToSequence>& b);
  engine::Ref<SequenceCameraMovements> action;

  void clickAction();
};

// On the wash basin: its "objectExpansion"(opened) ends `wait` when the awaited direction comes, while this
// component is enabled.
class WaitForExpansion : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<WaitForExpansion>& b);
  bool waitForExpand = true;
  bool waitForContract = false;
  engine::Ref<SequenceWait> wait;

  void objectExpansion(bool expand);
};

}  // namespace game
