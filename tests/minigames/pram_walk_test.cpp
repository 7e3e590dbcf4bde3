// What the pram walk offers the rest of the game: its moving trigger, which tells the objects it reaches, and
// the hood parts, which hand the 3D touches to the hood's machine.
#include <gmock/gmock.h>

#include "minigames/dynamic_collider.h"
#include "minigames/open_buggy.h"
#include "support/world_fixture.h"

namespace {

// Notes the moving triggers that reach its object.
class Reached : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Reached>& b) {
    b.method("dynamicCollision", &Reached::dynamicCollision)
        .method("dynamicCollisionExit", &Reached::dynamicCollisionExit);
  }
  std::vector<std::string> seen;
  void dynamicCollision(game::DynamicCollider* c) { seen.push_back("enter " + (c ? c->object().name() : "?")); }
  void dynamicCollisionExit(game::DynamicCollider* c) { seen.push_back("exit " + (c ? c->object().name() : "?")); }
};

class PramWalk : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<Reached>("Reached"); }
};

TEST_F(PramWalk, theMovingTriggerTellsWhatItEntersAndLeavesDownToItsChildrenAndKeepsItsPlaceOnThePram) {
  loadScene(R"({"objects": [
      {"name": "Puddle", "position": [0, 0, 10], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "Reached"}],
       "children": [{"name": "Splash", "components": [{"type": "Reached"}]}]},
      {"name": "Pram", "children": [{"name": "Front", "position": [0, 0, 1], "components": [
          {"type": "BoxCollider", "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
          {"type": "DynamicCollider"}]}]}]})");
  engine::Object* pram = world().find("Pram");
  engine::Object* front = world().find("Pram/Front");
  auto* puddle = world().find("Puddle")->getComponent<Reached>();
  auto* splash = world().find("Puddle/Splash")->getComponent<Reached>();
  steps(3);
  EXPECT_TRUE(puddle->seen.empty());
  for (float z : {3.f, 6.f, 8.5f, 9.5f}) {
    pram->transform().setPosition({0, 0, z});
    steps(2);
  }
  EXPECT_THAT(puddle->seen, testing::ElementsAre("enter Front"));
  EXPECT_EQ(splash->seen, puddle->seen);
  EXPECT_NEAR(front->transform().localPosition().z, 1, 1e-5);
  pram->transform().setPosition({0, 0, 20});
  steps(2);
  EXPECT_THAT(puddle->seen, testing::ElementsAre("enter Front", "exit Front"));
  EXPECT_THAT(splash->seen, testing::ElementsAre("enter Front", "exit Front"));
}

TEST_F(PramWalk, hoodPartsHandTheirTouchesWithTheirOwnPlaceToTheHoodsMachine) {
  loadScene(R"({"objects": [{"name": "Hood", "components": [{"type": "OpenBuggy"}], "children": [
      {"name": "Left", "components": [{"type": "BuggyTouch", "buggy": "Hood"}]},
      {"name": "Loose", "components": [{"type": "BuggyTouch"}]}]}]})");
  engine::Object* left = world().find("Hood/Left");
  game::Touch3DType touch;
  touch.position = {120, 340};
  touch.times = 2;
  world().send(left, "touch3D", touch, true);
  world().send(left, "dragTouch3D", engine::Vec2{4, -3}, true);
  world().send(left, "releaseTouch3D", {}, true);
  auto& calls = world().find("Hood")->getComponent<game::OpenBuggy>()->automata->calls;
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, game::OpenBuggyAutomata::Call::Touched);
  EXPECT_EQ(calls[0].value, (engine::Vec2{120, 340}));
  EXPECT_EQ(calls[0].times, 2);
  EXPECT_EQ(calls[0].part, &left->transform());
  EXPECT_EQ(calls[1].kind, game::OpenBuggyAutomata::Call::Drag);
  EXPECT_EQ(calls[1].value, (engine::Vec2{4, -3}));
  EXPECT_FALSE(calls[1].again);
  EXPECT_EQ(calls[2].kind, game::OpenBuggyAutomata::Call::StopDrag);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
  // A part without its hood reports it and goes on.
  world().send(world().find("Hood/Loose"), "releaseTouch3D", {}, true);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "Loose"), 1);
}

}  // namespace
