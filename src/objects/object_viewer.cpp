#include "objects/object_viewer.h"

#include "engine/render/material.h"
#include "engine/world.h"
#include "objects/highlight.h"
#include "state/object_viewer_info.h"

namespace game {

void ObjectViewer::describe(engine::TypeBuilder<ObjectViewer>& b) {
  b.field("objectsToExpand", &ObjectViewer::objectsToExpand)
      .field("centralObject", &ObjectViewer::centralObject)
      .field("buyMode", &ObjectViewer::buyMode)
      .field("circular", &ObjectViewer::circular)
      .field("reference", &ObjectViewer::reference)
      .field("extraReceivers", &ObjectViewer::extraReceivers)
      .field("selectedFactor", &ObjectViewer::selectedFactor)
      .field("selectedColor", &ObjectViewer::selectedColor)
      .field("baseFactor", &ObjectViewer::baseFactor)
      .field("baseColor", &ObjectViewer::baseColor)
      .field("selectedWhenNotDraggable", &ObjectViewer::selectedWhenNotDraggable)
      .method("expand", &ObjectViewer::expand)
      .method("retract", &ObjectViewer::retract);
}

bool ObjectViewer::selectedLook(const ItemLook& look) const {
  return (buyMode && look.fullyBought && !look.consumable) || (selectedWhenNotDraggable && !look.draggable) ||
         look.forceAvoidBuy;
}

void ObjectViewer::applyItemLook(engine::Object& item, const ItemLook& look, std::vector<engine::Renderer*> renderers) {
  world().broadcast(&item, "updateSync");
  if (renderers.empty()) renderers = item.getComponentsInChildren<engine::Renderer>();
  const bool selected = selectedLook(look);
  const engine::Color color = selected ? selectedColor : baseColor;
  const float factor = selected ? selectedFactor : baseFactor;
  for (engine::Renderer* r : renderers)
    if (r) applyHighlight(*r, color, factor);
}

engine::Object* ObjectViewer::currentItem() const {
  ReorderableListBoxCollider* items =
      objectsToExpand ? objectsToExpand.get() : getComponent<ReorderableListBoxCollider>();
  if (!items || centralObject < 0 || centralObject >= static_cast<int>(items->list.size())) return nullptr;
  engine::BoxCollider* box = items->list[centralObject].get();
  return box ? &box->object() : nullptr;
}

void ObjectViewer::notifySecondaryExpansion(bool opening) {
  if (engine::Object* item = currentItem()) world().broadcast(item, "secondaryExpansionObject", opening);
  for (auto& r : extraReceivers)
    if (engine::Object* o = r.get()) world().broadcast(o, "secondaryExpansionObject", opening);
}

void ObjectViewer::expand() {
  if (expanded_) return;
  stopAllRoutines();
  expanded_ = true;
  if (auto* input = getComponent<ObjectViewerInput>()) input->blocked = true;
  notifySecondaryExpansion(true);
}

void ObjectViewer::retract() {
  if (!expanded_) return;
  stopAllRoutines();
  expanded_ = false;
  notifySecondaryExpansion(false);
}

void ObjectViewerInput::describe(engine::TypeBuilder<ObjectViewerInput>& b) {
  b.field("blocked", &ObjectViewerInput::blocked);
}

void ReorderableListBoxCollider::describe(engine::TypeBuilder<ReorderableListBoxCollider>& b) {
  b.field("list", &ReorderableListBoxCollider::list);
}

bool ObjectViewer::draggable() const {
  engine::Object* item = currentItem();
  if (!item) return false;
  auto* info = item->getComponent<ObjectViewerInfo>();
  return !info || info->draggable;
}

}  // namespace game
