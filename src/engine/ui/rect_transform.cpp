/*
 * Computes the rectangle of a UI element from its anchors, pivot and size delta within the
 * parent's rectangle, and keeps its position in the Transform. The setters first catch up with a
 * changed parent, then apply the change and compare the rectangle before and after. A difference
 * travels down through the child rectangles, each child being updated before its parent's own
 * listeners are notified, and can mark a layout for rebuild. An anchored position that was loaded
 * or cloned waits as a pending value until something needs the real transform. The last part maps
 * screen points onto the element's plane.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace engine {

namespace {
// Where the line through `origin` along `dir` meets the plane through `point` with `normal`; `t` is the
// distance along dir.
bool linePlane(Vec3 origin, Vec3 dir, Vec3 point, Vec3 normal, Vec3& hit, float& t) {
  float denom = glm::dot(normal, dir);
  // A line nearly parallel to the plane has no usable hit; `hit` and `t` then stay unset.
  if (std::fabs(denom) < 1e-8f) return false;
  t = glm::dot(normal, point - origin) / denom;
  hit = origin + dir * t;
  return true;
}

// Looks at this object alone, not its ancestors. A group that is no Behaviour has no enabled state
// and counts as enabled.
bool hasEnabledLayoutGroup(const Object& o) {
  for (Component* c : o.components())
    if (dynamic_cast<ILayoutGroup*>(c))
      if (auto* b = dynamic_cast<Behaviour*>(c); !b || b->isActiveAndEnabled()) return true;
  return false;
}
}  // namespace

void RectTransform::describe(TypeBuilder<RectTransform>& b) {
  b.field("anchorMin", &RectTransform::anchorMin_)
      .field("anchorMax", &RectTransform::anchorMax_)
      .field("pivot", &RectTransform::pivot_)
      .field("sizeDelta", &RectTransform::sizeDelta_);
  // The anchored position lives in the Transform: data and clones hand it over to be placed at creation.
  FieldInfo f;
  f.name = "anchoredPosition";
  f.read = [](Component& c, const Json& j, LoadContext& ctx) {
    auto& rt = static_cast<RectTransform&>(c);
    Vec2 v;
    if (!FieldCodec<Vec2>::read(j, v, ctx)) return false;
    rt.pending_ = true;
    rt.pendingPosition_ = v;
    return true;
  };
  // Reading through anchoredPosition() also works for a source that is still pending itself.
  f.copy = [](Component& dst, const Component& src, CloneContext&) {
    auto& d = static_cast<RectTransform&>(dst);
    d.pending_ = true;
    d.pendingPosition_ = static_cast<const RectTransform&>(src).anchoredPosition();
  };
  detail::setField(b.info(), std::move(f));
}

// onDestroy clears system_, so the rectangle is unregistered here just when onDestroy did not do
// it.
RectTransform::~RectTransform() {
  if (system_) system_->removeRect(this);
}

void RectTransform::awake() {
  if (!system_) {
    system_ = &world().service<UiSystem>();
    system_->addRect(this);
  }
  // Recording the parent here keeps the next checkParent from reporting the initial parent as a
  // change.
  lastParent_ = object().parent();
  lastParentRef_ = object().parent();
  resolvePending();
  lastRect_ = rect();
}

void RectTransform::onDestroy() {
  if (system_) system_->removeRect(this);
  system_ = nullptr;
}

RectTransform* RectTransform::parentRect() const {
  Object* p = object().parent();
  return p ? p->getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return object().getComponentInParent<Canvas>(true); }

Camera* RectTransform::eventCamera() const {
  Canvas* c = canvas();
  return c ? c->rootCanvas()->eventCamera() : nullptr;
}

// ---- Geometry ----

Rect RectTransform::rectIn(const Rect& parent) const {
  // Example along x: parent width 200, anchors 0.25 to 0.75 and size delta 20 give 200 * 0.5 + 20
  // = 120; with pivot 0.5 the rectangle runs from -60 to 60. The pivot is the local origin.
  Vec2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point in the parent's space that the anchored position is measured from: the pivot's
// fraction of the way between the anchors. With parent min -100, width 200, anchors 0 to 0.5 and
// pivot 0.5 it is -100 + 200 * 0.25 = -50.
Vec2 RectTransform::referencePoint(const Rect& parent) const {
  return parent.min() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

// Recurses up through rect() on each call, and ends at the first object whose direct parent has no
// RectTransform.
Rect RectTransform::currentParentRect() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const { return rectIn(currentParentRect()); }

// Const, yet it may move the transform. It must run before code relies on the local position; z is
// kept.
void RectTransform::resolvePending() const {
  if (!pending_) return;
  pending_ = false;
  Vec3 l = transform().localPosition();
  Vec2 p = referencePoint(currentParentRect()) + pendingPosition_;
  if (l.x != p.x || l.y != p.y) transform().setLocalPosition({p.x, p.y, l.z});
}

Vec2 RectTransform::anchoredPosition() const {
  if (pending_) return pendingPosition_;
  return Vec2(transform().localPosition()) - referencePoint(currentParentRect());
}

// Bottom left, top left, top right, bottom right, with y pointing up.
std::array<Vec3, 4> RectTransform::getLocalCorners() const {
  Rect r = rect();
  return {Vec3(r.xMin(), r.yMin(), 0), Vec3(r.xMin(), r.yMax(), 0), Vec3(r.xMax(), r.yMax(), 0),
          Vec3(r.xMax(), r.yMin(), 0)};
}

std::array<Vec3, 4> RectTransform::getWorldCorners() const {
  resolvePending();
  auto corners = getLocalCorners();
  for (Vec3& c : corners) c = transform().transformPoint(c);
  return corners;
}

// Distance from the anchorMin corner to the rectangle's lower left corner; offsetMax is the same
// for the upper right.
Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_); }

// ---- Changes ----

void RectTransform::afterRectChange(const Rect& before) {
  // `before` is this rectangle in its own pivot space, so a new pivot counts as a change even at
  // equal size.
  Rect after = rect();
  lastRect_ = after;
  if (after == before) return;
  for (Object* child : object().children())
    if (auto* rt = child->getComponent<RectTransform>()) rt->parentRectChanged(before, after);
  ui::notify(object(), &UIBehaviour::onRectTransformDimensionsChange, "onRectTransformDimensionsChange");
  // A group above may depend on this size.
  if (Object* p = object().parent(); p && hasEnabledLayoutGroup(*p)) layout::markForRebuild(*this);
}

template <class F>
void RectTransform::changeKeepingPosition(F&& change) {
  // The pending position has to be resolved against the old anchors, before change() runs. The
  // anchored position is then restored, so the local position moves: in a parent from -100 to 100,
  // anchors going from 0 to 1 at position 10 take it from -90 to 110.
  checkParent();
  resolvePending();
  Rect parent = currentParentRect();
  Vec2 position = Vec2(transform().localPosition()) - referencePoint(parent);
  Rect before = rectIn(parent);
  change();
  Vec3 l = transform().localPosition();
  Vec2 p = referencePoint(parent) + position;
  if (l.x != p.x || l.y != p.y) transform().setLocalPosition({p.x, p.y, l.z});
  afterRectChange(before);
}

void RectTransform::setAnchorMin(Vec2 v) {
  if (v != anchorMin_) changeKeepingPosition([&] { anchorMin_ = v; });
}
void RectTransform::setAnchorMax(Vec2 v) {
  if (v != anchorMax_) changeKeepingPosition([&] { anchorMax_ = v; });
}
void RectTransform::setPivot(Vec2 v) {
  if (v != pivot_) changeKeepingPosition([&] { pivot_ = v; });
}
void RectTransform::setSizeDelta(Vec2 v) {
  if (v != sizeDelta_) changeKeepingPosition([&] { sizeDelta_ = v; });
}

void RectTransform::setAnchoredPosition(Vec2 v) {
  checkParent();
  // The new value replaces a pending one. The rectangle does not depend on position, so nothing is
  // passed on to children.
  pending_ = false;
  Vec3 l = transform().localPosition();
  Vec2 p = referencePoint(currentParentRect()) + v;
  if (l.x != p.x || l.y != p.y) transform().setLocalPosition({p.x, p.y, l.z});
}

// Changes everything in one step, so children and listeners see one change. `position` is relative
// to the new anchors.
void RectTransform::set(Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 position, Vec2 sizeDelta) {
  checkParent();
  resolvePending();
  Rect parent = currentParentRect();
  Rect before = rectIn(parent);
  anchorMin_ = aMin;
  anchorMax_ = aMax;
  pivot_ = pivot;
  sizeDelta_ = sizeDelta;
  Vec3 l = transform().localPosition();
  Vec2 p = referencePoint(parent) + position;
  if (l.x != p.x || l.y != p.y) transform().setLocalPosition({p.x, p.y, l.z});
  afterRectChange(before);
}

void RectTransform::setOffsetMin(Vec2 v) {
  // Moves the lower left corner while the upper right stays. With pivot 0.5, position 0 and size
  // delta 100, going from -50 to -30 gives position 10 and size delta 80; the upper offset remains
  // 50.
  Vec2 offset = v - offsetMin();
  set(anchorMin_, anchorMax_, pivot_, anchoredPosition() + offset * (Vec2(1) - pivot_), sizeDelta_ - offset);
}

void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  set(anchorMin_, anchorMax_, pivot_, anchoredPosition() + offset * pivot_, sizeDelta_ + offset);
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
  int i = axis == Axis::Horizontal ? 0 : 1;
  Vec2 sd = sizeDelta_;
  // Solves rectIn for the size delta: size 150 in a parent of 200 with anchors 0 to 1 needs -50.
  sd[i] = size - currentParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
  setSizeDelta(sd);
}

void RectTransform::setInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  Vec2 aMin = anchorMin_, aMax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition();
  aMin[i] = aMax[i] = end ? 1.0f : 0.0f;
  sd[i] = size;
  // Example for the right edge: inset 10, size 50 and pivot 0.5 give -10 - 25 = -35, which puts
  // the element's right side 10 inside the parent's.
  ap[i] = end ? -inset - size * (1 - pivot_[i]) : inset + size * pivot_[i];
  set(aMin, aMax, pivot_, ap, sd);
}

// Takes both parent rectangles from the caller and keeps the anchored position between them.
// Unlike afterRectChange it marks no layout itself.
void RectTransform::parentRectChanged(const Rect& beforeParent, const Rect& afterParent) {
  Rect before = rectIn(beforeParent);
  // A pending position needs no shift, as it is resolved later against the parent rectangle of
  // that time.
  if (!pending_) {
    Vec3 l = transform().localPosition();
    Vec2 position = Vec2(l) - referencePoint(beforeParent);
    Vec2 p = referencePoint(afterParent) + position;
    if (l.x != p.x || l.y != p.y) transform().setLocalPosition({p.x, p.y, l.z});
  }
  Rect after = rectIn(afterParent);
  lastRect_ = after;
  if (after == before) return;
  for (Object* child : object().children())
    if (auto* rt = child->getComponent<RectTransform>()) rt->parentRectChanged(before, after);
  ui::notify(object(), &UIBehaviour::onRectTransformDimensionsChange, "onRectTransformDimensionsChange");
}

void RectTransform::checkParent() {
  Object* p = object().parent();
  // The raw pointer alone could match a new object at a destroyed parent's address, so the
  // reference must resolve to it as well.
  if (p == lastParent_ && (p == nullptr || lastParentRef_.get() == p)) return;
  Object* old = lastParentRef_.get();
  lastParent_ = p;
  lastParentRef_ = p;
  if (!system_) return;  // not created yet: awake takes the parent as it finds it
  resolvePending();
  Rect after = rect();
  // lastRect_ still holds the size under the former parent, which can no longer be computed here.
  Rect before = lastRect_;
  lastRect_ = after;
  if (after != before) {
    for (Object* child : object().children())
      if (auto* rt = child->getComponent<RectTransform>()) rt->parentRectChanged(before, after);
    ui::notify(object(), &UIBehaviour::onRectTransformDimensionsChange, "onRectTransformDimensionsChange");
  }
  ui::notify(object(), &UIBehaviour::onTransformParentChanged, "onTransformParentChanged");
  ui::notify(object(), &UIBehaviour::onCanvasHierarchyChanged, "onCanvasHierarchyChanged", true);
  // The former parent's layout has to close the gap; `old` is null if there was none or it is
  // gone.
  if (old)
    if (auto* prt = old->getComponent<RectTransform>()) layout::markForRebuild(*prt);
  if (p && hasEnabledLayoutGroup(*p)) layout::markForRebuild(*this);
}

// ---- Screen points ----

bool RectTransform::screenPointToWorldPoint(Vec2 screen, const Camera* camera, Vec3& world) const {
  resolvePending();
  Vec3 origin, dir;
  if (camera) {
    Ray ray = camera->screenPointToRay(screen);
    origin = ray.origin;
    dir = ray.direction;
  } else {
    // Without a camera, screen coordinates are taken as world coordinates, on a line along z.
    origin = {screen.x, screen.y, 0};
    dir = {0, 0, 1};
  }
  float t = 0;
  if (!linePlane(origin, dir, transform().position(), transform().forward(), world, t)) return false;
  // With a camera, hits behind the ray's origin are refused, though `world` is already written.
  // Without one, a negative t is valid: an unrotated element at z -5 gives t = -5.
  return !camera || t >= 0;
}

bool RectTransform::screenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const {
  Vec3 world;
  if (!screenPointToWorldPoint(screen, camera, world)) return false;
  local = Vec2(transform().inverseTransformPoint(world));
  return true;
}

bool RectTransform::contains(Vec2 screen, const Camera* camera) const {
  Vec2 local;
  return screenPointToLocalPoint(screen, camera, local) && rect().contains(local);
}

Vec2 RectTransform::worldToScreenPoint(const Camera* camera, Vec3 world) {
  return camera ? Vec2(camera->worldToScreenPoint(world)) : Vec2(world);
}

Rect RectTransform::pixelAdjustedRect() const {
  Canvas* c = canvas();
  Rect r = rect();
  if (!c) return r;
  Canvas* root = c->rootCanvas();
  if (!root->pixelPerfect || root->effectiveRenderMode() == Canvas::RenderMode::WorldSpace) return r;
  Camera* cam = root->eventCamera();
  // Rounds a corner to whole pixels on screen and maps it back to local space; if either corner
  // fails, the plain rectangle is returned.
  auto snap = [&](Vec2 localCorner, Vec2& out) {
    Vec2 s = worldToScreenPoint(cam, transform().transformPoint(Vec3(localCorner, 0)));
    return screenPointToLocalPoint({std::round(s.x), std::round(s.y)}, cam, out);
  };
  Vec2 lo, hi;
  if (!snap(r.min(), lo) || !snap(r.max(), hi)) return r;
  // Rotation or negative scale can swap the snapped corners, so min and max are sorted again.
  return Rect::fromMinMax(glm::min(lo, hi), glm::max(lo, hi));
}

}  // namespace engine
