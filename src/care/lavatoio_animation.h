#pragma once
// The wash basin's lid. So far only its automatic close: `StartingClose(closeTime)` arms a close after that
// many seconds (a new request replaces a pending one), and `Close()` puts the lid in its closed state at once
// and reports it with "objectExpansion"(false) to its own object. The lid's path, its drag and its timed
// motion come with the bath.
#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class LavatoioAnimation : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LavatoioAnimation>& b);

  float automaticCloseTime = -1;  // seconds of the last close request; -1: none
  bool expanded = false;          // the lid is open

  // Closes the lid after `closeTime` seconds, replacing a pending request.
  void StartingClose(float closeTime);
  // Closes the lid now and reports it.
  void Close();
};

}  // namespace game
