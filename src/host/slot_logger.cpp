#include "host/slot_logger.h"

#include "engine/log.h"
#include "objects/slot_positioning.h"

namespace host {

void SlotLogger::describe(engine::TypeBuilder<SlotLogger>& b) { b.field("label", &SlotLogger::label); }

void SlotLogger::lateUpdate() {
  auto* slot = getComponent<game::SlotPositioning>();
  if (!slot) return;
  engine::Object* real = slot->currentRealObject.get();
  engine::Object* current = slot->currentObject.get();
  const std::string placed = real ? real->name() : "";
  const std::string shown = current && current != real ? current->name() : "";
  if (placed != placed_) {
    if (!placed_.empty()) engine::Log::info(label + ": " + placed_ + " taken out");
    if (!placed.empty()) engine::Log::info(label + ": " + placed + " placed");
  }
  if (shown != shown_ && !shown.empty()) engine::Log::info(label + ": " + shown + " shown");
  placed_ = placed;
  shown_ = shown;
}

}  // namespace host
