#include "objects/drop_area.h"

#include <algorithm>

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
  for (engine::Object* child : o.children()) {
    auto here = child->getComponents<DropArea>();
    for (DropArea* a : here) out.emplace_back(a);
    if (!child->getComponent<DropAreaCollection>()) gatherAreas(*child, out);
  }
}
}  // namespace

void DropAreaCollection::rescanAreas() {
  std::vector<engine::Ref<DropArea>> list;
  if (useOverriding) list = overrideAreas;
  else gatherAreas(object(), list);
  std::erase_if(list, [](const engine::Ref<DropArea>& a) { return !a; });
  std::stable_sort(list.begin(), list.end(), [](const engine::Ref<DropArea>& a, const engine::Ref<DropArea>& b) {
    return a->priority() > b->priority();
  });
  areas = std::move(list);
}

void DropAreaCollection::rescan() {
  rescanAreas();
  auto listed = areas;
  for (auto& a : listed)
    if (DropArea* area = a.get(); area && area != this) area->rescan();
}

template <class Test>
DropArea* DropAreaCollection::walk(Test&& test) {
  for (auto& ref : areas) {
    DropArea* a = ref.get();
    if (!a || a == this || !a->enabled() || !a->object().activeSelf()) continue;
    if (DropArea* hit = test(*a)) return returnSelf ? this : hit;
  }
  return nullptr;
}

DropArea* DropAreaCollection::drop(engine::Vec2 point) {
  return walk([&](DropArea& a) { return a.drop(point); });
}

DropArea* DropAreaCollection::drop(engine::Vec2 point, DraggingType type) {
  if (!accepts(type)) return nullptr;
  return walk([&](DropArea& a) { return a.drop(point, type); });
}

}  // namespace game
