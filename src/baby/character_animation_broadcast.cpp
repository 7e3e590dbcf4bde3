/*
 * Passes clip changes upwards as messages, either the new name when it differs from the last or
 * the name just left.
 */
#include "baby/character_animation_broadcast.h"

namespace game {

void CharacterAnimationBroadcast::newAnimation(const std::string& name) {
  if (name == last_) return;
  last_ = name;
  sendMessageUpwards("newCharacterAnimation", name);
}

void CharacterSendAnimationInfo::newAnimation(const std::string& name) {
  const bool ended = hasPrevious_ && previous_ != name;
  // Moved out only after the comparison, since the move empties previous_.
  std::string endedName = std::move(previous_);
  previous_ = name;
  hasPrevious_ = true;
  if (ended) sendMessageUpwards("babyAnimationEndedUp", endedName);
}

}  // namespace game
