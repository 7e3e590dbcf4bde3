#include "care/illness_object.h"

#include "care/feed_milk.h"
#include "care/illness_objective.h"
#include "state/object_viewer_info.h"

namespace game {

void IllnessObject::describe(engine::TypeBuilder<IllnessObject>& b) {
  b.field("illness", &IllnessObject::illness)
      .field("objective", &IllnessObject::objective)
      .field("child", &IllnessObject::child)
      .field("feeder", &IllnessObject::feeder)
      .method("feedTerminated", &IllnessObject::feedTerminated);
}

void IllnessObject::feedTerminated() {
  if (ObjectViewerInfo* info = object().getComponent<ObjectViewerInfo>()) info->consume();
  if (IllnessObjective* o = objective.get(); o && o->current()) o->startDone();
}

}  // namespace game
