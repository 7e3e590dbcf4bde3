#pragma once
// The title menu's entry that reads "continue" when a baby exists and "new game" otherwise.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class SwapScene;
class DataSync;

class changeContinue : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<changeContinue>& b);

  engine::Ref<SwapScene> scene;  // whose store is read; the current root when unset
  std::string game = "game";
  std::string withoutAccountString = "intro_new";
  std::string withAccountString = "intro_continue";
  std::vector<engine::Ref<engine::Behaviour>> toEnable, toDisable;

  // Switches toEnable to the "game" record's withAccount and toDisable to its opposite, and gives the
  // localised text on this object the matching key.
  void selectFunction();
  // The answer to the cloud copy's load: a successful load may have brought an account.
  void loaded(bool success);
  void OnEnabled() { selectFunction(); }

  // Reads the record and follows the cloud copy's loads from now on.
  void start() override;
  void onDestroy() override;

 private:
  engine::Ref<DataSync> sync_;
  int listener_ = 0;
};

}  // namespace game
