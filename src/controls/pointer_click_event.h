#pragma once
// A canvas element's click bound in scene data: a pointer click on the element raises `onClick`. With
// `requiredBool` set, the click counts only while the animator on the same object holds that bool true (an
// element that shows itself disabled through its animator takes no click).
#include <string>

#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"

namespace game {

class PointerClickEvent : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PointerClickEvent>& b);

  EditorEvent<> onClick;
  std::string requiredBool;  // empty: every click counts

  void onPointerClick(engine::PointerEventData& data) override;
};

}  // namespace game
