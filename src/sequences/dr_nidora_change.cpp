/*
 * Puts the sprite selected by `position` on an image, doing work only in frames where `position`
 * differs from the last one handled.
 */
#include "sequences/dr_nidora_change.h"

#include <string>

#include "engine/component_log.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace game {

void DrNidoraChange::describe(engine::TypeBuilder<DrNidoraChange>& b) {
  b.field("sprites", &DrNidoraChange::sprites)
      .field("position", &DrNidoraChange::position)
      .field("oldPosition", &DrNidoraChange::oldPosition)
      .field("image", &DrNidoraChange::image);
}

void DrNidoraChange::awake() {
  if (!image) image = getComponent<engine::Image>();
}

void DrNidoraChange::update() {
  if (position == oldPosition) return;
  // Stored before the checks, so a pose without a sprite or an image logs one line instead of one
  // per frame; it is tried again only after `position` changes.
  oldPosition = position;
  if (position < 0 || static_cast<size_t>(position) >= sprites.size()) {
    engine::logError(*this, "pose " + std::to_string(position) + " has no sprite (" + std::to_string(sprites.size()) +
                                " in `sprites`)");
    return;
  }
  if (engine::Image* i = image.get()) i->sprite = sprites[static_cast<size_t>(position)];
  else engine::logError(*this, "no image to show the pose on");
}

}  // namespace game
