// The control synchroniser: the first condition set that holds switches the control's button, input, area
// actions, drop areas, selectors, input objects and items; in the tutorial or without a script it stands aside.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "baby/character_base.h"
#include "controls/button_input.h"
#include "controls/gui_info.h"
#include "controls/gui_state.h"
#include "controls/gui_sync.h"
#include "controls/my_button.h"
#include "controls_fixture.h"
#include "input/input_object.h"
#include "objects/area_action_base.h"
#include "objects/drop_area.h"
#include "state/object_viewer_info.h"

using namespace engine;
using game::CharacterBase;
using game::GUIInfo;
using game::GUISync;
using Place = game::GUIState::Place;

namespace {

// An area action of a configured kind that does nothing.
class TestAction : public game::AreaActionBase {
 public:
  using Base = game::AreaActionBase;
  static void describe(TypeBuilder<TestAction>& b) { b.field("kind", &TestAction::kind); }
  DraggingType kind = DraggingType::Use;
  DraggingType type() const override { return kind; }
  void act() override {}
};

// Follows the synchroniser's "syncMatch".
class MatchListener : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<MatchListener>& b) { b.method("syncMatch", &MatchListener::syncMatch); }
  void syncMatch(bool m) {
    heard = true;
    last = m;
  }
  bool heard = false, last = false;
};

// A bar that refreshes the context after every click it hears, as item bars and button containers do; it
// gives up after a few rounds, so a click that re-enters without end fails the test instead of the stack.
class ClickRelay : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<ClickRelay>& b) {
    b.field("guiInfo", &ClickRelay::guiInfo).method("ButtonClicked", &ClickRelay::ButtonClicked);
  }
  Ref<GUIInfo> guiInfo;
  int clicks = 0;
  void ButtonClicked(Object*) {
    if (++clicks < 20)
      if (GUIInfo* info = guiInfo.get()) info->change();
  }
};

class GUISyncTest : public controlstest::ControlsTest {
 protected:
  void registerTestTypes(Registry& r) override {
    ControlsTest::registerTestTypes(r);
    r.add<TestAction>("TestAction");
    r.add<MatchListener>("MatchListener");
    r.add<ClickRelay>("ClickRelay");
  }

  // The scene root with its script (none when `script` is empty), the interface root with the baby, and
  // the control below it.
  void load(const std::string& control, const std::string& script = R"({"type": "Sequence"})") {
    std::string scriptObject = script.empty() ? "" : R"({"name": "Script", "components": [)" + script + "]},";
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "Inline"}],
      "children": [)" +
              scriptObject +
              R"({"name": "GUI", "components": [{"type": "GUIInfo"}, {"type": "ClickRelay", "guiInfo": "Root/GUI"}],
         "children": [{"name": "Baby", "components": [{"type": "CharacterBase"}]}, )" +
              control + "]}]}]}");
    info = world().find("Root/GUI")->getComponent<GUIInfo>();
    baby = world().find("Root/GUI/Baby")->getComponent<CharacterBase>();
    relay = world().find("Root/GUI")->getComponent<ClickRelay>();
    ASSERT_TRUE(info && baby && relay);
  }
  void babyState(const std::function<void(CharacterBase::State&)>& change) {
    CharacterBase::State s = baby->state();
    change(s);
    baby->setBaseState(s);  // the live record only: the context's copies stay as they were
  }
  template <class T>
  T* at(const std::string& path) {
    Object* o = world().find(path);
    return o ? o->getComponent<T>() : nullptr;
  }

  GUIInfo* info = nullptr;
  CharacterBase* baby = nullptr;
  ClickRelay* relay = nullptr;
};

// The bed control: three condition sets in priority order, a picture button with its input, an input
// object, and area actions of two kinds below it, one of them with a drop area and a selector.
const char* kBedControl = R"({"name": "Bed", "components": [
    {"type": "GUISync", "clickable": true, "draggable": true, "addAreaActions": true, "areaTypes": [2],
     "addCollidersWithAreas": true, "addAreaSelectors": true},
    {"type": "GUIState", "places": [3], "requireLight": false, "requireSleeping": true, "sleeping": true,
     "changeClick": true, "clickable": false, "draggableObjects": ["Root/GUI/Bed/Rattle"]},
    {"type": "GUIState", "places": [1, 5, 3], "requireQuiltUp": true, "quiltUp": false,
     "draggableObjects": ["Root/GUI/Bed/Duck"]},
    {"type": "GUIState", "places": [6], "requireLight": false, "requireWash": true, "changeDrag": true,
     "draggable": false},
    {"type": "ScreenPicture"}, {"type": "MyButton", "fadeTime": 0.1}, {"type": "DropAreaRect"},
    {"type": "ButtonInput"}, {"type": "InputObject"}],
  "children": [
    {"name": "Cot", "components": [{"type": "TestAction", "kind": 2}, {"type": "DropAreaRect"},
       {"type": "AreaSelector"}, {"type": "MatchListener"}]},
    {"name": "Bottle", "components": [{"type": "TestAction", "kind": 3}]},
    {"name": "Rattle", "components": [{"type": "ObjectViewerInfo"}]},
    {"name": "Duck", "components": [{"type": "ObjectViewerInfo"}]}]})";

TEST_F(GUISyncTest, firstConditionSetThatHoldsSwitchesTheWholeControl) {
  load(kBedControl);
  steps(2);  // the context's first evaluation and the late collection
  auto* sync = at<GUISync>("Root/GUI/Bed");
  auto* input = at<game::ButtonInput>("Root/GUI/Bed");
  auto* button = at<game::MyButton>("Root/GUI/Bed");
  auto* inputObject = at<game::InputObject>("Root/GUI/Bed");
  auto* cot = at<TestAction>("Root/GUI/Bed/Cot");
  auto* cotArea = at<game::DropAreaRect>("Root/GUI/Bed/Cot");
  auto* cotSelector = at<game::AreaSelector>("Root/GUI/Bed/Cot");
  auto* listener = at<MatchListener>("Root/GUI/Bed/Cot");
  auto* bottle = at<TestAction>("Root/GUI/Bed/Bottle");
  auto* rattle = at<game::ObjectViewerInfo>("Root/GUI/Bed/Rattle");
  auto* duck = at<game::ObjectViewerInfo>("Root/GUI/Bed/Duck");
  ASSERT_TRUE(sync && input && button && inputObject && cot && cotArea && cotSelector && listener && bottle && rattle &&
              duck);
  ASSERT_EQ(sync->areaActions.size(), 1u);  // only the kind listed
  EXPECT_TRUE(listener->heard);             // the context's first evaluation ran at its start

  struct Case {
    const char* situation;
    Place place;
    bool lighted, feed, wash;
    bool babySleeping, babyQuiltUp;      // the baby's live record
    bool mirrorSleeping, mirrorQuiltUp;  // the context's copies, which the states must not read
    bool matched, clickable, draggable, rattleDraggable, duckDraggable;
  };
  const Case cases[] = {
      {"lit room, quilt down: the second set", Place::Room, true, false, false, false, false, false, false, true, true,
       true, false, true},
      {"dark room: none", Place::Room, false, false, false, false, false, false, false, false, false, false, false,
       false},
      {"lit room, the baby's quilt up though the copy says down", Place::Room, true, false, false, false, true, false,
       false, false, false, false, false, false},
      {"lit room, quilt down though the copy says up", Place::Room, true, false, false, false, false, false, true, true,
       true, true, false, true},
      {"dark bed, baby asleep: the first set, not clickable", Place::Bed, false, false, false, true, false, false,
       false, true, false, true, true, false},
      {"lit bed, baby asleep: both hold, the first decides", Place::Bed, true, false, false, true, false, false, false,
       true, false, true, true, false},
      {"lit bed, baby awake: the second set", Place::Bed, true, false, false, false, false, false, false, true, true,
       true, false, true},
      {"dark bed, baby awake though the copy says asleep", Place::Bed, false, false, false, false, false, true, false,
       false, false, false, false, false},
      {"hug while feeding reads as the feeding place", Place::Hug, true, true, false, false, false, false, false, true,
       true, true, false, true},
      {"hug without feeding", Place::Hug, true, false, false, false, false, false, false, false, false, false, false,
       false},
      {"dressing in the bath mode reads as the bath: not draggable", Place::Dress, false, false, true, false, false,
       false, false, true, true, false, false, false},
      {"dressing without the bath mode", Place::Dress, false, false, false, false, false, false, false, false, false,
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    info->place = c.place;
    info->lighted = c.lighted;
    info->feed = c.feed;
    info->wash = c.wash;
    info->sleeping = c.mirrorSleeping;
    info->quiltUp = c.mirrorQuiltUp;
    babyState([&](CharacterBase::State& s) {
      s.sleeping = c.babySleeping;
      s.quiltUp = c.babyQuiltUp;
    });
    input->clicked = false;
    info->change();
    world().advance(0.5);  // the button's fade ends

    EXPECT_EQ(sync->match(), c.matched);
    EXPECT_EQ(listener->last, c.matched);
    EXPECT_EQ(input->clickable, c.clickable);
    EXPECT_EQ(input->draggable, c.draggable);
    EXPECT_FLOAT_EQ(button->transparency(), c.matched ? 0.5f : 0.25f);
    EXPECT_EQ(inputObject->enabled(), c.matched);
    EXPECT_EQ(cot->enabled(), c.matched);
    EXPECT_EQ(cotSelector->enabled(), c.matched);
    EXPECT_TRUE(cotArea->enabled());  // drop areas follow only with activeAreaObjects
    EXPECT_TRUE(cot->activedArea);
    EXPECT_TRUE(bottle->enabled());  // a kind not collected
    EXPECT_EQ(rattle->draggable, c.rattleDraggable);
    EXPECT_EQ(duck->draggable, c.duckDraggable);
  }
  // Nothing is reported but the services that the bare scene root lacks.
  EXPECT_EQ(errorLines({"Scene \"Inline\": the service resource", "Easer:"}), "");
}

TEST_F(GUISyncTest, activeAreaObjectsSwitchTheActionsFlagAndTheirDropAreas) {
  load(R"({"name": "Lamp", "components": [
      {"type": "GUISync", "addAreaActions": true, "areaTypes": [2, 8], "activeAreaObjects": true,
       "addCollidersWithAreas": true, "behaviours": ["Root/GUI/Lamp/Glow"]},
      {"type": "GUIState", "places": [1]}],
    "children": [
      {"name": "Switch", "components": [{"type": "TestAction", "kind": 8}, {"type": "DropAreaRect"}]},
      {"name": "Bare", "components": [{"type": "TestAction", "kind": 2}]},
      {"name": "Skipped", "components": [{"type": "TestAction", "kind": 2, "skipInEnumerations": true}]},
      {"name": "Glow", "components": [{"type": "MatchListener"}]}]})");
  steps(1);
  auto* sync = at<GUISync>("Root/GUI/Lamp");
  auto* lamp = at<TestAction>("Root/GUI/Lamp/Switch");
  auto* bare = at<TestAction>("Root/GUI/Lamp/Bare");
  auto* skipped = at<TestAction>("Root/GUI/Lamp/Skipped");
  auto* area = at<game::DropAreaRect>("Root/GUI/Lamp/Switch");
  auto* glow = at<MatchListener>("Root/GUI/Lamp/Glow");
  ASSERT_TRUE(sync && lamp && bare && skipped && area && glow);
  EXPECT_EQ(sync->colliders.size(), 1u);  // actions without a drop area add none

  for (bool lit : {false, true, false}) {
    SCOPED_TRACE(lit ? "lit" : "dark");
    info->place = Place::Room;
    info->lighted = lit;
    info->change();
    EXPECT_EQ(lamp->activedArea, lit);
    EXPECT_EQ(bare->activedArea, lit);
    EXPECT_TRUE(lamp->enabled());  // the flag is switched, not the component
    EXPECT_EQ(area->enabled(), lit);
    EXPECT_EQ(glow->enabled(), lit);
    EXPECT_TRUE(skipped->activedArea);  // left out of the enumeration
  }
}

TEST_F(GUISyncTest, withoutStatesAlwaysMatched) {
  load(R"({"name": "Always", "components": [{"type": "GUISync", "behaviours": ["Root/GUI/Always/Part"]}],
    "children": [{"name": "Part", "components": [{"type": "MatchListener"}]}]})");
  steps(1);
  auto* part = at<MatchListener>("Root/GUI/Always/Part");
  part->setEnabled(false);
  info->lighted = false;
  info->change();
  EXPECT_TRUE(at<GUISync>("Root/GUI/Always")->match());
  EXPECT_TRUE(part->enabled());
}

// The ways an evaluation can stand aside: no script in the scene, the script in its tutorial, the
// synchroniser itself disabled. The controls keep their state, also on "updateSync" broadcasts.
TEST_F(GUISyncTest, standsAsideWithoutScriptInTheTutorialAndWhenDisabled) {
  struct Case {
    const char* situation;
    std::string script;
    bool disabled;
  };
  const Case cases[] = {
      {"no script", "", false},
      {"tutorial", R"({"type": "Sequence", "doTutorial": true})", false},
      {"disabled synchroniser", R"({"type": "Sequence"})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    load(R"({"name": "Shelf", "components": [{"type": "GUISync", "behaviours": ["Root/GUI/Shelf/Part"],
        "clickable": true}, {"type": "GUIState", "places": [9]}, {"type": "ButtonInput", "clickable": true}],
      "children": [{"name": "Part", "components": [{"type": "MatchListener"}]}]})",
         c.script);
    auto* sync = at<GUISync>("Root/GUI/Shelf");
    auto* part = at<MatchListener>("Root/GUI/Shelf/Part");
    ASSERT_TRUE(sync && part);
    if (c.disabled) sync->setEnabled(false);
    steps(2);
    info->place = Place::Room;  // the state does not hold
    info->change();
    world().broadcast(world().find("Root"), "updateSync");
    EXPECT_TRUE(part->enabled());
    EXPECT_FALSE(part->heard);  // no "syncMatch" either
    EXPECT_FALSE(sync->match());
  }
}

TEST_F(GUISyncTest, childrenMadeInTheFirstFrameAreCollectedAFrameLater) {
  load(R"({"name": "Toys", "components": [{"type": "GUISync", "addAreaActions": true, "areaTypes": [1],
    "addAreaSelectors": true}, {"type": "GUIState", "places": [1]}]})");
  auto* sync = at<GUISync>("Root/GUI/Toys");
  Object* late = world().createObject("Late", &sync->object());
  auto* action = late->addComponent<TestAction>();
  action->kind = TestAction::DraggingType::Object;
  auto* selector = late->addComponent<game::AreaSelector>();
  EXPECT_TRUE(sync->areaActions.empty());
  steps(1);
  EXPECT_EQ(sync->areaActions.size(), 1u);
  EXPECT_EQ(sync->areaSelectors.size(), 1u);
  info->place = Place::Store;
  info->change();
  EXPECT_FALSE(action->enabled());
  EXPECT_FALSE(selector->enabled());

  // "setupAreaActions" (the garments manager's, after a garment change) collects again and evaluates.
  Object* garment = world().createObject("Garment", &sync->object());
  auto* worn = garment->addComponent<TestAction>();
  worn->kind = TestAction::DraggingType::Object;
  world().send(&sync->object(), "setupAreaActions");
  EXPECT_EQ(sync->areaActions.size(), 2u);
  EXPECT_FALSE(worn->enabled());
}

// Each evaluation clears a selected input: a tap deselects it through the click rules while it is
// clickable; the fast way drops the selection whatever the input is; without `unclick` it stays.
TEST_F(GUISyncTest, selectedInputIsClearedByATapOrDroppedFast) {
  struct Case {
    const char* situation;
    bool unclick, unclickFast, matched;
    bool selectedAfter;
    int clicks;  // "ButtonClicked" heard by the bar, which refreshes the context inside the tap
  };
  const Case cases[] = {
      {"tap on a matched input deselects it", true, false, true, false, 1},
      {"tap on an unmatched input does nothing: it stays selected", true, false, false, true, 0},
      {"fast on an unmatched input", true, true, false, false, 0},
      {"fast on a matched input", true, true, true, false, 0},
      {"no unclick", false, false, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    load(std::string(R"({"name": "Bath", "components": [{"type": "GUISync", "clickable": true, "unclick": )") +
         (c.unclick ? "true" : "false") + R"(, "unclickFast": )" + (c.unclickFast ? "true" : "false") +
         R"(}, {"type": "GUIState", "places": [6], "requireLight": false}, {"type": "ScreenPicture"},
        {"type": "MyButton"}, {"type": "ButtonInput", "deselectable": true, "sendDeactivations": true}]})");
    steps(1);
    auto* input = at<game::ButtonInput>("Root/GUI/Bath");
    info->place = c.matched ? Place::Wash : Place::Room;
    input->clicked = true;
    relay->clicks = 0;
    info->change();
    EXPECT_EQ(input->clicked, c.selectedAfter);
    EXPECT_EQ(relay->clicks, c.clicks);
  }
}

// A tap that leaves the input selected but still announces the click (not deselectable, announcing
// deactivations) makes the bar refresh the context inside the tap. The nested evaluation must not tap
// again; the input stays selected and the bar hears one click per outer evaluation.
TEST_F(GUISyncTest, tapThatKeepsTheSelectionDoesNotTapAgainFromTheNestedEvaluation) {
  load(R"({"name": "Feed", "components": [{"type": "GUISync", "clickable": true},
    {"type": "ScreenPicture"}, {"type": "MyButton"}, {"type": "ButtonInput", "sendDeactivations": true}]})");
  steps(1);
  auto* input = at<game::ButtonInput>("Root/GUI/Feed");
  input->clicked = true;
  relay->clicks = 0;
  info->change();
  EXPECT_EQ(relay->clicks, 1);
  EXPECT_TRUE(input->clicked);
  EXPECT_TRUE(input->clickable);
  info->change();  // the guard is released after the tap
  EXPECT_EQ(relay->clicks, 2);
}

}  // namespace
