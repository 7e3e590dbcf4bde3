/*
 * Switches groups of objects and clip animations according to whether the character's current clip
 * is in a set of names. newAnimation detects a change of the match and decides when to act;
 * doAnimation applies whatever match_ holds by then.
 */
#include "baby/show_objects_when_start_new_character_animation.h"

namespace game {

void ShowObjectsWhenStartNewCharacterAnimation::describe(
    engine::TypeBuilder<ShowObjectsWhenStartNewCharacterAnimation>& b) {
  b.field("animationNames", &ShowObjectsWhenStartNewCharacterAnimation::animationNames)
      .field("show", &ShowObjectsWhenStartNewCharacterAnimation::show)
      .field("hide", &ShowObjectsWhenStartNewCharacterAnimation::hide)
      .field("play", &ShowObjectsWhenStartNewCharacterAnimation::play)
      .field("playNames", &ShowObjectsWhenStartNewCharacterAnimation::playNames)
      .field("waitTime", &ShowObjectsWhenStartNewCharacterAnimation::waitTime)
      .method("doAnimation", &ShowObjectsWhenStartNewCharacterAnimation::doAnimation);
}

void ShowObjectsWhenStartNewCharacterAnimation::awake() {
  names_ = {animationNames.begin(), animationNames.end()};
  namesMade_ = true;
}

void ShowObjectsWhenStartNewCharacterAnimation::newAnimation(const std::string& name) {
  // A clip may be announced before awake has run; the names are then gathered here.
  if (!namesMade_) awake();
  const bool match = names_.count(name) > 0;
  // Going from one named clip to another changes nothing. Since match_ starts false, an unlisted
  // first clip also leaves the objects as they were.
  if (match == match_) return;
  match_ = match;
  // With waitTime 2, an unlisted clip starting after 1 second drops the pending show and switches
  // back at once.
  cancelInvoke();
  if (waitTime > 0 && match) invoke("doAnimation", waitTime, [this] { doAnimation(); });
  else doAnimation();
}

void ShowObjectsWhenStartNewCharacterAnimation::doAnimation() {
  for (const auto& o : show)
    if (o) o->setActive(match_);
  for (const auto& o : hide)
    if (o) o->setActive(!match_);
  for (size_t i = 0; i < play.size(); ++i) {
    engine::Animation* a = play[i].get();
    if (!a) continue;
    a->stop();
    a->rewind();
    if (!match_) continue;
    // Names pair with animations by index; a missing or empty one means the default clip.
    if (i < playNames.size() && !playNames[i].empty()) a->play(playNames[i]);
    else a->play();
  }
}

}  // namespace game
