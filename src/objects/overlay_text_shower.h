#pragma once
// Texts of one viewer item: below a viewer's text area, its elements are shown exactly while the item whose
// descriptor has this index is (or is becoming) the viewer's current item.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class ObjectViewer;

class OverlayTextShower : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<OverlayTextShower>& b);
  std::string index;  // an item index
  std::vector<engine::Ref<engine::Object>> elements;

  // "setupOverlayText": nothing without a viewer or while it heads to no item.
  void setupOverlayText(ObjectViewer* viewer);
};

}  // namespace game
