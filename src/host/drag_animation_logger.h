#pragma once
// A demonstration component on a drag-to-open object that writes to the log what a player sees it do:
// "LABEL: let go, opening" or "LABEL: let go, closing" when a drag of it ends, and "LABEL: OPEN" or
// "LABEL: CLOSED" (its configured texts) when an open or closed state is applied (the first reading as it
// stands).
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/drag_animation.h"

namespace host {

class DragAnimationLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DragAnimationLogger>& b);
  std::string label = "drag";
  std::string openText = "open", closedText = "closed";
  engine::Ref<game::DragAnimation> dragAnimation;  // missing: the one on this object

  // Broadcast by the drag-to-open object when a drag of it ends.
  void draggedExpansion(bool opens);
  void lateUpdate() override;

 private:
  void say(const std::string& what) const;
  std::optional<bool> shown_;
};

}  // namespace host
