/*
 * Reacts to events by switching listed objects on or off, or by playing listed animations once
 * with a sound.
 */
#include "scene/enable_objects.h"

#include "baby/generate_children.h"
#include "engine/audio/audio_source.h"
#include "engine/object.h"

namespace game {

void EnableObjects::describe(engine::TypeBuilder<EnableObjects>& b) {
  b.field("objects", &EnableObjects::objects)
      .field("enable", &EnableObjects::enable)
      .field("onlyNight", &EnableObjects::onlyNight)
      .method("dynamicCollision", &EnableObjects::dynamicCollision)
      .method("dynamicCollisionExit", &EnableObjects::dynamicCollisionExit);
}

void EnableObjects::apply(bool active) {
  // By day an onlyNight component ignores requests in both directions, so its objects keep the
  // state they had.
  if (onlyNight && !GenerateChildren::isNight) return;
  for (const auto& o : objects)
    if (o) o->setActive(active);
}

void StartAnimation::describe(engine::TypeBuilder<StartAnimation>& b) {
  b.field("animations", &StartAnimation::animations)
      .field("played", &StartAnimation::played)
      .method("dynamicCollision", &StartAnimation::dynamicCollision);
}

void StartAnimation::dynamicCollision(engine::Component*) {
  // An empty list returns before the sound and before played is set, so a later collision still
  // works once animations are listed.
  if (played || animations.empty()) return;
  for (const auto& a : animations)
    if (engine::Animation* animation = a.get()) {
      animation->rewind();
      animation->play();
    }
  if (auto* source = object().getComponent<engine::AudioSource>()) source->play();
  played = true;
}

}  // namespace game
