#pragma once
// A demonstration component that writes the clips a character starts to the log ("baby: clip sleeping"),
// so the host's transcript shows what the baby plays; a clip that plays again in a row is written once.
#include <string>

#include "baby/character.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class CharacterClipLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CharacterClipLogger>& b);
  std::string label = "character";
  engine::Ref<game::Character> character;  // missing: the character on this object

  void onEnable() override;
  void onDisable() override;

 private:
  engine::Ref<game::Character> listened_;
  int handler_ = -1;
  std::string last_;
  bool logged_ = false;
};

}  // namespace host
