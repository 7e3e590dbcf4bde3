// Physics: bodies at rest, forces, triggers and collisions, ignored pairs, ray casts, queries on colliders,
// pointer events through a camera, wheels, the paused world and colliders that leave while touching.
#include "engine/physics/physics.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_raycaster.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/ui/event_system.h"
#include "support/world_fixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// One list shared by the probes of a scene, so it holds their events in the order the hooks ran
// across objects.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Journals contacts and pointer presses as "label:what other".
class ContactProbe : public Behaviour, public IPointerDownHandler {
 public:
  using Base = Behaviour;
  std::string label = "p";
  bool destroyOther = false;  // destroys the other side's object at once on enter
  // Copies, so a test can look at the contacts after the hook that received them has returned.
  std::vector<Collision> collisions;
  // Scenes can set the label only; a test switches destroyOther on in code after loading.
  static void describe(TypeBuilder<ContactProbe>& b) { b.field("label", &ContactProbe::label); }
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
  void onTriggerEnter(Collider& other) override {
    note("enter " + other.object().name());
    // Must come after the note, which still reads the other object's name.
    if (destroyOther) world().destroyImmediate(&other.object());
  }
  void onTriggerStay(Collider& other) override { note("stay " + other.object().name()); }
  void onTriggerExit(Collider& other) override { note("exit " + other.object().name()); }
  void onCollisionEnter(const Collision& c) override {
    note("collide " + c.object->name());
    collisions.push_back(c);
  }
  void onPointerDown(PointerEventData&) override { note("down"); }
};

class PhysicsTest : public testing_support::WorldFixture {
 public:
  // The journal outlives a fixture, so each test starts by dropping what an earlier one left in
  // it.
  PhysicsTest() { journal().clear(); }
  void registerTestTypes(Registry& r) override { r.add<ContactProbe>("ContactProbe"); }
  Physics& physics() { return world().service<Physics>(); }
  Object* get(std::string_view path) {
    Object* o = world().find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  template <class T>
  T* get(std::string_view path) {
    // A wrong path has already been reported by the untyped lookup; the null check keeps this one
    // from reading through it.
    Object* o = get(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  // One fixed step per call.
  void fixedSteps(int n) {
    for (int i = 0; i < n; ++i) world().step(0.02);
  }
  // Hands over the events and empties the journal, so each expectation covers just what happened
  // since the previous call.
  std::vector<std::string> take() {
    auto out = journal();
    journal().clear();
    return out;
  }
};

// A static 10 x 1 x 10 floor whose top face is at y = 0.
constexpr const char* kGround =
    R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]},
        {"type": "ContactProbe", "label": "ground"}]})";

std::string scene(std::initializer_list<std::string> objects) {
  std::string s = R"({"objects": [)";
  bool first = true;
  for (auto& o : objects) {
    // The comma goes before every object but the first, since JSON allows none after the last.
    if (!first) s += ",";
    s += o;
    first = false;
  }
  return s + "]}";
}

// ---- Bodies ----

using PhysicsBodies = PhysicsTest;

TEST_F(PhysicsBodies, aFallingBodyComesToRestOnTheGround) {
  struct Case {
    const char* name;
    const char* body;
    float restY;  // the object's height at rest
  };
  // The resting height is the distance from the object's origin down to the lowest point of its
  // shape. The sphere's lowest point is 0.5 - 0.25 = 0.25 above the origin, so the origin ends at
  // -0.25. The child shape reaches 0.5 + 0.2 = 0.7 below it, so that body ends at 0.7. The
  // parent's scale makes the third box 2 high, hence 1.
  const Case cases[] = {
      {"unit box",
       R"({"name": "Body", "position": [0, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]})",
       0.5f},
      {"sphere off centre", R"({"name": "Body", "position": [1, 2, -1], "components": [
          {"type": "SphereCollider", "radius": 0.25, "center": [0, 0.5, 0]}, {"type": "Rigidbody"}]})",
       -0.25f},
      {"box scaled by its parent", R"({"name": "Holder", "scale": [1, 2, 1], "children": [{"name": "Body",
          "position": [0, 2, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}]})",
       1.0f},
      {"collider on a child of the body", R"({"name": "Body", "position": [0, 2, 0],
          "components": [{"type": "Rigidbody", "mass": 3}], "children": [{"name": "Shape", "position": [0, -0.5, 0],
          "components": [{"type": "BoxCollider", "size": [1, 0.4, 1]}]}]})",
       0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadScene(scene({kGround, c.body}));
    // The longest fall is 3 units, by the scaled box, and takes about 0.8 s. The rest of the time
    // is for settling.
    world().advance(4);
    Rigidbody* body = nullptr;
    // The body is at the top level in some scenes and under Holder in another, so it is found by
    // its component and not by a path.
    world().forEachObject([&](Object& o) {
      if (!body) body = o.getComponent<Rigidbody>();
      return true;
    });
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->transform().position().y, c.restY, 0.03f);
    EXPECT_LT(glm::length(body->velocity), 0.05f);
    // Less than one degree of tilt: the body has to land flat, not just at the right height.
    EXPECT_LT(maths::angle(body->transform().rotation(), maths::identity()), 1.0f);
  }
}

TEST_F(PhysicsBodies, forcesAndFieldsChangeTheMotionOfTheNextStep) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody&)> act;
    // The mass is 2 and the step 0.02 s. An impulse of 10 gives 10 / 2 = 5, a force of 10 gives 10
    // / 2 * 0.02 = 0.1, and an acceleration of 10 gives 10 * 0.02 = 0.2. Drag 5 takes 5 * 0.02, a
    // tenth, off each step: 10, 9, 8.1.
    Vec3 velocity;  // after one step without gravity
    Vec3 next;      // after a second step: forces last one step
  };
  // clang-format off
  const Case cases[] = {
      {"impulse on mass 2", [](Rigidbody& b) { b.addForce({10, 0, 0}, ForceMode::Impulse); }, {5, 0, 0}, {5, 0, 0}},
      {"velocity change", [](Rigidbody& b) { b.addForce({0, 3, 0}, ForceMode::VelocityChange); }, {0, 3, 0}, {0, 3, 0}},
      {"force", [](Rigidbody& b) { b.addForce({10, 0, 0}); }, {0.1f, 0, 0}, {0.1f, 0, 0}},
      {"acceleration", [](Rigidbody& b) { b.addForce({10, 0, 0}, ForceMode::Acceleration); }, {0.2f, 0, 0}, {0.2f, 0, 0}},
      {"velocity written", [](Rigidbody& b) { b.velocity = {0, 0, 4}; }, {0, 0, 4}, {0, 0, 4}},
      {"drag", [](Rigidbody& b) { b.velocity = {10, 0, 0}, b.drag = 5; }, {9, 0, 0}, {8.1f, 0, 0}},
      {"a frozen axis", [](Rigidbody& b) {
         b.constraints = kFreezePositionX;
         // The push has equal x and y parts; the frozen axis drops x and leaves 10 / 2 = 5 on y.
         b.addForce({10, 10, 0}, ForceMode::Impulse);
       }, {0, 5, 0}, {0, 5, 0}},
      {"a kinematic body", [](Rigidbody& b) {
         b.isKinematic = true;
         // A kinematic body does not answer to forces, so both steps leave it at rest.
         b.addForce({10, 0, 0}, ForceMode::Impulse);
       }, {0, 0, 0}, {0, 0, 0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadScene(scene({R"({"name": "Body", "components": [{"type": "BoxCollider"},
                       {"type": "Rigidbody", "mass": 2, "useGravity": false}]})"}));
    Rigidbody* body = get<Rigidbody>("Body");
    c.act(*body);
    fixedSteps(1);
    EXPECT_TRUE(maths::approximately(body->velocity, c.velocity, 1e-3f))
        << body->velocity.x << " " << body->velocity.y << " " << body->velocity.z;
    // The position moves by the velocity after the change, within the same step: an impulse that
    // gives 5 has already moved the body by 0.1.
    EXPECT_TRUE(maths::approximately(body->transform().position(), c.velocity * 0.02f, 1e-4f));
    fixedSteps(1);
    // A force that stayed on would have doubled the velocity by now, to 0.2 instead of 0.1.
    EXPECT_TRUE(maths::approximately(body->velocity, c.next, 1e-3f));
  }
}

TEST_F(PhysicsBodies, torquesTurnAboutTheCentreOfMassAndKinematicMovesCarryAVelocity) {
  loadScene(scene({R"({"name": "Spinner", "components": [{"type": "BoxCollider"},
                     {"type": "Rigidbody", "useGravity": false, "angularDrag": 0}]})",
                   R"({"name": "Lever", "position": [5, 0, 0], "components": [{"type": "BoxCollider"},
                     {"type": "Rigidbody", "useGravity": false, "angularDrag": 0, "centerOfMass": [0, 0, 1]}]})",
                   R"({"name": "Lift", "position": [-5, 0, 0], "components": [{"type": "BoxCollider"},
                     {"type": "Rigidbody", "isKinematic": true}]})"}));
  auto* spinner = get<Rigidbody>("Spinner");
  // Given as a change of angular velocity in radians per second. With no angular drag it stays at
  // 2, and one step turns the object by 0.04 radians, about 2.3 degrees.
  spinner->addTorque({0, 2, 0}, ForceMode::VelocityChange);
  // A push through the centre of mass moves without turning, and the object turns about that centre.
  auto* lever = get<Rigidbody>("Lever");
  // The centre of mass is 1 ahead of the object's origin, at (5, 0, 1) in the world. The same push
  // at the origin would have an arm and turn the body.
  lever->addForceAtPosition({1, 0, 0}, lever->worldCenterOfMass(), ForceMode::VelocityChange);
  auto* lift = get<Rigidbody>("Lift");
  // Only asks for the move; the next step carries it out and derives the velocity from the
  // distance.
  lift->movePosition({-5, 0.1f, 0});
  fixedSteps(1);
  EXPECT_NEAR(spinner->angularVelocity.y, 2, 1e-3f);
  EXPECT_NEAR(maths::angle(spinner->transform().rotation(), maths::identity()), 2 * 0.02f * maths::kRadToDeg, 0.01f);
  EXPECT_NEAR(lever->velocity.x, 1, 1e-3f);
  EXPECT_NEAR(glm::length(lever->angularVelocity), 0, 1e-4f);
  EXPECT_NEAR(lift->transform().position().y, 0.1f, 1e-5f);
  EXPECT_NEAR(lift->velocity.y, 5, 1e-2f);  // 0.1 in one 0.02 s step
  // No new move was asked for, so the body stands still and its velocity falls back to zero.
  fixedSteps(1);
  EXPECT_NEAR(lift->velocity.y, 0, 1e-4f);

  // Removes the motion of the first push, so the turn measured below comes from the second one
  // alone.
  lever->angularVelocity = {0, 0, 0};
  lever->velocity = {0, 0, 0};
  // The arm points along x and the push along z, so the turn is about y. The check takes its size
  // and leaves the direction open.
  lever->addForceAtPosition({0, 0, 1}, lever->worldCenterOfMass() + Vec3(1, 0, 0), ForceMode::VelocityChange);
  fixedSteps(1);
  EXPECT_GT(std::fabs(lever->angularVelocity.y), 0.1f);
}

// ---- Triggers and collisions ----

using PhysicsContacts = PhysicsTest;

// A kinematic trigger (as moving triggers are) meets a static box.
constexpr const char* kZoneAndMover = R"({"objects": [
  {"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "ContactProbe", "label": "zone"}]},
  {"name": "Mover", "position": [-5, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
    {"type": "Rigidbody", "isKinematic": true}, {"type": "ContactProbe", "label": "mover"}]}]})";

TEST_F(PhysicsContacts, aTriggerEntersStaysEveryStepAndExits) {
  loadScene(kZoneAndMover);
  Object* mover = get("Mover");
  fixedSteps(2);
  EXPECT_THAT(take(), IsEmpty());
  // The mover is 1 wide, so at x = -1 it covers -1.5 to -0.5 and overlaps the zone, which begins
  // at -1. At -5 the two were well apart.
  get<Rigidbody>("Mover")->movePosition({-1, 0, 0});
  fixedSteps(1);
  // A new pair gets its enter and its first stay in the same step, and both sides hear the enter
  // before either hears a stay.
  EXPECT_THAT(take(), ElementsAre("zone:enter Mover", "mover:enter Zone", "zone:stay Mover", "mover:stay Zone"));
  world().step(0.04);  // two fixed steps in one frame: two stays
  EXPECT_THAT(take(), ElementsAre("zone:stay Mover", "mover:stay Zone", "zone:stay Mover", "mover:stay Zone"));
  world().step(0.01);  // no fixed step is due
  EXPECT_THAT(take(), IsEmpty());
  int stays = 0;
  for (int i = 0; i < 30; ++i) world().step();  // half a second at 60 frames a second: 25 fixed steps
  // Each fixed step journals one stay for either side; counting the zone's alone gives one per
  // step.
  for (auto& e : take()) stays += e == "zone:stay Mover";
  EXPECT_EQ(stays, 25);
  mover->transform().setPosition({5, 0, 0});  // written by code: a teleport
  world().step(0.02);
  // The step that finds the two apart sends the exit and no further stay.
  EXPECT_THAT(take(), ElementsAre("zone:exit Mover", "mover:exit Zone"));
}

TEST_F(PhysicsContacts, aPairIsReportedOnlyWithARigidBodyOnOneSide) {
  loadScene(kZoneAndMover);
  Object* mover = get("Mover");
  // Without its body the mover's collider is static like the zone's, and two static colliders are
  // not reported even while they overlap.
  get<Rigidbody>("Mover")->setEnabled(false);  // a static trigger moved by code
  mover->transform().setPosition({-1, 0, 0});
  fixedSteps(3);
  EXPECT_THAT(take(), IsEmpty());
  // The overlap that was there all along now counts as a new pair, so it begins with an enter.
  get<Rigidbody>("Mover")->setEnabled(true);
  fixedSteps(1);
  EXPECT_THAT(take(), ElementsAre("zone:enter Mover", "mover:enter Zone", "zone:stay Mover", "mover:stay Zone"));
}

TEST_F(PhysicsContacts, contactsGoToEnabledBehavioursOfBothObjectsAndTheBody) {
  loadScene(R"({"objects": [
    {"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
      {"type": "ContactProbe", "label": "zone"}, {"type": "ContactProbe", "label": "off", "enabled": false}]},
    {"name": "Car", "position": [0, 5, 0], "components": [{"type": "Rigidbody", "useGravity": false},
      {"type": "ContactProbe", "label": "car"}], "children": [
      {"name": "Bumper", "components": [{"type": "BoxCollider"}, {"type": "ContactProbe", "label": "bumper"}]}]}]})");
  get("Car")->transform().setPosition({0.5f, 0, 0});
  fixedSteps(1);
  // The collider belongs to Bumper, so that is the name the zone hears, and it hears it once. Car
  // has no collider of its own but is told because its body carries the bumper's. The disabled
  // probe stays silent.
  EXPECT_THAT(take(), ElementsAre("zone:enter Bumper", "bumper:enter Zone", "car:enter Zone", "zone:stay Bumper",
                                  "bumper:stay Zone", "car:stay Zone"));
}

TEST_F(PhysicsContacts, aCollisionEntersOnceWithTheImpactVelocity) {
  // The centre starts at 1.75 with a radius of 0.25, so the ball's lowest point is 1.5 above the
  // floor.
  loadScene(scene({kGround, R"({"name": "Ball", "position": [0, 1.75, 0], "components": [
      {"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}, {"type": "ContactProbe", "label": "ball"}]})"}));
  world().advance(2);
  // The ball goes on touching the floor for the rest of the two seconds, yet each side hears of
  // the collision once.
  EXPECT_THAT(take(), ElementsAre("ground:collide Ball", "ball:collide Ground"));
  // About 5.42. The checks below allow 8 percent, about 0.43, as gravity adds nearly 0.2 to the
  // speed in each fixed step and contact need not fall on the exact moment.
  const float impact = std::sqrt(2 * 9.81f * 1.5f);  // a 1.5 fall
  auto* ground = get<ContactProbe>("Ground");
  auto* ball = get<ContactProbe>("Ball");
  ASSERT_EQ(ground->collisions.size(), 1u);
  ASSERT_EQ(ball->collisions.size(), 1u);
  const Collision& seenByGround = ground->collisions[0];
  // The velocity is that of the other side as the receiver sees it: the ball comes down on the
  // ground, and for the ball the ground comes up.
  EXPECT_NEAR(seenByGround.relativeVelocity.y, -impact, impact * 0.08f);
  EXPECT_NEAR(ball->collisions[0].relativeVelocity.y, impact, impact * 0.08f);
  EXPECT_EQ(seenByGround.collider, get<Collider>("Ball"));
  EXPECT_EQ(seenByGround.rigidbody, get<Rigidbody>("Ball"));
  // The ground has only a collider, so there is no body to name.
  EXPECT_EQ(ball->collisions[0].rigidbody, nullptr);
  // Ends the test here if there are no contacts, since the first one is read next.
  ASSERT_FALSE(seenByGround.contacts.empty());
  EXPECT_NEAR(seenByGround.contacts[0].point.y, 0, 0.1f);
  EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1, 1e-3f);  // from the ball towards the ground
  EXPECT_NEAR(ball->collisions[0].contacts[0].normal.y, 1, 1e-3f);
}

TEST_F(PhysicsContacts, anIgnoredPairPassesThrough) {
  struct Case {
    const char* name;
    std::function<void(PhysicsTest&)> ignore;
  };
  const Case cases[] = {
      {"the pair",
       [](PhysicsTest& t) {
         t.physics().ignoreCollision(*t.get<Collider>("Ground"), *t.get<Collider>("Ball"));
         // Asked with the two colliders swapped, since the rule holds for the pair in either
         // order.
         EXPECT_TRUE(t.physics().getIgnoreCollision(*t.get<Collider>("Ball"), *t.get<Collider>("Ground")));
       }},
      {"their layers",
       [](PhysicsTest& t) {
         t.get("Ball")->setLayer(8);
         // The ground was given no layer and is on 0, so the rule between 8 and 0 separates it
         // from the ball.
         t.physics().ignoreLayerCollision(8, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadScene(scene({kGround, R"({"name": "Ball", "position": [0, 1, 0], "components": [
        {"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}, {"type": "ContactProbe", "label": "ball"}]})"}));
    c.ignore(*this);
    world().advance(1);
    // The floor's underside is at -1, so a ball below -1.5 has gone right through. Free fall for
    // one second brings it to about -3.9.
    EXPECT_LT(get("Ball")->transform().position().y, -1.5f);
    EXPECT_THAT(take(), IsEmpty());
    // Takes the layer rule back so that it does not outlast its case. After the first case there
    // is nothing to undo.
    physics().ignoreLayerCollision(8, 0, false);
  }
}

TEST_F(PhysicsContacts, aColliderThatLeavesWhileTouchingEndsItsTriggerPairs) {
  const char* kScene = R"({"objects": [
    {"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
      {"type": "ContactProbe", "label": "zone"}]},
    {"name": "Crate", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false},
      {"type": "ContactProbe", "label": "crate"}]}]})";
  loadScene(kScene);
  fixedSteps(1);
  // Drops the enter and the first stay, which are not the subject here.
  take();
  // The collider alone: its object's behaviours still run and hear the exit too.
  get<Collider>("Crate")->setEnabled(false);
  EXPECT_THAT(take(), ElementsAre("zone:exit Crate", "crate:exit Zone"));
  fixedSteps(1);
  EXPECT_THAT(take(), IsEmpty());
  // Coming back while still inside the zone starts a new pair, with an enter in the next step.
  get<Collider>("Crate")->setEnabled(true);
  fixedSteps(1);
  EXPECT_THAT(take(), ElementsAre("zone:enter Crate", "crate:enter Zone", "zone:stay Crate", "crate:stay Zone"));
  // The whole object: it reads as gone at once (no contacts, no hits), and its exit comes when it goes.
  world().destroy(get("Crate"));
  // The ray runs down through both boxes, so a crate that still counted would make two hits.
  EXPECT_EQ(physics().raycastAll(Ray({0, 5, 0}, {0, -1, 0})).size(), 1u);  // the zone only
  world().step(0.02);
  // Only the zone hears the exit, since the crate's own probe goes with its object.
  EXPECT_THAT(take(), ElementsAre("zone:exit Crate"));
  fixedSteps(2);
  EXPECT_THAT(take(), IsEmpty());
  // A body going away leaves its collider static; the pair ends at the next step.
  loadScene(kScene);
  fixedSteps(1);
  take();
  // Unlike switching off the collider, this sends nothing at once. The next step finds two static
  // colliders and ends the pair for both sides.
  get<Rigidbody>("Crate")->setEnabled(false);
  EXPECT_THAT(take(), IsEmpty());
  fixedSteps(1);
  EXPECT_THAT(take(), ElementsAre("zone:exit Crate", "crate:exit Zone"));
}

TEST_F(PhysicsContacts, aContactHookMayDestroyTheOtherSideAtOnce) {
  loadScene(kZoneAndMover);
  get<ContactProbe>("Zone")->destroyOther = true;
  get<Rigidbody>("Mover")->movePosition({-1, 0, 0});
  fixedSteps(1);
  // The zone's enter hook destroys the mover, so the mover's own enter and both stays never come.
  // The zone still gets its exit within the same step, so its pair is closed.
  EXPECT_THAT(take(), ElementsAre("zone:enter Mover", "zone:exit Mover"));
  EXPECT_EQ(world().find("Mover"), nullptr);
  // Further steps must not bring up the pair again now that one side is gone.
  fixedSteps(2);
  EXPECT_THAT(take(), IsEmpty());
}

TEST_F(PhysicsContacts, aDisabledBodyStopsAndAnEnabledOneMovesOn) {
  loadScene(scene({R"({"name": "Ball", "position": [0, 10, 0], "components": [
      {"type": "SphereCollider"}, {"type": "Rigidbody"}]})"}));
  Object* ball = get("Ball");
  auto* body = ball->getComponent<Rigidbody>();
  // A fall of 0.2 s, which leaves the ball with a speed of about 1.96 downwards.
  fixedSteps(10);
  float y = body->transform().position().y;
  EXPECT_LT(y, 10);
  ball->setActive(false);
  fixedSteps(10);
  ball->setActive(true);
  // Compared exactly: while the object is inactive nothing may write its position, not even a
  // rounding error.
  EXPECT_EQ(body->transform().position().y, y);
  Vec3 v = body->velocity;
  fixedSteps(1);
  EXPECT_NEAR(body->velocity.y, v.y - 9.81f * 0.02f, 1e-3f);  // the velocity it had goes on
  EXPECT_LT(body->transform().position().y, y);
}

TEST_F(PhysicsContacts, timeScaleZeroPausesTheSimulation) {
  // The last "]}" closes the list of objects and the scene. It is replaced by a comma, one more
  // object and the same closing, which adds the ball to the shared scene.
  loadScene(std::string(kZoneAndMover).replace(std::string(kZoneAndMover).rfind("]}"), 2, R"(,
    {"name": "Ball", "position": [0, 10, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]}]})"));
  get("Mover")->transform().setPosition({-1, 0, 0});
  world().setTimeScale(0);
  // A whole second of frames passes with no simulation: the mover already overlaps the zone, but
  // no contact is reported and the ball hangs still.
  world().advance(1);
  EXPECT_THAT(take(), IsEmpty());
  EXPECT_EQ(get("Ball")->transform().position().y, 10);
  world().setTimeScale(1);
  // With time running again, the overlap made during the pause is found by the first step.
  world().step(0.02);
  EXPECT_THAT(take(), ElementsAre("zone:enter Mover", "mover:enter Zone", "zone:stay Mover", "mover:stay Zone"));
  EXPECT_LT(get("Ball")->transform().position().y, 10);
}

// ---- Ray casts and queries ----

using PhysicsQueries = PhysicsTest;

// Unit boxes ahead on +z: A at 5, B (a trigger) at 10, C at 15 on the "ignore ray casts" layer.
constexpr const char* kRow = R"({"objects": [
  {"name": "A", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}]},
  {"name": "B", "position": [0, 0, 10], "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "C", "position": [0, 0, 15], "layer": 2, "components": [{"type": "BoxCollider"}]}]})";

TEST_F(PhysicsQueries, sceneRaysFindTheFirstOrEveryHitOnTheDefaultLayers) {
  loadScene(kRow);
  Ray ahead({0, 0, 0}, {0, 0, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast(ahead, hit));
  EXPECT_EQ(hit.object(), get("A"));
  // The box centre is at 5 and half its size is 0.5, so the near face is at 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_TRUE(maths::approximately(hit.point, Vec3(0, 0, 4.5f), 1e-3f));
  EXPECT_TRUE(maths::approximately(hit.normal, Vec3(0, 0, -1), 1e-3f));

  // Writes each hit as a name and its distance in tenths, rounded, so that 4.5 reads as "A 45" and
  // small float errors do not matter.
  auto names = [&](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits)
      out.push_back(h.object()->name() + " " + std::to_string(static_cast<int>(std::lround(h.distance * 10))));
    return out;
  };
  // Hits come nearest first and include triggers. C is left out because of its layer until all
  // layers are asked for.
  EXPECT_THAT(names(physics().raycastAll(ahead)), ElementsAre("A 45", "B 95"));
  EXPECT_THAT(names(physics().raycastAll(ahead, Physics::kInfinity, Physics::kAllLayers)),
              ElementsAre("A 45", "B 95", "C 145"));
  // Looking back from 20, C's face at 15.5 is 4.5 away and B's at 10.5 is 9.5 away. A's at 5.5
  // would be 14.5 away, past the limit of 12.
  EXPECT_THAT(names(physics().raycastAll(Ray({0, 0, 20}, {0, 0, -1}), 12, Physics::kAllLayers)),
              ElementsAre("C 45", "B 95"));
  // The limit stops just short of the face at 4.5; the next ray reaches just past it.
  EXPECT_FALSE(physics().raycast(ahead, 4.4f));
  EXPECT_TRUE(physics().raycast(ahead, 4.6f));
  EXPECT_FALSE(physics().raycast(Ray({0, 2, 0}, {0, 0, 1})));
  // From inside A: A is not hit.
  ASSERT_TRUE(physics().raycast(Ray({0, 0, 5}, {0, 0, 1}), hit));
  // Leaving A through its far face does not count as a hit either, so B is the first one found.
  EXPECT_EQ(hit.object(), get("B"));
  // A collider moved by code is where the ray looks, before any step.
  get("A")->transform().setPosition({0, 2, 0});
  ASSERT_TRUE(physics().raycast(Ray({0, 2, -3}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.object(), get("A"));
  // Far away and unlimited: precise still.
  get("A")->transform().setPosition({0, 0, 5000});
  ASSERT_TRUE(physics().raycast(Ray({0, 0, 4000}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.distance, 999.5f, 1e-2f);
}

TEST_F(PhysicsQueries, aRayAgainstOneColliderIgnoresTheOthers) {
  loadScene(kRow);
  auto* b = get<Collider>("B");
  Ray ahead({0, 0, 0}, {0, 0, 1});
  RaycastHit hit;
  // A stands in front of B on this line, but only the collider that is asked takes part.
  ASSERT_TRUE(b->raycast(ahead, 100, hit));
  EXPECT_EQ(hit.collider, b);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_FALSE(b->raycast(ahead, 9.4f, hit));
  EXPECT_TRUE(get<Collider>("C")->raycast(ahead, Physics::kInfinity, hit));  // its layer does not matter here
  // The ray starts behind B and points away from it.
  EXPECT_FALSE(b->raycast(Ray({0, 0, 20}, {0, 0, 1}), 100, hit));
  b->setEnabled(false);
  EXPECT_FALSE(b->raycast(ahead, 100, hit));
  // A sphere added at run time, shaped after it was added.
  auto* ball = get("A")->addComponent<SphereCollider>();
  // Set after the component was added, and used by the ray without a step in between. The centre
  // is at 5 - 2 = 3 in the world, so with radius 1 the near side is at 2.
  ball->center = {0, 0, -2};
  ball->radius = 1;
  ASSERT_TRUE(ball->raycast(ahead, 100, hit));
  EXPECT_NEAR(hit.distance, 2, 1e-3f);
  EXPECT_EQ(hit.collider, ball);
}

TEST_F(PhysicsQueries, boundsAndClosestPointsFollowTheShapeAndTransform) {
  loadScene(R"({"objects": [
    {"name": "Box", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 1, 1],
     "components": [{"type": "BoxCollider", "center": [0.5, 0, 0], "size": [1, 2, 3]}]},
    {"name": "Ball", "position": [0, 0, 10], "scale": [1, 3, 1], "components": [{"type": "SphereCollider", "radius": 1}]},
    {"name": "Pill", "position": [0, 0, -10], "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 3, "direction": 0}]},
    {"name": "Flat", "position": [0, 1, 2], "components": [{"type": "BoxCollider2D", "offset": [1, 0], "size": [2, 4]}]}]})");
  // The box: 2 x 2 x 3 in the world after scale, centre 1 along the object's x, which the turn sends to -z.
  Bounds box = get<Collider>("Box")->bounds();
  // The centre offset of 0.5 is scaled to 1 along x and turned to -z, so z is 3 - 1 = 2. The turn
  // also swaps the sides along x and z, which makes the full size 3 x 2 x 2.
  EXPECT_TRUE(maths::approximately(box.center, Vec3(1, 2, 2), 1e-4f));
  EXPECT_TRUE(maths::approximately(box.extents, Vec3(1.5f, 1, 1), 1e-4f));
  struct Case {
    const char* collider;
    Vec3 from, closest;
  };
  // The ball's largest scale is 3, so its surface is at 10 + 3 = 13. The pill lies along x with
  // its cap centres 1 from the middle. From (5, 3) the nearer cap centre is (4, 3) away, a
  // distance of 5, and half a unit along that line gives (1.4, 0.3).
  const Case cases[] = {
      {"Box", {10, 2, 2}, {2.5f, 2, 2}},        {"Box", {1, 2, 2.2f}, {1, 2, 2.2f}},  // inside: itself
      {"Ball", {0, 0, 20}, {0, 0, 13}},  // the largest scale axis makes the radius
      {"Pill", {5, 3, -10}, {1.4f, 0.3f, -10}}, {"Pill", {0, -4, -10}, {0, -0.5f, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collider);
    Vec3 p = get<Collider>(c.collider)->closestPoint(c.from);
    EXPECT_TRUE(maths::approximately(p, c.closest, 1e-4f)) << p.x << " " << p.y << " " << p.z;
  }
  // The height of 3 includes the round ends, so the pill reaches 1.5 each way along x.
  EXPECT_TRUE(maths::approximately(get<Collider>("Pill")->bounds().extents, Vec3(1.5f, 0.5f, 0.5f), 1e-4f));
  Bounds flat = get<BoxCollider2D>("Flat")->bounds();
  EXPECT_TRUE(maths::approximately(flat.center, Vec3(1, 1, 2), 1e-4f));
  // A 2D box has no thickness, so its depth is zero; it can still intersect a solid box, as the
  // next check shows.
  EXPECT_TRUE(maths::approximately(flat.extents, Vec3(1, 2, 0), 1e-4f));
  EXPECT_TRUE(box.intersects(flat));
  EXPECT_FALSE(get<Collider>("Ball")->bounds().intersects(flat));

  // A mesh collider stands for the box around its mesh.
  Object* hull = world().createObject("Hull");
  hull->transform().setPosition({0, 5, 30});
  auto mesh = std::make_shared<Mesh>();
  // These points span -1 to 1, -2 to 0 and -3 to 1, so the box around them is centred on (0, -1,
  // -1). The object's position moves that to (0, 4, 29).
  mesh->vertices = {{-1, -2, -3}, {1, 0, 1}, {0, -1, 0}};
  mesh->recalculateBounds();
  hull->addComponent<MeshCollider>()->sharedMesh = mesh;
  Bounds hullBounds = hull->getComponent<Collider>()->bounds();
  EXPECT_TRUE(maths::approximately(hullBounds.center, Vec3(0, 4, 29), 1e-4f));
  EXPECT_TRUE(maths::approximately(hullBounds.extents, Vec3(1, 1, 2), 1e-4f));
  RaycastHit hit;
  // Aimed near a corner of the box with no vertex close by, and the mesh was given no triangles,
  // so only the box can be hit. Its top is at y = 5, five below the start.
  ASSERT_TRUE(physics().raycast(Ray({0.9f, 10, 27.1f}, {0, -1, 0}), hit));
  EXPECT_EQ(hit.object(), hull);
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
}

// ---- Pointer events through a camera ----

TEST_F(PhysicsQueries, aTapOnAPixelReachesTheColliderUnderIt) {
  loadScene(R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster"}]},
    {"name": "Left", "position": [-2, 1, 0], "components": [{"type": "BoxCollider"}, {"type": "ContactProbe", "label": "left"}]},
    {"name": "Right", "position": [2, -1, 0], "components": [{"type": "SphereCollider"}, {"type": "ContactProbe", "label": "right"}]}]})");
  auto* camera = get<Camera>("Camera");
  for (const char* name : {"Left", "Right"}) {
    SCOPED_TRACE(name);
    // Keeps x and y of the screen point and drops its depth, since a touch has only a pixel.
    Vec2 pixel(camera->worldToScreenPoint(get(name)->transform().position()));
    RaycastHit hit;
    // Checks the ray on its own first, so a failure in the camera or the cast is told apart from
    // one in the event system.
    ASSERT_TRUE(physics().raycast(camera->screenPointToRay(pixel), hit));
    EXPECT_EQ(hit.object(), get(name));
    Input& input = world().service<Input>();
    input.touchDown(0, pixel);
    world().step();
    // Lifted and stepped again before the next round, so that the following touch is a new press.
    input.touchUp(0);
    world().step();
    EXPECT_THAT(take(), ElementsAre(std::string(name == std::string("Left") ? "left" : "right") + ":down"));
  }
  Input& input = world().service<Input>();
  input.touchDown(0, {5, 5});  // nothing there
  world().step();
  input.touchUp(0);
  world().step();
  EXPECT_THAT(take(), IsEmpty());
  // The pixel used next lies on the left box, which answered before. Without the raycaster on the
  // camera no press may reach it.
  get<PhysicsRaycaster>("Camera")->setEnabled(false);
  Vec2 pixel(camera->worldToScreenPoint(get("Left")->transform().position()));
  input.touchDown(0, pixel);
  world().step();
  input.touchUp(0);
  world().step();
  EXPECT_THAT(take(), IsEmpty());
}

// ---- Wheels ----

// A 1 x 0.4 x 2 box of 100 kg on four wheels, on a wide floor, facing +z.
std::string car() {
  std::string wheels;
  // Matches the names below by index. The two front wheels, at positive z, come first, and the
  // steering test relies on that order.
  const char* places[] = {"[-0.6, -0.2, 0.8]", "[0.6, -0.2, 0.8]", "[-0.6, -0.2, -0.8]", "[0.6, -0.2, -0.8]"};
  const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  for (int i = 0; i < 4; ++i) {
    if (i) wheels += ",";
    wheels += std::string(R"({"name": ")") + names[i] + R"(", "position": )" + places[i] +
              R"(, "components": [{"type": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.2,
                 "suspensionSpring": {"spring": 8000, "damper": 800, "targetPosition": 0.5}}]})";
  }
  return scene(
      {R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})",
       R"({"name": "Car", "position": [0, 0.8, 0], "components": [{"type": "BoxCollider", "size": [1, 0.4, 2]},
                    {"type": "Rigidbody", "mass": 100}], "children": [)" +
           wheels + "]}"});
}

class PhysicsWheelsTest : public PhysicsTest {
 protected:
  // Looked up on each call, since loading a scene again replaces the car and its wheels.
  std::vector<WheelCollider*> wheels() { return get("Car")->getComponentsInChildren<WheelCollider>(); }
  Rigidbody* body() { return get<Rigidbody>("Car"); }
  // The speed along the way the car faces, so it stays meaningful after a turn and is negative
  // when rolling backwards.
  float forwardSpeed() { return glm::dot(body()->velocity, body()->transform().forward()); }
};

TEST_F(PhysicsWheelsTest, aCarRestsOnItsSuspensionAcceleratesAndBrakes) {
  loadScene(car());
  world().advance(2);
  for (WheelCollider* w : wheels()) {
    EXPECT_TRUE(w->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(w->getGroundHit(hit));
    EXPECT_EQ(hit.collider, get<Collider>("Ground"));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    // An equal share of the weight is 100 * 9.81 / 4, about 245. Each wheel must carry more than
    // four fifths of that, about 196.
    EXPECT_GT(hit.force, 100 * 9.81f / 4 * 0.8f);
    Vec3 p;
    Quat q;
    w->getWorldPose(p, q);
    EXPECT_NEAR(p.y, 0.3f, 0.02f);  // the wheel's centre stands a radius above the ground
  }
  float restY = body()->transform().position().y;
  EXPECT_GT(restY, 0.3f);
  EXPECT_LT(glm::length(body()->velocity), 0.05f);

  // The same torque on all four wheels, so the car should gain speed without drifting to either
  // side.
  for (WheelCollider* w : wheels()) w->motorTorque = 30;
  world().advance(2);
  float fast = forwardSpeed();
  EXPECT_GT(fast, 3);
  EXPECT_GT(body()->transform().position().z, 2);
  EXPECT_LT(std::fabs(body()->transform().position().x), 0.05f);
  EXPECT_GT(wheels()[0]->rpm(), 0);

  for (WheelCollider* w : wheels()) {
    // The motor is switched off as well, so that the brakes do not work against it.
    w->motorTorque = 0;
    w->brakeTorque = 200;
  }
  world().advance(0.5);
  EXPECT_LT(forwardSpeed(), fast * 0.75f);
  world().advance(3);
  // The brakes must hold the car still once it has stopped and not push it into reverse.
  EXPECT_NEAR(forwardSpeed(), 0, 0.05f);
}

TEST_F(PhysicsWheelsTest, steeringTurnsTheCarToTheSideOfTheAngle) {
  for (float steer : {20.0f, -20.0f}) {
    SCOPED_TRACE(steer);
    loadScene(car());
    world().advance(1);
    auto w = wheels();
    for (WheelCollider* wheel : w) wheel->motorTorque = 10;
    // Only the first two wheels, the front ones, are steered.
    w[0]->steerAngle = w[1]->steerAngle = steer;
    world().advance(3);
    float heading = maths::signedAngle(Vec3(0, 0, 1), body()->transform().forward(), Vec3(0, 1, 0));
    // The product is positive only if both angles have the same sign. As the steering angle is 20
    // either way, more than 400 means a heading of more than 20 degrees.
    EXPECT_GT(heading * steer, 20 * 20);  // turned more than 20 degrees, to the steered side
    Vec3 p;
    Quat q;
    w[0]->getWorldPose(p, q);
    // Measured against the body's own right and up, so the car's turn is left out and the steering
    // angle remains. The wheel's x axis is used because rolling turns the wheel about it and does
    // not move it.
    float wheelHeading = maths::signedAngle(body()->transform().right(), q * Vec3(1, 0, 0), body()->transform().up());
    EXPECT_NEAR(wheelHeading, steer, 1.0f);
  }
}

TEST_F(PhysicsWheelsTest, aMisspelledSpringMemberIsAnErrorNamingWhereItIs) {
  // Stored under a name and loaded by it, so the error line can say which scene is meant.
  writeScene("Bad", R"({"objects": [{"name": "Wheel", "components": [{"type": "WheelCollider",
      "suspensionSpring": {"spring": 100, "sprung": 5}}]}]})");
  world().loadScene("Bad");
  EXPECT_EQ(log.count(LogLevel::Error, "unknown member \"sprung\""), 1);
  EXPECT_TRUE(log.contains("Bad"));
  EXPECT_TRUE(log.contains("suspensionSpring.sprung"));
  auto* wheel = world().find("Wheel")->getComponent<WheelCollider>();
  // The unknown member does not undo the rest: the wheel is still created, the spring value beside
  // it is taken, and the damper that was not given keeps its default.
  EXPECT_EQ(wheel->suspensionSpring.spring, 100);
  EXPECT_EQ(wheel->suspensionSpring.damper, JointSpring{}.damper);
}

}  // namespace
