#pragma once
// An in-scene sprite that runs an action on a configured object when it is tapped. Holds the interface of
// those actions.
namespace game {

class TriggerActionSprite {
 public:
  // What a tapped sprite runs: an activity's entry, the light switch, the birthday party.
  class Act {
   public:
    virtual ~Act() = default;
    virtual void act() = 0;
  };
};

}  // namespace game
