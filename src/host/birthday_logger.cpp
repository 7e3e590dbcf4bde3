/*
 * Follows the party by comparing its flags and current task with the values from the previous
 * look. The same comparison runs in the late update and when the object is switched off, and it
 * ends by storing the new values, so a change seen by one is not logged again by the other.
 */
#include "host/birthday_logger.h"

#include "engine/log.h"
#include "minigames/birthday.h"
#include "state/object_viewer_info.h"

namespace host {

void BirthdayLogger::describe(engine::TypeBuilder<BirthdayLogger>& b) { b.field("label", &BirthdayLogger::label); }

// Flags already set count as known and give no line, while the task is not copied, so a running
// task is announced at the next look.
void BirthdayLogger::onEnable() {
  engine::Log::info(label + ": offered");
  if (const auto* party = getComponent<game::BirthdayAction>()) {
    done_ = party->done;
    inback_ = party->inback;
    paid_ = party->paid;
  }
}

// The party switches its own object off as its last act, so the end of a paid party is seen here.
void BirthdayLogger::onDisable() { watch(); }

void BirthdayLogger::lateUpdate() { watch(); }

void BirthdayLogger::watch() {
  const auto* party = getComponent<game::BirthdayAction>();
  if (!party) return;
  if (party->done && !done_) engine::Log::info(label + ": started");
  if (party->currentTask() != task_) {
    // Leaving with back also changes the task, and this check keeps that from being logged as a
    // finished one.
    if (!task_.empty() && !party->inback) engine::Log::info(label + ": " + task_ + " done");
    task_ = party->currentTask();
    if (!task_.empty()) engine::Log::info(label + ": asks for " + task_);
  }
  if (party->inback && !inback_) engine::Log::info(label + ": left with back");
  if (!party->inback && inback_) engine::Log::info(label + ": left, nothing paid");
  if (party->paid && !paid_) {
    const game::ObjectViewerInfo* gift = party->endGift.get();
    engine::Log::info(label + ": ended, paid the gift \"" + (gift ? gift->index : std::string("none")) + "\", " +
                      std::to_string(party->endCoins) + " coins and " + std::to_string(party->endParentPoints) +
                      " parent points");
  }
  done_ = party->done;
  inback_ = party->inback;
  paid_ = party->paid;
}

}  // namespace host
