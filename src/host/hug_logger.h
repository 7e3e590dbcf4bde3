#pragma once
// A demonstration component that tells the hug and its feeding as a player would see them ("hug: picks the baby
// up", "hug: calming 50 %", "hug: feeding from a bottle level of 0.70"), so the host's transcript shows the
// rocking and the feeding. It reads the hug, its tilt input and its feeding on its own object.
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class HugLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HugLogger>& b);
  std::string label = "hug";

  void lateUpdate() override;

 private:
  void say(const std::string& what) const;
  enum class Phase { Idle, Entering, Holding, Leaving };
  Phase phase_ = Phase::Idle;
  int gaugeQuarter_ = 0;  // the calming gauge's last quarter told
  bool calmed_ = false;
  bool feeding_ = false;
  bool medicine_ = false;
};

}  // namespace host
