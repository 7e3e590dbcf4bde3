/*
 * Logs the taps and drags that the gesture handlers pass to this object, with drag positions in
 * whole pixels.
 */
#include "host/input_logger.h"

#include "engine/format.h"
#include "engine/log.h"

namespace host {

void InputLogger::describe(engine::TypeBuilder<InputLogger>& b) { b.field("label", &InputLogger::label); }

void InputLogger::act() { engine::Log::info(label + ": tapped"); }

// May be called repeatedly during a drag; calls before the stop are dropped.
void InputLogger::drag(const game::DragGesture::DragInfo& info) {
  if (!info.stop) return;  // one line per drag, at its end
  engine::Log::info(engine::format("{0}: dragged from ({1:F0}, {2:F0}) to ({3:F0}, {4:F0})", label, info.startPos.x,
                                   info.startPos.y, info.endPos.x, info.endPos.y));
}

}  // namespace host
