#pragma once
// Demonstration components beside the toy car's and the baby walker's controllers that write to the log what
// a player sees of them. The car: "LABEL: in the car", "LABEL: driving", "LABEL: coin collected (2 of 20)",
// "LABEL: bump", "LABEL: run complete, run 1 of the day", and on leaving "LABEL: left, 5 coins paid" or
// "LABEL: left before the end, nothing paid". The walker: "LABEL: in the walker", "LABEL: walking",
// "LABEL: coin collected (1 of 3)", "LABEL: blocked by an obstacle, 0 coins left", "LABEL: the way is clear",
// "LABEL: the end of the path, run 1 of the day" and the same two lines on leaving.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "minigames/car.h"
#include "minigames/walker.h"

namespace host {

class CarLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CarLogger>& b);
  std::string label = "car";
  engine::Ref<game::CarAction> game;  // missing: the one on this object

  void lateUpdate() override;

 private:
  void say(const std::string& what) const;
  bool playing_ = false, driving_ = false, complete_ = false, hit_ = false;
  int coins_ = 0;
  int runs_ = 0;  // the objective's run count when the game began
};

class WalkerLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<WalkerLogger>& b);
  std::string label = "walker";
  engine::Ref<game::WalkerAction> game;  // missing: the one on this object

  void lateUpdate() override;

 private:
  void say(const std::string& what) const;
  bool playing_ = false, walking_ = false, blocked_ = false, complete_ = false;
  int coins_ = 0;
};

}  // namespace host
