/*
 * Turns taps, swipes, drags and pinches into actions on the viewer and its current item. A tap can
 * close the viewer and a swipe asks it for one step, while a drag either pans a separate object or
 * rotates the item, depending on whether moveWithDrag is set. Drags and pinches work from a pose
 * saved when the gesture starts. Pinching also needs the base scale that setZoom measures, and
 * panning is limited by how far movingBox has grown.
 */
#include "objects/object_viewer_input.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "objects/object_viewer.h"

namespace game {

void ObjectViewerInput::describe(engine::TypeBuilder<ObjectViewerInput>& b) {
  using I = ObjectViewerInput;
  b.field("viewer", &I::viewer)
      .field("blocked", &I::blocked)
      .field("horizontalDragPower", &I::horizontalDragPower)
      .field("verticalDragPower", &I::verticalDragPower)
      .field("zoomPower", &I::zoomPower)
      .field("maxZoom", &I::maxZoom)
      .field("minimumSwipeDotProduct", &I::minimumSwipeDotProduct)
      .field("swipeTime", &I::swipeTime)
      .field("swipeLeftOnly", &I::swipeLeftOnly)
      .field("hideObjectsAfterSwipe", &I::hideObjectsAfterSwipe)
      .field("hideAllAfterSwipe", &I::hideAllAfterSwipe)
      .field("playAudioInContraction", &I::playAudioInContraction)
      .field("retractOnAct", &I::retractOnAct)
      .field("swipeEnabled", &I::swipeEnabled)
      .field("executeOnActImmediately", &I::executeOnActImmediately)
      .field("moveWithDrag", &I::moveWithDrag)
      .field("moveCamera", &I::moveCamera)
      .field("movingBox", &I::movingBox)
      .method("act", &I::act)
      .method("setZoom", &I::setZoom);
}

void ObjectViewerInput::awake() {
  if (!viewer) viewer = getComponent<ObjectViewer>();
}

// Looks the viewer up again while the reference is empty, so callers must still handle null.
ObjectViewer* ObjectViewerInput::theViewer() {
  if (!viewer) viewer = getComponent<ObjectViewer>();
  return viewer.get();
}

void ObjectViewerInput::act() {
  if (blocked) return;
  if (playAudioInContraction)
    if (auto* audio = getComponent<engine::AudioSource>()) audio->play();
  ObjectViewer* v = theViewer();
  if (v && v->hideWhenSelected) v->hidden = true;
  acted = true;
  executeOnActImmediately.raise();
  if (retractOnAct && v) {
    v->retract();
    // Set after retract so that this value stands whatever retract does to the flag.
    v->draggableStatus = true;
  }
}

void ObjectViewerInput::swipe(engine::Vec2 direction) {
  ObjectViewer* v = theViewer();
  if (blocked || !swipeEnabled || !v || v->onlyOne) return;
  if (hideAllAfterSwipe) v->deactivateAll();
  if (hideObjectsAfterSwipe) v->showOtherObjects = false;
  const float length = glm::length(direction);
  // The cosine of the angle to the x axis: (3, 4) gives 0.6 and (-3, 4) gives -0.6. A zero-length
  // swipe counts as 0 instead of dividing by zero.
  const float d = length > 0 ? direction.x / length : 0.0f;
  if (d < minimumSwipeDotProduct) v->swipe(ObjectViewer::Swipe::Left, swipeTime);
  else if (!swipeLeftOnly) v->swipe(ObjectViewer::Swipe::Right, swipeTime);
}

void ObjectViewerInput::onEnable() {
  // The local origin is the centre of the range that clampPan allows.
  if (engine::Object* m = moveWithDrag.get()) m->transform().setLocalPosition(engine::Vec3(0));
}

void ObjectViewerInput::takePanBases() {
  // The bases are measured once; without a box the flag stays false, so a later gesture tries
  // again.
  if (panBases_) return;
  engine::BoxCollider* box = movingBox.get();
  if (!box) return;
  panBases_ = true;
  const engine::Vec3 e = box->bounds().extents;
  baseSizeX = e.x;
  baseSizeY = e.y;
  baseSizeMove = glm::length(box->transform().lossyScale());
}

void ObjectViewerInput::clampPan() {
  engine::Object* m = moveWithDrag.get();
  engine::BoxCollider* box = movingBox.get();
  if (!m || !box || !(baseSizeMove > 0)) return;
  const engine::Vec3 e = box->bounds().extents;
  // Only as far as the box has grown beyond its size at the first pan; not at all while it is smaller.
  const float mx = std::max(0.0f, (e.x - baseSizeX) / baseSizeMove);
  // If the half-height grows from 2 to 5 and baseSizeMove is 1.5, y may range from -2 to 2.
  const float my = std::max(0.0f, (e.y - baseSizeY) / baseSizeMove);
  engine::Vec3 p = m->transform().localPosition();
  p.x = std::clamp(p.x, -mx, mx);
  p.y = std::clamp(p.y, -my, my);
  m->transform().setLocalPosition(p);
}

void ObjectViewerInput::drag(const FollowingGesture::DragInfo& info) {
  if (info.ping) return;
  if (engine::Object* m = moveWithDrag.get()) {
    // The pan form: the object follows the finger, at its own depth, even while the viewer is blocked.
    takePanBases();
    engine::Camera* cam = moveCamera ? moveCamera.get() : engine::Camera::main(world());
    if (!cam) return;
    if (info.start) panStart_ = m->transform().position();
    const float depth = cam->worldToScreenPoint(panStart_).z;
    const engine::Vec3 from = cam->screenToWorldPoint(engine::Vec3(info.startPos, depth));
    const engine::Vec3 to = cam->screenToWorldPoint(engine::Vec3(info.endPos, depth));
    // Offsets are taken from the start of the gesture, so repeated events do not accumulate.
    m->transform().setPosition(panStart_ + (to - from));
    clampPan();
    return;
  }
  ObjectViewer* v = theViewer();
  engine::Object* item = v ? v->currentItem() : nullptr;
  if (!item) return;
  // Saved even while blocked, so a drag unblocked midway has its own starting rotation.
  if (info.start) startRotation_ = item->transform().localRotation();
  if (blocked) return;
  const engine::Vec2 d = info.delta();
  item->transform().setLocalRotation(engine::maths::angleAxis(d.y * verticalDragPower, {1, 0, 0}) *
                                     engine::maths::angleAxis(-d.x * horizontalDragPower, {0, 1, 0}) * startRotation_);
}

void ObjectViewerInput::rotoScale(const TwoFingersGestures::RotoScaleInfo& info) {
  ObjectViewer* v = theViewer();
  engine::Object* item = v ? v->currentItem() : nullptr;
  if (!item) return;
  if (info.start) {
    // Measured before this pinch changes any scale, so that growth is compared with the earlier
    // size.
    if (movingBox) takePanBases();
    startZoom_ = glm::length(item->transform().localScale());
  }
  if (blocked) return;
  const float k = info.deltaSize;
  // With zoomPower 2, a deltaSize of 1.5 doubles the starting zoom, and 0.5 reduces it to 0.75 of
  // it. The result is then kept between baseZoom and baseZoom * maxZoom.
  const float factor = k > 1 ? (k - 1) * zoomPower + 1 : (k - 1) / zoomPower + 1;
  const float zoom = engine::maths::clamp(startZoom_ * factor, baseZoom, baseZoom * maxZoom);
  item->transform().setLocalScale(baseSize * zoom);
  if (moveWithDrag) clampPan();
}

// Splits the item's scale into a length and a direction, which rotoScale multiplies back together,
// keeping the proportions. A scale of (2, 2, 1) gives baseZoom 3 and baseSize (2/3, 2/3, 1/3).
void ObjectViewerInput::setZoom() {
  ObjectViewer* v = theViewer();
  engine::Object* item = v ? v->currentItem() : nullptr;
  if (!item) return;
  const engine::Vec3 s = item->transform().localScale();
  baseZoom = glm::length(s);
  baseSize = baseZoom > 0 ? s / baseZoom : engine::Vec3(0);
}

}  // namespace game
