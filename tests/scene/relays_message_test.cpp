// The message, scene-event and object relays.
#include <gmock/gmock.h>

#include <set>

#include "engine/device/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "scene/relays_message.h"
#include "scene/relays_test_support.h"
#include "scene/scene_fixture.h"
#include "scene/show_objects.h"
#include "state/baby_data.h"

namespace {

using relaytest::heard;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Type = game::ActionWhenDataOnThreshold::ThresholdType;

// Relays sit on one object and Recorders listen on others, all writing into the shared `heard`
// list. RelayTest empties that list before the test body, so a test that loads or acts more than
// once clears it itself between its checks.
class MessageRelays : public relaytest::RelayTest {
 protected:
  // AutoDestroy::Lifetime is static and outlives the world, so a value set by one test would
  // otherwise carry over into the next.
  void TearDown() override { game::AutoDestroy::resetStatics(); }
  // "Relay" carries `components` and has a child "Inner" that listens; "Target" listens and has a child
  // "Below" that listens too; "Other" listens.
  void relayScene(const std::string& components) {
    // `components` is spliced in behind the Recorder entry, so it has to begin with a comma. The
    // Recorder stands before the relay in the list, and the expected results have Relay hear a
    // message before the relay's receiver does.
    loadScene(R"({"objects": [
        {"name": "Relay", "components": [{"type": "Recorder"})" +
              components + R"(], "children": [{"name": "Inner", "components": [{"type": "Recorder"}]}]},
        {"name": "Target", "components": [{"type": "Recorder"}], "children": [
            {"name": "Below", "components": [{"type": "Recorder"}]}]},
        {"name": "Other", "components": [{"type": "Recorder"}]},
        {"name": "Hidden", "active": false}]})");
    // Cleared after loading, so that what an earlier case of the same test left behind, or loading
    // itself raised, does not count.
    heard.clear();
  }
  engine::Object* at(const std::string& path) { return world().find(path); }
  // Looks through the root objects alone and returns the first with that name, or null. The tests
  // use it for objects that may be inactive or already destroyed, where null is itself the
  // expected answer.
  engine::Object* top(std::string_view name) {
    for (engine::Object* o : world().rootObjects())
      if (o->name() == name) return o;
    return nullptr;
  }
};

TEST_F(MessageRelays, eachMessageRelayPassesItsMessageWhereItsConfigurationSays) {
  struct Case {
    const char* relay;
    const char* call;
    const char* argument;  // null: none
    std::vector<std::string> heardAfter;
  };
  // Recorder has no method "Broadcast" or "SendMessageToObject", so those calls leave no entry of
  // their own. It does have ActionSelected, so the proxy cases list Relay first and then the
  // receiver, if that one listens.
  const std::vector<Case> cases = {
      {R"({"type": "BroadcastMessage", "functionName": "Ping"})", "Broadcast", "x", {"Relay Ping x", "Inner Ping x"}},
      {R"({"type": "RouteMessagesToObject", "target": "Target"})", "SendMessageToObject", "Pong", {"Target Pong"}},
      {R"({"type": "RouteMessagesToObject", "target": "Target"})",
       "BroadcastMessageToObject",
       "Pong",
       {"Target Pong", "Below Pong"}},
      {R"({"type": "ActionSelectedProxy", "receiver": "Other"})",
       "ActionSelected",
       nullptr,
       {"Relay ActionSelected", "Other ActionSelected"}},
      {R"({"type": "ActionSelectedProxy", "receiver": "Hidden"})", "ActionSelected", nullptr, {"Relay ActionSelected"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.relay) + " " + c.call);
    relayScene(std::string(", ") + c.relay);
    // The two forms of send are kept apart because Recorder's ActionSelected takes no parameter,
    // while the routing relays need the name of the message as their argument.
    if (c.argument) world().send(at("Relay"), c.call, std::string(c.argument));
    else world().send(at("Relay"), c.call);
    // The whole list is compared in order, so a relay that reaches one object too many fails too:
    // "SendMessageToObject" must leave Below silent, "BroadcastMessageToObject" must not.
    EXPECT_THAT(heard, ElementsAreArray(c.heardAfter));
  }
  // The log is not cleared between the cases, so this one check covers them all, including the
  // proxy whose receiver is inactive.
  EXPECT_EQ(errorLines(), "");
}

TEST_F(MessageRelays, relaysWithoutTheirTargetOrReceiverSayWhichObjectLacksIt) {
  struct Case {
    const char* relay;
    const char* call;
    const char* error;
  };
  // The first four relays lack a reference. The last two are complete but pass on a message that
  // no component has, and there the error has to contain the name of that message.
  const std::vector<Case> cases = {
      {R"({"type": "RouteMessagesToObject"})", "SendMessageToObject", "RouteMessagesToObject on Relay: no target"},
      {R"({"type": "ActionSelectedProxy"})", "ActionSelected", "ActionSelectedProxy on Relay: no receiver"},
      {R"({"type": "EnableOnDraggedObject"})", "draggedObject", "EnableOnDraggedObject on Relay: no object"},
      {R"({"type": "ShowOnly", "objectToShow": "Hidden"})", "DragAction", "ShowOnly on Relay: no ShowObjects"},
      {R"({"type": "BroadcastMessage", "functionName": "Nobody"})", "Broadcast", "Nobody"},
      {R"({"type": "RouteMessagesToObject", "target": "Target"})", "SendMessageToObject", "Nobody"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relay);
    // Without this, the error of an earlier case could satisfy a later one: the last two cases
    // look for the same word.
    log.clear();
    relayScene(std::string(", ") + c.relay);
    // Each relay gets the same argument. For RouteMessagesToObject it is the name of the message
    // to pass on, which makes "Nobody" the unknown message of the last case.
    world().send(at("Relay"), c.call, std::string("Nobody"));
    EXPECT_TRUE(loggedError(c.error)) << errorLines();
  }
}

TEST_F(MessageRelays, aProxyWhoseReceiverLeadsBackToItIsStoppedWithAnError) {
  // The receiver is the relay's own object, the shortest possible circle.
  relayScene(R"(, {"type": "ActionSelectedProxy", "receiver": "Relay"})");
  world().send(at("Relay"), "ActionSelected");
  // The first entry is the message sent by the test, the second the one the proxy passed on to its
  // own object. The proxy then meets its own message again and stops, so there is no third.
  EXPECT_THAT(heard, ElementsAre("Relay ActionSelected", "Relay ActionSelected"));
  EXPECT_TRUE(loggedError("ActionSelectedProxy on Relay: \"ActionSelected\" came back to it"));
}

TEST_F(MessageRelays, draggedObjectAndDragActionShowTheirObjects) {
  // A starts shown and B hidden, so DragAction has to change both: hiding A alone or showing B
  // alone would fail.
  loadScene(R"({"objects": [
      {"name": "Baby", "components": [{"type": "EnableOnDraggedObject", "objectToEnable": "Smile"},
          {"type": "ShowOnly", "objects": "Set", "objectToShow": "Set/B"}]},
      {"name": "Smile", "active": false},
      {"name": "Set", "components": [{"type": "ShowObjects"}], "children": [{"name": "A"}, {"name": "B", "active": false}]}]})");
  engine::Object* set = at("Set");
  world().send(at("Baby"), "DragAction");
  EXPECT_FALSE(set->findPath("A")->activeSelf());
  EXPECT_TRUE(set->findPath("B")->activeSelf());
  // DragAction concerns ShowOnly, so the object of EnableOnDraggedObject must still be hidden
  // here.
  EXPECT_FALSE(top("Smile")->activeSelf());
  // The argument is the dragged object, but the one enabled is the configured objectToEnable: Set
  // is passed and Smile appears.
  world().broadcast(at("Baby"), "draggedObject", at("Set"));
  EXPECT_TRUE(top("Smile")->activeSelf());
  world().send(at("Baby"), "DragAction");  // already the only one shown: stays so
  EXPECT_FALSE(set->findPath("A")->activeSelf());
  EXPECT_TRUE(set->findPath("B")->activeSelf());
}

TEST_F(MessageRelays, signalPostRenderingTellsItsTargetAfterEachRenderOfItsCamera) {
  // Blind renders as well, but its relay has no target. It must add no entry to `heard` and, as
  // the last check shows, no error.
  loadScene(R"({"objects": [{"name": "Eye", "components": [{"type": "Camera"},
      {"type": "SignalPostRendering", "target": {"object": "Listener", "component": "Recorder"}}]},
      {"name": "Blind", "components": [{"type": "Camera"}, {"type": "SignalPostRendering"}]},
      {"name": "Listener", "components": [{"type": "Recorder"}]}]})");
  steps(2);
  // Two frames give two renders of Eye. Recorder writes the type name of the component it is
  // handed, so the argument is the relay itself and not the camera.
  EXPECT_THAT(heard, ElementsAre("Listener cameraPostRender SignalPostRendering",
                                 "Listener cameraPostRender SignalPostRendering"));
  // Just the relay is switched off; Eye and its Camera component stay as they were, so the silence
  // comes from the relay.
  at("Eye")->getComponent<game::SignalPostRendering>()->setEnabled(false);
  heard.clear();
  steps(1);
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_EQ(errorLines(), "");
}

TEST_F(MessageRelays, sceneEventRelaysRaiseTheirEventsAtTheirMoment) {
  // Events starts inactive, so its awake and enable events wait until the test activates it and
  // can be checked in order.
  loadScene(R"({"objects": [
      {"name": "Events", "active": false, "components": [
          {"type": "OnAwake", "onAwake": [{"target": "Listener", "method": "Ping", "argument": "awake"}]},
          {"type": "OnEnableDisable", "onEnable": [{"target": "Listener", "method": "Ping", "argument": "on"}],
           "onDisable": [{"target": "Listener", "method": "Ping", "argument": "off"}]},
          {"type": "TriggableEvent", "onTrigger": [{"target": "Listener", "method": "Ping", "argument": "trigger"}]},
          {"type": "ExecuteNumberedEvents", "events": [[{"target": "Listener", "method": "Ping", "argument": "zero"}],
              [{"target": "Listener", "method": "Ping", "argument": "one"}]]},
          {"type": "TestString", "onEmpty": [{"target": "Listener", "method": "Ping", "argument": "empty"}],
           "onNonEmpty": [{"target": "Listener", "method": "Ping", "argument": "full"}]}]},
      {"name": "Listener", "components": [{"type": "Recorder"}]}]})");
  engine::Object* events = top("Events");
  events->setActive(true);
  EXPECT_THAT(heard, ElementsAre("Listener Ping awake", "Listener Ping on"));
  bool ok = false;
  // Looks through log lines of every level for one whose whole text is "ok"; a line that merely
  // contains the word does not count.
  for (const auto& l : log.lines()) ok = ok || l.text == "ok";
  EXPECT_TRUE(ok);
  heard.clear();
  world().send(events, "EventTrigger");
  // The numbers are positions counted from zero: 1 raises the second list, "one", and 0 the first,
  // "zero".
  world().send(events, "ExecuteEventNumber", 1);
  world().send(events, "ExecuteEventNumber", 0);
  EXPECT_THAT(heard, ElementsAre("Listener Ping trigger", "Listener Ping one", "Listener Ping zero"));
  heard.clear();
  // With two lists the valid numbers are 0 and 1. This tries the first number past the end and one
  // below zero; both must raise nothing and log an error.
  world().send(events, "ExecuteEventNumber", 2);
  world().send(events, "ExecuteEventNumber", -1);
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_TRUE(loggedError("ExecuteNumberedEvents on Events: no event number 2 (it has 2)"));
  EXPECT_TRUE(loggedError("ExecuteNumberedEvents on Events: no event number -1"));

  auto* test = events->getComponent<game::TestString>();
  // Test without an argument judges the kept text, and before any was given it raises onEmpty.
  // Test with "abc" raises onNonEmpty and keeps the text, so the TestAgain that follows raises
  // onNonEmpty once more.
  test->Test();  // nothing kept yet
  world().send(events, "Test", std::string("abc"));
  world().send(events, "TestAgain");
  world().send(events, "Test", std::string(""));
  test->Test();
  EXPECT_THAT(heard, ElementsAre("Listener Ping empty", "Listener Ping full", "Listener Ping full",
                                 "Listener Ping empty", "Listener Ping empty"));
  heard.clear();
  events->setActive(false);
  // Deactivating raises onDisable and nothing else; the other events of the object stay quiet.
  EXPECT_THAT(heard, ElementsAre("Listener Ping off"));
}

TEST_F(MessageRelays, pointerClicksRaiseTheirEventAndGiveTheFocus) {
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Field", "components": [{"type": "Button"}]},
      {"name": "Tap", "components": [{"type": "WhenPointerClicked", "pointerClicked": [{"target": "Listener", "method": "Pong"}]},
          {"type": "SelectSelectable", "selectable": "Canvas/Field"}]},
      {"name": "Loose", "components": [{"type": "SelectSelectable"}]}]},
      {"name": "Listener", "components": [{"type": "Recorder"}]}]})");
  // The handlers are called directly with a default event, so no pointer position or hit test
  // takes part.
  engine::PointerEventData click;
  at("Canvas/Tap")->getComponent<game::WhenPointerClicked>()->onPointerClick(click);
  at("Canvas/Tap")->getComponent<game::SelectSelectable>()->onPointerClick(click);
  EXPECT_THAT(heard, ElementsAre("Listener Pong"));
  // The focus goes to the configured selectable, Field, and not to Tap, the object that was
  // clicked.
  EXPECT_EQ(world().service<engine::EventSystem>().currentSelectedObject(), at("Canvas/Field"));
  // Without a selectable the click is an error, and the message gives the full path of the object,
  // Canvas/Loose.
  at("Canvas/Loose")->getComponent<game::SelectSelectable>()->onPointerClick(click);
  EXPECT_TRUE(loggedError("SelectSelectable on Canvas/Loose: no interface element"));
}

TEST_F(MessageRelays, theBackKeyClicksAnInteractableButtonOnly) {
  // Close names no key and is expected to answer Escape. Space is set to key 32, which is not
  // pressed here, so its counter shows that another key leaves it alone.
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Close", "components": [{"type": "Button"}, {"type": "TriggerButtonWithKey"}]},
      {"name": "Space", "components": [{"type": "Button"}, {"type": "TriggerButtonWithKey", "key": 32}]}]}]})");
  int closes = 0, spaces = 0;
  auto* close = at("Canvas/Close")->getComponent<engine::Button>();
  close->onClick.add([&] { ++closes; });
  at("Canvas/Space")->getComponent<engine::Button>()->onClick.add([&] { ++spaces; });
  auto& input = world().service<engine::Input>();
  steps(1);
  input.pressKey(engine::KeyCode::Escape);
  // Three frames follow one press, so a relay that clicked on each frame would count to three.
  steps(3);
  EXPECT_EQ(closes, 1);  // once: only the frame the key went down
  EXPECT_EQ(spaces, 0);
  // The relay itself stays enabled; the second press has to be stopped by the button not being
  // interactable.
  close->interactable = false;
  input.pressKey(engine::KeyCode::Escape);
  steps(3);
  EXPECT_EQ(closes, 1);
}

TEST(ActionWhenDataOnThresholdCompare, eachTypeComparesTheValueWithTheDataAsItsNameSays) {
  struct Case {
    // v is the value configured on the component and stands on the left, d is the number read from
    // the data and stands on the right.
    float v, d;
    std::vector<bool> byType;  // types 0..5
  };
  // The rows are v below, above and equal to d, which covers every order of two numbers. Read by
  // column, types 0 to 5 are v < d, v <= d, v == d, v >= d, v > d and v != d.
  const std::vector<Case> cases = {
      {3, 5, {true, true, false, false, false, true}},
      {5, 3, {false, false, false, true, true, true}},
      {4, 4, {false, true, true, true, false, false}},
  };
  for (const Case& c : cases)
    for (int t = 0; t < 6; ++t) {
      SCOPED_TRACE("v " + std::to_string(c.v) + " d " + std::to_string(c.d) + " type " + std::to_string(t));
      EXPECT_EQ(game::ActionWhenDataOnThreshold::compare(static_cast<Type>(t), c.v, c.d), c.byType[t]);
    }
}

// Runs on SceneTest instead of the plain world fixture, because the relay needs the save store.
// RelayTestOver adds the Recorder and the emptied `heard` list to either.
class ThresholdOnSaves : public relaytest::RelayTestOver<scenetest::SceneTest> {};

TEST_F(ThresholdOnSaves, whenEnabledItReadsTheRecordPropertyAndRaisesTheOutcome) {
  writeResource("data", R"({"object": {"name": "data",
      "components": [{"type": "Data", "fields": ["data/game", "data/baby"], "gameData": "data/game"}],
      "children": [
        {"name": "game", "components": [{"type": "DataField", "fieldName": "game", "fieldType": 4}]},
        {"name": "baby", "components": [{"type": "DataField", "fieldName": "baby", "fieldType": 2}]}]}})");
  // The three relays start inactive so that the test chooses when each one reads its record. The
  // objects end up below Loader, hence the "Loader/" in the targets and in the errors.
  writeLoader("", R"({"name": "Listener", "components": [{"type": "Recorder"}]},
      {"name": "AtLeast", "active": false, "components": [{"type": "ActionWhenDataOnThreshold", "dataField": "baby",
          "dataName": "Color", "value": 2, "thresholdType": 3, "response": [{"target": "Loader/Listener", "method": "Answer"}]}]},
      {"name": "Wrong", "active": false, "components": [{"type": "ActionWhenDataOnThreshold", "dataField": "baby",
          "dataName": "Nope", "response": [{"target": "Loader/Listener", "method": "Answer"}]}]},
      {"name": "Missing", "active": false, "components": [{"type": "ActionWhenDataOnThreshold", "dataField": "cot",
          "dataName": "Color", "response": [{"target": "Loader/Listener", "method": "Answer"}]}]})");
  start();
  engine::Object* atLeast = testing_support::objectAt(world(), "Loader/AtLeast");
  ASSERT_NE(atLeast, nullptr);
  auto* relay = atLeast->getComponent<game::ActionWhenDataOnThreshold>();
  // The record is fetched through the relay's own store, so the colour set below is the one the
  // relay reads. The cast gives null for a record of another type, which the assertion catches.
  auto* baby = dynamic_cast<game::BabyData*>(relay->data().GetDataFromName("baby"));
  ASSERT_NE(baby, nullptr);
  baby->color = 3;  // 2 >= 3 does not hold
  // The comparison runs on being enabled. Changing the colour raises nothing by itself, so the
  // object is switched off and on again for the second answer, where 2 >= 2 holds.
  atLeast->setActive(true);
  atLeast->setActive(false);
  baby->color = 2;
  atLeast->setActive(true);
  EXPECT_THAT(heard, ElementsAre("Listener Answer false", "Listener Answer true"));
  // Wrong asks an existing record for a number it lacks, Missing asks for an unknown record. Both
  // log an error and raise no response, not even a false one, so `heard` stays as it was.
  testing_support::objectAt(world(), "Loader/Wrong")->setActive(true);
  testing_support::objectAt(world(), "Loader/Missing")->setActive(true);
  EXPECT_THAT(heard, ElementsAre("Listener Answer false", "Listener Answer true"));
  EXPECT_TRUE(loggedError("ActionWhenDataOnThreshold on Loader/Wrong: the record \"baby\" gives no number \"Nope\""));
  EXPECT_TRUE(loggedError("ActionWhenDataOnThreshold on Loader/Missing: the save store has no record \"cot\""));
}

TEST_F(MessageRelays, showRandomKeepsTheFirstNumberOfChildrenInARandomOrderAndDestroysTheRest) {
  // All children start inactive, so the ones found active later were switched on by ShowRandom.
  const std::string children = R"([{"name": "c0", "active": false}, {"name": "c1", "active": false},
      {"name": "c2", "active": false}, {"name": "c3", "active": false}, {"name": "c4", "active": false}])";
  std::set<std::string> kept;
  // With an even draw of 2 out of 5, one child is left out of all 30 rounds with a chance of
  // 0.6^30, about 2 in 10 million, so the final check practically cannot fail by bad luck.
  for (int i = 0; i < 30; ++i) {
    loadScene(R"({"objects": [{"name": "All", "components": [{"type": "ShowRandom"}], "children": )" + children +
              R"(}, {"name": "Two", "components": [{"type": "ShowRandom", "numberOfObjects": 2}], "children": )" +
              children + "}]}");
    steps(2);
    // All sets no numberOfObjects and keeps its five children, while Two keeps exactly two.
    ASSERT_EQ(at("All")->children().size(), 5u);
    for (engine::Object* c : at("All")->children()) EXPECT_TRUE(c->activeSelf());
    auto two = at("Two")->children();
    ASSERT_EQ(two.size(), 2u);
    for (engine::Object* c : two) {
      EXPECT_TRUE(c->activeSelf());
      kept.insert(c->name());
    }
  }
  EXPECT_EQ(kept.size(), 5u);  // every child has its chance
}

TEST_F(MessageRelays, destroyingRelaysRemoveTheirObjectAtTheirMoment) {
  // Set before the scene loads, so that Spark lives by this value.
  game::AutoDestroy::Lifetime = 2;
  loadScene(R"({"objects": [{"name": "Spark", "components": [{"type": "AutoDestroy"}]},
      {"name": "Helper", "components": [{"type": "DestroyHelper"}]},
      {"name": "Android", "components": [{"type": "DisableOnPlatform", "platform": 0}]},
      {"name": "IOS", "components": [{"type": "DisableOnPlatform", "platform": 1}]},
      {"name": "HMS", "components": [{"type": "DisableOnPlatform", "platform": 2}]}]})");
  steps(1);
  EXPECT_FALSE(top("Android")->activeSelf());
  EXPECT_TRUE(top("IOS")->activeSelf());
  EXPECT_TRUE(top("HMS")->activeSelf());
  // The object is looked for one frame after the message, which gives the destruction time to take
  // effect.
  world().send(at("Helper"), "DestroyObject");
  steps(1);
  EXPECT_EQ(top("Helper"), nullptr);
  // The two frames so far and these 1.5 s must stay under the lifetime of 2 s. The next 0.6 s
  // bring the total to at least 2.1 s, past it.
  world().advance(1.5);
  EXPECT_NE(top("Spark"), nullptr);
  world().advance(0.6);
  EXPECT_EQ(top("Spark"), nullptr);
}

TEST_F(MessageRelays, twoSeedsOfOneGeneratorAreTwoDrawsOfTheSameSequence) {
  // The same seed is fixed again before the second load, so both generators start alike.
  engine::SeedSource::fix(7);
  loadScene(R"({"objects": [{"name": "G", "components": [{"type": "SeedGenerator"}]}]})");
  auto* g = at("G")->getComponent<game::SeedGenerator>();
  // The declarators are evaluated from left to right, so `first` really is the first draw. The
  // checks at the end draw in the same order.
  const int first = g->getSeed(), second = g->getSeed();
  engine::SeedSource::fix(7);
  loadScene(R"({"objects": [{"name": "G", "components": [{"type": "SeedGenerator"}]}]})");
  auto* again = at("G")->getComponent<game::SeedGenerator>();
  EXPECT_EQ(again->getSeed(), first);
  EXPECT_EQ(again->getSeed(), second);
}

}  // namespace
