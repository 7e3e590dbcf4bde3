#pragma once
// The room's help button action. So far its switch and its busy state: while `actived` is false (an activity
// or a mini-game holds the screen) the button gives no help, and while `executed` is false a help plays and
// the button refuses further presses. A given help element can be played at once.
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class HelpElement;

class HelpAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HelpAction>& b);

  bool executed = true;  // no help plays: the button accepts a press
  bool actived = true;   // the button may give help now
  std::string gameDataString = "game";

  // Plays `element` as a help (nothing while the button is off, a help plays or the tutorial runs);
  // without an element nothing is chosen yet.
  void ShowElement(HelpElement* element);

  // The help that played has ended (or was aborted): the button accepts the next press. Safe to call twice.
  virtual void terminated();
};

}  // namespace game
