#pragma once
// A demonstration component that writes what the rattle does to the log ("rattle: out", "rattle: shaken",
// "rattle: put away"), so the host's transcript shows the phone's shakes reaching it.
// RockingChairLogger does the same for the rocking chair: "LABEL: seated" and "LABEL: left" as the baby sits in
// the chair and leaves it, "LABEL: coin at the front" (or "at the back") as a coin is shown, "LABEL: coins N of
// M" as one is collected, and "LABEL: objective done".
#include <string>
#include <vector>

#include "care/sonaglio.h"
#include "engine/component.h"
#include "engine/registry.h"
#include "minigames/rocking_chair.h"

namespace host {

class ToyLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ToyLogger>& b);
  std::string label = "rattle";
  engine::Ref<game::Sonaglio> sonaglio;  // missing: the one on this object

  void lateUpdate() override;

 private:
  bool playing_ = false, shaking_ = false;
};

class RockingChairLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<RockingChairLogger>& b);
  std::string label = "rocking chair";
  engine::Ref<game::RockingChairAction> chair;  // missing: the one on this object

  void lateUpdate() override;

 private:
  bool seated_ = false, done_ = false;
  int collected_ = 0;
  std::vector<engine::Ref<engine::Object>> shown_;
};

}  // namespace host
