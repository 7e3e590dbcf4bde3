#pragma once
// A demonstration component beside the birthday button's party that writes to the log what the player sees of
// the party: "LABEL: offered" when the button shows, "LABEL: started", "LABEL: asks for TASK" and "LABEL: TASK
// done" for each task, "LABEL: left with back" and "LABEL: left, nothing paid" for a party left with the back
// key, and "LABEL: ended, paid ..." with the rewards of a party played to its end.
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class BirthdayLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BirthdayLogger>& b);
  std::string label = "birthday";

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  void watch();
  bool done_ = false, inback_ = false, paid_ = false;
  std::string task_;
};

}  // namespace host
