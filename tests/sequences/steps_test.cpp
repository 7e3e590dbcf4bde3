// The one-effect steps of a script: what each applies and how long it holds the runner. "At once" means the
// routine ends without yielding, so the runner goes on in the same frame; a one-frame step yields once.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "baby/character_base.h"
#include "baby/generate_children.h"
#include "care/hug_baby.h"
#include "care/input_hug_baby.h"
#include "care/lavatoio_animation.h"
#include "controls/bar_drag_info.h"
#include "controls/button_input.h"
#include "controls/my_button.h"
#include "engine/animation/animation.h"
#include "engine/render/camera.h"
#include "input/input_object.h"
#include "objects/drag_animation.h"
#include "objects/drop_area.h"
#include "objects/play_animation.h"
#include "objects/room_data.h"
#include "scene/back_button.h"
#include "scene/back_stack.h"
#include "scene/scene_fixture.h"
#include "sequences/help_action.h"
#include "sequences/sequence_steps.h"
#include "sequences/sequence_wait.h"
#include "sequences/sequence_waits.h"
#include "state/game_data.h"
#include "step_driver.h"

namespace {

// Counts the interface re-synchronisations it hears.
class SyncCounter : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // Registered under the name "updateSync", so that a message sent by that name reaches the
  // counter.
  static void describe(engine::TypeBuilder<SyncCounter>& b) { b.method("updateSync", &SyncCounter::updateSync); }
  int syncs = 0;
  void updateSync() { ++syncs; }
};

class Steps : public seqtest::StepTest {
 public:  // the case tables reach the helpers through a Steps&
  using seqtest::StepTest::at;
  using seqtest::StepTest::object;
  using testing_support::WorldFixture::world;

 protected:
  // The base call has to stay: it registers StepDriver, the behaviour startStep() adds to run the
  // routines.
  void registerTestTypes(engine::Registry& r) override {
    seqtest::StepTest::registerTestTypes(r);
    r.add<SyncCounter>("SyncCounter");
  }
};

// ---- Every kind: effect and length ----

constexpr const char* kTargets = R"({"objects": [
    {"name": "Holder", "children": [{"name": "Thing"}]},
    {"name": "Button", "components": [{"type": "ButtonInput", "clickable": false, "draggable": true}]},
    {"name": "Bar", "components": [{"type": "BarDragInfo"}], "children": [
        {"name": "A", "components": [{"type": "ScreenPicture"}, {"type": "MyButton"}]},
        {"name": "B", "components": [{"type": "ScreenPicture"}, {"type": "MyButton"}]}]},
    {"name": "Area", "components": [{"type": "DropAreaRect"}]},
    {"name": "Other", "components": [{"type": "SequenceWait"}]},
    {"name": "Help", "components": [{"type": "HelpAction", "executed": false}]},
    {"name": "Hug", "components": [{"type": "InputHugBaby", "enabled": false, "doubleEnable": false, "canStop": false,
        "canStopCrying": false}]},
    {"name": "Back", "components": [{"type": "InputObject", "enabled": false}, {"type": "BackButton"}]},
    {"name": "Basin", "components": [{"type": "LavatoioAnimation"},
        {"type": "WaitForExpansion", "waitForExpand": false, "waitForContract": true, "wait": "Other"}]},
    {"name": "Gui", "components": [{"type": "SetupGUI"}, {"type": "GUIInfo"}], "children": [
        {"name": "Control", "components": [{"type": "SyncCounter"}]}]},
    {"name": "Baby", "children": [{"name": "Body", "components": [{"type": "CharacterBase", "enabled": false}]}]},
    {"name": "Script", "children": [
      {"name": "ActivateDeactivate", "components": [{"type": "SequenceActivateDeactivate", "gameObj": "Holder/Thing"}]},
      {"name": "ButtonCharacteristics", "components": [{"type": "SequenceChangeButtonCharacteristics",
          "button": "Button", "clickable": true, "draggable": false, "unselect": true}]},
      {"name": "Transparence", "components": [{"type": "SequenceChangeButtonsTransparenceStatus",
          "buttons": ["Bar/A", "Bar/B"], "skipTransparence": true}]},
      {"name": "DropArea", "components": [{"type": "SequenceChangeDropArea", "newArea": "Area", "bar": "Bar"}]},
      {"name": "EnableButtons", "components": [{"type": "SequenceEnableButtonsInBar", "bar": "Bar",
          "disabledButtons": ["Bar/B"]}]},
      {"name": "EnableDisable", "components": [{"type": "SequenceEnableDisable", "behaviour": "Other"}]},
      {"name": "ExecutedHelp", "components": [{"type": "SequenceExecutedHelp", "help": "Help"}]},
      {"name": "HugInput", "components": [{"type": "SequenceHugBabyInputChanges", "input": "Hug", "enable": true,
          "enableStop": true}]},
      {"name": "PermitBack", "components": [{"type": "SequencePermitBackButton", "button": "Back"}]},
      {"name": "StartChild", "components": [{"type": "SequenceStartChildBase", "child": "Baby"}]},
      {"name": "StartingClose", "components": [{"type": "SequenceStartingClose", "lavatoio": "Basin"}]},
      {"name": "UpdateGUI", "components": [{"type": "SequenceUpdateGUI", "gui": "Gui"}]},
      {"name": "RescanInput", "components": [{"type": "SequenceRescanInput", "guiInfo": "Gui"}]}]}]})";

// One row per kind of step. `applied` is asked right after the start, before a frame is stepped,
// so it must hold by the step's first yield or its end.
struct Kind {
  const char* step;  // below Script
  int frames;        // 0: at once
  std::function<bool(Steps&)> applied;
};

TEST_F(Steps, eachSimpleKindAppliesItsEffectInItsLength) {
  // Each row names a child of Script in kTargets, and its check reads the target named in that
  // child's component. A new kind needs both the child there and a row here.
  const std::vector<Kind> kinds = {
      {"ActivateDeactivate", 0, [](Steps& t) { return !t.object("Holder/Thing")->activeSelf(); }},
      {"ButtonCharacteristics", 0,
       [](Steps& t) {
         auto* b = t.at<game::ButtonInput>("Button");
         return b->clickable && !b->draggable && !b->clicked;
       }},
      {"Transparence", 1,
       [](Steps& t) {
         return t.at<game::MyButton>("Bar/A")->skipTransparence() && t.at<game::MyButton>("Bar/B")->skipTransparence();
       }},
      {"DropArea", 0,
       [](Steps& t) { return t.at<game::BarDragInfo>("Bar")->dropArea.get() == t.at<game::DropArea>("Area"); }},
      {"EnableButtons", 0,
       [](Steps& t) {
         auto* bar = t.at<game::BarDragInfo>("Bar");
         // Only B was listed by the step, so A must not appear in the list, and the bar is left
         // with no active button.
         return bar->disabledButtons.size() == 1 && bar->disabledButtons[0].get() == t.object("Bar/B") &&
                !bar->activeButton;
       }},
      {"EnableDisable", 0, [](Steps& t) { return !t.at<game::SequenceWait>("Other")->enabled(); }},
      {"ExecutedHelp", 1, [](Steps& t) { return t.at<game::HelpAction>("Help")->executed; }},
      {"HugInput", 1,
       [](Steps& t) {
         auto* in = t.at<game::InputHugBaby>("Hug");
         // The step in the scene asks for enable and enableStop only, so canStopCrying has to keep
         // the false it was loaded with.
         return in->enabled() && in->canStop && !in->canStopCrying;
       }},
      {"PermitBack", 0,
       [](Steps& t) {
         return t.at<game::InputObject>("Back")->enabled() && t.at<game::BackButton>("Back")->permitInTutorial;
       }},
      {"StartChild", 0, [](Steps& t) { return t.at<game::CharacterBase>("Baby/Body")->enabled(); }},
      {"StartingClose", 0, [](Steps& t) { return t.at<game::LavatoioAnimation>("Basin")->automaticCloseTime == 5; }},
      {"UpdateGUI", 0, [](Steps& t) { return t.at<SyncCounter>("Gui/Control")->syncs == 1; }},
      {"RescanInput", 0, [](Steps& t) { return t.at<SyncCounter>("Gui/Control")->syncs == 1; }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.step);
    // The scene is loaded afresh for each row, so no effect of an earlier step can satisfy or
    // spoil a later check; UpdateGUI and RescanInput, for one, count on the same SyncCounter.
    loadScene(kTargets);
    // Synchronisations made while the scene loads must not count, as the two checks on this
    // counter ask for exactly 1.
    at<SyncCounter>("Gui/Control")->syncs = 0;
    // Found through the base class, so one lookup serves every kind; each child of Script carries
    // a single step.
    auto* step = object(std::string("Script/") + k.step)->getComponent<game::SequenceAction>();
    auto h = startStep(step);
    // A step with a length must still be running here, having yielded after its first part; steps
    // with length 0 are covered by the count below.
    if (k.frames > 0) EXPECT_TRUE(h.isRunning());
    EXPECT_TRUE(k.applied(*this));
    // framesToEnd gives 0 if the routine ended inside startStep, 1 if it ended in the first frame
    // stepped, and -1 if it never ended within the limit, so a hanging step fails instead of
    // blocking the test.
    EXPECT_EQ(framesToEnd(h), k.frames);
  }
  EXPECT_EQ(errorLines(), "");
}

TEST_F(Steps, theRoomControllerAndTheHugTakeTheirSettingsAtOnce) {
  loadScene(R"({"objects": [
      {"name": "Room", "components": [{"type": "GenerateChildren", "enabled": false, "autolight": false}]},
      {"name": "Hug", "components": [{"type": "HugBaby", "enabled": false}]},
      {"name": "Steps", "components": [{"type": "SequenceChangeAutoLight", "child": "Room", "autoLight": true},
          {"type": "SequenceSetupHug", "hugBaby": "Hug", "minimumStopCrying": 4, "maximumStopCrying": 8}]}]})");
  // Both steps sit on the one object "Steps", so the type given to at<> picks which of them runs.
  EXPECT_EQ(run(at<game::SequenceChangeAutoLight>("Steps")), 0);
  EXPECT_TRUE(at<game::GenerateChildren>("Room")->autolight);
  EXPECT_EQ(run(at<game::SequenceSetupHug>("Steps")), 0);
  auto* hug = at<game::HugBaby>("Hug");
  // The step's fields in the scene name only the two limits; `sleep` is expected to be on without
  // being asked for there.
  EXPECT_TRUE(hug->sleep);
  EXPECT_EQ(hug->minimumStopCrying, 4);
  EXPECT_EQ(hug->maximumStopCrying, 8);
}

TEST_F(Steps, aStepWithoutItsTargetSaysWhichFieldAndGoesOn) {
  loadScene(R"({"objects": [{"name": "S", "components": [{"type": "SequenceActivateDeactivate"},
      {"type": "SequenceExecutedHelp"}, {"type": "SequencePlayAnimation", "wait": true}]}]})");
  // A missing target does not change a step's length: the help step still takes its one frame, and
  // the other two end at once. The animation step has `wait` on, but with neither target nor clip
  // there is nothing to wait for.
  EXPECT_EQ(run(at<game::SequenceActivateDeactivate>("S")), 0);
  EXPECT_EQ(run(at<game::SequenceExecutedHelp>("S")), 1);
  EXPECT_EQ(run(at<game::SequencePlayAnimation>("S")), 0);
  // Read once after all three runs, so each message is looked for in the same text. The part
  // before the colon is the field's name as written in the scene.
  const std::string errors = errorLines();
  EXPECT_THAT(errors, testing::HasSubstr("gameObj: not set"));
  EXPECT_THAT(errors, testing::HasSubstr("help: not set"));
  EXPECT_THAT(errors, testing::HasSubstr("target: not set"));
}

TEST_F(Steps, hugInputChangesNeverTakeAnythingBack) {
  loadScene(kTargets);
  auto* step = at<game::SequenceHugBabyInputChanges>("Script/HugInput");
  auto* in = at<game::InputHugBaby>("Hug");
  // Set by hand because the step does not ask for it: the first run must leave it on although its
  // own enableStopCrying is off.
  in->canStopCrying = true;
  run(step);
  // With every request off, the second run has nothing to grant. A step that copied its flags to
  // the input would now switch all three off.
  step->enable = step->enableStop = step->enableStopCrying = false;
  run(step);
  EXPECT_TRUE(in->enabled());
  EXPECT_TRUE(in->canStop);
  EXPECT_TRUE(in->canStopCrying);
}

TEST_F(Steps, theBasinClosesAfterTheAskedTimeAndSaysSo) {
  loadScene(kTargets);
  // Opened by hand, so that there is something to close.
  at<game::LavatoioAnimation>("Basin")->expanded = true;
  // The step ends without a frame, so the closing time counts from this moment. The scene gives
  // the step no time of its own, and the 5 seconds seen in the table above apply.
  run(at<game::SequenceStartingClose>("Script/StartingClose"));
  // The two advances stand on either side of 5 seconds: at 4.9 the listener has heard nothing, at
  // 5.1 the basin is closed and the wait is over.
  world().advance(4.9);
  EXPECT_FALSE(at<game::SequenceWait>("Other")->terminated);
  world().advance(0.2);
  EXPECT_FALSE(at<game::LavatoioAnimation>("Basin")->expanded);
  // The word comes through the WaitForExpansion on the basin, which is set to react to contraction
  // only and points to Other.
  EXPECT_TRUE(at<game::SequenceWait>("Other")->terminated);  // "objectExpansion"(false) reached the listener
}

// ---- Bars and buttons ----

class BarSteps : public Steps {
 protected:
  void SetUp() override {
    // Every button gets the same four components. InputObject and ButtonInput are separate, so the
    // tests can tell an input that is locked from a button that is no longer clicked.
    const std::string button = R"({"type": "ScreenPicture"}, {"type": "MyButton"}, {"type": "InputObject"},
        {"type": "ButtonInput", "clickable": true})";
    loadScene(R"({"objects": [{"name": "Bar", "components": [{"type": "BarDragInfo"}], "children": [
        {"name": "A", "components": [)" +
              button + R"(]}, {"name": "B", "components": [)" + button + R"(]}, {"name": "C", "components": [)" +
              button + R"(]}]},
        {"name": "Extra", "components": [{"type": "InputObject", "enabled": false}]},
        {"name": "Step", "components": [{"type": "SequenceDeselectButton", "bar": "Bar", "button": "Bar/B",
            "inputs": ["Extra"]}]}]})");
    bar = at<game::BarDragInfo>("Bar");
  }
  game::InputObject* input(const char* name) { return at<game::InputObject>(std::string("Bar/") + name); }
  game::BarDragInfo* bar = nullptr;
};

TEST_F(BarSteps, deselectingLocksTheOtherButtonsAndKeepsTheChosenOnesInputs) {
  auto* chosen = at<game::ButtonInput>("Bar/B");
  // The chosen button starts out clicked and is the bar's active one, so both being cleared
  // afterwards is the step's work.
  chosen->selectAndClick();
  bar->activeButton = object("Bar/B");
  // Off beforehand, so a step that switched the chosen button's input on, instead of leaving it
  // alone, would be caught below.
  input("B")->setEnabled(false);  // as the chosen button's own activity left it
  EXPECT_EQ(run(at<game::SequenceDeselectButton>("Step")), 0);
  EXPECT_FALSE(chosen->clicked);
  EXPECT_FALSE(input("A")->enabled());
  EXPECT_FALSE(input("C")->enabled());
  EXPECT_FALSE(input("B")->enabled());  // left as it was
  // The locked buttons are listed in the order of the bar's children, A then C, and the chosen B
  // is left out.
  ASSERT_EQ(bar->disabledButtons.size(), 2u);
  EXPECT_EQ(bar->disabledButtons[0].get(), object("Bar/A"));
  EXPECT_EQ(bar->disabledButtons[1].get(), object("Bar/C"));
  EXPECT_FALSE(bar->activeButton);
  // Extra lies outside the bar and was loaded disabled; it is on because the step lists it in
  // "inputs".
  EXPECT_TRUE(at<game::InputObject>("Extra")->enabled());
}

struct Start {
  bool account, tutorial, always;
  float expansion;  // after the step, from closed
};

// An empty class of its own gives StepTestOn a fixture type separate from the ManagedSteps one
// further down, though both stand on SceneTest.
class AutoRetract : public scenetest::SceneTest {};
using AutoRetractSteps = seqtest::StepTestOn<AutoRetract>;

TEST_F(AutoRetractSteps, barsOpenAtOnceOnANewGameOrWhenAlwaysAskedAndAlwaysStartRetracting) {
  // The bars open if `always` is set or if both the account and the tutorial flags are off. The
  // first row has all three off and opens; an account or a tutorial alone is enough to keep them
  // closed; the last row has an account and opens only because of `always`.
  const std::vector<Start> cases = {
      {false, false, false, 1}, {true, false, false, 0}, {false, true, false, 0},
      {true, true, false, 0},   {true, false, true, 1},
  };
  for (const Start& c : cases) {
    // The flags print as digits, so a failure in the last row is marked 101.
    SCOPED_TRACE(testing::Message() << c.account << c.tutorial << c.always);
    loadScene(rootScene("Room", "",
                        R"({"name": "Bar", "components": [{"type": "BarDragInfo", "autoRetractTime": -1}]},
        {"name": "Bar2", "components": [{"type": "BarDragInfo", "autoRetractTime": -1}]},
        {"name": "Step", "components": [{"type": "SequenceStartAutoRetractBars", "bars": ["Room/Bar", "Room/Bar2"]}]})"));
    auto* root = at<game::SwapScene>("Room");
    // The record is reached through the same scene root that is passed to run() below, and is set
    // after the load but before the step reads it.
    auto* game = root->data()->getData<game::GameData>("game");
    game->withAccount = c.account;
    game->withTutorial = c.tutorial;
    auto* step = at<game::SequenceStartAutoRetractBars>("Room/Step");
    step->alwaysStartExpanded = c.always;
    // Both bars are put at 0 first, so an expansion of 1 can come only from the step.
    for (const char* name : {"Room/Bar", "Room/Bar2"}) at<game::BarDragInfo>(name)->instantExpansion(false);
    EXPECT_EQ(run(step, root), 0);
    for (const char* name : {"Room/Bar", "Room/Bar2"}) {
      // Compared exactly and without stepping a frame: the bar must be fully open or fully closed,
      // not on its way.
      EXPECT_EQ(at<game::BarDragInfo>(name)->expansion, c.expansion) << name;
      // Expected in every row, also where the bar stayed closed.
      EXPECT_TRUE(at<game::BarDragInfo>(name)->continueAutoRetract) << name;
    }
  }
}

// ---- Animations ----

class AnimationSteps : public Steps {
 protected:
  // The clips are written before the scene that names them is loaded. Their lengths differ (2 and
  // 1), and playAutomatically is off, so whatever plays was started by the step.
  void SetUp() override {
    writeResource("clips/wave", R"({"kind": "clip", "length": 2})");
    writeResource("clips/idle", R"({"kind": "clip", "length": 1})");
    loadScene(R"({"objects": [
        {"name": "Model", "components": [{"type": "Animation", "clip": "clips/idle",
            "clips": ["clips/idle", "clips/wave"], "playAutomatically": false}]},
        {"name": "Step", "components": [{"type": "SequencePlayAnimation", "target": "Model"}]}]})");
    step = at<game::SequencePlayAnimation>("Step");
    animation = at<engine::Animation>("Model");
  }
  game::SequencePlayAnimation* step = nullptr;
  engine::Animation* animation = nullptr;
};

TEST_F(AnimationSteps, aBackwardsClipStartsAtItsEndAndTheStepLastsItsStoredLength) {
  step->clip = world().resources().load<engine::AnimationClip>("clips/wave");
  step->wait = true;
  step->speed = -1;
  // Noted before the start, so the length measured at the end covers the whole step.
  const double started = world().time();
  auto h = startStep(step);
  engine::AnimationState* wave = animation->state("wave");
  ASSERT_NE(wave, nullptr);
  EXPECT_TRUE(animation->isPlaying("wave"));
  EXPECT_EQ(wave->speed, -1);
  // Backwards play has to begin at the end, normalized time 1, which is second 2 of this clip;
  // from 0 there would be nothing left to play.
  EXPECT_FLOAT_EQ(wave->normalizedTime(), 1);
  world().advance(1);
  // From second 2 at speed -1, one second of world time leads to 2 - 1 = 1. The tolerance leaves
  // room for the size of a frame.
  EXPECT_NEAR(wave->time, 1, 0.06);  // played back from the end
  EXPECT_TRUE(h.isRunning());
  // Small frames for the second half, so the end is found to within 0.02 seconds. The step lasts 2
  // seconds, the clip's own length, whatever the sign of the speed.
  framesToEnd(h, 100, 0.01);
  EXPECT_NEAR(world().time() - started, 2, 0.02);
}

TEST_F(AnimationSteps, withoutAClipOrAWaitTheStepEndsAtOnce) {
  // `wait` is on but there is no clip to take a length from, so the step starts the model's
  // default clip and ends at once.
  step->wait = true;
  EXPECT_EQ(run(step), 0);
  EXPECT_TRUE(animation->isPlaying("idle"));  // the default clip
  step->clip = world().resources().load<engine::AnimationClip>("clips/wave");
  // The opposite case: a clip with a length but no wait, so the step ends while the clip is still
  // playing.
  step->wait = false;
  EXPECT_EQ(run(step), 0);
  EXPECT_TRUE(animation->isPlaying("wave"));
  EXPECT_EQ(animation->state("wave")->speed, 1);
}

// ---- Resetting a pose ----

class Reset : public Steps {
 protected:
  void SetUp() override {
    // The starting values are easy to halve by eye. Far is a second camera that no test hands to
    // the step, there to show that a camera not asked for is left alone.
    loadScene(R"({"objects": [
        {"name": "Pivot", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Camera", "fieldOfView": 30}]},
        {"name": "Hold", "components": [{"type": "SequenceWait"}]},
        {"name": "Far", "components": [{"type": "Camera", "fieldOfView": 35}]},
        {"name": "Step", "components": [{"type": "SequenceResetTrasformations", "resetted": "Pivot",
            "disableBehaviours": ["Hold"]}]}]})");
    step = at<game::SequenceResetTrasformations>("Step");
    pivot = &object("Pivot")->transform();
    camera = at<engine::Camera>("Pivot");
  }
  // The angle in degrees between the pivot's rotation and no rotation: 90 as loaded, 0 once it is
  // reset.
  float turn() { return engine::maths::angle(pivot->localRotation(), engine::maths::identity()); }
  game::SequenceResetTrasformations* step = nullptr;
  engine::Transform* pivot = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(Reset, onlyTheRotationBlendsBackByDefaultThenOneFrameMore) {
  // The step's own duration is in force here. The readings of 90, 45 and 0 at 0, 0.1 and 0.2
  // seconds show a straight blend over 0.2 seconds.
  auto h = startStep(step);
  // The listed behaviours are switched off as the step starts, before the blend has moved
  // anything.
  EXPECT_FALSE(at<game::SequenceWait>("Hold")->enabled());
  EXPECT_NEAR(turn(), 90, 0.01);  // t = 0 in the first frame
  world().step(0.1);
  EXPECT_NEAR(turn(), 45, 0.1);
  world().step(0.1);
  EXPECT_NEAR(turn(), 0, 0.01);  // landed exactly
  EXPECT_TRUE(h.isRunning());    // the frame after the last application
  EXPECT_EQ(framesToEnd(h, 10, 0.1), 1);
  // Position and scale need their own flags, which are off here, so they keep the loaded values.
  EXPECT_EQ(pivot->localPosition(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(pivot->localScale(), engine::Vec3(2, 2, 2));
  EXPECT_EQ(camera->fieldOfView, 30);  // no camera set: no field of view changes
  EXPECT_EQ(at<engine::Camera>("Far")->fieldOfView, 35);
}

TEST_F(Reset, everyTargetWithItsFlags) {
  step->resetPosition = step->resetScale = true;
  step->resetCamera = camera;
  step->targetFov = 50;
  auto h = startStep(step);
  // Halfway through the blend: field of view 30 + (50 - 30) / 2 = 40, height 2 to 0 gives 1, scale
  // 2 to 1 gives 1.5.
  world().step(0.1);
  EXPECT_NEAR(camera->fieldOfView, 40, 0.01);
  EXPECT_NEAR(pivot->localPosition().y, 1, 0.01);
  EXPECT_NEAR(pivot->localScale().x, 1.5f, 0.01);
  // Two frames are left: the one that reaches the targets and the one the step still waits after
  // it.
  EXPECT_EQ(framesToEnd(h, 10, 0.1), 2);
  EXPECT_EQ(pivot->localPosition(), engine::Vec3(0));
  EXPECT_EQ(pivot->localScale(), engine::Vec3(1));
  EXPECT_EQ(camera->fieldOfView, 50);
}

TEST_F(Reset, noDurationLandsOnTheTargetsAtOnceAndWaitsItsFrame) {
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    // Called by hand to load the scene again, so the second duration starts from the turned and
    // scaled pose, and step, pivot and camera point into the new scene.
    SetUp();
    step->duration = duration;
    step->resetPosition = true;
    step->resetCamera = camera;
    auto h = startStep(step);
    EXPECT_EQ(pivot->localPosition(), engine::Vec3(0));  // never a blend of 0 / 0
    EXPECT_NEAR(turn(), 0, 0.01);
    // No targetFov is set in this test, so 60 is the value the step brings itself.
    EXPECT_EQ(camera->fieldOfView, 60);
    EXPECT_EQ(framesToEnd(h), 1);
  }
}

// ---- The quilt at the end of the tutorial ----

struct Quilt {
  // endTutorial is the step's field, tutorial the flag in the game record and savedOpen the room
  // record's quiltExpanded.
  bool endTutorial, tutorial, savedOpen;
  bool expanded;  // from closed
};

TEST_F(Steps, theQuiltOpensDuringTheTutorialElseFollowsTheRoomRecord) {
  // With endTutorial on, a running tutorial opens the quilt though the record says closed, and
  // without a tutorial the record decides. In the last row endTutorial is off, and the quilt stays
  // closed although the tutorial runs and the record says open.
  const std::vector<Quilt> cases = {
      {true, true, false, true}, {true, false, false, false}, {true, false, true, true}, {false, true, true, false}};
  // Both records the cases write to, "game" and "room", have to exist in this resource, which is
  // written before the scenes that use it are loaded.
  writeResource("data", R"({"object": {"name": "data",
      "components": [{"type": "Data", "fields": ["data/game", "data/room"], "gameData": "data/game"}],
      "children": [
        {"name": "game", "components": [{"type": "DataField", "fieldName": "game", "fieldType": 4}]},
        {"name": "room", "components": [{"type": "DataField", "fieldName": "room", "fieldType": 1}]}]}})");
  for (const Quilt& c : cases) {
    SCOPED_TRACE(testing::Message() << c.endTutorial << c.tutorial << c.savedOpen);
    loadScene(R"({"objects": [{"name": "Room", "components": [{"type": "SwapScene", "sceneName": "Inline"}],
        "children": [{"name": "Quilt", "components": [{"type": "DragAnimation"}]},
          {"name": "Step", "components": [{"type": "SequenceSetupQuilt", "quilt": "Room/Quilt"}]}]}]})");
    auto* root = at<game::SwapScene>("Room");
    root->data()->getData<game::GameData>("game")->withTutorial = c.tutorial;
    root->data()->getData<game::RoomData>("room")->quiltExpanded = c.savedOpen;
    auto* quilt = at<game::DragAnimation>("Room/Quilt");
    // Closed first, so an open quilt at the end can only be the step's doing.
    quilt->expandFast(false, true);
    auto* step = at<game::SequenceSetupQuilt>("Room/Step");
    step->endTutorial = c.endTutorial;
    // The scene root is handed over because the records set above are reached through it. No frame
    // passes, so the quilt is in its final state at once.
    EXPECT_EQ(run(step, root), 0);
    EXPECT_EQ(quilt->expanded, c.expanded);
  }
}

// ---- Closing an entry animation ----

class GoBack : public Steps {
 protected:
  void SetUp() override {
    // Written before the scene is loaded, so that the root's backStack() has a stack to give.
    writeResource("backStack", R"({"object": {"name": "backStack", "components": [{"type": "BackStack"}]}})");
    loadScene(R"({"objects": [{"name": "Room", "components": [{"type": "SwapScene", "sceneName": "Inline"}],
        "children": [{"name": "Entry", "components": [{"type": "PlayAnimation"}]},
          {"name": "Step", "components": [{"type": "SequenceGoBackPlayAnimation", "playAnimation": "Room/Entry",
              "wait": true}]}]}]})");
    entry = at<game::PlayAnimation>("Room/Entry");
    step = at<game::SequenceGoBackPlayAnimation>("Room/Step");
    stack = at<game::SwapScene>("Room")->backStack();
  }
  game::PlayAnimation* entry = nullptr;
  game::SequenceGoBackPlayAnimation* step = nullptr;
  game::BackStack* stack = nullptr;
};

TEST_F(GoBack, theWaitHoldsWhileTheAnimationGoesBack) {
  auto h = startStep(step);
  EXPECT_TRUE(entry->goBack);  // asked through the scene's back stack
  // Nothing clears goBack in these three frames, so the step has to keep waiting for as long as it
  // stays set.
  steps(3);
  EXPECT_TRUE(h.isRunning());
  // Cleared by hand in place of the animation's own end; the step notices it in the next frame,
  // hence the length of 1.
  entry->goBack = false;
  EXPECT_EQ(framesToEnd(h), 1);
}

TEST_F(GoBack, anAnimationNotGoingBackEndsTheWaitAtOnce) {
  // A locked stack never sets goBack on the entry, so even with `wait` on the step finds nothing
  // to wait for. A wait for goBack to come on first would hang here.
  stack->setLocked(true);  // the stack closes nothing
  EXPECT_EQ(run(step), 0);
  EXPECT_FALSE(entry->goBack);
  stack->setLocked(false);
  step->wait = false;
  EXPECT_EQ(run(step), 0);  // without the wait: at once, while it goes back
  EXPECT_TRUE(entry->goBack);
}

// ---- Steps that need the scene manager ----

class Managed : public scenetest::SceneTest {};
using ManagedSteps = seqtest::StepTestOn<Managed>;

TEST_F(ManagedSteps, aSceneChangeIsAskedOfTheManagerAndTheStepEndsAtOnce) {
  // The step sits in the loader's own scene and names the loader as its swapSceneAction, so its
  // request goes to the manager there.
  writeLoader(step("a", 0), R"({"name": "Step", "components": [{"type": "SequenceChangeScene",
      "swapSceneAction": "Loader", "sceneName": "Next"}]})");
  writeRootScene("Next");
  start();
  // The loader has to be up before its Step child can be looked up.
  settle();
  // The step only places the request and ends at once; the change itself happens in the settle()
  // that follows.
  EXPECT_EQ(run(at<game::SequenceChangeScene>("Loader/Step")), 0);
  settle();
  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(current()->sceneName, "Next");
}

TEST_F(ManagedSteps, withoutAManagerTheSceneStays) {
  // start() is not called and no loader is written: the step points at its own scene root, with no
  // manager to carry out the change.
  loadScene(rootScene("Alone", step("a", 0), R"({"name": "Step", "components": [{"type": "SequenceChangeScene",
      "swapSceneAction": "Alone", "sceneName": "Next"}]})"));
  EXPECT_EQ(run(at<game::SequenceChangeScene>("Alone/Step")), 0);
  // A few frames, so that a change made late would still be seen. The request is dropped quietly,
  // with no error line.
  steps(5);
  EXPECT_NE(object("Alone"), nullptr);
  EXPECT_EQ(errorLines(), "");
}

}  // namespace
