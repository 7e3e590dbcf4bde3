#pragma once
// Demonstration components that write to the log what a player sees of two room games.
// CarpetLogger: "LABEL: the baby plays with NAME" as a toy's play starts, "LABEL: coins N of M" as a toy's
// coin is paid, "LABEL: no toy left" when the game is over.
// HighChairLogger: "LABEL: appetite N" when the meal starts, "LABEL: spoonful eaten (N)" or "LABEL: spoonful
// refused" for each spoonful, "LABEL: a drink", "LABEL: meal won" or "LABEL: meal over, not won".
#include <string>

#include "engine/component.h"
#include "engine/registry.h"
#include "minigames/carpet.h"
#include "minigames/high_chair.h"

namespace host {

class CarpetLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CarpetLogger>& b);
  std::string label = "carpet";
  engine::Ref<game::CarpetAction> game;  // missing: the one on this object

  void lateUpdate() override;

 private:
  engine::Ref<game::CarpetObject> playing_;
  int shown_ = -1;
  bool over_ = false;
};

class HighChairLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HighChairLogger>& b);
  std::string label = "high chair";
  engine::Ref<game::HighChairAction> game;  // missing: the one on this object

  void lateUpdate() override;

 private:
  bool meal_ = false, over_ = false;
  int given_ = 0, eaten_ = 0, level_ = 0;
};

}  // namespace host
