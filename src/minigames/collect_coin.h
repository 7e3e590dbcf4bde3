#pragma once
// A pickup that adds its points and coins to a game's counters when it is reached, hides itself and may
// complete an objective. The pram's moving trigger reaches it with "dynamicCollision"; the play carpet calls
// trigger() with no counters, which then go to the pickup's own default counters.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace engine {
class AudioSource;
}

namespace game {

class DynamicCollider;
class Objective;
class TextMonitor;

class CollectCoin : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CollectCoin>& b);

  int points = 100;
  int coins = 1;
  engine::Ref<Objective> setupObjective;                 // optional: marked done when the pickup is taken
  engine::Ref<engine::AudioSource> coinAudio;            // optional; off the pickup's own object, which trigger() hides
  engine::Ref<TextMonitor> defaultCoins, defaultPoints;  // the counters used when the caller names none

  // Adds points and coins to the counters' collected amounts, deactivates the pickup's object and marks
  // setupObjective done.
  void trigger(TextMonitor* textMonitorPoints = nullptr, TextMonitor* textMonitorCoins = nullptr);
  // Reached by a moving trigger: pays once, while the pickup's object is active, then plays coinAudio.
  void dynamicCollision(DynamicCollider* collider);
};

}  // namespace game
