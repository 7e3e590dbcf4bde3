#pragma once
// A demonstration component that writes its lifecycle to the log, which the host prints as its transcript.
#include <string>

#include "engine/component.h"
#include "engine/registry.h"

namespace host {

class LifecycleLogger : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<LifecycleLogger>& b);

  std::string label = "logger";
  // Seconds between heartbeat lines (0: none).
  double heartbeat = 0;
  // Scene to load after `sceneDelay` seconds (empty: none).
  std::string nextScene;
  double sceneDelay = 0;
  // Kept across scene loads.
  bool persistent = false;
  // Target and name of a message sent once at start.
  engine::Ref<engine::Object> greet;
  std::string greeting;

  void awake() override;
  void onEnable() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;
  void hello(std::string from);
  void beat();
  engine::Routine changeScene();

 private:
  void say(const std::string& what) const;
  int beats_ = 0;
};

}  // namespace host
