#pragma once
// CharacterSetupStack: queues start-up clips on its character whenever it is both initialised and enabled,
// then disables itself; with `substitute` the queue is emptied first and the first clip starts without
// cross-fade. With `onlyTutorial` it waits, enabled, unless the game record says the tutorial is to run.
#include <string>
#include <vector>

#include "baby/character_modifier.h"

namespace game {

class CharacterSetupStack : public LinkedModifier {
 public:
  using Base = LinkedModifier;
  static void describe(engine::TypeBuilder<CharacterSetupStack>& b);
  std::vector<std::string> animations;
  bool substitute = false;
  float blendTime = -1;  // -1 or less: the character's default blend time
  bool onlyTutorial = false;
  std::string gameDataString = "game";

 protected:
  void ready() override;
};

}  // namespace game
