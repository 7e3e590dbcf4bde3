/*
 * Decides which area, if any, a dragged item is over. A query narrows in steps: the base overload
 * with properties checks the places and calls the one with a type, which checks the kind and calls
 * the purely geometric drop(point). The four geometric areas therefore override only that last
 * step, while the collection and the baby area override all three to pass the query on. References
 * and the sorted list are cached, so a changed hierarchy or priority shows in a collection only
 * after rescanAreas() runs again.
 */
#include "objects/drop_area.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "baby/character.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "objects/area_action_base.h"
#include "scene/reference.h"

namespace game {

void DropArea::describe(engine::TypeBuilder<DropArea>& b) {
  b.field("types", &DropArea::types)
      .field("slotProperties", &DropArea::slotProperties)
      .method("rescan", &DropArea::rescan);
}

bool DropArea::accepts(DraggingType type) const {
  return types.empty() || std::find(types.begin(), types.end(), type) != types.end();
}

DropArea* DropArea::drop(engine::Vec2 point, DraggingType type) { return accepts(type) ? drop(point) : nullptr; }

// Asks only whether each needed place occurs in slotProperties, without counting: a request for
// the same place twice passes with one matching entry, and an empty request passes at once.
DropArea* DropArea::drop(engine::Vec2 point, DraggingType type, const std::vector<Property>& properties) {
  for (Property p : properties)
    if (std::find(slotProperties.begin(), slotProperties.end(), p) == slotProperties.end()) return nullptr;
  return drop(point, type);
}

void DropAreaRect::describe(engine::TypeBuilder<DropAreaRect>& b) {
  b.field("rect", &DropAreaRect::rect).field("priorityValue", &DropAreaRect::priorityValue);
}

DropArea* DropAreaRect::drop(engine::Vec2 point) { return rect.contains(point) ? this : nullptr; }

void DropAreaCollection::describe(engine::TypeBuilder<DropAreaCollection>& b) {
  b.field("overrideAreas", &DropAreaCollection::overrideAreas)
      .field("useOverriding", &DropAreaCollection::useOverriding)
      .field("priorityValue", &DropAreaCollection::priorityValue)
      .field("returnSelf", &DropAreaCollection::returnSelf)
      .field("ignoreProperties", &DropAreaCollection::ignoreProperties)
      .field("rescanAfterOneFrameAtStart", &DropAreaCollection::rescanAfterOneFrameAtStart)
      .method("rescanAreas", &DropAreaCollection::rescanAreas);
}

void DropAreaCollection::awake() {
  if (rescanAfterOneFrameAtStart) rescan();
  else rescanAreas();
}

namespace {
// Every area below `o` (inactive objects included), depth first in child order; an object that carries a
// collection contributes its areas (the collection among them) and is not descended into.
void gatherAreas(engine::Object& o, std::vector<engine::Ref<DropArea>>& out) {
  // The walk starts at the children, so areas on the collection's own object are not gathered.
  for (engine::Object* child : o.children()) {
    auto here = child->getComponents<DropArea>();
    for (DropArea* a : here) out.emplace_back(a);
    // Descending into a nested collection would list its areas here as well, and they would then
    // answer without that collection's kind filter or returnSelf.
    if (!child->getComponent<DropAreaCollection>()) gatherAreas(*child, out);
  }
}
}  // namespace

void DropAreaCollection::rescanAreas() {
  std::vector<engine::Ref<DropArea>> list;
  // The configured list is copied, so the erasing and moving below leave overrideAreas as it was
  // set.
  if (useOverriding) list = overrideAreas;
  else gatherAreas(object(), list);
  // Empty references have to go before the loop below, which calls priority() through each one.
  std::erase_if(list, [](const engine::Ref<DropArea>& a) { return !a; });
  // Each priority is read once; one that is not a number sorts last, so the order stays well defined.
  std::vector<std::pair<float, engine::Ref<DropArea>>> keyed;
  keyed.reserve(list.size());
  for (auto& a : list) {
    float p = a->priority();
    keyed.emplace_back(std::isnan(p) ? -std::numeric_limits<float>::infinity() : p, std::move(a));
  }
  // Priorities 2, NaN, 5, 2 become keys 2, -inf, 5, 2 and come out as 5, 2, 2, -inf, the two 2s
  // keeping their list order. A NaN key would break the strict weak ordering that std::stable_sort
  // requires.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  areas.clear();
  for (auto& [p, a] : keyed) areas.push_back(std::move(a));
}

void DropAreaCollection::rescan() {
  rescanAreas();
  // The loop runs over a copy because a rescan() called from it could reach back and rebuild
  // `areas`, which would invalidate the iteration.
  auto listed = areas;
  for (auto& a : listed)
    if (DropArea* area = a.get(); area && area != this) area->rescan();
}

template <class Test>
DropArea* DropAreaCollection::walk(Test&& test) {
  for (auto& ref : areas) {
    DropArea* a = ref.get();
    // An override list may name the collection itself; without the `a == this` test the query
    // would call itself endlessly.
    if (!a || a == this || !a->enabled() || !a->object().activeSelf()) continue;
    // A miss moves on to the next lower priority, and the first hit ends the walk. With returnSelf
    // the caller receives the collection, so components it looks up on the answer come from the
    // collection's object rather than the child's.
    if (DropArea* hit = test(*a)) return returnSelf ? this : hit;
  }
  return nullptr;
}

DropArea* DropAreaCollection::drop(engine::Vec2 point) {
  return walk([&](DropArea& a) { return a.drop(point); });
}

DropArea* DropAreaCollection::drop(engine::Vec2 point, DraggingType type) {
  // The collection's own kinds are checked first and each child then applies its own, so an item
  // has to pass both filters.
  if (!accepts(type)) return nullptr;
  return walk([&](DropArea& a) { return a.drop(point, type); });
}

DropArea* DropAreaCollection::drop(engine::Vec2 point, DraggingType type, const std::vector<Property>& properties) {
  // This path goes through the overload above, so the collection's own `types` count again here,
  // unlike in the walk below.
  if (ignoreProperties) return drop(point, type);
  return walk([&](DropArea& a) { return a.drop(point, type, properties); });
}

namespace {
// The configured camera, else the main camera, which is then kept.
engine::Camera* cameraOrMain(engine::Ref<engine::Camera>& cam, const engine::World& world) {
  // `cam` refers to the caller's field, so the main camera found here is stored there and later
  // calls skip the lookup. With no main camera the result is null, which the callers' drop()
  // treats as a miss.
  if (!cam) cam = engine::Camera::main(world);
  return cam.get();
}
}  // namespace

void DropAreaCollider::describe(engine::TypeBuilder<DropAreaCollider>& b) {
  b.field("colliderObject", &DropAreaCollider::colliderObject)
      .field("cam", &DropAreaCollider::cam)
      .field("priorityValue", &DropAreaCollider::priorityValue);
}

DropArea* DropAreaCollider::drop(engine::Vec2 point) {
  // While no collider is found the field stays empty and the search is repeated at the next query,
  // so a collider added later is still picked up.
  if (!colliderObject) colliderObject = object().getComponentInChildren<engine::Collider>();
  engine::Collider* collider = colliderObject.get();
  engine::Camera* camera = cameraOrMain(cam, world());
  if (!collider || !camera) return nullptr;
  engine::RaycastHit hit;
  return collider->raycast(camera->screenPointToRay(point), engine::Physics::kInfinity, hit) ? this : nullptr;
}

void DropAreaRectTransform::describe(engine::TypeBuilder<DropAreaRectTransform>& b) {
  b.field("rectTransform", &DropAreaRectTransform::rectTransform)
      .field("areaRect", &DropAreaRectTransform::areaRect)
      .field("priorityValue", &DropAreaRectTransform::priorityValue);
}

void DropAreaRectTransform::awake() {
  engine::Canvas* canvas = object().getComponentInParent<engine::Canvas>(true);
  // For other render modes canvasCamera is not touched here; if it is unset, drop() passes a null
  // camera to contains().
  if (canvas && canvas->effectiveRenderMode() == engine::Canvas::RenderMode::ScreenSpaceCamera)
    canvasCamera = canvas->rootCanvas()->worldCamera;
}

DropArea* DropAreaRectTransform::drop(engine::Vec2 point) {
  if (!rectTransform) rectTransform = getComponent<engine::RectTransform>();
  engine::RectTransform* own = rectTransform.get();
  const engine::Camera* camera = canvasCamera.get();
  if (!own) return nullptr;
  // Both rectangles must contain the point, so the part of the object that sticks out of areaRect
  // cannot be hit.
  if (engine::RectTransform* clip = areaRect.get(); clip && !clip->contains(point, camera)) return nullptr;
  return own->contains(point, camera) ? this : nullptr;
}

void DropAreaRendererBounds::describe(engine::TypeBuilder<DropAreaRendererBounds>& b) {
  b.field("bounds", &DropAreaRendererBounds::bounds)
      .field("refCamera", &DropAreaRendererBounds::refCamera)
      .field("priorityValue", &DropAreaRendererBounds::priorityValue);
}

void DropAreaRendererBounds::awake() {
  if (!bounds) bounds = getComponent<engine::Renderer>();
  // Called for its side effect of filling refCamera. drop() calls it again, which covers a main
  // camera that did not exist yet at this time.
  cameraOrMain(refCamera, world());
}

DropArea* DropAreaRendererBounds::drop(engine::Vec2 point) {
  engine::Renderer* renderer = bounds.get();
  engine::Camera* camera = cameraOrMain(refCamera, world());
  if (!renderer || !camera) return nullptr;
  // The limits start inverted so that the first corner replaces both. Corners projected to (100,
  // 50) and (180, 20) give a rectangle from (100, 20) to (180, 50), and a point at (110, 25) hits
  // even where the drawn shape leaves a gap.
  engine::Vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (engine::Vec3 corner : renderer->bounds().corners()) {
    engine::Vec2 s(camera->worldToScreenPoint(corner));
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return engine::Rect::fromMinMax(lo, hi).contains(point) ? this : nullptr;
}

void DropAreaBaby::describe(engine::TypeBuilder<DropAreaBaby>& b) {
  b.field("baby", &DropAreaBaby::baby).field("reference", &DropAreaBaby::reference);
}

// Reads the cached area and does not search for it. A collection that sorts before the area is
// known therefore places this one last, until its next rescanAreas().
float DropAreaBaby::priority() const {
  DropArea* area = childCollider.get();
  return area ? area->priority() : -std::numeric_limits<float>::infinity();
}

// Each lookup that fails returns early and leaves the rest unset, so the call can be repeated
// until the character exists.
void DropAreaBaby::rescan() {
  engine::Object* holder = baby.get();
  if (!holder) return;
  if (!child) child = holder->getComponentInChildren<Character>();
  Character* character = child.get();
  if (!character) return;
  engine::Object* target = &character->object();
  // With a negative number, or one that is not found, the character's own object remains the
  // target.
  if (reference >= 0)
    if (Reference* r = Reference::find(*holder, reference)) {
      target = &r->object();
      r->referenced = &object();
    }
  if (!childCollider)
    for (DropArea* a : target->getComponents<DropArea>())
      if (a != this) {
        childCollider = a;
        break;
      }
  DropArea* area = childCollider.get();
  if (!area) return;
  // Lighting this area then acts on the object that really receives the drop.
  if (auto* selector = getComponent<AreaSelector>()) selector->target = &area->object();
  area->rescan();
}

DropArea* DropAreaBaby::forwarded() {
  if (!childCollider) rescan();
  return childCollider.get();
}

// The plain geometric query skips this area's kind filter, as it carries no kind.
DropArea* DropAreaBaby::drop(engine::Vec2 point) {
  DropArea* area = forwarded();
  return area ? area->drop(point) : nullptr;
}

// Both filters apply: if this area accepts Food and Wash but the forwarded one only Food, a Wash
// item passes here and is refused there.
DropArea* DropAreaBaby::drop(engine::Vec2 point, DraggingType type) {
  if (!accepts(type)) return nullptr;
  DropArea* area = forwarded();
  return area ? area->drop(point, type) : nullptr;
}

// The needed places are judged by the forwarded area alone; slotProperties of this area plays no
// part.
DropArea* DropAreaBaby::drop(engine::Vec2 point, DraggingType type, const std::vector<Property>& properties) {
  if (!accepts(type)) return nullptr;
  DropArea* area = forwarded();
  return area ? area->drop(point, type, properties) : nullptr;
}

}  // namespace game
