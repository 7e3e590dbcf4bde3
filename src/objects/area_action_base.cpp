#include "objects/area_action_base.h"

namespace game {

void AreaActionBase::describe(engine::TypeBuilder<AreaActionBase>& b) {
  b.field("activedArea", &AreaActionBase::activedArea)
      .field("skipInEnumerations", &AreaActionBase::skipInEnumerations)
      .method("act", &AreaActionBase::act)
      .method("partialAct", &AreaActionBase::partialAct);
}

void AreaSelector::describe(engine::TypeBuilder<AreaSelector>& b) { b.field("target", &AreaSelector::target); }

}  // namespace game
