#pragma once
// Area actions that open an object viewer when an item is dropped on their area.
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/area_action_base.h"

namespace game {

class ObjectViewer;

class OpenObjectViewer : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<OpenObjectViewer>& b);
  engine::Ref<ObjectViewer> target;  // the viewer on this object when unset

  DraggingType type() const override { return DraggingType::Observe; }
  // Opens the target viewer; nothing without one.
  void act() override;
};

// The same for a configured kind of dragged item.
class OpenViewer : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<OpenViewer>& b);
  DraggingType draggingType = DraggingType::Use;
  engine::Ref<ObjectViewer> viewer;  // the viewer on this object when unset

  DraggingType type() const override { return draggingType; }
  void act() override;
};

}  // namespace game
