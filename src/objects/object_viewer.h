#pragma once
// The carousel in which the player chooses an item (clothes, furniture, toys, food, gifts, the shop's
// items). Its items are the box colliders of a ReorderableListBoxCollider; each item's object normally
// carries an item descriptor. When it starts opening it broadcasts "secondaryExpansionObject"(true) through
// its current item and each extra receiver; when it has finished closing, the same with false.
#include <vector>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/physics/collider.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/render/render_codecs.h"
#include "engine/render/renderer.h"

namespace game {

class ObjectViewerInput;
class ReorderableListBoxCollider;

class ObjectViewer : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectViewer>& b);

  engine::Ref<ReorderableListBoxCollider> objectsToExpand;  // the items; the list on this object when unset
  int centralObject = 0;
  bool buyMode = false;
  bool circular = true;
  engine::Ref<engine::SphereCollider> reference;  // where the closed item sits
  std::vector<engine::Ref<engine::Object>> extraReceivers;
  // Item looks.
  float selectedFactor = 0.7f;
  engine::Color selectedColor = engine::Color::black;
  float baseFactor = 0;
  engine::Color baseColor = engine::Color::white;
  bool selectedWhenNotDraggable = true;

  // Run time: the current item has been chosen for a drag; a drop clears it, so it is chosen again first.
  bool draggableStatus = false;

  // What the look of an item depends on, from its descriptor.
  struct ItemLook {
    bool fullyBought = false;  // every copy the item allows is bought
    bool consumable = false;
    bool draggable = true;
    bool forceAvoidBuy = false;
  };
  // The selected look: a fully bought non-consumable item in a buying viewer, an item that may not be
  // dragged in a viewer that marks such items, or an item barred from sale.
  bool selectedLook(const ItemLook& look) const;
  // Broadcasts "updateSync" to the item, then gives every material of the renderers (every renderer below
  // the item when none are given) that has "_HighlightColor" / "_HighlightFactor" the selected or the base
  // colour and factor.
  void applyItemLook(engine::Object& item, const ItemLook& look, std::vector<engine::Renderer*> renderers = {});

  bool expanded() const { return expanded_; }
  // Opens at once when closed: blocks the viewer input and tells the current item and the extra receivers.
  void expand();
  // Closes at once when open and tells them the viewer has closed.
  void retract();
  // The scene object of the current item, or null.
  engine::Object* currentItem() const;

 private:
  void notifySecondaryExpansion(bool opening);
  bool expanded_ = false;

 public:
  // Whether the current item may be dragged out now: false without an item, true without a descriptor.
  bool draggable() const;
};

// The viewer's input: `blocked` while the viewer opens, cleared by the gift button.
class ObjectViewerInput : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectViewerInput>& b);
  bool blocked = false;
};

// The ordered list of box colliders that make a viewer's items.
class ReorderableListBoxCollider : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ReorderableListBoxCollider>& b);
  std::vector<engine::Ref<engine::BoxCollider>> list;
};

}  // namespace game
