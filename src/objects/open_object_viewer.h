#pragma once
// An area action that opens an object viewer when an observed item is dropped on its area.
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

}  // namespace game
