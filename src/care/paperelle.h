#pragma once
// The rubber ducks: the ducks game, given through the games slot, places one duck in a free place of the
// bath; each duck squeaks when tapped and may complete the ducks objective.
#include <vector>

#include "care/game_toy.h"
#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/touch_gesture.h"

namespace engine {
class AudioSource;
}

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

  // Routes the games slot to a free duck place drawn at random; none free: nothing is placed.
  void init(SlotPositioningGames* games) override;
  // Completes the objective when it is current.
  void objectiveSetup();
};

// On each duck model; the slot that places it hands it its ducks game.
class Paperella : public engine::Behaviour, public TouchGesture::ITouchGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Paperella>& b);

  engine::Ref<Paperelle> paperelle;
  bool withObjective = true;
  engine::Random random = engine::Random::fromClock();
  std::vector<engine::Ref<engine::AudioSource>> audioSources;  // every sound on the duck

  // Placed: its input on, its sounds collected.
  void instantiated();
  // Taken out: its input off, the input stack told.
  void deleted();
  // The tap: a squeak drawn among its sounds (none while the first one plays), the objective tried.
  void act() override;

 private:
  // The ducks game: the one handed over, else the one whose places hold this duck (a duck restored with
  // the room may come back without one).
  Paperelle* ducks();
  void collectSounds();
};

}  // namespace game
