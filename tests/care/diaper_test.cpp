// Changing the diaper: the check on the baby opens the diaper viewer on the dirty diaper among the clean ones
// while a change is due, or on the clean one alone; the viewer's own set-up has the last word, and closing
// it on a clean diaper completes the due change once. Around it: hiding the diaper and the diaper help.
#include <gtest/gtest.h>

#include <string>

#include "care/diaper_check.h"
#include "care/objective_cry.h"
#include "controls/move_hand.h"
#include "objectives_fixture.h"
#include "objects/object_viewer.h"
#include "objects/object_viewer_input.h"
#include "sequences/help_action.h"
#include "sequences/help_element.h"

namespace {

using game::DiaperCheck;
using game::ObjectiveDiaper;
using game::ObjectViewer;
using game::ObjectViewerInput;

// A help element that is always worth giving; its one step waits until it is ended.
class AnyHelp : public game::HelpElement {
 public:
  using Base = game::HelpElement;
  static void describe(engine::TypeBuilder<AnyHelp>&) {}
  bool actived() override { return true; }
};

// One diaper objective that gets dirty at 08:03:20 and is to be changed before noon; the check, and the
// diaper viewer (item 0 dirty, items 1 and 2 clean) whose configurator is switched on while it is open.
class Diapers : public caretest::ObjectivesRoom {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    ObjectivesRoom::registerTestTypes(r);
    r.add<AnyHelp>("AnyHelp");
  }

  void build(const std::string& checkFields = R"("objective": "Room/Objectives/A")") {
    at(2024, 5, 1, 7);
    const std::string configurator = R"({"object": "Room/Objectives/Viewer", "component": "DiaperConfigurator"})";
    writeRoom(caretest::objective("ObjectiveDiaper", "A",
                                  R"("baseObjective": true, "startTime": 28800, "stopTime": 43200,
                                     "startInitTime": 29000, "stopInitTime": 29001, "duration": 7200,
                                     "diaperCheck": "Room/Objectives/Check", "diaperConfigurator": )" +
                                      configurator) +
              R"(, {"name": "Items", "components": [{"type": "ReorderableListBoxCollider",
                    "list": ["Room/Objectives/Items/Dirty", "Room/Objectives/Items/Clean", "Room/Objectives/Items/Other"]}],
                  "children": [{"name": "Dirty", "components": [{"type": "BoxCollider"}]},
                               {"name": "Clean", "components": [{"type": "BoxCollider"}]},
                               {"name": "Other", "components": [{"type": "BoxCollider"}]}]},
                 {"name": "Viewer", "components": [
                   {"type": "ObjectViewer", "objectsToExpand": "Room/Objectives/Items", "enable": [)" +
              configurator + R"(]},
                   {"type": "ObjectViewerInput"},
                   {"type": "DiaperConfigurator", "enabled": false, "objectives": ["Room/Objectives/A"]}]},
                 {"name": "Check", "components": [{"type": "Reference", "referenced": "Room/Objectives/Viewer"},
                   {"type": "DiaperCheck", )" +
              checkFields + "}]}");
    enterRoom();
  }
  ObjectViewer* viewer() { return current().find("Room/Objectives/Viewer")->getComponent<ObjectViewer>(); }
  ObjectViewerInput* input() { return current().find("Room/Objectives/Viewer")->getComponent<ObjectViewerInput>(); }
  DiaperCheck* check() { return current().find("Room/Objectives/Check")->getComponent<DiaperCheck>(); }
  ObjectiveDiaper* diaper() { return goal<ObjectiveDiaper>("A"); }
  // Taps the baby and waits until the viewer is open.
  void openViewer() {
    check()->act();
    wait(viewer()->expansionTime + 0.2);
    ASSERT_TRUE(viewer()->expanded());
  }
  // A tap on the centred diaper chooses it and closes the viewer.
  void choose() {
    input()->act();
    wait(viewer()->expansionTime + 0.2);
    ASSERT_FALSE(viewer()->expanded());
  }
  void swipeToClean() {
    viewer()->swipe(ObjectViewer::Swipe::Right, 0.1f);
    wait(0.5);
    ASSERT_EQ(viewer()->centralObject, 1);
  }
};

TEST_F(Diapers, aDueChangeIsDoneOnlyByClosingTheViewerOnACleanDiaperAndOnlyOnce) {
  build();
  at(2024, 5, 1, 8, 10);
  ASSERT_TRUE(diaper()->inTime());
  openViewer();
  EXPECT_EQ(viewer()->centralObject, 0);
  EXPECT_TRUE(viewer()->showOtherObjects);
  EXPECT_FALSE(viewer()->likeIfOnlyOne);
  EXPECT_TRUE(input()->swipeEnabled);
  EXPECT_TRUE(check()->dirty);
  choose();  // the dirty diaper is still in the middle
  EXPECT_FALSE(diaper()->done());

  openViewer();
  swipeToClean();
  choose();
  EXPECT_TRUE(diaper()->done());
  const int points = status()->parentPoints;
  EXPECT_GT(points, 0);
  EXPECT_TRUE(store()->dataType<game::GameData>()->diaperHelpDone);

  // Changed: the next look shows the clean diaper alone, and closing pays nothing more.
  openViewer();
  EXPECT_FALSE(check()->dirty);
  EXPECT_EQ(viewer()->centralObject, 1);
  EXPECT_FALSE(viewer()->showOtherObjects);
  EXPECT_TRUE(viewer()->likeIfOnlyOne);
  EXPECT_FALSE(input()->swipeEnabled);
  choose();
  EXPECT_EQ(status()->parentPoints, points);
}

TEST_F(Diapers, withNoChangeDueTheCleanDiaperShowsAloneAndClosingCompletesNothing) {
  build();
  at(2024, 5, 1, 8, 1);  // before the diaper gets dirty
  openViewer();
  EXPECT_EQ(viewer()->centralObject, 1);
  EXPECT_FALSE(input()->swipeEnabled);
  EXPECT_TRUE(viewer()->likeIfOnlyOne);
  choose();
  EXPECT_FALSE(diaper()->done());
  EXPECT_EQ(status()->parentPoints, 0);
}

TEST_F(Diapers, theViewersOwnSetUpOverridesWhatTheCheckChose) {
  // A check with no objective to ask keeps its configured state; the viewer's configurator decides at the
  // opening from the objectives themselves, whichever way the two disagree.
  struct Case {
    const char* checkFields;
    int minute;
    int central;
    bool swipe;
  };
  const Case cases[] = {
      {R"("dirty": true)", 1, 1, false},   // the check says dirty, nothing is due
      {R"("dirty": false)", 10, 0, true},  // the check says clean, a change is due
  };
  for (const Case& c : cases) {
    build(c.checkFields);
    at(2024, 5, 1, 8, c.minute);
    openViewer();
    EXPECT_EQ(viewer()->centralObject, c.central) << c.checkFields;
    EXPECT_EQ(input()->swipeEnabled, c.swipe) << c.checkFields;
    viewer()->back();
    wait(viewer()->expansionTime + 0.2);
    EXPECT_FALSE(diaper()->done()) << "backing out completes nothing";
  }
}

class DiaperModel : public testing_support::WorldFixture {};

TEST_F(DiaperModel, hidingTwiceThenShowingLeavesTheDiaperHidden) {
  loadScene(R"({"objects": [{"name": "Baby", "components": [{"type": "DiaperHide", "diaper": "Baby/Diaper"}],
      "children": [{"name": "Diaper"}]}]})");
  auto* hide = world().find("Baby")->getComponent<game::DiaperHide>();
  engine::Object* model = world().find("Baby/Diaper");
  hide->showDiaper(false);
  EXPECT_FALSE(model->activeSelf());
  hide->showDiaper(true);
  EXPECT_TRUE(model->activeSelf());
  hide->showDiaper(false);
  hide->showDiaper(false);  // remembers the diaper as hidden
  hide->showDiaper(true);
  EXPECT_FALSE(model->activeSelf());
}

// The help points at the baby a few seconds after the room opens, while a change is due and the diaper help
// was never done.
class DiaperHelp : public Diapers {
 protected:
  void buildHelp() {
    at(2024, 5, 1, 8, 10);
    writeRoom(caretest::objective("ObjectiveDiaper", "A",
                                  R"("baseObjective": true, "startTime": 28800, "stopTime": 43200,
                                     "startInitTime": 29000, "stopInitTime": 29001)") +
              R"(, {"name": "Help", "components": [{"type": "HelpAction"}, {"type": "Sequence"},
                   {"type": "SequenceWait"}, {"type": "AnyHelp", "sequence": "Room/Objectives/Help"}]},
                 {"name": "Pointer", "components": [{"type": "MoveHandBase", "enabled": false},
                   {"type": "EnableDiaperHelp", "enabled": false, "helpAction": "Room/Objectives/Help", "helpElement": "Room/Objectives/Help",
                    "objectives": ["Room/Objectives/A"]}]})");
    enterRoom();
  }
  engine::Object* pointer() { return current().find("Room/Objectives/Pointer"); }
  void switchHelp(bool on) { pointer()->getComponent<game::EnableDiaperHelp>()->setEnabled(on); }
  engine::Behaviour* hand() { return pointer()->getComponent<game::MoveHandBase>(); }
  game::HelpAction* help() { return current().find("Room/Objectives/Help")->getComponent<game::HelpAction>(); }
};

TEST_F(DiaperHelp, showsAfterThreeSecondsOnlyUntilTheFirstChange) {
  buildHelp();
  switchHelp(true);
  wait(2.5);
  EXPECT_FALSE(hand()->enabled());
  wait(1);
  EXPECT_TRUE(hand()->enabled());
  EXPECT_FALSE(help()->executed) << "the help element is playing";

  // Leaving ends the hand and the help.
  switchHelp(false);
  EXPECT_FALSE(hand()->enabled());
  EXPECT_TRUE(help()->executed);

  // Once a diaper was changed the help never shows again.
  store()->dataType<game::GameData>()->diaperHelpDone = true;
  switchHelp(true);
  wait(4);
  EXPECT_FALSE(hand()->enabled());
  EXPECT_TRUE(help()->executed);
}

TEST_F(DiaperHelp, aSetUpPendingWhenTheHelpIsSwitchedOffStillRuns) {
  buildHelp();
  switchHelp(true);
  wait(1);
  switchHelp(false);
  wait(3);
  EXPECT_TRUE(hand()->enabled());
}

}  // namespace
