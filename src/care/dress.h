#pragma once
// Garments: putting a garment on the baby, the marker on the garment templates of the baby model and the
// marker on hair models.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/area_action_base.h"

namespace game {

class BarDragInfo;
class ConnectedTemplate;
class GenerateChildren;
class MyButton;
class ObjectViewer;

// As an area action (a dressing button dropped on the baby, or the choice of a garment in the wardrobe's
// viewer through a PlayAction on the garment) it puts the viewer's central garment on.
class Dress : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<Dress>& b);
  engine::Ref<GenerateChildren> child;  // the room controller, under which the baby's garment manager is
  engine::Ref<ObjectViewer> viewer;
  engine::Ref<MyButton> button;
  engine::Ref<BarDragInfo> bar;

  DraggingType type() const override { return DraggingType::Dress; }
  // The viewer's central item, through its ConnectedTemplate; nothing without a viewer or an item.
  void act() override;
  // Links the item to itself with a ConnectedObject on its object; an item with a descriptor (unless it
  // is not for outdoors and `outdoor` is set) is counted as inserted and in use; then the garment goes on
  // through the garment manager below `child`.
  static void addElement(ConnectedTemplate* obj, engine::Component* child, bool outdoor);
};

class Dressable : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Dressable>& b) {
    b.field("layer", &Dressable::layer)
        .field("hideNames", &Dressable::hideNames)
        .field("tickness", &Dressable::tickness);
  }
  std::string layer;                   // the clothes layer to parent under
  std::vector<std::string> hideNames;  // the body-part groups it hides
  float tickness = 0;
};

// Marks a hair model.
class Hair : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Hair>&) {}
};

}  // namespace game
