#pragma once
// Demonstration components that write the drop road to the log as a player sees it.
// DropLogger sits on a drop area's object among its actions and answers one dragged kind: "LABEL: Wash
// over", "LABEL: Wash left" while a button of that kind hovers, "LABEL: Wash dropped" on release.
// EntryLogger sits on an entry animation's receiver: "LABEL: entering", "LABEL: inside", "LABEL: leaving",
// "LABEL: left", and "LABEL: place Wash" whenever the interface context's place changes (the first reading
// as it stands).
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/area_action_base.h"

namespace game {
class GUIInfo;
}

namespace host {

class DropLogger : public game::AreaActionBase {
 public:
  using Base = game::AreaActionBase;
  static void describe(engine::TypeBuilder<DropLogger>& b);
  std::string label = "area";
  DraggingType kind = DraggingType::Observe;

  DraggingType type() const override { return kind; }
  void act() override;
  void partialAct(bool highlight) override;
};

class EntryLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<EntryLogger>& b);
  std::string label = "entry";
  engine::Ref<game::GUIInfo> guiInfo;  // whose place is shown

  void startPlayAnimation(bool back);
  void endPlayAnimation(bool back);
  void lateUpdate() override;

 private:
  int shownPlace_ = -1;
};

}  // namespace host
