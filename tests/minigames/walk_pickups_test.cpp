// The physics walk's pickups and result: a pickup is counted once, however it is reached, and flies to its
// counter; the counters on the screen show the running totals and the loss of a coin; pickup spots hold a
// coin, a gift or nothing at random; the end of the walk turns the counters into the result the room books.
#include <gmock/gmock.h>

#include "care/objective_crawling.h"
#include "care/objectives_fixture.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/ui/text/rich_text.h"
#include "minigames/buggy_mover.h"
#include "minigames/move_pram.h"
#include "minigames/walk_pickups.h"

namespace {

using game::BuggyMover;
using game::Collect;

// Notes the walk's end screen being asked for.
class EndScreen : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<EndScreen>& b) { b.method("Show", &EndScreen::Show); }
  int shown = 0;
  void Show() { ++shown; }
};

// A street seen by a camera at (0, 1, -10) looking along +z, with the coin, gift and parent-point counters
// at the top of a 1080 x 1920 screen, and a pram (tag "Pram") to move by hand. Pickups fly for 1 s: the
// count goes up at 0.8 s, the pickup goes at 1 s.
class WalkPickups : public caretest::ObjectivesRoom {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    ObjectivesRoom::registerTestTypes(r);
    r.add<EndScreen>("EndScreen");
  }
  void SetUp() override {
    Collect::resetStatics();
    game::SelectGift::resetStatics();
    writeResource("fly", R"({"kind": "clip", "length": 1, "wrapMode": "ClampForever",
        "curves": [{"path": "", "property": "Collect.transitionParameter", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}],
        "events": [{"time": 0.8, "function": "IncrementElement"}, {"time": 1, "function": "DestroyElement"}]})");
    writeResource("pickup", R"({"kind": "animatorController", "parameters": [{"name": "Collected", "type": "Trigger"}],
        "layers": [{"name": "Base", "stateMachine": {"defaultState": "Wait", "states": [{"name": "Wait"},
            {"name": "Fly", "clip": "fly"}], "transitions": [{"to": "Fly", "conditions": [{"parameter": "Collected"}]}]}}]})");
    writeResource("counter", R"({"kind": "animatorController", "parameters": [{"name": "Collected", "type": "Trigger"}],
        "layers": [{"name": "Base", "stateMachine": {"defaultState": "Rest", "states": [{"name": "Rest"}]}}]})");
    writeResource("lost", R"({"kind": "template", "object": {"name": "Lost"}})");
  }
  void TearDown() override {
    Collect::resetStatics();
    game::SelectGift::resetStatics();
    BuggyMover::end.reset();
  }
  // A pickup: its name, place, type and parent points; `more` adds components.
  static std::string pickup(const std::string& name, float x, float z, int type, int points = 0,
                            const std::string& more = "") {
    return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0.5, " + std::to_string(z) +
           R"(], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
           {"type": "Animator", "controller": {"resource": "pickup"}}, {"type": "Collect", "fields": {"type": )" +
           std::to_string(type) + R"(}, "parentPointsGiven": )" + std::to_string(points) + "}" + more +
           R"(], "children": [{"name": "Look", "components": [{"type": "MeshRenderer"}]}]})";
  }
  static std::string counter(const std::string& name, int type, float x, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + R"(, 1800], "sizeDelta": [100, 100]},
        {"type": "ChangeCollectedObject", "fields": {"type": )" +
           std::to_string(type) + R"(}, "collectReference": "Hud/)" + name +
           R"(", "formatString": "x {0}", "formatStringBonus": "x {0} + {1}")" + more + R"(},
        {"type": "Animator", "controller": {"resource": "counter"}}],
        "children": [{"name": "Text", "components": [{"type": "RichText"}]}]})";
  }
  void street(const std::string& pickups) {
    loadScene(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 1, -10], "components": [{"type": "Camera"}]},
        {"name": "Hud", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [)" +
              counter("Coins", 0, 200, R"(, "LoseObject": {"resource": "lost"}, "LoseObjectReference": "Hud/Losses")") +
              ", " + counter("Gifts", 1, 900) + ", " + counter("Points", 2, 540) + R"(, {"name": "Losses"}]},
        {"name": "Pram", "tag": "Pram", "position": [0, 0.5, -5], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "isKinematic": true}, {"type": "MovePram", "minimumSpeed": 0}]},
        {"name": "End", "components": [{"type": "EndPramScene", "atEnd": [{"target": "End", "method": "Show"}]},
            {"type": "EndScreen"}]})" +
              pickups + "]}");
  }
  engine::Object* obj(const std::string& path) { return world().find(path); }
  void pramTo(float z) {
    obj("Pram")->transform().setPosition({0, 0.5f, z});
    steps(2);
  }
  std::string shown(const std::string& counter) {
    return obj("Hud/" + counter + "/Text")->getComponent<engine::RichText>()->text;
  }
};

TEST_F(WalkPickups, aPickupReachedTwiceOrAlsoCollectingItselfCountsOnceAndFliesIntoItsCounter) {
  street(pickup("Coin", 0, 5, 0) + pickup("Late", 0, 9, 0, 0, R"(, {"type": "AutoCollect", "timeToCollect": 3})"));
  auto* coin = obj("Coin")->getComponent<Collect>();
  pramTo(5);
  EXPECT_TRUE(coin->collected);
  pramTo(0);
  pramTo(5);  // through it again
  coin->CollectObject(0);
  EXPECT_EQ(Collect::coins, 0);  // not before its clip says so
  const engine::Vec3 start = coin->origin;
  EXPECT_GT(start.z, 0);  // in front of the camera: drawn
  EXPECT_TRUE(obj("Coin/Look")->getComponent<engine::Renderer>()->enabled());
  world().advance(0.5);
  engine::Camera* cam = engine::Camera::main(world());
  const engine::Vec3 mid = cam->worldToScreenPoint(obj("Coin")->transform().position());
  EXPECT_NEAR(mid.x, start.x + (200 - start.x) * coin->transitionParameter, 2);
  EXPECT_NEAR(mid.y, start.y + (1800 - start.y) * coin->transitionParameter, 2);
  EXPECT_GT(coin->transitionParameter, 0.3f);
  world().advance(1);
  EXPECT_EQ(obj("Coin"), nullptr);
  // The self-collecting pickup, reached by the pram while it waits, is counted once too.
  pramTo(9);
  EXPECT_EQ(Collect::coins, 1);
  world().advance(3);
  EXPECT_EQ(obj("Late"), nullptr);
  EXPECT_EQ(Collect::coins, 2);
  EXPECT_EQ(shown("Coins"), "x 2");
}

TEST_F(WalkPickups, eachKindOfPickupAddsToItsOwnCounter) {
  struct Case {
    int type, points;
    int coins, bonus, gifts, parent;
  } cases[] = {{0, 0, 1, 0, 0, 0}, {1, 0, 0, 1, 0, 0}, {2, 0, 0, 0, 1, 0}, {3, 40, 0, 0, 0, 40}, {0, 10, 1, 0, 0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    street(pickup("Thing", 0, 5, c.type, c.points));
    pramTo(5);
    world().advance(1.5);
    EXPECT_EQ(obj("Thing"), nullptr);
    EXPECT_EQ(Collect::coins, c.coins);
    EXPECT_EQ(Collect::bonusCoins, c.bonus);
    EXPECT_EQ(Collect::gifts, c.gifts);
    EXPECT_EQ(Collect::parentPoints, c.parent);
  }
}

TEST_F(WalkPickups, aPickupBehindTheCameraIsCollectedButNotDrawn) {
  street(pickup("Behind", 0, -20, 0));
  obj("Behind")->getComponent<Collect>()->CollectObject(0);
  world().advance(1.5);
  EXPECT_EQ(Collect::coins, 1);
}

TEST_F(WalkPickups, theCountersShowTheTotalsAndTheLossOfTheLastCoinOnce) {
  street("");
  Collect::coins = 3;
  steps(1);
  EXPECT_EQ(shown("Coins"), "x 3");
  Collect::bonusCoins = 2;
  steps(1);
  EXPECT_EQ(shown("Coins"), "x 3 + 2");
  Collect::gifts = 1;
  Collect::parentPoints = 40;
  steps(1);
  EXPECT_EQ(shown("Gifts"), "x 1");
  EXPECT_EQ(shown("Points"), "x 40");

  Collect::bonusCoins = 0;
  Collect::coins = 1;
  steps(1);
  EXPECT_EQ(obj("Hud/Losses")->childCount(), 1);  // 3 to 1: one loss effect
  auto& pram = *obj("Pram")->getComponent<game::MovePram>();
  pram.Collide();
  steps(1);
  EXPECT_EQ(shown("Coins"), "x 0");
  EXPECT_EQ(obj("Hud/Losses")->childCount(), 2);
  world().advance(1);
  pram.Collide();
  steps(1);
  EXPECT_EQ(Collect::coins, 0);
  EXPECT_EQ(obj("Hud/Losses")->childCount(), 2);  // nothing more to lose
}

TEST_F(WalkPickups, aNewWalksCountersStartFromNothing) {
  Collect::coins = 4;
  Collect::gifts = 2;
  Collect::parentPoints = 100;
  street("");
  EXPECT_EQ(Collect::coins + Collect::gifts + Collect::parentPoints, 0);
  EXPECT_EQ(Collect::CoinCollector, engine::Vec2(200, 1800));
  EXPECT_EQ(Collect::GiftCollector, engine::Vec2(900, 1800));
  EXPECT_TRUE(Collect::AnimatorParent);
}

TEST_F(WalkPickups, pickupSpotsHoldACoinAGiftOrNothingInTheirProportions) {
  engine::SeedSource::fix(11);
  std::string spots;
  const int n = 300;
  for (int i = 0; i < n; ++i) {
    const std::string s = "Spot" + std::to_string(i);
    const bool withGift = i % 2 == 0;
    spots += R"(, {"name": ")" + s + R"(", "components": [{"type": "SelectGift", "withGiftWhenPrice": 0.5,
        "coin": ")" +
             s + R"(/Coin", "emptyObject": ")" + s + "/Empty\"" + (withGift ? R"(, "gift": ")" + s + R"(/Gift")" : "") +
             R"(}], "children": [{"name": "Coin"}, {"name": "Empty"})" + (withGift ? R"(, {"name": "Gift"})" : "") +
             "]}";
  }
  street(spots);
  int coins[2] = {}, gifts[2] = {}, empty[2] = {};
  for (int i = 0; i < n; ++i) {
    const std::string s = "Spot" + std::to_string(i);
    const int g = i % 2 == 0;
    const int kept = obj(s)->childCount();
    ASSERT_EQ(kept, 1) << s;
    const std::string what = obj(s)->child(0)->name();
    coins[g] += what == "Coin";
    gifts[g] += what == "Gift";
    empty[g] += what == "Empty";
  }
  // Without a gift: a coin 60 % of the time; with one (half the holding spots here): 30 % coin, 30 % gift.
  EXPECT_EQ(gifts[0], 0);
  EXPECT_NEAR(coins[0], 90, 20);
  EXPECT_NEAR(empty[0], 60, 20);
  EXPECT_NEAR(coins[1], 45, 17);
  EXPECT_NEAR(gifts[1], 45, 17);
  EXPECT_NEAR(empty[1], 60, 20);
  engine::SeedSource::unfix();
}

TEST_F(WalkPickups, theWalksEndStoresItsResultOnceStopsTheStreetAndTheRoomBooksIt) {
  at(2024, 5, 1, 10);
  writeRoom(caretest::objective("ObjectiveBuggy", "Walk", caretest::kOpen));
  enterRoom();
  leaveRoom();
  street("");
  Collect::coins = 5;
  Collect::bonusCoins = 2;
  Collect::gifts = 1;
  Collect::parentPoints = 40;
  auto* end = obj("End")->getComponent<game::EndPramScene>();
  end->SceneEnded();
  ASSERT_TRUE(BuggyMover::end);
  EXPECT_EQ(BuggyMover::end->coins, 7);
  EXPECT_EQ(BuggyMover::end->points, 40);
  EXPECT_EQ(BuggyMover::end->gifts, 1);
  EXPECT_EQ(Collect::coins + Collect::bonusCoins + Collect::gifts + Collect::parentPoints, 0);
  EXPECT_EQ(world().timeScale(), 0);
  EXPECT_EQ(obj("End")->getComponent<EndScreen>()->shown, 1);
  // Reached again (a second collider of the pram at the street's end): the result stands.
  end->SceneEnded();
  EXPECT_EQ(BuggyMover::end->coins, 7);
  EXPECT_EQ(obj("End")->getComponent<EndScreen>()->shown, 1);
  steps(3);  // time stands still; the counters show nothing won and spawn no loss
  EXPECT_EQ(shown("Coins"), "x 0");
  EXPECT_EQ(obj("Hud/Losses")->childCount(), 0);

  world().setTimeScale(1);
  enterRoom();
  EXPECT_FALSE(BuggyMover::end);
  EXPECT_EQ(objects()->winCoins, 7);
  EXPECT_EQ(objects()->extraGifts, 1);
  EXPECT_EQ(status()->parentPoints, 40);
  EXPECT_EQ(goal<game::ObjectiveBuggy>("Walk")->timesInTheDay, 1);
}

}  // namespace
