/*
 * Slides the children of a layout group by a fraction, `expansion`, and lets a button be pulled
 * out of that group. Drag handlers change the fraction through setExpansion, which marks the
 * layout, and the following layout pass turns it into positions. A button gathers pointer movement
 * until a direction can be chosen, then goes on moving itself or forwards its events to the bar's
 * own handlers. Both classes meet in the `dragging` set: a button in it is left in place by layout
 * passes, so it has to be taken out before it can return to its slot.
 */
#include "controls/bar.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/animation/animator.h"
#include "engine/component_log.h"
#include "engine/physics/physics_raycaster.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "input/acceleration_input.h"

namespace game {

// ---- Bar ----

void Bar::describe(engine::TypeBuilder<Bar>& b) {
  b.field("expansion", &Bar::expansion)
      .field("normalizedContractedPadding", &Bar::normalizedContractedPadding)
      .field("minimumSpeed", &Bar::minimumSpeed)
      .method("setExpansion", &Bar::setExpansion);
}

void Bar::start() {
  if (auto* c = object().getComponentInParent<engine::Canvas>(true)) canvas = c->rootCanvas();
}

void Bar::setExpansion(float v) {
  expansion = v;
  markForRebuild();
}

void Bar::AddDragging(engine::RectTransform* rect) {
  if (rect) dragging.insert(rect);
}

void Bar::RemoveDragging(engine::RectTransform* rect) {
  dragging.erase(rect);
  if (rect) engine::layout::markForRebuild(*rect);
  markForRebuild();
}

// The layout setters take this copy before calling the base layout, which would otherwise
// overwrite the places. A rect in `dragging` that is no child of the bar is left out.
std::map<engine::RectTransform*, engine::Vec2> Bar::heldPositions() const {
  std::map<engine::RectTransform*, engine::Vec2> held;
  for (engine::RectTransform* rt : rectChildren())
    if (dragging.count(rt)) held[rt] = rt->anchoredPosition();
  return held;
}

void Bar::setLayoutHorizontal() {
  const auto held = heldPositions();
  Base::setLayoutHorizontal();
  for (auto& [rt, p] : held) rt->setAnchoredPosition(p);
}

void Bar::setLayoutVertical() {
  const auto held = heldPositions();
  Base::setLayoutVertical();
  for (engine::RectTransform* rt : rectChildren()) {
    const engine::Vec2 placed = rt->anchoredPosition();
    // The base pass has just written the fully open place, so a blend starts afresh and does not
    // build on the last one. With a height of 100 and padding 0.1 the collapsed y is 55; a child
    // placed at -150 goes to 55 - 205 * 0.5 = -47.5 at expansion 0.5.
    const float collapsed = rt->rect().height * 0.5f * (1 + normalizedContractedPadding);
    rt->setAnchoredPosition({placed.x, collapsed + (placed.y - collapsed) * expansion});
  }
  // Put back last, since the loop above has moved the held children too.
  for (auto& [rt, p] : held) rt->setAnchoredPosition(p);
}

void Bar::onBeginDrag(engine::PointerEventData&) {
  stopRoutine("Animate");
  // A release without any onDrag then snaps at minimumSpeed instead of the speed of an earlier
  // drag.
  speed = 0;
}

void Bar::onDrag(engine::PointerEventData& data) {
  const float h = rectTransform() ? rectTransform()->pixelAdjustedRect().height : 0;
  if (h <= 0) return;
  const float dy = data.delta.y / h;
  setExpansion(std::clamp(expansion - dy, 0.f, 1.f));
  const double dt = world().deltaTime();
  speed = dt > 0 ? static_cast<float>(dy / dt) : 0;
}

void Bar::onEndDrag(engine::PointerEventData&) { startRoutine("Animate", Animate()); }

// Snaps to the nearer end (exactly half closes), never slower than minimumSpeed.
engine::Routine Bar::Animate() {
  const bool open = expansion > 0.5f;
  // A drag that ended at rest leaves speed at 0, so minimumSpeed has to be above 0 or the loop
  // would yield forever.
  speed = std::max(speed, minimumSpeed);
  while (open ? expansion < 1 : expansion > 0) {
    co_yield nullptr;
    const float step = speed * static_cast<float>(world().deltaTime());
    const float next = open ? expansion + step : expansion - step;
    if (open ? next >= 1 : next <= 0) break;
    setExpansion(next);
  }
  setExpansion(open ? 1.f : 0.f);
}

// ---- ButtonDraggable ----

void ButtonDraggable::describe(engine::TypeBuilder<ButtonDraggable>& b) {
  b.field("barDraggingCoherence", &ButtonDraggable::barDraggingCoherence)
      .field("draggingMinimumDistance", &ButtonDraggable::draggingMinimumDistance)
      .method("setIsDragging", &ButtonDraggable::setIsDragging);
}

void ButtonDraggable::start() {
  Base::start();
  bar = object().getComponentInParent<Bar>(true);
  if (engine::Camera* camera = engine::Camera::main(world()))
    raycaster = camera->object().getComponent<engine::PhysicsRaycaster>();
}

void ButtonDraggable::setIsDragging(bool v) {
  isDragging_ = v;
  if (auto* a = getComponent<engine::Animator>()) a->setBool("Dragging", v);
  Bar* b = bar.get();
  auto* rt = getComponent<engine::RectTransform>();
  if (v) {
    if (b) b->AddDragging(rt);
    return;
  }
  if (b) b->RemoveDragging(rt);
  engine::Transform& t = object().transform();
  t.setLocalPosition({0, 0, t.localPosition().z});
}

void ButtonDraggable::onBeginDrag(engine::PointerEventData&) {
  directionSelected = DirectionSelected::None;
  currentDistance = {0, 0};
  setIsDragging(true);
}

void ButtonDraggable::onDrag(engine::PointerEventData& data) {
  const engine::Vec3 scale = object().transform().lossyScale();
  const engine::Vec2 d{scale.x != 0 ? data.delta.x / scale.x : 0, scale.y != 0 ? data.delta.y / scale.y : 0};
  if (directionSelected != DirectionSelected::Bar) {
    engine::Transform& t = object().transform();
    t.setLocalPosition(t.localPosition() + engine::Vec3{d.x, d.y, 0});
  }
  if (directionSelected == DirectionSelected::Bar) {
    if (Bar* b = bar.get()) b->onDrag(data);
  } else if (directionSelected == DirectionSelected::None) {
    currentDistance += d;
    const float length = glm::length(currentDistance);
    if (length >= draggingMinimumDistance && length > 0) {
      // Up and down count alike. A movement of (2, 6) gives 6 / 6.32 = 0.95 and goes to the bar at
      // the default 0.9; (4, 6) gives 0.83 and stays with the button.
      const float coherence = std::abs(glm::dot(currentDistance / length, engine::Vec2{0, 1}));
      if (coherence >= barDraggingCoherence && bar) {
        directionSelected = DirectionSelected::Bar;
        // Ends the hold before the bar takes over, or layout passes would keep the button out of
        // its slot while the bar moves.
        setIsDragging(false);
        engine::PointerEventData whole = data;
        whole.delta = currentDistance;
        bar->onBeginDrag(whole);
        bar->onDrag(whole);
      } else {
        directionSelected = DirectionSelected::Button;
      }
    }
  }
  if (directionSelected != DirectionSelected::Bar && raycaster) logAreaUnder(data);
}

void ButtonDraggable::logAreaUnder(const engine::PointerEventData& data) {
  std::vector<engine::RaycastResult> hits;
  raycaster->raycast(data, hits);
  for (const engine::RaycastResult& hit : hits)
    if (engine::Object* o = hit.object.get())
      if (o->getComponentInParent<DraggableArea>(true)) {
        engine::logInfo(*this, "over the draggable area \"" + o->name() + "\"");
        return;
      }
  engine::logInfo(*this, "over no draggable area");
}

void ButtonDraggable::onEndDrag(engine::PointerEventData& data) {
  if (directionSelected == DirectionSelected::Bar) {
    if (Bar* b = bar.get()) b->onEndDrag(data);
    // The button was already released when the bar took over, so only the bar has to end its drag.
    return;
  }
  setIsDragging(false);
}

}  // namespace game
