#pragma once
// The pacifier. Ciuccio is the pacifier item of the toy viewer: given through the games slot, it takes the
// other pacifiers out, routes the slot to the baby's mouth and takes itself out again after minTime..maxTime
// seconds. Every care action that needs the baby's mouth takes it out first (remove, the named method
// "delete"). OggettoCiuccio sits on the pacifier model placed in the mouth: while it is there the baby is
// calmed and its state says so.
#include <string>
#include <vector>

#include "care/game_toy.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class CharacterBase;
class ObjectViewer;
class SlotPositioning;

class Ciuccio : public Game {
 public:
  using Base = Game;
  static void describe(engine::TypeBuilder<Ciuccio>& b);

  engine::Ref<engine::Object> baby;
  int reference = 0;  // the Reference under the baby marking the mouth slot
  engine::Ref<ObjectViewer> viewer;
  std::vector<engine::Ref<Ciuccio>> others;
  float minTime = 60, maxTime = 180;  // seconds the pacifier stays in

  engine::Ref<SlotPositioning> slot;  // the mouth slot, once known
  engine::Random rand = engine::Random::fromClock();

  // The other pacifiers out, the games slot routed to the mouth slot, the timed removal armed.
  void init(SlotPositioningGames* games) override;
  // Takes the pacifier out: the pending timed removal is cancelled and the mouth slot emptied.
  void remove();

 private:
  // The SlotPositioning on the Reference numbered `reference` under `baby` (or on the object it points at).
  SlotPositioning* mouthSlot();
};

class OggettoCiuccio : public Game {
 public:
  using Base = Game;
  static void describe(engine::TypeBuilder<OggettoCiuccio>& b);

  std::string objectiveName = "cryPacifier";  // completed when the pacifier calms a crying baby
  engine::Ref<CharacterBase> baby;            // the baby among the parents, taken when placed

  // Placed in the mouth: completes the objective for a crying awake baby and, outside a forced nap,
  // calms the baby (one counted request) and sets the pacifier flag.
  void instantiated();
  // Taken out: gives back the request it took and clears the flag (during a forced nap without ending it).
  void deleted();
  bool holdsCalming() const { return holdsCalming_; }

 private:
  bool holdsCalming_ = false;
};

}  // namespace game
