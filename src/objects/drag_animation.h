#pragma once
// Drag-to-open: the player opens or closes a scene object by dragging a part of it. This holds the object's
// open state and tells its receiver of every state applied.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class DragAnimation : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DragAnimation>& b);

  engine::Ref<engine::Object> receiver;  // told "changeExpansion"(bool) when a state is applied

  bool expanded = false;   // open
  bool messaging = false;  // a notification is being sent

  // Opens (true) or closes the object; `time` above 0 is the duration of the whole path.
  void expand(bool expansion, bool fast, float time = 0);
  void retract(bool fast, float time = 0) { expand(false, fast, time); }
  // Applies the open or closed state at once and notifies the receiver (not again from inside its answer).
  void expandFast(bool expand, bool setupPositions);

  // The baby below the receiver records this as its quilt.
  void awake() override;
};

}  // namespace game
