#pragma once
// Coins that games scatter on their stage: CoinGroup marks a possible spot (spots sharing a group id are
// alternatives of one another), CoinGenerator places numberOfCoins coins at creation, at most one per group and
// each spot of a chosen group equally likely, and Coin tells a pickup from an obstacle.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/resources.h"

namespace game {

class CoinGroup : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CoinGroup>& b);
  int group = 0;
};

// A pickup marker: games test whether it is present, active and enabled.
class Coin : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Coin>&) {}
};

class CoinGenerator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CoinGenerator>& b);

  std::vector<engine::Ref<engine::Object>> coinReferences;  // the spots are the CoinGroups on and below these
  int numberOfCoins = 0;
  std::shared_ptr<engine::TemplateResource> coin;

  // The coins placed, in the order of the chosen groups.
  std::vector<engine::Ref<engine::Object>> placed;

  void awake() override;
};

}  // namespace game
