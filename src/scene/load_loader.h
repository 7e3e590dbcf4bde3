#pragma once
// The very first scene's launcher: asks for the microphone permission when it is missing (without waiting for
// the answer), then loads the loader scene at once, replacing the current one.
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace game {

class LoadLoader : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LoadLoader>& b);
  std::string loader = "Loader";
  void start() override;
};

}  // namespace game
