#pragma once
// Scene changes bound to interface buttons and scene events: by a configured name through the scene manager
// (LoadScene), by a given name through the scene manager (SceneLoader), or a plain load that bypasses the
// manager (LoadExamples, for example scenes only).
#include <string>

#include "engine/component.h"
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace game {

class LoadScene : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LoadScene>& b);
  std::string sceneName;
  // "ActionSelected" from the button on this object: changes to sceneName while enabled.
  void ActionSelected();
};

class SceneLoader : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<SceneLoader>& b);
  void Load(std::string scene) { loadScene(scene); }
};

class LoadExamples : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LoadExamples>& b);
  // Loads the scene at once in single mode, without the scene manager.
  void LoadExample(std::string level);
};

}  // namespace game
