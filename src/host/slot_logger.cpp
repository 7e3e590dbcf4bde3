/*
 * Two pollers that keep last frame's state in members and write the difference. The slot logger
 * compares object names; the pram logger compares a stage and a position within it, and waits
 * until the movement is no longer active before looking.
 */
#include "host/slot_logger.h"

#include <cmath>

#include "engine/log.h"
#include "minigames/open_buggy.h"
#include "objects/slot_positioning.h"

namespace host {

void SlotLogger::describe(engine::TypeBuilder<SlotLogger>& b) { b.field("label", &SlotLogger::label); }

void SlotLogger::lateUpdate() {
  auto* slot = getComponent<game::SlotPositioning>();
  if (!slot) return;
  engine::Object* real = slot->currentRealObject.get();
  engine::Object* current = slot->currentObject.get();
  const std::string placed = real ? real->name() : "";
  // Once the hovering object is also the real one, it counts as placed and no longer as shown.
  const std::string shown = current && current != real ? current->name() : "";
  if (placed != placed_) {
    // When one item replaces another within a frame, the removal is written before the placing.
    if (!placed_.empty()) engine::Log::info(label + ": " + placed_ + " taken out");
    if (!placed.empty()) engine::Log::info(label + ": " + placed + " placed");
  }
  if (shown != shown_ && !shown.empty()) engine::Log::info(label + ": " + shown + " shown");
  placed_ = placed;
  shown_ = shown;
}

void PramLogger::describe(engine::TypeBuilder<PramLogger>& b) {
  b.field("label", &PramLogger::label).field("buggy", &PramLogger::buggy);
}

void PramLogger::lateUpdate() {
  if (!shown_) engine::Log::info(label + ": out");
  shown_ = true;
  game::Buggy* b = buggy.get();
  if (!b || !b->mtevent || b->mtevent->isActive) return;
  // The members start at stage 0, position 0, so a handle resting there writes nothing.
  if (b->mtevent->state == state_ && b->mtevent->t == t_) return;
  state_ = b->mtevent->state;
  t_ = b->mtevent->t;
  // Stages count from 0 inside: state 1 with t 0.256 reads "stage 2 at 26 %".
  engine::Log::info(label + ": stage " + std::to_string(state_ + 1) + " at " +
                    std::to_string(static_cast<int>(std::lround(t_ * 100))) + " %");
}

}  // namespace host
