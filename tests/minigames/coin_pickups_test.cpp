// Coins on a game's stage: placed at most one per group of alternative spots, and picked up once, paying the
// pickup's points and coins into the counters of whoever reached it.
#include <gmock/gmock.h>

#include <set>

#include "care/text_monitor.h"
#include "engine/random.h"
#include "minigames/coin_generator.h"
#include "minigames/collect_coin.h"
#include "minigames/dynamic_collider.h"
#include "support/world_fixture.h"

namespace {

// Writes the `coin` resource before each test, because the generators in the scenes name their
// coin by that resource. Its only component is the `Coin` that the first test looks for.
class CoinPickups : public testing_support::WorldFixture {
 protected:
  void SetUp() override { writeResource("coin", R"({"object": {"name": "Coin", "components": [{"type": "Coin"}]}})"); }
  // Runs after every test, so the seed fixed by one of them does not carry over into the tests
  // that follow.
  void TearDown() override { engine::SeedSource::unfix(); }
  // The spots that hold a placed coin, by name.
  std::vector<std::string> spotsWithCoins(engine::Object& generator) {
    // Empty entries of `placed` are skipped, and a coin's spot is read from its parent. The object
    // handed in must carry a CoinGenerator, since the lookup is used unchecked.
    std::vector<std::string> names;
    for (const auto& coin : generator.getComponent<game::CoinGenerator>()->placed)
      if (coin) names.push_back(coin->parent()->name());
    return names;
  }
};

// Five coins are asked for, but the spots form three groups: A1 with A2, B, and C. So three coins
// are expected, not five. C hangs below B, which shows that nested spots are found too.
TEST_F(CoinPickups, moreCoinsThanGroupsPutOneCoinInEveryGroup) {
  loadScene(R"({"objects": [
      {"name": "Spots", "children": [
          {"name": "A1", "components": [{"type": "CoinGroup", "group": 1}]},
          {"name": "A2", "components": [{"type": "CoinGroup", "group": 1}]},
          {"name": "B", "components": [{"type": "CoinGroup", "group": 2}], "children": [
              {"name": "C", "components": [{"type": "CoinGroup", "group": 3}]}]}]},
      {"name": "Generator", "components": [{"type": "CoinGenerator", "coinReferences": ["Spots"], "numberOfCoins": 5,
                                            "coin": "coin"}]}]})");
  std::vector<std::string> spots = spotsWithCoins(*world().find("Generator"));
  ASSERT_EQ(spots.size(), 3u);
  // Sorted because the order of `placed` is not part of what is tested. No seed is fixed here, so
  // group 1 may choose either A1 or A2.
  std::sort(spots.begin(), spots.end());
  EXPECT_THAT(spots, testing::AnyOf(testing::ElementsAre("A1", "B", "C"), testing::ElementsAre("A2", "B", "C")));
  for (const char* spot : {"Spots/A1", "Spots/A2", "Spots/B", "Spots/B/C"}) {
    int coins = 0;
    // Looks at direct children only, so the coin on C is not counted for B as well.
    for (engine::Object* child : world().find(spot)->children())
      if (child->getComponent<game::Coin>() && child->activeSelf()) ++coins;
    EXPECT_LE(coins, 1) << spot;
  }
}

TEST_F(CoinPickups, oneCoinAmongThreeAlternativesLandsOnEachOfThemInTurn) {
  // Makes the forty draws repeatable. With equal odds, forty free draws would miss one of the
  // three spots about three times in ten million.
  engine::SeedSource::fix(7);
  loadScene(R"({"objects": [{"name": "Templates", "children": [{"name": "Stage", "active": false,
      "components": [{"type": "CoinGenerator", "coinReferences": ["Templates/Stage/Spots"], "numberOfCoins": 1,
                      "coin": "coin"}],
      "children": [{"name": "Spots", "children": [
          {"name": "S1", "components": [{"type": "CoinGroup", "group": 4}]},
          {"name": "S2", "components": [{"type": "CoinGroup", "group": 4}]},
          {"name": "S3", "components": [{"type": "CoinGroup", "group": 4}]}]}]}]}]})");
  std::set<std::string> seen;
  for (int run = 0; run < 40; ++run) {
    engine::Object* stage = world().instantiate(*world().find("Templates")->child(0));
    stage->setActive(true);  // the generator places its coins at creation
    const std::vector<std::string> placed = spotsWithCoins(*stage);
    ASSERT_EQ(placed.size(), 1u);
    seen.insert(placed[0]);
    // Removed at once, so the next round starts with the template alone.
    world().destroyImmediate(stage);
  }
  EXPECT_THAT(seen, testing::ElementsAre("S1", "S2", "S3"));
}

TEST_F(CoinPickups, aPickupReachedByThePramPaysItsCountersOnceAndTheCarpetsCallPaysTheDefaults) {
  loadScene(R"({"objects": [
      {"name": "Points", "components": [{"type": "RichText"}, {"type": "TextMonitor", "monitorType": 1}]},
      {"name": "Coins", "components": [{"type": "RichText"}, {"type": "TextMonitor"}]},
      {"name": "Carpet", "components": [{"type": "RichText"}, {"type": "TextMonitor"}]},
      {"name": "Pram", "components": [{"type": "DynamicCollider", "coins": "Coins", "points": "Points"}]},
      {"name": "Pickup", "components": [{"type": "CollectCoin", "points": 30, "coins": 2, "coinAudio": "Sound"}]},
      {"name": "Sound", "components": [{"type": "AudioSource"}]},
      {"name": "Toy", "components": [{"type": "CollectCoin", "defaultCoins": "Carpet", "defaultPoints": "Carpet"}]}]})");
  auto counter = [&](const char* name) { return world().find(name)->getComponent<game::TextMonitor>(); };
  auto* pram = world().find("Pram")->getComponent<game::DynamicCollider>();
  engine::Object* pickup = world().find("Pickup");
  engine::Object* toy = world().find("Toy");
  // Only the first of the three messages may pay: the totals are 30 and 2, not 90 and 6.
  for (int reached = 0; reached < 3; ++reached) world().send(pickup, "dynamicCollision", pram, true);
  EXPECT_EQ(counter("Points")->extraPoints, 30);
  EXPECT_EQ(counter("Coins")->extraPoints, 2);
  EXPECT_FALSE(pickup->activeSelf());
  // No collider is passed here, so the payment goes to the toy's own default counters. Both name
  // Carpet and the toy sets no amounts, hence 100 points plus 1 coin in one counter.
  toy->getComponent<game::CollectCoin>()->trigger();
  EXPECT_EQ(counter("Carpet")->extraPoints, 100 + 1);
  EXPECT_FALSE(toy->activeSelf());
}

}  // namespace
