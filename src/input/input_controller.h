#pragma once
// Receivers of the older typed-event pipeline. An InputController's enabled flag decides whether it gets
// events, and its filter selects the kinds of event it gets. An InputControllerArea adds a hit area: touches
// inside it and drags that begin inside it go to its handlers, the others to unacceptedAction.
#include <optional>

#include "engine/component.h"
#include "engine/maths.h"
#include "engine/registry.h"

namespace game {

class InputController : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputController>& b);
  // Bits of `filter`.
  enum InputTypes : int { Utilities = 1, TouchEvent = 2, Drags = 4, Touches = 8 };
  int filter = 0;  // the kinds of event received, a mask of InputTypes
  bool accepts(InputTypes type) const { return (filter & type) != 0; }
};

class InputControllerArea : public InputController {
 public:
  using Base = InputController;
  static void describe(engine::TypeBuilder<InputControllerArea>& b);
  // One event: screen pixels from the bottom left.
  struct Info {
    engine::Vec2 startPosition{0};  // where the finger went down
    engine::Vec2 position{0};       // where it is now
    engine::Vec2 delta() const { return position - startPosition; }
  };
  // A handler's answer: a value (0) when handled, which for a drag starts or continues the drag action.
  using Result = std::optional<int>;
  static constexpr int kHandled = 0;

  bool inDragAction = false;  // between the first and the last event of an accepted drag
  bool toExtern = false;      // the current drag point lies outside the area

  virtual bool inArea(engine::Vec2 point) { return false; }
  virtual Result touch(const Info& info, bool end) { return std::nullopt; }
  virtual Result drag(const Info& info, bool end) { return std::nullopt; }
  virtual Result unacceptedAction(InputTypes type, const Info& info, bool end) { return std::nullopt; }

  // The pipeline's entry points; `end` marks the event at which the finger lifts. Nothing reaches a
  // controller that is not enabled on an active object, or whose filter refuses the kind; a drag action
  // under way is followed to its end even if the filter changes meanwhile.
  Result touchEvent(const Info& info, bool end);
  Result dragEvent(const Info& info, bool end);
};

}  // namespace game
