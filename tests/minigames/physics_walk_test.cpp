// The physics pram walk: a pram on wheel colliders driven by the phone's tilt through a street, never stopping
// by itself, paying a coin for each bump, telling the scene when it is stuck; the chosen pram made by the
// street scene; and the pieces that dress the street.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/device/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "minigames/move_pram.h"
#include "minigames/street_pieces.h"
#include "minigames/walk_pickups.h"
#include "scene/enable_objects.h"
#include "support/world_fixture.h"

namespace {

using engine::Vec3;
using game::Collect;
using game::MovePram;

// Counts the fixed steps it is driven through.
class CountingSimulator : public game::OutdoorSimulator {
 public:
  using Base = game::OutdoorSimulator;
  static void describe(engine::TypeBuilder<CountingSimulator>&) {}
  int steps = 0;
  void step() override { ++steps; }
};

// The accelerometer of a phone tilted sideways by x and towards the player by y (both -1..1), screen up.
Vec3 phone(float x, float y) { return {x, y, -std::sqrt(std::max(0.0f, 1 - x * x - y * y))}; }

// A 1 x 0.4 x 2 pram of 100 kg on four wheels facing +z, the rear ones driving, the front ones steering, all
// braking; a floor 400 long; `more` adds objects (JSON list items, each with a leading comma).
std::string street(const std::string& pramFields = "", const std::string& more = "") {
  std::string wheels;
  const char* places[] = {"[-0.6, -0.2, 0.8]", "[0.6, -0.2, 0.8]", "[-0.6, -0.2, -0.8]", "[0.6, -0.2, -0.8]"};
  const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  std::string list;
  for (int i = 0; i < 4; ++i) {
    if (i) wheels += ",", list += ",";
    wheels += std::string(R"({"name": ")") + names[i] + R"(", "position": )" + places[i] +
              R"(, "components": [{"type": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.2,
                 "suspensionSpring": {"spring": 8000, "damper": 800, "targetPosition": 0.5}}],
                 "children": [{"name": "Model"}]})";
    list += std::string(R"({"collider": "Pram/)") + names[i] + R"(", "braking": true, )" +
            (i < 2 ? R"("steering": true})" : R"("motor": true})");
  }
  return R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 150], "components": [{"type": "BoxCollider", "size": [40, 1, 400]}]},
      {"name": "Pram", "tag": "Pram", "position": [0, 0.8, 0], "components": [
          {"type": "BoxCollider", "size": [1, 0.4, 2]}, {"type": "Rigidbody", "mass": 100},
          {"type": "MovePram", "torque": 6, "torqueBack": 6, "maxSteeringAngle": 30, "maxBrakeTorque": 60,
           "minimumSpeed": 1, "minimumSpeedBack": 1, "wheels": [)" +
         list + "]" + pramFields + R"(}], "children": [)" + wheels + "]}" + more + "]}";
}

// A solid block on the floor: centre x and z, width and depth.
std::string block(const std::string& name, float x, float z, float width, float depth, const std::string& more = "") {
  return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0.5, " + std::to_string(z) +
         R"(], "components": [{"type": "BoxCollider", "size": [)" + std::to_string(width) + ", 1, " +
         std::to_string(depth) + "]}" + more + "]}";
}

class PhysicsWalk : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<CountingSimulator>("CountingSimulator"); }
  void SetUp() override {
    Collect::resetStatics();
    game::GeneratePram::resetStatics();
  }
  void TearDown() override {
    Collect::resetStatics();
    game::GeneratePram::resetStatics();
  }
  void tilt(Vec3 a) { world().service<engine::Input>().setAcceleration(a); }
  MovePram& pram() { return *world().find("Pram")->getComponent<MovePram>(); }
  engine::Rigidbody& body() { return *world().find("Pram")->getComponent<engine::Rigidbody>(); }
  engine::WheelCollider& wheel(const std::string& name) {
    return *world().find("Pram/" + name)->getComponent<engine::WheelCollider>();
  }
  float forwardSpeed() { return glm::dot(body().velocity, body().transform().forward()); }
  Vec3 where() { return world().find("Pram")->transform().position(); }
  // Counts the pram's stuck and free events.
  void countStuck() {
    pram().stucked.listeners.add([this] { ++stuck; });
    pram().notStucked.listeners.add([this] { ++free; });
  }
  int stuck = 0, free = 0;
};

TEST_F(PhysicsWalk, theTiltGivesSteeringAndThrottleAndTheWheelsTheirTorques) {
  loadScene(street(R"(, "extraBrake": 0)"));
  struct Case {
    Vec3 a;
    float steering, throttle;
    float brake, motor;  // on every wheel that brakes, drives
  } cases[] = {
      {phone(0, 0), 0, -1.2f, 0, 6},          // flat: no brake, full motor
      {phone(0, -0.5f), 0, 0, 0, 6},          // at the threshold
      {phone(0, -0.75f), 0, 0.6f, 36, 6},     // past it: braking grows with the tilt
      {phone(0.5f, 0), 15, -1.2f, 0, 6},      // half sideways: half the steering angle
      {phone(-0.9f, 0), -27, -1.2f, 0, 6},    // to the left
      {Vec3(2, 0, -1), 30, -1.2f, 0, 6},      // clamped at full steering
      {Vec3(0, -1, 0), 0, 1.2f, 0, -6},       // upright (screen facing nowhere): reverse
      {Vec3(0, 0.3f, 0.5f), 0, 1.2f, 0, -6},  // screen facing away: reverse
      {phone(0, -0.95f), 0, 1.08f, 0, -6},    // nearly upright is already reverse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << " " << c.a.y << " " << c.a.z);
    tilt(c.a);
    steps(1);
    engine::Vec2 t = pram().Acceleration();
    EXPECT_NEAR(t.x, c.steering, 1e-3f);
    EXPECT_NEAR(t.y, c.throttle, 1e-3f);
    EXPECT_NEAR(wheel("FrontLeft").steerAngle, c.steering, 1e-3f);
    EXPECT_EQ(wheel("RearLeft").steerAngle, 0);
    EXPECT_NEAR(wheel("FrontRight").brakeTorque, c.brake, 1e-3f);
    EXPECT_NEAR(wheel("RearRight").motorTorque, c.motor, 1e-3f);
    EXPECT_EQ(wheel("FrontRight").motorTorque, 0);
  }
  // A brake zone's extra brake is added while not reversing.
  pram().extraBrake = 2;
  tilt(phone(0, -0.5f));
  steps(1);
  EXPECT_NEAR(wheel("RearLeft").brakeTorque, 2, 1e-4f);
  tilt(phone(0, 0));
  steps(1);
  EXPECT_EQ(wheel("RearLeft").brakeTorque, 0);  // never a negative brake
  tilt(phone(0, -0.75f));
  steps(1);
  EXPECT_NEAR(wheel("RearLeft").brakeTorque, 38, 1e-3f);
}

TEST_F(PhysicsWalk, thePramNeverStopsByItselfAndBacksUprightAtItsLeastSpeed) {
  loadScene(street(R"(, "torque": 0, "torqueBack": 0)"));
  tilt(phone(0, 0));
  world().advance(2);
  EXPECT_NEAR(forwardSpeed(), 1, 0.1f);  // no motor at all, yet it rolls at its least speed
  EXPECT_GT(where().z, 1);
  // Braking as hard as it can, it still does not stop.
  tilt(phone(0, -0.9f));
  world().advance(2);
  EXPECT_GT(forwardSpeed(), 0.8f);
  const float z = where().z;
  tilt(Vec3(0, -1, 0));
  world().advance(2);
  EXPECT_LT(forwardSpeed(), -0.8f);
  EXPECT_LT(where().z, z);
  // The pram stays upright and its wheel models follow the wheels.
  EXPECT_NEAR(world().find("Pram")->transform().eulerAngles().x, 0, 1e-3f);
  Vec3 p;
  engine::Quat q;
  wheel("RearLeft").getWorldPose(p, q);
  EXPECT_NEAR(glm::distance(world().find("Pram/RearLeft/Model")->transform().position(), p), 0, 0.05f);
}

// The player's hand: steers towards the road's line for the pram's place along the street and brakes when the
// pram runs too fast.
TEST_F(PhysicsWalk, aPlayerSteersThePramThroughTheStreetAroundItsObstacles) {
  loadScene(street("", block("WallLeft", -5, 30, 1, 60) + block("WallRight", 5, 30, 1, 60) +
                           block("Van", -1.5f, 14, 5, 1.5f) + block("Kiosk", 1.5f, 28, 5, 1.5f)));
  Collect::coins = 5;
  countStuck();
  auto lane = [](float z) { return z < 5 ? 0.0f : z < 19 ? 2.6f : z < 33 ? -2.6f : 0.0f; };
  float widest = 0, narrowest = 0;
  for (int frame = 0; frame < 60 * 40 && where().z < 40; ++frame) {
    const Vec3 p = where();
    const float side = engine::maths::clamp(0.5f * (lane(p.z) - p.x) - 0.8f * body().velocity.x, -0.9f, 0.9f);
    const float up = forwardSpeed() > 3 ? -0.7f : 0.0f;
    tilt(phone(side * std::sqrt(1 - up * up), up));
    world().step(1.0 / 60);
    widest = std::max(widest, p.x);
    narrowest = std::min(narrowest, p.x);
  }
  EXPECT_GE(where().z, 40);
  EXPECT_GT(widest, 1.5f);       // passed the van on its right
  EXPECT_LT(narrowest, -1.5f);   // and the kiosk on its left
  EXPECT_EQ(Collect::coins, 5);  // without touching either
  EXPECT_EQ(stuck, 0);
}

TEST_F(PhysicsWalk, aPramAgainstAWallIsStuckOnceAfterThreeSecondsAndFreeAsSoonAsItReverses) {
  // Pushed against the wall at its least speed, the pram trembles by millimetres a frame: a fifth of its
  // least speed counts as not moving.
  loadScene(street(R"(, "stuckSpeed": 0.2)", block("Wall", 0, 4, 10, 1)));
  countStuck();
  tilt(phone(0, 0));
  world().advance(2);
  EXPECT_LT(where().z, 3);
  EXPECT_EQ(stuck, 0);

  // A frame in which time stands still (the walk's end, a question box) neither counts nor spoils the filter.
  world().setTimeScale(0);
  steps(3);
  world().setTimeScale(1);
  EXPECT_FALSE(std::isnan(pram().filteredVelocity.x));
  world().advance(2.5);
  EXPECT_EQ(stuck, 0);  // pressed against the wall for a while, not yet three seconds without moving
  world().advance(1.5);
  EXPECT_EQ(stuck, 1);
  EXPECT_TRUE(pram().currentlyStucked);
  world().advance(2);
  EXPECT_EQ(stuck, 1);  // once per change
  EXPECT_EQ(free, 0);
  tilt(Vec3(0, -1, 0));
  steps(1);
  EXPECT_EQ(free, 1);
  EXPECT_FALSE(pram().currentlyStucked);
}

TEST_F(PhysicsWalk, bumpsCostACoinEachOutsideTheImmunityWindowAndNeverBelowNone) {
  // Two coin-costing zones 0.2 s apart at the pram's least speed, a solid post later on.
  loadScene(street(R"(, "torque": 0)", R"(, {"name": "Puddle", "position": [0, 0.5, 3], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 1, 0.2]}, {"type": "LoseCoinsOnTrigger"}]},
      {"name": "Pothole", "position": [0, 0.5, 3.4], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 1, 0.2]}, {"type": "LoseCoinsOnTrigger"}]})" +
                                           block("Post", 0, 9, 3, 0.5f)));
  Collect::coins = 3;
  tilt(phone(0, 0));
  world().advance(4);
  EXPECT_EQ(Collect::coins, 2);  // the pothole came within the puddle's window
  EXPECT_TRUE(world().find("Pram")) << "pram";
  world().advance(5);
  EXPECT_EQ(Collect::coins, 1);  // the post, hit at walking speed

  // Hits in the same frame all count; in the window after it none does; at zero coins nothing is lost.
  MovePram& p = pram();
  p.Collide();
  EXPECT_TRUE(p.HasHitSpeed());
  p.Collide();
  EXPECT_EQ(Collect::coins, 0);
  steps(1);
  EXPECT_FALSE(p.HasHitSpeed());
  p.Collide();
  EXPECT_EQ(Collect::coins, 0);
  p.minimumHitSpeed = 100;
  world().advance(1);
  EXPECT_FALSE(p.HasHitSpeed());  // too slow to count
  p.minimumHitSpeed = 0.5f;
  EXPECT_TRUE(p.HasHitSpeed());
}

TEST_F(PhysicsWalk, theStreetMakesTheChosenPramWithTheScenesStuckEvents) {
  writeResource("prams/red", R"({"kind": "template", "object": {"name": "Red", "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "MovePram", "enabled": false}]}})");
  writeResource("prams/blue", R"({"kind": "template", "object": {"name": "BlueObject", "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "MovePram", "pramId": "Blue", "enabled": false}]}})");
  const std::string scene = R"({"objects": [{"name": "Street", "components": [{"type": "GeneratePram",
      "prams": [{"resource": "prams/red"}, {"resource": "prams/blue"}],
      "stucked": [{"target": "Street", "method": "Stuck"}]}]}]})";
  for (const char* chosen : {"Blue", "Red"}) {
    SCOPED_TRACE(chosen);
    game::GeneratePram::pram = chosen;
    loadScene(scene);
    auto* g = world().find("Street")->getComponent<game::GeneratePram>();
    ASSERT_TRUE(g->made);
    EXPECT_EQ(g->made->PramId(), chosen);
    EXPECT_TRUE(g->made->enabled());
    EXPECT_EQ(&g->made->object().parent()->transform(), &world().find("Street")->transform());
    ASSERT_EQ(g->made->stucked.calls.size(), 1u);
    EXPECT_EQ(g->made->stucked.calls[0].method, "Stuck");
  }
  game::GeneratePram::pram = "Green";
  loadScene(scene);
  EXPECT_FALSE(world().find("Street")->getComponent<game::GeneratePram>()->made);
  EXPECT_EQ(world().find("Street")->childCount(), 0);
  EXPECT_TRUE(log.contains("no pram template has the id \"Green\""));
}

TEST_F(PhysicsWalk, brakeZonesBrakeThePramOnlyWhileItIsInside) {
  loadScene(street(R"(, "torque": 0)", R"(, {"name": "Cobbles", "position": [0, 0.5, 4], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 1, 1]}, {"type": "BrakePramWhenEntering", "brake": 5}]})"));
  tilt(phone(0, 0));
  float most = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    world().step(1.0 / 60);
    most = std::max(most, pram().extraBrake);
  }
  EXPECT_EQ(most, 5);
  EXPECT_GT(where().z, 6);
  EXPECT_EQ(pram().extraBrake, 0);
}

TEST_F(PhysicsWalk, passersByTurnOnceAndCarsWaitAtTheCrossingWhilePeopleAreOnIt) {
  writeResource("walker", R"({"kind": "animatorController", "parameters": [{"name": "Left", "type": "Trigger"},
      {"name": "Right", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 1}],
      "layers": [{"name": "Base", "stateMachine": {"defaultState": "Walk", "states": [{"name": "Walk"}]}}]})");
  loadScene(R"({"objects": [
      {"name": "Corner", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                        {"type": "TurnPeople"}]},
      {"name": "Crossing", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true,
                                        "size": [2, 2, 2]}, {"type": "PeopleTriggerStriscie"}]},
      {"name": "Anna", "tag": "Donna", "position": [0, 0, -5], "components": [{"type": "BoxCollider", "size": [0.5, 1, 0.5]},
          {"type": "Rigidbody", "isKinematic": true}, {"type": "ScalaHuman"},
          {"type": "Animator", "controller": {"resource": "walker"}}]},
      {"name": "Car", "tag": "Auto", "position": [20, 0, -10], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
          {"type": "Rigidbody", "isKinematic": true}, {"type": "Animator", "controller": {"resource": "walker"}}]}]})");
  engine::Object* anna = world().find("Anna");
  auto* human = anna->getComponent<game::ScalaHuman>();
  anna->transform().setPosition({0, 0, 0});
  steps(2);
  EXPECT_TRUE(human->hit);
  anna->transform().setPosition({0, 0, -5});
  steps(2);
  human->hit = true;  // already turned: entering again changes nothing
  anna->transform().setPosition({0, 0, 0});
  steps(2);
  EXPECT_TRUE(human->hit);

  auto* car = world().find("Car")->getComponent<engine::Animator>();
  auto* crossing = world().find("Crossing")->getComponent<game::PeopleTriggerStriscie>();
  anna->transform().setPosition({20, 0, 0});
  steps(2);
  EXPECT_TRUE(crossing->peopleSuStriscie);
  world().find("Car")->transform().setPosition({20, 0, -1});
  steps(2);
  EXPECT_EQ(car->getFloat("Speed"), 0);
  anna->transform().setPosition({20, 0, 10});
  steps(2);
  EXPECT_FALSE(crossing->peopleSuStriscie);
  EXPECT_EQ(car->getFloat("Speed"), 1);
}

TEST_F(PhysicsWalk, sewerCoversOpenForAsManyWorkersAsAskedAndTheSimulatorCatchesUpInFixedSteps) {
  std::string covers, workers, objects;
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i);
    objects += R"({"name": "Cover)" + n + R"("}, {"name": "Worker)" + n + R"(", "active": false},)";
    covers += std::string(i ? ", " : "") + "\"Cover" + n + "\"";
    workers += std::string(i ? ", " : "") + "\"Worker" + n + "\"";
  }
  loadScene(R"({"objects": [)" + objects + R"({"name": "Street", "components": [{"type": "SewerCoverGenerator",
      "covers": [)" +
            covers + R"(], "workers": [)" + workers + R"(], "numberOfWorkers": 3},
      {"type": "CountingSimulator", "updateTime": 0.25}]}]})");
  int open = 0;
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i);
    const bool coverOff = !testing_support::objectAt(world(), "Cover" + n)->activeSelf();
    EXPECT_EQ(coverOff, testing_support::objectAt(world(), "Worker" + n)->activeSelf()) << n;
    open += coverOff;
  }
  EXPECT_EQ(open, 3);
  auto* sim = world().find("Street")->getComponent<CountingSimulator>();
  world().step(1.1);
  EXPECT_EQ(sim->steps, 4);
  world().step(0.2);
  EXPECT_EQ(sim->steps, 5);
}

}  // namespace
