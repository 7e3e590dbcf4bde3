// Illness care in a small room of the objectives engine: an always-open illness objective with a cure of
// 100 s, the baby, the care bar's normal button and its illness twin, the cure gauge, and the illness viewer
// with the thermometer (a panel that fades in and out in 0.5 s around a gauge game of 2 s, and a reading clip
// that moves its object along x by the clip's normalised time) and the medicines for diseases 0 and 1.
// Disease 1 gives a fever.
#include <gtest/gtest.h>

#include <string>

#include "baby/character_base.h"
#include "care/illness_object.h"
#include "care/illness_objective.h"
#include "controls/progressive_texture.h"
#include "engine/ui/graphic.h"
#include "input/input_stack.h"
#include "objectives_fixture.h"
#include "objects/object_viewer.h"
#include "scene/back_stack.h"
#include "state/object_viewer_info.h"

namespace {

using caretest::objective;

// Length of one simulated frame in seconds. The tolerances on the gauges and fades below have to
// allow for at least one such step.
constexpr float kFrame = 0.1f;

// Fixture that builds the room afresh for each test and keeps pointers to the parts under test.
// The tests set the illness with setParam, act through use() and let time pass with run(), then
// read the results from the panel, the gauges, the baby's state and the objective.
class IllnessRoom : public caretest::ObjectivesRoom {
 protected:
  void SetUp() override {
    at(2024, 5, 1, 10);
    writeCareResources();
    // Both keys have tangents of 1, so the curve is the straight line x = time over a clip of
    // length 1. A thermometer reading of 0.8 therefore leaves the object at x = 0.8, which is how
    // the tests read it back.
    writeResource("reading", R"({"kind": "clip", "length": 1, "curves": [
        {"path": "", "property": "localPosition.x", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}]})");
    // The part shared by both medicines. Each one adds its own "illness" number in the scene
    // below, and that number is matched against the objective's current disease.
    const std::string medicine = R"("type": "IllnessObject", "objective": "Room/Objectives/Illness",
        "child": "Room/Baby", "termometer": "Room/Box/Thermometer")";
    // The order of the Box's list matters: use() takes positions in it, so 0 is the thermometer, 1
    // Cold, 2 Flu and 3 Handle. The medicines name no spoon or feeder, so dropping one takes
    // effect at once.
    writeScene("Room", std::string(kCareRoomOpening) +
                           objective("IllnessObjective", "Illness",
                                     R"("baseObjective": true, "alwaysActive": true, "continuous": true,
                                        "secondsForCure": 100, "patologiesBaseNames": ["cold", "flu"])") +
                           R"(]},
          {"name": "Inputs", "components": [{"type": "InputStack"}]},
          {"name": "Baby", "components": [{"type": "CharacterBase"}]},
          {"name": "Normal", "components": [{"type": "MyButton"}]},
          {"name": "Sick", "components": [{"type": "MyButton"}]},
          {"name": "Cure", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "ProgressiveTexture"}]},
          {"name": "Panel", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}], "children": [
              {"name": "Gauge", "components": [{"type": "RectTransform"}, {"type": "Image"},
                  {"type": "ProgressiveTexture"}]}]},
          {"name": "Reading", "components": [{"type": "Animation", "clip": "reading", "playAutomatically": false}]},
          {"name": "PanelInput", "components": [{"type": "InputObject"}]},
          {"name": "Box", "components": [{"type": "ReorderableListBoxCollider",
              "list": ["Room/Box/Thermometer", "Room/Box/Cold", "Room/Box/Flu", "Room/Box/Handle"]}], "children": [
            {"name": "Thermometer", "components": [{"type": "BoxCollider"},
                {"type": "IllnessObject", "illness": -1, "objective": "Room/Objectives/Illness", "child": "Room/Baby",
                 "termometerGUI": "Room/Panel", "termometerGraphic": {"object": "Room/Panel", "component": "Image"},
                 "termometerGUIProgressiveTexture": "Room/Panel/Gauge", "showHideSeconds": 0.5,
                 "minigameSeconds": 2, "permanentInputs": ["Room/PanelInput"], "viewer": "Room/Viewer",
                 "termometerAnimation": "Room/Reading", "feverIllness": 1,
                 "minTemperatureWithoutFever": 0.1, "maxTemperatureWithoutFever": 0.3,
                 "minTemperatureWithFever": 0.7, "maxTemperatureWithFever": 0.9}]},
            {"name": "Cold", "components": [{"type": "BoxCollider"},
                {"type": "ObjectViewerInfo", "consumable": true, "ownedObjects": 3}, {)" +
                           medicine + R"(, "illness": 0}]},
            {"name": "Flu", "components": [{"type": "BoxCollider"},
                {"type": "ObjectViewerInfo", "consumable": true, "ownedObjects": 3}, {)" +
                           medicine + R"(, "illness": 1}]},
            {"name": "Handle", "components": [{"type": "BoxCollider"},
                {"type": "IllnessObject", "route": "Room/Box/Flu"}]}]},
          {"name": "Viewer", "components": [{"type": "ObjectViewer", "objectsToExpand": "Room/Box"}]},
          {"name": "BabyArea", "components": [{"type": "IllnessButton", "normalButton": "Room/Normal",
              "illnessButton": "Room/Sick", "objective": "Room/Objectives/Illness", "progressiveTexture": "Room/Cure",
              "viewer": "Room/Viewer", "guiInfo": "Room"}]}]}]})");
    enterRoom();
    ill = goal<game::IllnessObjective>("Illness");
    baby = find("Room/Baby")->getComponent<game::CharacterBase>();
    button = find("Room/BabyArea")->getComponent<game::IllnessButton>();
    viewer = find("Room/Viewer")->getComponent<game::ObjectViewer>();
    thermometer = item("Thermometer");
    inputs = find("Room/Inputs")->getComponent<game::InputStack>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use these
    // pointers without checking them again.
    ASSERT_TRUE(ill && baby && button && viewer && thermometer && inputs);
    stack = game::BackStack::getBackStack();
    ASSERT_NE(stack, nullptr);
    baby->initialize(nullptr);
    // Both medicines start from the same stock; the tests expect a total of 2 after one use.
    for (const char* name : {"Cold", "Flu"})
      find(std::string("Room/Box/") + name)->getComponent<game::ObjectViewerInfo>()->buyedObjects = 3;
  }
  // By path from the room, inactive objects included.
  engine::Object* find(const std::string& path) {
    engine::Object* room = current().find("Room");
    // Cuts the five characters of "Room/", so "Room/Box/Flu" is looked up as "Box/Flu" below the
    // room. Every path other than "Room" itself must therefore start with that prefix.
    return path == "Room" ? room : room->findPath(path.substr(5));
  }
  game::IllnessObject* item(const std::string& name) {
    return find("Room/Box/" + name)->getComponent<game::IllnessObject>();
  }
  int owned(const std::string& name) {
    return find("Room/Box/" + name)->getComponent<game::ObjectViewerInfo>()->totalObjects();
  }
  void run(float seconds) {
    // The small margin keeps rounding in the summed t from adding a frame to a short run:
    // run(kFrame) is exactly one step. A time that is not a multiple of kFrame is rounded up to
    // the next whole frame.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) current().step(kFrame);
  }
  // The illness button dropped on the baby with the viewer's item `index` in the middle.
  void use(int index) {
    // Sets the middle item directly instead of scrolling the viewer to it; the button then picks
    // the item up from there.
    viewer->centralObject = index;
    button->act();
  }
  // The fade is read from the alpha of the panel's Image, found through its base type Graphic.
  float panelAlpha() { return find("Room/Panel")->getComponent<engine::Graphic>()->color.a; }
  float gauge(const char* path) { return find(path)->getComponent<game::ProgressiveTexture>()->factor(); }
  // Asks for the object's own active flag, whatever the state of its parents.
  bool shows(const char* path) { return find(path)->activeSelf(); }
  bool thermometerOnStack() {
    // Compares by identity, so only an entry for this very component counts.
    for (const auto& e : stack->stack)
      if (e.get() == thermometer) return true;
    return false;
  }

  // Plain pointers into the loaded room, set by SetUp and not owned by the fixture.
  game::IllnessObjective* ill = nullptr;
  game::CharacterBase* baby = nullptr;
  game::IllnessButton* button = nullptr;
  game::ObjectViewer* viewer = nullptr;
  game::IllnessObject* thermometer = nullptr;
  game::InputStack* inputs = nullptr;
  game::BackStack* stack = nullptr;
};

TEST_F(IllnessRoom, theThermometerThenTheMedicineCureTheBabyAndCompleteTheObjectiveOnce) {
  // The first argument is the days left until the illness, the second the disease and the fourth
  // whether the thermometer has already been given.
  ill->setParam(0, 1, -1, false, 1);  // ill today with the feverish disease
  // One frame lets the button swap its twins and the baby take on its look, which are checked
  // next.
  run(kFrame);
  EXPECT_TRUE(shows("Room/Sick"));
  EXPECT_FALSE(shows("Room/Normal"));
  EXPECT_TRUE(baby->state().illness2);  // the look of disease 1
  EXPECT_FALSE(item("Flu")->draggable()) << "the medicine waits for the thermometer";

  use(0);  // the thermometer: its panel and gauge game
  EXPECT_TRUE(shows("Room/Panel"));
  EXPECT_TRUE(thermometer->showed);
  EXPECT_TRUE(inputs->exclusiveMode);
  EXPECT_TRUE(thermometerOnStack());
  // After 0.3 s of the 0.5 s fade the alpha should be near 0.6; the wide bounds only prove that it
  // is between hidden and fully shown.
  run(0.3f);
  EXPECT_GT(panelAlpha(), 0.3f);
  EXPECT_LT(panelAlpha(), 0.9f);
  // 1.5 s have now passed: 0.5 s of fade and 1 s of the 2 s game, hence a gauge of 0.5. The
  // tolerance of 0.06 covers one frame, which moves the gauge by 0.05.
  run(1.2f);  // faded in, half-way through the game
  EXPECT_FLOAT_EQ(panelAlpha(), 1);
  EXPECT_NEAR(gauge("Room/Panel/Gauge"), 0.5f, 0.06f);
  EXPECT_FALSE(ill->termometerGiven());
  run(1.5f + 0.5f + 0.2f);  // the rest of the game and the fade out
  EXPECT_FALSE(shows("Room/Panel"));
  EXPECT_FLOAT_EQ(panelAlpha(), 0);
  EXPECT_FALSE(inputs->exclusiveMode);
  EXPECT_FALSE(thermometerOnStack());
  EXPECT_TRUE(viewer->expanded()) << "the viewer opens again on the reading";
  EXPECT_TRUE(ill->termometerGiven());
  // Disease 1 is the configured feverIllness, so the reading must fall in the range from 0.7 to
  // 0.9. Any value inside it passes, with a little room for float rounding.
  const float reading = find("Room/Reading")->transform().localPosition().x;
  EXPECT_GE(reading, 0.7f - 1e-4f) << "a fever reading";
  EXPECT_LE(reading, 0.9f + 1e-4f);
  EXPECT_TRUE(item("Flu")->draggable());
  EXPECT_FALSE(item("Cold")->draggable()) << "the medicine of another disease";

  use(2);  // the flu medicine, given at once without a spoon
  EXPECT_EQ(owned("Flu"), 2);
  // -1 means that no disease is left to treat because a cure is running.
  EXPECT_EQ(ill->currentDisease(), -1);
  // Kept to show that a second dose does not restart or alter the running cure.
  const std::string curing = ill->parameter();
  run(kFrame);
  EXPECT_TRUE(button->withCure);
  EXPECT_FALSE(item("Flu")->draggable()) << "a running cure";
  item("Flu")->act();  // given again: the cure goes on unchanged
  EXPECT_EQ(ill->parameter(), curing);

  const int points = status()->parentPoints;
  // Half of the 100 s cure. The tolerance of 0.02 stands for 2 s, which covers the single frame
  // already run since the medicine was given.
  run(50);
  EXPECT_NEAR(gauge("Room/Cure"), 0.5f, 0.02f);
  EXPECT_FALSE(ill->done());
  // Brings the cure to about 101 s, just past its end.
  run(51);
  EXPECT_TRUE(ill->done());
  EXPECT_GT(status()->parentPoints, points);
  const int paid = status()->parentPoints;
  // Further frames after completion must not add points again.
  run(1);
  EXPECT_EQ(status()->parentPoints, paid) << "paid once";
  EXPECT_TRUE(shows("Room/Normal"));
  EXPECT_FALSE(shows("Room/Sick"));
  EXPECT_FALSE(baby->state().illness);
}

TEST_F(IllnessRoom, theReadingComesFromTheNormalRangeWithoutFever) {
  // Disease 0 is not the feverIllness, so the range from 0.1 to 0.3 applies.
  ill->setParam(0, 0, -1, false, 0);
  run(kFrame);
  use(0);
  // Fade in, game and fade out take 0.5 + 2 + 0.5 = 3 s; the rest is margin.
  run(3.5f);
  const float reading = find("Room/Reading")->transform().localPosition().x;
  EXPECT_GE(reading, 0.1f - 1e-4f);
  EXPECT_LE(reading, 0.3f + 1e-4f);
  EXPECT_TRUE(baby->state().illness1);
}

TEST_F(IllnessRoom, leavingTheGaugeGameHidesThePanelAndLeavesTheThermometerUnused) {
  // Both ways out must leave the same state behind. Each pass reactivates the thermometer and
  // resets the illness, so it does not depend on how the previous one ended.
  for (bool byBackKey : {true, false}) {
    SCOPED_TRACE(byBackKey ? "the back key" : "the item deactivated");
    find("Room/Box/Thermometer")->setActive(true);
    ill->setParam(0, 1, -1, false, 1);
    run(kFrame);
    use(0);
    // Stops 1 s into the 2 s game, so the thermometer has not been given yet.
    run(1.5f);
    ASSERT_TRUE(inputs->exclusiveMode);
    if (byBackKey) stack->goBack();
    else find("Room/Box/Thermometer")->setActive(false);
    // The stack entry is gone at once, before any frame runs, while the panel still needs its 0.5
    // s fade and is checked after 0.7 s.
    EXPECT_FALSE(thermometerOnStack());
    run(0.7f);
    EXPECT_FALSE(shows("Room/Panel"));
    EXPECT_FALSE(thermometer->showed);
    EXPECT_FALSE(inputs->exclusiveMode);
    // Longer than the 1 s the game had left, so a game still running unseen would show up here as
    // a given thermometer.
    run(3);
    EXPECT_FALSE(ill->termometerGiven());
    EXPECT_FALSE(item("Flu")->draggable());
  }
}

TEST_F(IllnessRoom, medicinesAreDraggableOnlyForTheCurrentDiseaseAfterTheThermometer) {
  // Each row sets the disease, whether the thermometer was given and whether the medicines refer
  // to one, then the expected answer for Cold and Flu.
  struct Case {
    int disease;
    bool termometerGiven;
    bool thermometerConfigured;
    bool cold, flu;
  } cases[] = {
      {0, false, true, false, false}, {0, true, true, true, false},   {1, true, true, false, true},
      {0, false, false, true, false}, {-1, true, true, false, false},  // a running cure
  };
  for (const Case& c : cases) {
    // No frame is run between this and the checks: draggable() has to answer from the objective's
    // present values.
    ill->setParam(0, c.disease, -1, c.termometerGiven, 1);
    // A medicine without a thermometer does not wait for a reading, so in the fourth row Cold is
    // draggable although none was given.
    for (const char* name : {"Cold", "Flu"}) item(name)->termometer = c.thermometerConfigured ? thermometer : nullptr;
    EXPECT_EQ(item("Cold")->draggable(), c.cold) << c.disease << c.termometerGiven << c.thermometerConfigured;
    EXPECT_EQ(item("Flu")->draggable(), c.flu) << c.disease << c.termometerGiven << c.thermometerConfigured;
    EXPECT_TRUE(thermometer->draggable());
  }
}

TEST_F(IllnessRoom, anItemWithARoutePassesTheActionOnAndALoopIsReported) {
  // The thermometer counts as given from the start, so the medicine can be used straight away.
  ill->setParam(0, 1, -1, true, 1);
  use(3);  // the handle routes to the flu medicine
  EXPECT_EQ(owned("Flu"), 2);
  EXPECT_EQ(ill->currentDisease(), -1);
  // The handle now routes to itself. The action must still return, leave the stock at 2 and write
  // an error that mentions the route.
  item("Handle")->route = item("Handle");
  use(3);
  EXPECT_EQ(owned("Flu"), 2);
  EXPECT_NE(errorLines().find("route"), std::string::npos);
}

TEST_F(IllnessRoom, theChosenItemIsUsedThoughTheClosedViewerHasPutItAway) {
  // A viewer that closes on its choice deactivates the chosen item; the drop on the baby still uses it.
  ill->setParam(0, 1, -1, true, 1);
  // The item stays reachable for use() and for the checks, as find() also returns inactive
  // objects.
  find("Room/Box/Flu")->setActive(false);
  use(2);
  EXPECT_EQ(owned("Flu"), 2);
  EXPECT_EQ(ill->currentDisease(), -1);
}

TEST_F(IllnessRoom, theCureGaugeShowsNothingWhileTheBabyIsHealthy) {
  // The illness is three days away, so the disease number is set but must not show in the buttons,
  // the baby's look or the gauge.
  ill->setParam(3, 0, -1, false, 0);
  run(kFrame);
  EXPECT_TRUE(shows("Room/Normal"));
  EXPECT_FALSE(shows("Room/Sick"));
  EXPECT_FALSE(baby->state().illness);
  EXPECT_FLOAT_EQ(gauge("Room/Cure"), 0);
}

}  // namespace
