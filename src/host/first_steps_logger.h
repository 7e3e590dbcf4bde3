#pragma once
// A demonstration component beside the first-steps game's frame that writes to the log what a player sees of
// the game: "LABEL: entered, 3 lives", "LABEL: touch in order started (1 of 4)", "LABEL: touch in order solved
// (1 of 4)", "LABEL: touch in order failed, 2 lives left", "LABEL: won, run 1 of the day", "LABEL: lost" and
// "LABEL: stopped" (the game switched off: the player left or the game closed itself); the entry logger beside
// it tells of the fades in and out.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "minigames/first_steps.h"

namespace host {

class FirstStepsLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<FirstStepsLogger>& b);
  std::string label = "first steps";
  engine::Ref<game::FirstSteps> game;  // missing: the first one below this object

  void lateUpdate() override;

 private:
  void say(const std::string& what) const;
  bool playing_ = false, running_ = false, ended_ = false, won_ = false, lost_ = false;
  int runs_ = 0;  // the objective's run count when the game began
};

}  // namespace host
