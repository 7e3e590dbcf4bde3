#pragma once
// A demonstration target of the gesture handlers: writes the taps and drags that reach its object's handlers
// to the log, as "LABEL: tapped" and "LABEL: dragged from (x, y) to (x, y)".
#include <string>

#include "engine/component.h"
#include "engine/registry.h"
#include "input/drag_gesture.h"
#include "input/touch_gesture.h"

namespace host {

class InputLogger : public engine::Behaviour,
                    public game::TouchGesture::ITouchGesture,
                    public game::DragGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputLogger>& b);
  std::string label = "input";

  void act() override;
  void drag(const game::DragGesture::DragInfo& info) override;
};

}  // namespace host
