// The rails pram walk: the pram rolls along its road clip by itself, tilts steer it across the road, what it
// drives through pays the walk's counters, obstacles ahead stop it at a cost, obstacles beside it only hold it,
// and only a walk that reaches the end of its road hands its counters to the room, which books them once.
#include <gmock/gmock.h>

#include "baby/character_base.h"
#include "care/objective_crawling.h"
#include "care/objectives_fixture.h"
#include "care/text_monitor.h"
#include "engine/device/input.h"
#include "minigames/buggy_mover.h"
#include "minigames/walk_buttons.h"

namespace {

using game::BuggyMover;

// A pickup below `parent` has been taken (its object switched off).
bool taken(engine::World& world, const std::string& parent, const std::string& name) {
  for (engine::Object* child : world.find(parent)->children())
    if (child->name() == name) return !child->activeSelf();
  ADD_FAILURE() << "no pickup " << name;
  return false;
}

// Notes the walk's messages that reach its object.
class Heard : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Heard>& b) {
    b.method("collided", &Heard::collided).method("globalHit", &Heard::globalHit);
  }
  int collisions = 0, hits = 0;
  void collided(engine::Vec2) { ++collisions; }
  void globalHit(engine::Vec2) { ++hits; }
};

// A straight road of 20 units along z (one unit a metre), 3 m wide, from x -1.5 (road x 0) to 1.5 (road x 1),
// with a pram of radius 0.5 that cruises at 2 units a second after half a second, and a room that books walks.
class RailsWalk : public caretest::ObjectivesRoom {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    ObjectivesRoom::registerTestTypes(r);
    r.add<Heard>("Heard");
  }
  void SetUp() override {
    at(2024, 5, 1, 10);
    writeRoom(caretest::objective("ObjectiveBuggy", "Walk", caretest::kOpen));
    writeResource("road", R"({"kind": "clip", "length": 1, "curves": [{"path": "Road", "property": "localPosition.z",
        "keys": [[0, 0, 20, 20], [1, 20, 20, 20]]}]})");
  }
  void TearDown() override { BuggyMover::end.reset(); }

  // A box on the road: road place (x, y), size across and along.
  static std::string box(const std::string& name, float x, float y, float across, float along,
                         const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(-1.5f + 3 * x) + ", 0, " +
           std::to_string(y) + R"(], "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [)" +
           std::to_string(across) + ", 1.2, " + std::to_string(along) + "]}" + more + "]}";
  }
  static std::string coin(const std::string& name, float x, float y, int coins, int points) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(-1.5f + 3 * x) + ", 0, " +
           std::to_string(y) + R"(], "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0],
        "size": [0.6, 1, 0.6]}, {"type": "CollectCoin", "coins": )" +
           std::to_string(coins) + R"(, "points": )" + std::to_string(points) + "}]}";
  }
  // The walk scene: extra BuggyMover fields, obstacles, coins (JSON lists' insides).
  void walk(const std::string& fields = "", const std::string& obstacles = "", const std::string& coins = "") {
    writeScene("Walk", R"({"objects": [{"name": "Walk", "components": [{"type": "SwapScene", "sceneName": "Walk"}],
      "children": [
        {"name": "Street", "components": [{"type": "Animation", "clip": {"resource": "road"}, "playAutomatically": false}],
         "children": [{"name": "Road", "children": [{"name": "Left", "position": [-1.5, 0, 0]},
                                                     {"name": "Right", "position": [1.5, 0, 0]}]}]},
        {"name": "Pram", "components": [{"type": "BuggyMover", "rails": "Walk/Street",
            "joints": ["Walk/Street/Road/Left", "Walk/Street/Road/Right"], "baseRadius": "Walk/Pram/Base",
            "baseColliders": ["Walk/Obstacles"], "baseNeutralColliders": ["Walk/Verges"], "buggy": "Walk/Pram",
            "length": 20, "speed": 2, "speedChangeSpeed": 10, "initialWaitTime": 0.5, "numberOfSections": 10,
            "hitBackWait": 0.5, "hitBackTime": 0.5, "hitWait": 0.5, "hitValue": 1, "cryingTime": 1,
            "frontalHitPoints": 200, "frontalHitCoins": 1, "coins": "Walk/Hud/Coins", "points": "Walk/Hud/Points",
            "sceneName": "Room", "baby": "Walk/Pram/Baby", "broadcastGroup": "Walk/People")" +
                           (fields.empty() ? "" : ", " + fields) + R"(}],
         "children": [
            {"name": "Base", "components": [{"type": "SphereCollider", "isTrigger": true, "center": [0, 0.5, 0],
                                             "radius": 0.5}]},
            {"name": "Front", "position": [0, 0.5, 0.2], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [0.8, 1, 0.6]},
                {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                {"type": "DynamicCollider", "coins": "Walk/Hud/Coins", "points": "Walk/Hud/Points"}]},
            {"name": "Baby", "components": [{"type": "CharacterBase"}]}]},
        {"name": "Obstacles", "children": [)" +
                           obstacles + R"(]},
        {"name": "Verges"},
        {"name": "Coins", "children": [)" +
                           coins + R"(]},
        {"name": "People", "components": [{"type": "Heard"}]},
        {"name": "Hud", "children": [
            {"name": "Coins", "components": [{"type": "RichText"}, {"type": "TextMonitor", "baseString": "{0}"}]},
            {"name": "Points", "components": [{"type": "RichText"},
                                              {"type": "TextMonitor", "monitorType": 1, "baseString": "{0}"}]}]},
        {"name": "Quit", "components": [{"type": "LoadSceneBuggy", "buggyMover": "Walk/Pram"}]}]}]})");
    ASSERT_TRUE(current().loadScene("Walk"));
    step();
  }

  BuggyMover* mover() { return current().find("Walk/Pram")->getComponent<BuggyMover>(); }
  game::TextMonitor* counter(const std::string& name) {
    return current().find("Walk/Hud/" + name)->getComponent<game::TextMonitor>();
  }
  game::CharacterBase* baby() { return current().find("Walk/Pram/Baby")->getComponent<game::CharacterBase>(); }
  Heard* heard(const std::string& path) { return current().find(path)->getComponent<Heard>(); }
  engine::Vec2 place() { return mover()->currentPosition; }
  void tilt(float x) { current().service<engine::Input>().setAcceleration({x, 0, -1}); }
  // Frames until the walk has ended (the room was asked for), at most `seconds`.
  void driveToTheEnd(double seconds = 30) {
    for (int i = 0; i < seconds * 60 && !BuggyMover::end; ++i) step();
  }
  int noManagerErrors() { return log.count(engine::LogLevel::Error, "no scene manager to change to \"Room\""); }
};

TEST_F(RailsWalk, aFlatPhoneRollsStraightDownTheMiddleAndTheCountersReachTheRoomOnce) {
  walk("", "",
       coin("Near", 0.5, 5, 1, 100) + ", " + coin("Far", 0.5, 12, 2, 300) + ", " + coin("Aside", 0.1, 8, 5, 500));
  EXPECT_FALSE(BuggyMover::end);
  wait(0.4);
  EXPECT_EQ(place().y, 0);  // the initial wait
  wait(1.2);
  const float y0 = place().y;
  wait(1);
  EXPECT_NEAR(place().y - y0, 2, 0.05);  // cruising speed
  EXPECT_EQ(place().x, 0.5f);
  EXPECT_NEAR(current().find("Walk/Pram")->transform().position().x, 0, 1e-4);
  EXPECT_TRUE(baby()->state().outdoor);
  driveToTheEnd();
  ASSERT_TRUE(BuggyMover::end);
  EXPECT_GE(place().y, 1.05f * 20);
  EXPECT_EQ(BuggyMover::end->points, 400);
  EXPECT_EQ(BuggyMover::end->coins, 3);
  EXPECT_EQ(BuggyMover::end->gifts, 0);
  EXPECT_TRUE(taken(current(), "Walk/Coins", "Near"));
  EXPECT_FALSE(taken(current(), "Walk/Coins", "Aside"));
  EXPECT_EQ(noManagerErrors(), 1);  // the room was asked for (no scene manager runs here)
  const float y = place().y;
  step(30);
  EXPECT_EQ(place().y, y);  // ended: nothing moves any more

  enterRoom();
  EXPECT_FALSE(BuggyMover::end);
  EXPECT_EQ(objects()->winCoins, 3);  // the walk's counters were never committed: the room pays them, once
  EXPECT_EQ(status()->parentPoints, 400);
  EXPECT_EQ(goal<game::ObjectiveBuggy>("Walk")->timesInTheDay, 1);
  leaveRoom();
  enterRoom();
  EXPECT_EQ(objects()->winCoins, 3);
  EXPECT_EQ(goal<game::ObjectiveBuggy>("Walk")->timesInTheDay, 1);
}

TEST_F(RailsWalk, aWalkLeftBeforeItsResultIsStoredPaysNothing) {
  struct Case {
    const char* when;
    bool atTheEnd;  // past the end of the road, slowing down; else halfway
  };
  for (const Case& c : {Case{"on the road", false}, Case{"while slowing down at the end", true}}) {
    SCOPED_TRACE(c.when);
    BuggyMover::end = BuggyMover::EndResult{999, 99, 9};  // a walk the room never took over
    walk("", "", coin("Near", 0.5, 5, 4, 100));
    EXPECT_FALSE(BuggyMover::end);  // cleared by the new walk
    if (c.atTheEnd) {
      while (place().y < 1.05f * 20) step();
      step();
    } else {
      wait(4);
    }
    EXPECT_EQ(counter("Coins")->extraPoints, 4);
    ASSERT_FALSE(BuggyMover::end);
    const int asked = noManagerErrors();
    current().find("Walk/Quit")->getComponent<game::LoadSceneBuggy>()->ActionSelected();
    EXPECT_EQ(noManagerErrors(), asked + 1);
    const float y = place().y;
    wait(5);
    EXPECT_FALSE(BuggyMover::end);
    EXPECT_EQ(place().y, y);
    enterRoom();
    EXPECT_EQ(objects()->winCoins, 0);
    EXPECT_EQ(goal<game::ObjectiveBuggy>("Walk")->timesInTheDay, 0);
  }
}

TEST_F(RailsWalk, obstaclesTouchedHeadOnTogetherCostOnceStopThePramAndPushItBack) {
  walk("", box("Bench", 0.4, 6, 0.6, 1, R"(, {"type": "Heard"})") + ", " +
               box("Bin", 0.6, 6, 0.6, 1, R"(, {"type": "Heard"})"));
  counter("Points")->extraPoints = 500;  // and no coins
  while (heard("Walk/Obstacles/Bench")->collisions == 0 && place().y < 20) step();
  const float hitAt = place().y;
  EXPECT_NEAR(hitAt, 6 - 0.5 - 0.5, 0.05);  // the sphere meets the boxes' near side
  EXPECT_EQ(heard("Walk/Obstacles/Bin")->collisions, 1);
  EXPECT_EQ(heard("Walk/People")->hits, 2);        // one per box touched
  EXPECT_EQ(counter("Points")->extraPoints, 300);  // one hit's cost
  EXPECT_EQ(counter("Coins")->extraPoints, 0);     // never below 0
  EXPECT_TRUE(baby()->state().crying);
  EXPECT_TRUE(baby()->state().outdoorCrying);
  wait(0.45);
  EXPECT_EQ(place().y, hitAt);  // standing
  wait(0.6);
  EXPECT_NEAR(place().y, hitAt - 1, 0.02);  // pushed back by hitValue
  EXPECT_FALSE(baby()->state().crying);     // after cryingTime
  EXPECT_EQ(counter("Points")->extraPoints, 300);
}

TEST_F(RailsWalk, reachingAnEdgeFastCostsOnceUntilThePramLeavesIt) {
  struct Case {
    const char* what;
    const char* fields;
    float tilt;
    int points;  // left of 1000 after right, left, right
  };
  const Case cases[] = {
      {"fast", R"("collideLaterally": true, "lateralHitPoints": 100, "lateralHitCoins": 1)", 1, 800},
      {"slow", R"("collideLaterally": true, "lateralHitPoints": 100, "minimumSpeedForLateralHit": 5)", 1, 1000},
      {"edges not counted", R"("lateralHitPoints": 100)", 1, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    walk(c.fields);
    counter("Points")->extraPoints = 1000;
    counter("Coins")->extraPoints = 5;
    wait(0.6);
    tilt(c.tilt);
    wait(2);
    EXPECT_EQ(place().x, 1);
    EXPECT_TRUE(mover()->currentRightHit);
    tilt(-c.tilt);
    wait(0.8);
    EXPECT_LT(place().x, 0.9f);
    tilt(c.tilt);
    wait(2);
    EXPECT_EQ(place().x, 1);
    EXPECT_EQ(counter("Points")->extraPoints, c.points);
    tilt(0);
  }
}

TEST_F(RailsWalk, aBoxBesideThePramHoldsItsLateralPlaceWhileItRollsOn) {
  walk("", box("Wall", 0.85, 10, 0.6, 12, R"(, {"type": "Heard"})"));
  counter("Points")->extraPoints = 500;
  wait(3);  // beside the wall's start, in the middle
  tilt(1);
  wait(3);
  EXPECT_GT(heard("Walk/Obstacles/Wall")->collisions, 0);
  EXPECT_LT(place().x, 0.6f);  // held where the sphere (a sixth of the road wide) meets the wall at x 0.75 m
  EXPECT_GT(place().y, 7);
  EXPECT_EQ(counter("Points")->extraPoints, 500);
  EXPECT_FALSE(baby()->state().crying);
  while (place().y < 16 + 0.5 + 1) step();  // past the wall's end
  wait(0.6);
  EXPECT_EQ(place().x, 1);
}

TEST_F(RailsWalk, aPauseDuringTheRecoilFreezesItButNotTheCrying) {
  walk(R"("stopPauseTime": 0.5)", box("Bench", 0.5, 6, 1, 1));
  while (!baby()->state().crying && place().y < 20) step();
  const float hitAt = place().y;
  wait(0.7);  // 0.2 s into the recoil
  mover()->setPause(true);
  const float y = place().y;
  EXPECT_LT(y, hitAt);
  EXPECT_GT(y, hitAt - 1);
  wait(1);
  EXPECT_EQ(place().y, y);
  EXPECT_FALSE(baby()->state().crying);  // cryingTime after the hit, pause or not
  mover()->setPause(false);
  wait(0.8);  // the resume, then the rest of the recoil
  EXPECT_NEAR(place().y, hitAt - 1, 0.02);
}

TEST_F(RailsWalk, aPauseStopsThePramAndTheResumeComesLater) {
  walk(R"("stopPauseTime": 1)");
  wait(2);
  mover()->setPause(true);
  const float y = place().y;
  wait(1);
  EXPECT_EQ(place().y, y);
  mover()->setPause(false);
  wait(0.5);
  mover()->setPause(true);  // cancels the pending resume
  wait(1);
  EXPECT_EQ(place().y, y);
  mover()->setPause(false);
  wait(0.9);
  EXPECT_EQ(place().y, y);
  wait(0.3);
  EXPECT_GT(place().y, y);
}

// The bundled street, steered as a player would: left after the start for the coins on the left and round the
// bench in the middle, back to the middle before the bin on the left, on to the last coins and the road's end.
class ShippedWalk : public testing_support::WorldFixture {
 protected:
  void TearDown() override { BuggyMover::end.reset(); }
};

TEST_F(ShippedWalk, steeringRoundTheObstaclesCollectsEveryCoinOnTheWay) {
  useShippedScene("passeggiata");
  ASSERT_TRUE(world().loadScene("passeggiata"));
  auto& input = world().service<engine::Input>();
  const std::pair<double, float> plan[] = {{3, -0.25f}, {1.3, 0}, {9.2, 0.25f}, {1.3, 0}, {12, 0}};
  for (auto [seconds, x] : plan) {
    world().advance(seconds);
    input.setAcceleration(glm::normalize(engine::Vec3(x, 0, -1)));
  }
  for (int i = 0; i < 600 && !BuggyMover::end; ++i) world().step();
  ASSERT_TRUE(BuggyMover::end);
  EXPECT_EQ(BuggyMover::end->coins, 5);
  EXPECT_EQ(BuggyMover::end->points, 500);  // no hit: a hit costs 1000
  for (const char* coin : {"Coin1", "Coin2", "Coin3", "Coin4"}) EXPECT_TRUE(taken(world(), "passeggiata/Coins", coin));
}

}  // namespace
