#pragma once
// Lets the player drag a scene object onto the baby: while dragged it shrinks, moves with the finger at a
// fixed depth before the drag camera and lights the baby area when over it; released, it goes back to its
// place and, when it was over the baby, broadcasts "draggedObject"(itself) to its receiver (its own object
// when none is configured).
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/following_gesture.h"

namespace engine {
class Camera;
}

namespace game {

class AreaSelector;
class DropArea;

class ChildAnimationOnDragGeneric : public engine::Behaviour, public FollowingGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ChildAnimationOnDragGeneric>& b);

  engine::Ref<DropArea> babyArea;
  engine::Ref<engine::Object> child;
  engine::Ref<engine::Camera> dragCamera;
  float targetDepth = 0;  // distance from the drag camera while dragged
  float targetSize = 0.2f;
  engine::Ref<AreaSelector> dispatcher;  // lights the baby area
  engine::Ref<engine::Object> receiver;
  std::vector<engine::Ref<engine::Object>> disableObjects;  // hidden while dragging
  int layer = 5;                                            // the layer while dragged
  engine::Ref<engine::Object> babyTransform;                // what the baby area lights

  // Run time.
  engine::Vec3 restPosition{0}, restScale{1};
  engine::Vec3 screenPosition{0};
  engine::Vec2 currentPosition{0};  // the last finger point over the baby
  bool started = false;
  bool inDrop = false;  // the finger is over the baby
  bool baby = false;    // over the baby at the last move

  void drag(const FollowingGesture::DragInfo& info) override;
  // Ends the drag: the object back in its place and size, the baby area unlit; unless it is sent back
  // (goBack), the receiver is told.
  void stop(bool goBack);
  // Tells the receiver when the object was over the baby.
  void doAction();

  void awake() override;

 private:
  int ownLayer_ = 0;    // the object's layer at creation
  int savedLayer_ = 0;  // its layer when the drag began
};

}  // namespace game
