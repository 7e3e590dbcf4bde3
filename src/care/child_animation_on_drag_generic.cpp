/*
 * Turns the events of a drag gesture into moves of one scene object. The start event saves its
 * position, scale and layer and raises `started`; while that flag is up, later events move the
 * object and test the finger against the baby area. The stop event goes through stop(), which puts
 * the object back and calls doAction() to notify the receiver. `baby` carries the hover result of
 * the last move to that call.
 */
#include "care/child_animation_on_drag_generic.h"

#include "engine/render/camera.h"
#include "engine/world.h"
#include "objects/area_action_base.h"
#include "objects/drop_area.h"

namespace game {

void ChildAnimationOnDragGeneric::describe(engine::TypeBuilder<ChildAnimationOnDragGeneric>& b) {
  b.field("babyArea", &ChildAnimationOnDragGeneric::babyArea)
      .field("child", &ChildAnimationOnDragGeneric::child)
      .field("dragCamera", &ChildAnimationOnDragGeneric::dragCamera)
      .field("targetDepth", &ChildAnimationOnDragGeneric::targetDepth)
      .field("targetSize", &ChildAnimationOnDragGeneric::targetSize)
      .field("dispatcher", &ChildAnimationOnDragGeneric::dispatcher)
      .field("receiver", &ChildAnimationOnDragGeneric::receiver)
      .field("disableObjects", &ChildAnimationOnDragGeneric::disableObjects)
      .field("layer", &ChildAnimationOnDragGeneric::layer)
      .field("babyTransform", &ChildAnimationOnDragGeneric::babyTransform)
      .method("stop", &ChildAnimationOnDragGeneric::stop)
      .method("doAction", &ChildAnimationOnDragGeneric::doAction);
}

// savedLayer_ is filled here too, because doAction() can be called by name before a drag has saved
// a layer.
void ChildAnimationOnDragGeneric::awake() {
  ownLayer_ = object().layer();
  savedLayer_ = ownLayer_;
}

void ChildAnimationOnDragGeneric::drag(const FollowingGesture::DragInfo& info) {
  if (info.ping) return;
  if (info.start) {
    started = true;
    inDrop = false;
    baby = false;
    restPosition = transform().position();
    restScale = transform().localScale();
    savedLayer_ = object().layer();
    object().setLayer(layer);
    if (engine::Camera* cam = dragCamera.get()) screenPosition = cam->worldToScreenPoint(restPosition);
    transform().setLocalScale(restScale * targetSize);
    for (auto& o : disableObjects)
      if (engine::Object* h = o.get()) h->setActive(false);
  }
  if (!started) return;
  DropArea* area = babyArea.get();
  inDrop = area && area->drop(info.endPos) != nullptr;
  if (inDrop) currentPosition = info.endPos;
  if (info.stop) return stop(false);
  if (engine::Camera* cam = dragCamera.get()) {
    // The start point stays fixed during the drag and the delta is added to it: (400, 300) with a
    // delta of (50, -20) gives (450, 280) at `targetDepth`.
    const engine::Vec2 d = info.delta();
    transform().setPosition(cam->screenToWorldPoint({screenPosition.x + d.x, screenPosition.y + d.y, targetDepth}));
  }
  if (inDrop != baby) {
    baby = inDrop;
    if (AreaSelector* s = dispatcher.get()) s->selectArea(baby, babyTransform.get());
  }
}

void ChildAnimationOnDragGeneric::stop(bool goBack) {
  if (!started) return;
  // Cleared before doAction() broadcasts, so a receiver that calls stop() again returns at once.
  started = false;
  transform().setPosition(restPosition);
  transform().setLocalScale(restScale);
  if (AreaSelector* s = dispatcher.get()) s->selectArea(false, babyTransform.get());
  if (!goBack) doAction();
  object().setLayer(savedLayer_);
  for (auto& o : disableObjects)
    if (engine::Object* h = o.get()) h->setActive(true);
}

void ChildAnimationOnDragGeneric::doAction() {
  // stop() restores the layer after this call, so it is set here first for the receiver to find
  // the object on its own layer.
  object().setLayer(savedLayer_);
  if (!receiver) receiver = &object();
  if (baby)
    if (engine::Object* r = receiver.get()) world().broadcast(r, "draggedObject", this);
}

}  // namespace game
