/*
 * Scatters coins once, in awake(): it gathers the spots by group id, shuffles the groups, keeps at
 * most numberOfCoins of them and puts a copy of the coin at one random spot of each.
 */
#include "minigames/coin_generator.h"

#include <map>

#include "engine/random.h"
#include "engine/world.h"
#include "minigames/random_order.h"

namespace game {

void CoinGroup::describe(engine::TypeBuilder<CoinGroup>& b) { b.field("group", &CoinGroup::group); }

void CoinGenerator::describe(engine::TypeBuilder<CoinGenerator>& b) {
  b.field("coinReferences", &CoinGenerator::coinReferences)
      .field("numberOfCoins", &CoinGenerator::numberOfCoins)
      .field("coin", &CoinGenerator::coin);
}

void CoinGenerator::awake() {
  engine::Random random = engine::Random::fromClock();
  std::map<int, std::vector<CoinGroup*>> spotsByGroup;
  for (const auto& ref : coinReferences)
    if (engine::Object* reference = ref.get())
      for (CoinGroup* spot : reference->getComponentsInChildren<CoinGroup>(true))
        spotsByGroup[spot->group].push_back(spot);
  std::vector<std::vector<CoinGroup*>> groups;
  for (auto& [id, spots] : spotsByGroup) groups.push_back(std::move(spots));
  orderByRandomKeys(groups, random);
  // A negative numberOfCoins counts as 0; with 3 groups and numberOfCoins 5, all 3 groups stay.
  if (static_cast<int>(groups.size()) > numberOfCoins) groups.resize(std::max(numberOfCoins, 0));
  if (!coin) return;
  for (auto& spots : groups) {
    orderByRandomKeys(spots, random);
    // front() is valid because a group enters the map only together with its first spot.
    if (engine::Object* copy = world().instantiate(*coin, &spots.front()->object())) {
      copy->setActive(true);
      placed.push_back(copy);
    }
  }
}

}  // namespace game
