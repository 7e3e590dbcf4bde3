#pragma once
// The "back" choice of a menu: closes its box, or changes scene (to the intro on the first use after launch
// when one is named). IntroPlayed marks the intro as seen for the rest of the run.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class TextBoxShower;

class GoBackAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<GoBackAction>& b);
  engine::Ref<TextBoxShower> shower;
  std::string sceneName;
  std::string introSceneName;

  void ActionSelected();
};

class IntroPlayed : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<IntroPlayed>&) {}
  // Set when the first such component starts; not saved, false at every launch.
  static inline bool played = false;
  static void reset() { played = false; }
  void start() override { played = true; }
};

}  // namespace game
