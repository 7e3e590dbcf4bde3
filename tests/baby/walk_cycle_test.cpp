// The baby's walk: arrival at the target or within the radius of a destination, the body carried forward
// clip by clip without cross-fades, and the stored poses.
#include "baby/simple_walk_cycle.h"

#include <gmock/gmock.h>

#include "baby/character.h"
#include "engine/object.h"
#include "support/world_fixture.h"

namespace {

using game::SimpleWalkCycle;

class WalkCycle : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "Target", "position": [10, 0, 0]}, {"name": "Spot", "position": [4, 0, 0]},
        {"name": "Trigger", "active": false},
        {"name": "Baby", "components": [{"type": "Character"}], "children": [
            {"name": "Base", "position": [1, 0, 0], "children": [{"name": "Hips", "position": [0, 0.5, 0]}]}]},
        {"name": "Walk", "components": [{"type": "SimpleWalkCycle", "child": "Baby", "mainJoint": "Baby/Base/Hips",
            "baseJoint": "Baby/Base", "dynamicCollider": "Trigger", "rotationCorrection": [0, 90, 0]}]}]})");
    steps(1);
    walk = world().find("Walk")->getComponent<SimpleWalkCycle>();
    character = world().find("Baby")->getComponent<game::Character>();
    hips = world().find("Baby/Base/Hips");
    base = world().find("Baby/Base");
    for (engine::Object* o : world().rootObjects())
      if (o->name() == "Trigger") trigger = o;
  }
  SimpleWalkCycle* walk = nullptr;
  game::Character* character = nullptr;
  engine::Object *hips = nullptr, *base = nullptr, *trigger = nullptr;
};

TEST_F(WalkCycle, aWalkEndsWithinTheRadiusOfItsDestinationAndPutsTheHipsOnTheTarget) {
  walk->startRoutine(walk->goTo(world().find("Target"), world().find("Spot"), 0.5f, false, true));
  EXPECT_TRUE(walk->inMovement);
  EXPECT_TRUE(trigger->activeSelf());
  for (float x : {2.0f, 3.0f}) {
    hips->transform().setPosition({x, 0, 0});
    steps(1);
    EXPECT_TRUE(walk->inMovement) << x;
  }
  hips->transform().setPosition({3.6f, 0, 0});  // within 0.5 of the spot, far from the target
  steps(1);
  EXPECT_FALSE(walk->inMovement);
  EXPECT_FALSE(walk->moveJoint);
  EXPECT_NEAR(hips->transform().position().x, 10, 1e-5);
  EXPECT_EQ(walk->endingGoToPosition, engine::Vec3(10, 0, 0));
}

TEST_F(WalkCycle, eachNewClipCarriesTheBodyByWhatTheHipsCoveredWithoutACrossFade) {
  walk->initializePosition();
  EXPECT_EQ(hips->transform().localPosition(), engine::Vec3(0, 0, 0));
  walk->startRoutine(walk->goTo(world().find("Target"), nullptr, 0, false, false));
  character->animationStarted.raise("walk");  // the first walking clip
  hips->transform().setLocalPosition({0.3f, 0, 0});
  character->animationEnded.raise();
  EXPECT_FLOAT_EQ(character->defaultBlendTime, 0);
  hips->transform().setLocalPosition({0, 0, 0});  // the next clip starts the hips at their origin again
  character->animationStarted.raise("walk");
  EXPECT_NEAR(base->transform().position().x, 1.3f, 1e-5);
  EXPECT_NEAR(hips->transform().position().x, 1.3f, 1e-5);  // continuous across the change

  walk->stopGoTo();
  EXPECT_FALSE(walk->moveJoint);
  EXPECT_FALSE(trigger->activeSelf());
  walk->resetBabyPosition();
  EXPECT_FLOAT_EQ(character->defaultBlendTime, 0.2f);
  EXPECT_EQ(base->transform().localPosition(), engine::Vec3(1, 0, 0));
  EXPECT_EQ(hips->transform().localPosition(), engine::Vec3(0, 0.5f, 0));
}

TEST_F(WalkCycle, anInstantTurnEndsTheWalkAndFacesTheTargetWithTheCorrection) {
  walk->startRoutine(walk->goTo(world().find("Target"), nullptr, 0, false, false));
  walk->instantRotation(world().find("Target"));
  EXPECT_FALSE(walk->inMovement);
  // Facing +x (yaw 90), then turned by a further 90 degrees.
  EXPECT_NEAR(base->transform().eulerAngles().y, 180, 1e-3);
}

}  // namespace
