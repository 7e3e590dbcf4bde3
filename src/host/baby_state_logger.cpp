/*
 * Compares the character's state in each late update with the copy kept from the previous one and
 * logs a line for each watched flag that changed. Several changes in one frame give several lines,
 * in the fixed order of the checks.
 */
#include "host/baby_state_logger.h"

#include "engine/log.h"

namespace host {

void BabyStateLogger::describe(engine::TypeBuilder<BabyStateLogger>& b) {
  b.field("label", &BabyStateLogger::label).field("character", &BabyStateLogger::character);
}

void BabyStateLogger::say(const std::string& what) const { engine::Log::info(label + ": " + what); }

void BabyStateLogger::lateUpdate() {
  // The lookup is repeated on later frames while nothing is found, so a character added afterwards
  // is still picked up.
  if (!character) character = getComponent<game::CharacterBase>();
  const game::CharacterBase* c = character.get();
  if (!c) return;
  const game::CharacterBase::State now = c->state();
  if (!last_) {
    say(std::string(now.sleeping ? "asleep" : "awake") + (now.crying ? ", crying" : "") + (now.illness ? ", ill" : ""));
  } else {
    if (now.sleeping != last_->sleeping) say(now.sleeping ? "falls asleep" : "wakes up");
    if (now.crying != last_->crying) say(now.crying ? "starts crying" : "stops crying");
    if (now.illness != last_->illness) say(now.illness ? "falls ill" : "is well again");
    if (now.hugging != last_->hugging) say(now.hugging ? "is picked up" : "is put down");
    if (now.pacifier != last_->pacifier) say(now.pacifier ? "has the pacifier" : "has no pacifier any more");
    if (now.rattling != last_->rattling) say(now.rattling ? "listens to the rattle" : "stops listening to the rattle");
    if (now.washing != last_->washing) say(now.washing ? "is in the bath" : "is out of the bath");
    // Only the start is logged; the end of face washing passes without a line.
    if (now.washingFace && !last_->washingFace) say("has its face washed");
    if (now.dressing != last_->dressing) say(now.dressing ? "is on the changing table" : "leaves the changing table");
  }
  // Stored after the comparisons: done earlier, both sides would be equal and no change would be
  // logged.
  last_ = now;
}

}  // namespace host
