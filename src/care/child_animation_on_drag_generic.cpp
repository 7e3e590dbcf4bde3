#include "care/child_animation_on_drag_generic.h"

#include "engine/world.h"
#include "objects/drop_area.h"

namespace game {

void ChildAnimationOnDragGeneric::describe(engine::TypeBuilder<ChildAnimationOnDragGeneric>& b) {
  b.field("babyArea", &ChildAnimationOnDragGeneric::babyArea)
      .field("receiver", &ChildAnimationOnDragGeneric::receiver)
      .field("targetSize", &ChildAnimationOnDragGeneric::targetSize)
      .field("layer", &ChildAnimationOnDragGeneric::layer)
      .method("doAction", &ChildAnimationOnDragGeneric::doAction);
}

void ChildAnimationOnDragGeneric::doAction() {
  if (!receiver) receiver = &object();
  if (baby)
    if (engine::Object* r = receiver.get()) world().broadcast(r, "draggedObject", this);
}

}  // namespace game
