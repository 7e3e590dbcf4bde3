#pragma once
// Game: the base of every item that a room games slot drives (the pacifier, the rattle, the ducks, the
// quilt changer, the mini-game toys). The slot calls init when the item is dropped (init may route the slot
// to a concrete room slot through slotPositioningRoute, which the slot then fills), start right after, and
// stop when it removes the item. All three do nothing by default.
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace game {

class SlotPositioningGames;

class Game : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<Game>&) {}

  virtual void init(SlotPositioningGames* slot) {}
  virtual void start(SlotPositioningGames* slot) {}
  virtual void stop(SlotPositioningGames* slot) {}
};

}  // namespace game
