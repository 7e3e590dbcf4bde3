// The relays that react to contacts and to room slots, and the data holders.
#include <gmock/gmock.h>

#include <functional>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "input/input_stack.h"
#include "scene/relays_contact.h"
#include "scene/relays_test_support.h"

namespace {

using relaytest::heard;
using testing::ElementsAre;
using testing::IsEmpty;

// Feeds contacts and slot messages straight to the relays and reads back what they changed. For
// most contact tests relayScene builds a fixed scene around one relay, touch calls the relay's own
// callback with a chosen collider, and effects turns the outcome into one string to compare. No
// physics step is involved, so effects without a delay can be checked right after the call. Tests
// that need several relays on one object, or none of the fixed scene, load their own.
class ContactRelays : public relaytest::RelayTest {
 protected:
  void SetUp() override {
    relaytest::RelayTest::SetUp();
    // The single state has no transitions, so nothing uses up "Bump" and it can still be read
    // after the contact. "Level" starts at 0, which effects() takes to mean untouched.
    writeResource("pram", R"({"kind": "animatorController", "parameters": [{"name": "Bump", "type": "Trigger"},
        {"name": "Level", "type": "Float"}], "layers": [{"name": "Base", "stateMachine": {"states": [{"name": "Idle"}]}}]})");
  }
  // A scene with the relay (one component, JSON) on "Relay", whose child "Model" has an animator; "Far" has
  // an animator of its own with a child "Deep" with another; "Pram" and "Car" are colliders with those tags.
  void relayScene(const std::string& relay) {
    // The relay text is placed inside the components list and should hold a single component, as
    // relay() does not choose between several. Target starts inactive so that its activation can
    // be seen.
    loadScene(R"({"objects": [
        {"name": "Relay", "components": [)" +
              relay +
              R"(], "children": [{"name": "Model", "components": [{"type": "Animator", "controller": "pram"}]}]},
        {"name": "Far", "components": [{"type": "Animator", "controller": "pram"}],
         "children": [{"name": "Deep", "components": [{"type": "Animator", "controller": "pram"}]}]},
        {"name": "Target", "active": false},
        {"name": "Listener", "components": [{"type": "Recorder"}]},
        {"name": "Pram", "tag": "Pram", "components": [{"type": "BoxCollider"}]},
        {"name": "Car", "tag": "Auto", "components": [{"type": "BoxCollider"}]}]})");
  }
  engine::Collider* collider(const std::string& name) { return world().find(name)->getComponent<engine::Collider>(); }
  engine::Animator* animator(const std::string& path) { return world().find(path)->getComponent<engine::Animator>(); }
  // Asks for the base type, so that touch() can call the contact callbacks without knowing which
  // relay the scene holds.
  engine::Behaviour* relay() { return world().find("Relay")->getComponent<engine::Behaviour>(); }
  enum class Contact { Trigger, Collision, TriggerExit };
  void touch(const std::string& other, Contact kind) {
    engine::Collider* c = collider(other);
    if (kind == Contact::Trigger) relay()->onTriggerEnter(*c);
    else if (kind == Contact::TriggerExit) relay()->onTriggerExit(*c);
    else {
      // A collision arrives as a record, not as a collider, so one is filled in by hand with the
      // two fields that identify the other object.
      engine::Collision hit;
      hit.collider = c;
      hit.object = &c->object();
      relay()->onCollisionEnter(hit);
    }
  }
  // The effects a test can read: the trigger and float of the three animators, the target's state, the
  // messages heard.
  std::string effects() {
    // The order is fixed: the animators by path, then the target, then the messages. Comparing the
    // whole string also catches effects that should not be there. A "Level" of 0 is left out and
    // others are cut to whole numbers, so the cases should use whole values other than 0.
    std::string out;
    for (const char* path : {"Relay/Model", "Far", "Far/Deep"}) {
      engine::Animator* a = animator(path);
      if (a->getBool("Bump")) out += std::string(path) + " Bump; ";
      if (a->getFloat("Level") != 0)
        out += std::string(path) + " Level " + std::to_string(int(a->getFloat("Level"))) + "; ";
    }
    if (testing_support::objectAt(world(), "Target")->activeSelf()) out += "Target on; ";
    for (auto& h : heard) out += h + "; ";
    return out;
  }
};

TEST_F(ContactRelays, eachRelayActsOnAContactWithItsTagAndOnNothingElse) {
  struct Case {
    const char* relay;
    const char* other;
    Contact kind;
    const char* effect;
  };
  const char* trigger = R"({"type": "TriggerWhenEntering", "tagName": "Pram", "triggerId": "Bump"})";
  const char* floatRelay = R"({"type": "SetFloatParameterWhenEntering", "tagName": "Pram", "parameterName": "Level",
      "parameterValue": 3})";
  const char* recursive =
      R"({"type": "RecursiveTriggerWhenEntering", "parent": "Far", "tagName": "Pram", "triggerId": "Bump"})";
  // Without "parent" the search starts at the relay's own object, so its Model is reached and the
  // animators of Far are not.
  const char* recursiveOwn = R"({"type": "RecursiveTriggerWhenEntering", "tagName": "Pram", "triggerId": "Bump"})";
  const char* recursiveFloat = R"({"type": "RecursiveSetFloatParameterWhenEntering", "parent": "Far", "tagName": "Pram",
      "parameterName": "Level", "parameterValue": 4})";
  const char* activate = R"({"type": "ActivateWhenEntering", "tagName": "Pram", "objectToActivate": "Target"})";
  const char* action =
      R"({"type": "ActionWhenEntering", "tagName": "Pram", "action": [{"target": "Listener", "method": "Pong"}]})";
  // No tag is given here, and the relay then answers to an object of any tag; the table tries it
  // with the car.
  const char* anyAction = R"({"type": "ActionWhenEntering", "action": [{"target": "Listener", "method": "Pong"}]})";
  const char* enter =
      R"({"type": "WhenTriggerChange", "when": 0, "tagName": "Pram", "callback": [{"target": "Listener", "method": "Pong"}]})";
  const char* exit =
      R"({"type": "WhenTriggerChange", "when": 1, "callback": [{"target": "Listener", "method": "Pong"}]})";
  // An empty effect means that nothing at all may change. The object named "Car" carries the tag
  // "Auto", so it stands for the wrong tag wherever "Pram" is asked for. WhenTriggerChange answers
  // to entering with "when" 0 and to leaving with 1, and each setting is also tried with the
  // opposite event.
  const std::vector<Case> cases = {
      {trigger, "Pram", Contact::Trigger, "Relay/Model Bump; "},
      {trigger, "Pram", Contact::Collision, "Relay/Model Bump; "},
      {trigger, "Car", Contact::Trigger, ""},
      {floatRelay, "Pram", Contact::Collision, "Relay/Model Level 3; "},
      {floatRelay, "Car", Contact::Collision, ""},
      {recursive, "Pram", Contact::Trigger, "Far Bump; Far/Deep Bump; "},
      {recursive, "Car", Contact::Trigger, ""},
      {recursiveOwn, "Pram", Contact::Collision, "Relay/Model Bump; "},
      {recursiveFloat, "Pram", Contact::Collision, "Far Level 4; Far/Deep Level 4; "},
      {activate, "Pram", Contact::Trigger, "Target on; "},
      {activate, "Car", Contact::Collision, ""},
      {action, "Pram", Contact::Collision, "Listener Pong; "},
      {action, "Car", Contact::Trigger, ""},
      {anyAction, "Car", Contact::Trigger, "Listener Pong; "},
      {enter, "Pram", Contact::Trigger, "Listener Pong; "},
      {enter, "Pram", Contact::Collision, ""},  // trigger colliders only
      {enter, "Pram", Contact::TriggerExit, ""},
      {enter, "Car", Contact::Trigger, ""},
      {exit, "Car", Contact::TriggerExit, "Listener Pong; "},
      {exit, "Car", Contact::Trigger, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.relay) + " / " + c.other + " / " + std::to_string(int(c.kind)));
    // Messages outlive a scene and have to be cleared by hand, whereas the animators and the
    // target start anew with each load.
    heard.clear();
    relayScene(c.relay);
    touch(c.other, c.kind);
    EXPECT_EQ(effects(), c.effect);
  }
  EXPECT_EQ(errorLines(), "");
}

TEST_F(ContactRelays, theAnimatorLookupHappensAtTheFirstContactWhateverItsTag) {
  relayScene(R"({"type": "TriggerWhenEntering", "tagName": "Pram", "triggerId": "Bump"})");
  auto* relay = world().find("Relay")->getComponent<game::TriggerWhenEntering>();
  EXPECT_FALSE(relay->played);
  touch("Car", Contact::Trigger);
  // The flag records that the lookup was done, not that anything was triggered: a contact with the
  // wrong tag sets it and stores the animator, yet effects() stays empty.
  EXPECT_TRUE(relay->played);
  EXPECT_EQ(relay->animator.get(), animator("Relay/Model"));
  EXPECT_EQ(effects(), "");

  relayScene(R"({"type": "RecursiveSetFloatParameterWhenEntering", "parent": "Far", "tagName": "Pram",
      "parameterName": "Level", "parameterValue": 2})");
  auto* recursive = world().find("Relay")->getComponent<game::RecursiveSetFloatParameterWhenEntering>();
  touch("Car", Contact::Collision);
  EXPECT_EQ(recursive->animators.size(), 2u);  // Far and Deep, not its own Model
  // An animator added below afterwards is not collected again.
  world().addComponent<engine::Animator>(*world().createObject("Late", world().find("Far")));
  // This contact has the right tag, so the value is written, but to the two animators kept from
  // the first contact. The size is checked as well because effects() does not look at "Late" and
  // would not show a write to it.
  touch("Pram", Contact::Collision);
  EXPECT_EQ(recursive->animators.size(), 2u);
  EXPECT_EQ(effects(), "Far Level 2; Far/Deep Level 2; ");
}

TEST_F(ContactRelays, withoutAnAnimatorTheTriggerRelayReportsItOnceAndTheFloatRelayStaysSilent) {
  loadScene(R"({"objects": [{"name": "Bare", "components": [
      {"type": "TriggerWhenEntering", "tagName": "Pram", "triggerId": "Bump"},
      {"type": "SetFloatParameterWhenEntering", "tagName": "Pram", "parameterName": "Level", "parameterValue": 3}]},
      {"name": "Pram", "tag": "Pram", "components": [{"type": "BoxCollider"}]}]})");
  engine::Object* bare = world().find("Bare");
  // The second round shows that the failed lookup is not reported again. The callbacks are called
  // on each component by type, because two relays share the object and relay() would give only one
  // of them.
  for (int i = 0; i < 2; ++i) {
    bare->getComponent<game::TriggerWhenEntering>()->onTriggerEnter(*collider("Pram"));
    bare->getComponent<game::SetFloatParameterWhenEntering>()->onTriggerEnter(*collider("Pram"));
  }
  // Comparing the full text proves two things at once: one line from the trigger relay for two
  // contacts, and none from the float relay.
  EXPECT_EQ(errorLines(), "TriggerWhenEntering on Bare: no animator on it or below\n");
}

TEST_F(ContactRelays, activateWhenEnteringSchedulesOneDelayedCallPerContact) {
  relayScene(R"({"type": "ActivateWhenEntering", "tagName": "Pram", "objectToActivate": "Target", "time": 2})");
  engine::Object* target = testing_support::objectAt(world(), "Target");
  // The contacts come at 0, 0.3 and 0.6 s, so with a delay of 2 s the calls are due at 2.0, 2.3
  // and 2.6 s. The loop ends at 0.9 s, before any of them.
  for (int i = 0; i < 3; ++i) {
    touch("Pram", Contact::Trigger);
    world().advance(0.3);
  }
  EXPECT_FALSE(target->activeSelf());
  world().advance(1.2);  // 2.1 s after the first contact
  EXPECT_TRUE(target->activeSelf());
  // Switched off by hand at 2.1 s so that the remaining calls can be seen: by 2.8 s those due at
  // 2.3 and 2.6 s have switched it on again. A delay restarted by each contact would have failed
  // the check at 2.1 s, and a single call would fail the next one.
  target->setActive(false);
  world().advance(0.7);  // the later calls still come, each on its own
  EXPECT_TRUE(target->activeSelf());

  // Neither an object nor a time is given, and the error must be there right after the contact,
  // without a frame in between.
  relayScene(R"({"type": "ActivateWhenEntering", "tagName": "Pram"})");
  touch("Pram", Contact::Trigger);
  EXPECT_TRUE(loggedError("ActivateWhenEntering on Relay: no object to activate"));
}

TEST_F(ContactRelays, cancellamiWritesTheOtherObjectsNameOnACollision) {
  loadScene(R"({"objects": [{"name": "Probe", "components": [{"type": "Cancellami"}]},
      {"name": "Pram", "tag": "Pram", "components": [{"type": "BoxCollider"}]}]})");
  engine::Collision hit;
  // Only the collider is filled in, so the name has to be found through it and not through the
  // record's object field.
  hit.collider = collider("Pram");
  world().find("Probe")->getComponent<game::Cancellami>()->onCollisionEnter(hit);
  bool found = false;
  // The text must be exactly the name. All lines are searched, since others may have been logged
  // as well.
  for (const auto& l : log.lines()) found = found || l.text == "Pram";
  EXPECT_TRUE(found);
}

TEST_F(ContactRelays, rescanAllRescansTheInputStackAndItsAreasWhenASlotPlacesOrRemoves) {
  loadScene(R"({"objects": [{"name": "Inputs", "components": [{"type": "InputStack"}]},
      {"name": "Slot", "components": [{"type": "RescanAll"}]}]})");
  auto* stack = world().find("Inputs")->getComponent<game::InputStack>();
  engine::Object* slot = world().find("Slot");
  for (const char* message : {"instantiated", "deleted"}) {
    SCOPED_TRACE(message);
    // The frame lets the stack use up its flag. Without it the flag set by "instantiated" would
    // still be up, and the check after "deleted" would prove nothing.
    steps(1);
    EXPECT_FALSE(stack->doRescan);
    world().broadcast(slot, message);
    EXPECT_TRUE(stack->doRescan);
  }
  // The scene data gives the relay no stack, so the reference must have been found by the relay
  // itself and kept.
  EXPECT_EQ(slot->getComponent<game::RescanAll>()->input.get(), stack);

  loadScene(R"({"objects": [{"name": "Lonely", "components": [{"type": "RescanAll"}]}]})");
  world().broadcast(world().find("Lonely"), "instantiated");
  EXPECT_TRUE(loggedError("RescanAll on Lonely: no input stack"));
}

TEST_F(ContactRelays, dataHoldersKeepWhatSceneDataGivesThem) {
  // Written before the scene is loaded, because the list names it by path and its entry must
  // resolve to something other than null.
  writeResource("Box/Plain", R"({"object": {"name": "Box"}})");
  // The last four components are given no data. For them the test asks only that they load without
  // an error line, which the final check covers.
  loadScene(R"({"objects": [{"name": "Holder", "components": [{"type": "TemplateList", "list": ["Box/Plain"]},
      {"type": "DemoBehaviour", "wishlist": ["a", "b"], "points": [[1, 2]]}, {"type": "CentralBox"}, {"type": "Ball"},
      {"type": "ChangeAnimationAfterSeconds"}, {"type": "NewBehaviourScript"}]},
      {"name": "Empty", "components": [{"type": "DemoBehaviour"}]}]})");
  engine::Object* holder = world().find("Holder");
  // The size is asserted, not just expected, because the next line reads the first entry; the same
  // holds for the points below.
  ASSERT_EQ(holder->getComponent<game::TemplateList>()->list.size(), 1u);
  EXPECT_NE(holder->getComponent<game::TemplateList>()->list[0], nullptr);
  auto* demo = holder->getComponent<game::DemoBehaviour>();
  EXPECT_THAT(demo->wishlist, ElementsAre("a", "b"));
  ASSERT_EQ(demo->points.size(), 1u);
  EXPECT_EQ(demo->points[0], engine::Vec2(1, 2));
  // A list that the scene data leaves out stays empty and is not reported as an error.
  EXPECT_THAT(world().find("Empty")->getComponent<game::DemoBehaviour>()->wishlist, IsEmpty());
  EXPECT_EQ(errorLines(), "");
}

}  // namespace
