#pragma once
// The doctor's picture: shows the sprite of the pose `position`, changing it in the first frame after the
// pose changes (and in its first frame, since no pose was shown before).
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

class DrNidoraChange : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DrNidoraChange>& b);

  std::vector<std::shared_ptr<engine::Sprite>> sprites;  // one per pose
  int position = 0;                                      // the pose to show
  int oldPosition = -1;                                  // the pose shown
  engine::Ref<engine::Image> image;                      // the one on the same object when not set

  void awake() override;
  // A pose without a sprite is an error line; the picture keeps what it showed.
  void update() override;
};

}  // namespace game
