// The baby's walk: arrival at the target or within the radius of a destination, the body carried forward
// clip by clip without cross-fades, and the stored poses.
#include "baby/animate_with_navigation_agent.h"
#include "baby/simple_walk_cycle.h"

#include <gmock/gmock.h>

#include "baby/character.h"
#include "baby/character_modifier.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/object.h"
#include "support/world_fixture.h"

namespace {

using game::SimpleWalkCycle;

// The part of the behaviour graph a walk needs: whenever the queue runs empty, another step.
class Stepper : public game::CharacterModifier {
 public:
  using Base = game::CharacterModifier;
  static void describe(engine::TypeBuilder<Stepper>&) {}
  void initialize(game::Character* c) override { character = c; }
  void requestAnimation() override {
    if (character) character->appendAnimation("walk", -1, 0, false);
  }
  engine::Ref<game::Character> character;
};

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

// A real walking clip moves the hips 0.5 forward in a second and starts them at the base again: the walk
// carries the base clip by clip until the hips reach the destination.
class RealWalk : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<Stepper>("Stepper"); }
};

TEST_F(RealWalk, theHipsReachTheTargetStepByStepWithoutEverJumpingBack) {
  writeResource("clips/walk", R"({"kind": "clip", "length": 1, "curves": [{"path": "Hips",
      "property": "localPosition.z", "keys": [[0, 0, 0.5, 0.5], [1, 0.5, 0.5, 0.5]]}]})");
  writeResource("clips/stand", R"({"kind": "clip", "length": 1, "wrapMode": "Loop"})");
  loadScene(R"({"objects": [{"name": "Target", "position": [0, 0, 3]},
      {"name": "Baby", "components": [{"type": "Character", "animationBaby": "Baby/Base", "defaultBlendTime": 0.3},
          {"type": "CharacterAddModel", "model": "Baby/Base", "priority": 2}, {"type": "Stepper", "priority": 1}],
        "children": [{"name": "Base", "components": [{"type": "Animation", "playAutomatically": false,
            "clip": "clips/stand", "clips": ["clips/walk"]}, {"type": "RouteStopAnimation", "character": "Baby"}],
          "children": [{"name": "Hips"}]}]},
      {"name": "Walk", "components": [{"type": "SimpleWalkCycle", "child": "Baby", "mainJoint": "Baby/Base/Hips",
          "baseJoint": "Baby/Base"}]}]})");
  steps(1);
  auto* walk = world().find("Walk")->getComponent<SimpleWalkCycle>();
  auto* character = world().find("Baby")->getComponent<game::Character>();
  engine::Object* hips = world().find("Baby/Base/Hips");
  engine::Object* target = world().find("Target");
  character->emptyAnimationStack();  // the first step
  walk->startRoutine(walk->goTo(target, target, 0.05f, false, true));
  float last = hips->transform().position().z;
  int frames = 0;
  bool blendWasZero = false;
  while (walk->inMovement && frames < 400) {
    world().step(0.02);
    ++frames;
    const float z = hips->transform().position().z;
    EXPECT_GE(z, last - 1e-4f) << "frame " << frames;
    last = z;
    blendWasZero = blendWasZero || (character->defaultBlendTime == 0 && walk->moveJoint);
  }
  ASSERT_FALSE(walk->inMovement) << "no arrival in " << frames << " frames";
  EXPECT_GT(frames, 250);     // about six steps of a second
  EXPECT_TRUE(blendWasZero);  // the steps follow each other without a cross-fade
  EXPECT_NEAR(world().find("Baby/Base")->transform().position().z, 2.5f, 0.1f);  // carried by the finished steps
  EXPECT_EQ(walk->endingGoToPosition, target->transform().position());
  EXPECT_NEAR(hips->transform().position().z, 3, 0.05f);  // within the destination's radius
  EXPECT_FALSE(walk->moveJoint);
  walk->resetBabyPosition();
  EXPECT_FLOAT_EQ(character->defaultBlendTime, 0.3f);
}

}  // namespace

// A character walked by a navigation agent: the agent no longer moves it, the animator hears the smoothed
// speed towards the agent's next position, and the animator's root motion carries both the object and the
// agent, saying whether a walking target is left.
class NavigationWalk : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    writeResource("walker", R"({"kind": "animatorController", "parameters": [{"name": "speedX", "type": "Float"},
      {"name": "speedY", "type": "Float"}, {"name": "hasWalkingTarget", "type": "Bool"}]})");
    loadScene(R"({"objects": [{"name": "Walker", "components": [{"type": "Animator", "controller": "walker"},
        {"type": "NavMeshAgent", "speed": 1, "acceleration": 100, "stoppingDistance": 0.5, "updateRotation": false},
        {"type": "AnimateWithNavigationAgent", "smoothness": 0.5}]}]})");
    steps(1);
    walker = world().find("Walker");
    agent = walker->getComponent<engine::NavMeshAgent>();
    animator = walker->getComponent<engine::Animator>();
    walk = walker->getComponent<game::AnimateWithNavigationAgent>();
  }
  engine::Object* walker = nullptr;
  engine::NavMeshAgent* agent = nullptr;
  engine::Animator* animator = nullptr;
  game::AnimateWithNavigationAgent* walk = nullptr;
};

TEST_F(NavigationWalk, theAnimatorHearsTheSmoothedSpeedAndItsRootMotionCarriesTheAgent) {
  EXPECT_FALSE(agent->updatePosition);
  struct Case {
    engine::Vec3 destination;
    bool forward;  // the speed goes to speedY (ahead), else to speedX (to the right)
  };
  for (const Case& c : {Case{{0, 0, 10}, true}, Case{{10, 0, 0}, false}}) {
    agent->warp(walker->transform().position());
    walk->smoothDeltaPosition = {0, 0};
    agent->setDestination(walker->transform().position() + c.destination);
    const engine::Vec3 start = walker->transform().position();
    float previous = 0;
    for (int i = 0; i < 4; ++i) {
      steps(1);
      const float along = animator->getFloat(c.forward ? "speedY" : "speedX");
      EXPECT_GT(along, previous) << "the speed follows the agent step by step";
      previous = along;
      EXPECT_NEAR(animator->getFloat(c.forward ? "speedX" : "speedY"), 0, 1e-4);
    }
    EXPECT_EQ(walker->transform().position(), start) << "the agent alone does not move the object";
    const engine::Vec3 before = walker->transform().position();
    animator->deltaPosition = {0.25f, 0, 0.5f};
    walk->onAnimatorMove();
    EXPECT_NEAR(walker->transform().position().x, before.x + 0.25f, 1e-5);
    EXPECT_NEAR(walker->transform().position().z, before.z + 0.5f, 1e-5);
    EXPECT_NEAR(agent->nextPosition().x, walker->transform().position().x, 1e-5);
    EXPECT_NEAR(agent->nextPosition().z, walker->transform().position().z, 1e-5);
    EXPECT_TRUE(animator->getBool("hasWalkingTarget"));
  }
  // Within the stopping distance nothing is left to walk to.
  agent->setDestination(walker->transform().position() + engine::Vec3(0.2f, 0, 0));
  animator->deltaPosition = {0, 0, 0};
  walk->onAnimatorMove();
  EXPECT_FALSE(animator->getBool("hasWalkingTarget"));
}
