/*
 * Subscribes to the character's clip starts while enabled and logs each clip name that differs
 * from the last one logged.
 */
#include "host/character_clip_logger.h"

#include "engine/log.h"

namespace host {

void CharacterClipLogger::describe(engine::TypeBuilder<CharacterClipLogger>& b) {
  b.field("label", &CharacterClipLogger::label).field("character", &CharacterClipLogger::character);
}

void CharacterClipLogger::onEnable() {
  game::Character* c = character ? character.get() : getComponent<game::Character>();
  if (!c) return;
  // Remembers the character subscribed to, so onDisable removes the handler from that one even if
  // the field has changed since.
  listened_ = c;
  handler_ = c->animationStarted.add([this](const std::string& name) {
    if (logged_ && name == last_) return;
    logged_ = true;
    last_ = name;
    engine::Log::info(label + ": clip " + (name.empty() ? std::string("(default)") : name));
  });
}

void CharacterClipLogger::onDisable() {
  if (game::Character* c = listened_.get()) c->animationStarted.remove(handler_);
  listened_.reset();
  handler_ = -1;
}

}  // namespace host
