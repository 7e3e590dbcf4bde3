#pragma once
// Shows the objects that invite the player to tap past the loader (the object a SwapSceneAfterTouch waits
// for): at once when the game services are not to be connected at start, else after `seconds` or once the
// cloud copy has finished a load, whichever comes first.
#include <vector>

#include "engine/ref.h"
#include "scene/extended_behaviour.h"

namespace game {

class SkipArrow : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<SkipArrow>& b);

  float seconds = 15;  // negative: only a finished cloud load shows the objects
  bool skipInLoadingData = true;
  std::vector<engine::Ref<engine::Object>> activateObjects;

  void start() override;

 private:
  engine::Routine show();
  bool connectAtStart();
  void activate();
};

}  // namespace game
