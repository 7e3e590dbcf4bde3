#pragma once
// ObjectiveShower: the announcement card of one objective. The objectives engine's card routine enables it
// when its turn comes; an enabled card is being shown. The card's content and its show (textures, texts,
// intro, tap, the icon's flight) belong to the card itself.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class ObjectiveShower : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ObjectiveShower>& b) {}
};

}  // namespace game
