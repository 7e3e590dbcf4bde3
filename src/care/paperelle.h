#pragma once
// The rubber ducks: the ducks game places one duck in a free place of the bath; each duck squeaks when
// tapped and may complete the ducks objective.
#include <vector>

#include "care/game_toy.h"
#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class Objective;
class SlotPositioning;

class Paperelle : public Game {
 public:
  using Base = Game;
  static void describe(engine::TypeBuilder<Paperelle>& b);

  std::vector<engine::Ref<SlotPositioning>> slots;  // the duck places
  engine::Ref<Objective> objective;
  engine::Random r = engine::Random::fromClock();
};

// On each duck model; the slot that places it hands it its ducks game.
class Paperella : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Paperella>& b);

  engine::Ref<Paperelle> paperelle;
  bool withObjective = true;
};

}  // namespace game
