#pragma once
// A demonstration component that writes the baby's state changes to the log as a player would tell them
// ("baby: falls asleep", "baby: starts crying", "baby: is in the bath"), so the host's transcript shows the baby living
// on the clock. The first reading is written once as it stands.
#include <optional>
#include <string>

#include "baby/character_base.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class BabyStateLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<BabyStateLogger>& b);
  std::string label = "baby";
  engine::Ref<game::CharacterBase> character;  // missing: the one on this object

  void lateUpdate() override;

 private:
  void say(const std::string& what) const;
  std::optional<game::CharacterBase::State> last_;
};

}  // namespace host
