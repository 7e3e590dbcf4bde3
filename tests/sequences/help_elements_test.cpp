// The help button: which element a press plays (priority first, chance among equals, only elements worth
// giving on active objects), the standard rule's flags and places, and what a help changes while it plays
// and puts back when it ends, is aborted, or finds nothing to say.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "controls/gui_info.h"
#include "engine/object.h"
#include "engine/random.h"
#include "scene/scene_fixture.h"
#include "scene/swap_scene.h"
#include "sequences/help_action.h"
#include "sequences/help_element.h"
#include "sequences/sequence.h"
#include "state/data.h"
#include "state/game_data.h"

namespace {

using testing_support::objectAt;

// A help step that notes its element's name when it starts and lasts `frames` frames (negative: for ever).
class SaidStep : public game::SequenceAction {
 public:
  using Base = game::SequenceAction;
  static void describe(engine::TypeBuilder<SaidStep>& b) { b.field("frames", &SaidStep::frames); }
  int frames = 0;
  static inline std::vector<std::string> said;
  engine::Routine act(game::SwapScene*) override {
    said.push_back(object().name());
    for (int i = 0; frames < 0 || i < frames; ++i) co_yield nullptr;
  }
};

// An element: a standard rule with `fields`, its step, and the object's own flags in `objectFields`.
std::string element(const std::string& name, int priority, const std::string& fields = "", int frames = 0,
                    const std::string& objectFields = "") {
  return R"({"name": ")" + name + "\"" + objectFields +
         R"(, "components": [{"type": "StandardHelpElement", "sequence": "Room/Script", "guiInfo": "Room/GUI",
             "priority": )" +
         std::to_string(priority) + fields + R"(}, {"type": "SaidStep", "frames": )" + std::to_string(frames) + "}]}";
}

class HelpButton : public scenetest::SceneTest {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    SceneTest::registerTestTypes(r);
    r.add<SaidStep>("SaidStep");
  }
  void SetUp() override {
    SceneTest::SetUp();
    SaidStep::said.clear();
  }
  // The room with the interface context (light on), a hidden-during-help object, the runner, the help button
  // listing `names` and the element objects `elements`.
  void load(const std::vector<std::string>& names, const std::string& elements) {
    std::string refs;
    for (const auto& n : names) refs += (refs.empty() ? "\"Room/" : ", \"Room/") + n + "\"";
    writeRootScene("Room", "",
                   inputStackChild() + R"(,
        {"name": "GUI", "components": [{"type": "GUIInfo", "lighted": true}]},
        {"name": "Hidden"},
        {"name": "Script", "components": [{"type": "Sequence", "scene": "Room", "firstWait": -1}]},
        {"name": "Help", "components": [{"type": "HelpAction", "elements": [)" +
                       refs + R"(], "disableDuringHelp": ["Room/Hidden"]}]},)" + elements);
    ASSERT_TRUE(world().loadScene("Room"));
    steps(1);
    help = objectAt(world(), "Room/Help")->getComponent<game::HelpAction>();
    gui = objectAt(world(), "Room/GUI")->getComponent<game::GUIInfo>();
  }
  game::Sequence* runner() { return objectAt(world(), "Room/Script")->getComponent<game::Sequence>(); }
  bool hiddenShown() { return objectAt(world(), "Room/Hidden")->activeSelf(); }
  // Presses the help button `n` times, each short help over before the next press.
  std::map<std::string, int> press(int n) {
    SaidStep::said.clear();
    for (int i = 0; i < n; ++i) {
      help->ButtonClicked();
      steps(2);
    }
    std::map<std::string, int> counts;
    for (const auto& s : SaidStep::said) ++counts[s];
    return counts;
  }
  game::HelpAction* help = nullptr;
  game::GUIInfo* gui = nullptr;
};

TEST_F(HelpButton, theHighestPriorityWorthGivingPlaysAndEqualsShareTheChanceRepeatablyForASeed) {
  load({"Low", "HighA", "HighB"}, element("Low", 1) + "," + element("HighA", 5) + "," + element("HighB", 5));
  EXPECT_EQ(help->orderedKeys, (std::vector<int>{5, 1}));
  help->r = engine::Random(11);
  const auto counts = press(400);
  EXPECT_EQ(counts.count("Low"), 0u);
  EXPECT_GT(counts.at("HighA"), 140);
  EXPECT_GT(counts.at("HighB"), 140);
  EXPECT_EQ(counts.at("HighA") + counts.at("HighB"), 400);
  const std::vector<std::string> first = SaidStep::said;
  help->r = engine::Random(11);
  press(400);
  EXPECT_EQ(SaidStep::said, first);
}

TEST_F(HelpButton, elementsOnInactiveObjectsDisabledOrNotWorthGivingAreNeverChosen) {
  load({"Low", "Inactive", "Disabled", "Skipped", "Dark", "Unlit"},
       element("Low", 1) + "," + element("Inactive", 5, "", 0, R"(, "active": false)") + "," +
           element("Disabled", 5, R"(, "enabled": false)") + "," + element("Skipped", 5, R"(, "normallySkip": true)") +
           "," + element("Dark", 5, R"(, "lighted": "False")") + "," + element("Unlit", 5, R"(, "wash": "True")"));
  EXPECT_EQ(press(20), (std::map<std::string, int>{{"Low", 20}}));
}

TEST_F(HelpButton, theStandardRuleTestsTheContextFlagsAndPlaces) {
  load({"E"}, element("E", 0));
  auto* e = objectAt(world(), "Room/E")->getComponent<game::StandardHelpElement>();
  using V = game::StandardHelpElement::BooleanValue;
  using P = game::GUIState::Place;
  struct Case {
    const char* what;
    bool lighted, wash, sleeping;
    P place;
    V lightedTest, washTest, sleepingTest;
    std::vector<P> places;
    bool worth;
  } cases[] = {
      {"defaults, light on", true, false, false, P::Room, V::True, V::Ignored, V::Ignored, {}, true},
      {"defaults, light off", false, false, false, P::Room, V::True, V::Ignored, V::Ignored, {}, false},
      {"light ignored", false, true, true, P::Room, V::Ignored, V::Ignored, V::Ignored, {}, true},
      {"wash must be clear", true, true, false, P::Room, V::True, V::False, V::Ignored, {}, false},
      {"sleeping must be set", true, false, true, P::Room, V::True, V::Ignored, V::True, {}, true},
      {"place listed", true, false, false, P::Bed, V::True, V::Ignored, V::Ignored, {P::Room, P::Bed}, true},
      {"place not listed", true, false, false, P::Store, V::True, V::Ignored, V::Ignored, {P::Room}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gui->lighted = c.lighted;
    gui->wash = c.wash;
    gui->sleeping = c.sleeping;
    gui->place = c.place;
    e->lighted = c.lightedTest;
    e->wash = c.washTest;
    e->sleeping = c.sleepingTest;
    e->places = c.places;
    EXPECT_EQ(e->actived(), c.worth);
  }
}

TEST_F(HelpButton, aPlayingHelpRefusesPressesUntilItEndsOrIsAbortedAndThenEverythingComesBack) {
  load({"Long"}, element("Long", 0, "", -1));
  help->ButtonClicked();
  EXPECT_FALSE(help->executed);
  EXPECT_TRUE(gui->drNidora);
  EXPECT_FALSE(hiddenShown());
  help->ButtonClicked();
  steps(3);
  EXPECT_EQ(SaidStep::said.size(), 1u);

  // The back key aborts the help: the button, the doctor flag and the hidden object are back as after an end.
  EXPECT_TRUE(runner()->back());
  EXPECT_TRUE(help->executed);
  EXPECT_FALSE(gui->drNidora);
  EXPECT_TRUE(hiddenShown());
  help->ButtonClicked();
  EXPECT_EQ(SaidStep::said.size(), 2u);
}

TEST_F(HelpButton, aPressWithNothingWorthGivingLeavesTheRoomAsItWas) {
  load({"Dark"}, element("Dark", 0, R"(, "lighted": "False")"));
  help->ButtonClicked();
  EXPECT_TRUE(SaidStep::said.empty());
  EXPECT_TRUE(help->executed);
  EXPECT_FALSE(gui->drNidora);
  EXPECT_TRUE(hiddenShown());
}

TEST_F(HelpButton, theSwitchAndTheTutorialRefusePressesButAStartedElementStillPlays) {
  load({"E"}, element("E", 0, "", -1));
  auto* e = objectAt(world(), "Room/E")->getComponent<game::StandardHelpElement>();
  help->actived = false;
  help->ButtonClicked();
  EXPECT_TRUE(SaidStep::said.empty());
  help->startHelpElement(e);
  EXPECT_EQ(SaidStep::said, (std::vector<std::string>{"E"}));
  EXPECT_TRUE(help->executed);  // a started element does not mark the button busy
  EXPECT_TRUE(gui->drNidora);
  EXPECT_TRUE(runner()->back());

  help->actived = true;
  game::SwapScene::GetData()->getData<game::GameData>("game")->withTutorial = true;
  help->ButtonClicked();
  help->startHelpElement(e);
  EXPECT_EQ(SaidStep::said.size(), 1u);
  EXPECT_FALSE(gui->drNidora);
}

}  // namespace
