// What the pram walk offers the rest of the game: its moving trigger, which tells the objects it reaches.
#include <gmock/gmock.h>

#include "minigames/dynamic_collider.h"
#include "support/world_fixture.h"

namespace {

// Notes the moving triggers that reach its object.
class Reached : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // Messages reach a component by the names registered here, so both must match what the trigger
  // sends; otherwise the lists stay empty.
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
  // Front stands at z 1 and the puddle begins at z 9, so nothing may be noted yet.
  steps(3);
  EXPECT_TRUE(puddle->seen.empty());
  // Front's centre lies one unit ahead of the pram, at 4, 7, 9.5 and 10.5, and the puddle spans 9
  // to 11. The last two places are both inside, so a trigger that reported every update would add
  // a second "enter".
  for (float z : {3.f, 6.f, 8.5f, 9.5f}) {
    pram->transform().setPosition({0, 0, z});
    steps(2);
  }
  EXPECT_THAT(puddle->seen, testing::ElementsAre("enter Front"));
  // Splash has no collider, so its line must have been handed down from Puddle.
  EXPECT_EQ(splash->seen, puddle->seen);
  EXPECT_NEAR(front->transform().localPosition().z, 1, 1e-5);
  // Front jumps to z 21, well past the far side at 11, and the exit must be noted once.
  pram->transform().setPosition({0, 0, 20});
  steps(2);
  EXPECT_THAT(puddle->seen, testing::ElementsAre("enter Front", "exit Front"));
  EXPECT_THAT(splash->seen, testing::ElementsAre("enter Front", "exit Front"));
}

}  // namespace
