/*
 * Pointer events and the frame update both express movement as a delta in the viewport's local
 * units and pass it to moveContent, the one place that writes the content's anchored position.
 * calculateOffset, fed by bounds, measures the gap a proposed move would leave at an edge, and
 * callers use it to clamp, stretch or spring back. onBeginDrag has to record the start points
 * before onDrag does any work. During a drag lateUpdate samples the velocity, which it spends as
 * glide or spring once the drag has ended.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr ui::EnumNames<ScrollRect::MovementType, 3> kMovements{
    {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
     {"Elastic", ScrollRect::MovementType::Elastic},
     {"Clamped", ScrollRect::MovementType::Clamped}}};

// A critically damped spring towards target over about smoothTime seconds; velocity carries across calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) by a fraction, 0.368 at x = 1. It falls towards 0 as x grows, so a long
  // frame lands near the target instead of diverging.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Going from 0 to 10, an out of 11 makes both sides true and snaps to 10; going from 10 to 0, an
  // out of -1 makes both false and snaps to 0.
  if ((target - current > 0) == (out > target)) {  // never overshoot
    out = target;
    velocity = 0;
  }
  return out;
}
}  // namespace

void ScrollRect::describe(TypeBuilder<ScrollRect>& b) {
  b.field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("elasticity", &ScrollRect::elasticity)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate)
      .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  ui::enumField(b, "movementType", &ScrollRect::movementType, kMovements);
}

RectTransform* ScrollRect::viewRect() const { return viewport ? viewport.get() : getComponent<RectTransform>(); }

// Gives the content's pivot in viewport units. The viewport does not move with the content, so
// positions from different frames can be subtracted.
Vec2 ScrollRect::contentPosition() const {
  RectTransform* v = viewRect();
  if (!v || !content) return Vec2(0);
  return Vec2(v->transform().inverseTransformPoint(content->transform().position()));
}

void ScrollRect::bounds(Rect& c, Rect& view) const {
  RectTransform* v = viewRect();
  view = v ? v->rect() : Rect{};
  if (!v || !content) {
    c = view;
    return;
  }
  // The corners pass through world space because the content may be scaled or rotated relative to
  // the viewport; the result is the box around them.
  Vec2 lo(INFINITY), hi(-INFINITY);
  for (Vec3 corner : content->getWorldCorners()) {
    Vec2 p(v->transform().inverseTransformPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  c = Rect::fromMinMax(lo, hi);
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vec2 pivot = content->pivot();
  // Content 60 wide at x = 20 in a view 100 wide from 0, with pivot 0.5, becomes x = 20 - 40 * 0.5
  // = 0 and width 100. This also means that an axis can't show a gap at both ends, which
  // calculateOffset relies on.
  if (c.width < view.width) {
    c.x -= (view.width - c.width) * pivot.x;
    c.width = view.width;
  }
  if (c.height < view.height) {
    c.y -= (view.height - c.height) * pivot.y;
    c.height = view.height;
  }
}

Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
  Vec2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  Rect c, v;
  bounds(c, v);
  if (horizontal) {
    // For a view of 0..100 and content of 0..300, a delta of 20 puts the content at 20..320.
    // minOffset is then -20, the move that closes the gap on the left.
    float minOffset = v.xMin() - (c.xMin() + delta.x), maxOffset = v.xMax() - (c.xMax() + delta.x);
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical) {
    float minOffset = v.yMin() - (c.yMin() + delta.y), maxOffset = v.yMax() - (c.yMax() + delta.y);
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

float ScrollRect::rubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result approaches viewSize but stays below it: in a view of 100, a pull of 100 gives (1 -
  // 1 / 1.55) * 100, about 35.5.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * maths::sign(overStretching);
}

void ScrollRect::moveContent(Vec2 delta, bool anyAxis) {
  if (!anyAxis) {
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
  }
  RectTransform* v = viewRect();
  if (!v || !content || (delta.x == 0 && delta.y == 0)) return;
  // The delta goes from viewport units through world space into the units of the content's parent,
  // where the anchored position is measured; differing scales would otherwise change the distance.
  Vec3 world = v->transform().transformVector(Vec3(delta, 0));
  Transform* parent = content->transform().parent();
  Vec2 local(parent ? parent->inverseTransformVector(world) : world);
  content->setAnchoredPosition(content->anchoredPosition() + local);
  onValueChanged.raise(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
  Rect c, v;
  bounds(c, v);
  Vec2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = c.size()[axis] - v.size()[axis];
    // Nothing is hidden, so there is no range to divide by; the value only tells whether the
    // content starts below the view's minimum edge.
    if (hidden <= 0) out[axis] = v.min()[axis] > c.min()[axis] + 0.001f ? 1.0f : 0.0f;
    else out[axis] = (v.min()[axis] - c.min()[axis]) / hidden;
  }
  return out;
}

void ScrollRect::setNormalizedPosition(Vec2 value) {
  setNormalizedPositionOnAxis(value.x, 0);
  setNormalizedPositionOnAxis(value.y, 1);
}

void ScrollRect::setNormalizedPositionOnAxis(float value, int axis) {
  Rect c, v;
  bounds(c, v);
  float hidden = c.size()[axis] - v.size()[axis];
  // With 200 hidden, the view's minimum at 0 and the content's at -50, a value of 0.5 gives 0 -
  // 100 + 50 = -50. The value is not clamped, and the move below passes anyAxis so that a disabled
  // axis can still be set from code.
  float delta = v.min()[axis] - value * hidden - c.min()[axis];
  if (std::fabs(delta) <= 0.001f) return;
  Vec2 move(0);
  move[axis] = delta;
  moveContent(move, true);
}

// ---- Pointer events ----

void ScrollRect::onInitializePotentialDrag(PointerEventData& data) {
  // Pressing on gliding content stops it, even if no drag follows.
  if (data.button == InputButton::Left) velocity_ = Vec2(0);
}

void ScrollRect::onBeginDrag(PointerEventData& data) {
  if (data.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
  RectTransform* v = viewRect();
  Vec2 local;
  if (!v || !v->screenPointToLocalPoint(data.position, v->eventCamera(), local)) return;
  pointerStart_ = local;
  contentStart_ = contentPosition();
  dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& data) {
  if (!dragging_ || data.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
  RectTransform* v = viewRect();
  Vec2 local;
  if (!v->screenPointToLocalPoint(data.position, v->eventCamera(), local)) return;
  Vec2 now = contentPosition();
  // The target is worked out from the drag's start rather than from the last event, so errors
  // don't add up and the stretch undoes itself as the pointer comes back.
  Vec2 target = contentStart_ + (local - pointerStart_);
  Vec2 offset = calculateOffset(target - now);
  target += offset;
  if (movementType == MovementType::Elastic) {
    // Pulled past an edge, the content follows the finger less and less.
    Rect c, view;
    bounds(c, view);
    // The offset has already put the target on the edge, and its sign points back inside.
    // Subtracting the damped amount moves it out again: an offset of -100 in a view of 100 ends
    // about 35.5 past the edge.
    if (offset.x != 0) target.x -= rubberDelta(offset.x, view.width);
    if (offset.y != 0) target.y -= rubberDelta(offset.y, view.height);
  }
  moveContent(target - now);
}

void ScrollRect::onEndDrag(PointerEventData& data) {
  if (data.button == InputButton::Left) dragging_ = false;
}

void ScrollRect::onScroll(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content) return;
  Vec2 delta = data.scrollDelta;
  delta.y = -delta.y;  // the wheel turned up shows what is above: the content goes down
  if (vertical && !horizontal) {
    // With one axis enabled, the stronger wheel direction drives it, so (3, -1) scrolls a vertical
    // area by 3.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 move = delta * scrollSensitivity;
  // Only clamped content is stopped here; elastic content may pass the edge and is pulled back by
  // lateUpdate.
  if (movementType == MovementType::Clamped) move += calculateOffset(move);
  moveContent(move);
}

void ScrollRect::onDisable() {
  dragging_ = false;
  velocity_ = Vec2(0);
  hasPrev_ = false;
}

void ScrollRect::lateUpdate() {
  if (!content) return;
  float dt = static_cast<float>(world().unscaledDeltaTime());
  Vec2 offset = calculateOffset(Vec2(0));
  if (!dragging_ && dt > 0 && (offset != Vec2(0) || velocity_ != Vec2(0))) {
    Vec2 position = contentPosition(), target = position;
    for (int axis = 0; axis < 2; ++axis) {
      if (!(axis == 0 ? horizontal : vertical)) {
        velocity_[axis] = 0;
        continue;
      }
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        target[axis] = smoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
        velocity_[axis] = std::fabs(speed) < 1 ? 0 : speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
        // speed of 1000 is 135 after one second however many frames it took. Below 1 unit per
        // second it stops.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
        target[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) target += calculateOffset(target - position);
    moveContent(target - position);
  }
  Vec2 now = contentPosition();
  // The velocity is blended over several frames so that one uneven frame before release doesn't
  // decide the glide. hasPrev_ keeps a position from before a disable out of the difference.
  if (dragging_ && inertia && dt > 0 && hasPrev_)
    velocity_ = maths::lerp(velocity_, (now - prevContentPos_) / dt, dt * 10);
  prevContentPos_ = now;
  hasPrev_ = true;
}

}  // namespace engine
