#pragma once
// A set of conditions over the interface context. The places and the accepter capability are shared with
// every control that names them.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class GUIState : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  enum class Place {
    None = 0,
    Room = 1,
    Store = 2,
    Bed = 3,
    Hug = 4,
    Feed = 5,
    Wash = 6,
    Dress = 7,
    Library = 8,
    Shelf = 9,
    CrawlPad = 10,
    HighChair = 11,
    Walker = 12,
    RockingChair = 13,
    Birthday = 14,
    Carpet = 15,
  };

  // A component that a state asks whether it holds.
  class IAccepter {
   public:
    virtual ~IAccepter() = default;
    virtual bool accepted() = 0;
  };
};

}  // namespace game
