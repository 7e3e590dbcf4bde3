// Item bars and their picture buttons: opening and closing, automatic retraction, drags and swipes on the
// bar, button looks, click routing and the drop of a dragged button.
#include <gmock/gmock.h>

#include "controls/bar_drag_info.h"
#include "controls/bar_input.h"
#include "controls/button_input.h"
#include "controls/my_button.h"
#include "controls_fixture.h"
#include "input/input_object.h"
#include "objects/drop_area.h"

using namespace engine;
using controlstest::takeHeard;
using game::BarDragInfo;
using game::DragGesture;
using game::InputHighlighterButton;
using game::MyButton;
using testing::ElementsAre;

namespace {

class Bar : public controlstest::ControlsTest {
 protected:
  // Bar > C, A, B (picture buttons; sorted by name in the bar), each with a clickable input and a probe. The
  // bar asks the collection Areas, whose one area is Baby; Handle opens and closes it; Script is the scene's
  // sequence.
  void SetUp() override { load(""); }
  void load(const std::string& barFields, bool tutorial = false) {
    std::string button = R"({"type": "ScreenPicture"}, {"type": "MyButton"}, {"type": "InputObject"},
        {"type": "ButtonInput", "clickable": true}, {"type": "Probe"})";
    loadScene(R"({"objects": [{"name": "Bar", "components": [{"type": "BarDragInfo", "mainBar": true,
        "autoRetractTime": 30, "dropArea": "Areas", "sequence": "Script")" +
              barFields + R"(}, {"type": "Probe"}, {"type": "BarInput"}], "children": [
      {"name": "C", "components": [)" +
              button + R"(]},
      {"name": "A", "components": [)" +
              button + R"(]},
      {"name": "B", "components": [)" +
              button + R"(]}]},
      {"name": "Areas", "components": [{"type": "DropAreaCollection"}], "children": [
        {"name": "Baby", "components": [{"type": "DropAreaRect", "rect": {"x": 400, "y": 400, "width": 200,
            "height": 200}}]}]},
      {"name": "Handle", "components": [{"type": "BarDragInput", "bar": "Bar"}]},
      {"name": "Script", "components": [{"type": "Sequence", "doTutorial": )" +
              std::string(tutorial ? "true" : "false") + R"(}]}]})");
    bar = world().find("Bar")->getComponent<BarDragInfo>();
    takeHeard();
  }
  MyButton* button(const char* name) { return world().find(std::string("Bar/") + name)->getComponent<MyButton>(); }
  float alpha(const char* name) { return button(name)->picture()->color.a; }
  // Seconds until the bar starts closing (its expansion drops), or -1 within `limit`.
  double untilClosing(double limit) {
    double start = world().time();
    while (world().time() - start < limit) {
      world().step();
      if (bar->expansion < 1) return world().time() - start;
    }
    return -1;
  }
  BarDragInfo* bar = nullptr;
};

TEST_F(Bar, buttonsAreTheChildrenByName) {
  ASSERT_EQ(bar->buttons.size(), 3u);
  EXPECT_EQ(bar->buttons[0]->object().name(), "A");
  EXPECT_EQ(bar->buttons[2]->object().name(), "C");
}

TEST_F(Bar, retractionIsOffUntilStartedThenArmedByTheLastRelease) {
  bar->autoRetract();
  EXPECT_EQ(untilClosing(40), -1);  // not started: an open bar never closes by itself

  bar->startAutoRetract();
  bar->stopAutoRetract();  // two nested holds (a drag while the viewer is open)
  bar->stopAutoRetract();
  bar->autoRetract();
  EXPECT_EQ(untilClosing(40), -1);
  bar->autoRetract();
  EXPECT_NEAR(untilClosing(40), 30, 0.05);
  world().advance(1.5);
  EXPECT_EQ(bar->expansion, 0);
  EXPECT_THAT(takeHeard(), testing::IsEmpty());  // no receiver set
}

TEST_F(Bar, aHoldCancelsThePendingRetractionAndAClickRestartsIt) {
  bar->startAutoRetract();
  world().advance(20);
  bar->stopAutoRetract();
  EXPECT_EQ(untilClosing(40), -1);
  bar->autoRetract();
  world().advance(20);
  button("A")->getComponent<game::ButtonInput>()->forceClick(false);
  EXPECT_NEAR(untilClosing(40), 30, 0.05);
}

TEST_F(Bar, aBarNotFullyOutClearsItsHoldsAndArmsNothing) {
  bar->startAutoRetract();
  bar->stopAutoRetract();
  bar->stopAutoRetract();
  bar->setupPositions(0.5f);
  bar->autoRetract();
  EXPECT_EQ(bar->autoRetractIndentation, 0);
  EXPECT_FALSE(bar->isInvoking("doAutoRetract"));
}

TEST_F(Bar, negativeDelaySwitchesRetractionOff) {
  bar->autoRetractTime = -1;
  bar->startAutoRetract();
  EXPECT_FALSE(bar->isInvoking("doAutoRetract"));
}

TEST_F(Bar, activeAndDisabledButtonsAreInactiveAtOnceOthersFadeBack) {
  const float active = 0.5f, inactive = 0.25f;
  bar->disabledButtons = {Ref<Object>(&button("C")->object())};
  bar->setActiveButton(button("A"));
  EXPECT_FLOAT_EQ(alpha("A"), -0.5f);  // a fast fade overshoots for one frame
  world().step();
  EXPECT_FLOAT_EQ(alpha("A"), inactive);
  EXPECT_FLOAT_EQ(alpha("B"), active);
  EXPECT_FLOAT_EQ(alpha("C"), inactive);
  EXPECT_EQ(bar->getActiveButton(), button("A"));

  bar->setActiveButton(nullptr);
  world().step();
  EXPECT_GT(alpha("A"), inactive);
  EXPECT_LT(alpha("A"), active);
  world().advance(0.6);
  EXPECT_FLOAT_EQ(alpha("A"), active);
  EXPECT_FLOAT_EQ(alpha("C"), inactive);
  EXPECT_EQ(bar->getActiveButton(), nullptr);
}

TEST_F(Bar, aClickedButtonGetsItsClickAction) {
  button("B")->getComponent<game::ButtonInput>()->forceClick(false);
  EXPECT_THAT(takeHeard(), ElementsAre("B:ButtonClicked B", "B:clickAction", "Bar:ButtonClicked B"));
  button("B")->getComponent<game::ButtonInput>()->forceClick(false);  // already selected: not announced
  EXPECT_THAT(takeHeard(), testing::IsEmpty());
  bar->mainBar = false;
  button("A")->getComponent<game::ButtonInput>()->forceClick(false);
  EXPECT_THAT(takeHeard(), ElementsAre("A:ButtonClicked A", "Bar:ButtonClicked A"));
}

TEST_F(Bar, pressIconShowsThePictureAndSwitchesOffTheActionBehaviours) {
  MyButton* b = button("A");
  b->normalImage = std::make_shared<Texture2D>(2, 2);
  b->pressedImage = std::make_shared<Texture2D>(2, 2);
  auto* input = b->getComponent<game::ButtonInput>();
  for (bool press : {true, false, true}) {
    input->setEnabled(true);
    b->disableOnAction = {Ref<Behaviour>(input)};
    b->pressIcon(press);
    EXPECT_EQ(b->pressed, press);
    EXPECT_EQ(b->picture()->texture, press ? b->pressedImage : b->normalImage);
    EXPECT_FALSE(input->enabled());
  }
  input->unselect();
  EXPECT_FALSE(b->pressed);
  EXPECT_EQ(b->picture()->texture, b->normalImage);
}

// Opening and closing animations, and what their ends arm.

TEST_F(Bar, anOpeningRunsOutBouncesBackAndArmsTheRetraction) {
  bar->instantExpansion(false);
  bar->startAutoRetract();
  bar->receiver = world().find("Bar")->getComponent<controlstest::Probe>();
  bar->stopAutoRetract();  // a hold: the animation clears it
  const double start = world().time();
  bar->animate(false);
  double reachedOpen = -1, ended = -1;
  float lowestAfterOpen = 1;
  while (world().time() - start < 3 && ended < 0) {
    world().step();
    if (reachedOpen < 0 && bar->expansion == 1) reachedOpen = world().time() - start;
    else if (reachedOpen >= 0) lowestAfterOpen = std::min(lowestAfterOpen, bar->expansion);
    if (!controlstest::heard().empty()) ended = world().time() - start;
  }
  // One second out, then bounces of 0.05 (two halves of 0.15 s), 0.0025 and 0.000125.
  EXPECT_NEAR(reachedOpen, 1, 0.02);
  EXPECT_NEAR(lowestAfterOpen, 0.95f, 0.002f);
  EXPECT_NEAR(ended, 1.316, 0.04);
  EXPECT_THAT(takeHeard(), ElementsAre("Bar:barExpansion opened"));
  EXPECT_EQ(bar->expansion, 1);
  EXPECT_EQ(bar->autoRetractIndentation, 0);
  EXPECT_NEAR(untilClosing(40), 30, 0.05);

  // The closing takes a second, straight in, without bounces; the pictures go at 0.
  float previous = bar->expansion;
  const double closing = world().time();
  while (controlstest::heard().empty() && world().time() - closing < 2) {
    world().step();
    EXPECT_LE(bar->expansion, previous);
    previous = bar->expansion;
  }
  EXPECT_NEAR(world().time() - closing, 1, 0.04);
  EXPECT_THAT(takeHeard(), ElementsAre("Bar:barExpansion closed"));
  EXPECT_FALSE(button("A")->picture()->enabled());
}

TEST_F(Bar, onlyTheBouncesCutShortAndTheInstantRunArmTheRetraction) {
  struct Case {
    const char* fields;
    bool armed;
  };
  const Case cases[] = {
      {"", true},                                     // the fourth bounce is too short: armed
      {R"(, "animationLinearTime": 0)", true},        // no time at all: set at once, armed
      {R"(, "bounchExpanding": false)", false},       // no bounces: the normal end
      {R"(, "animationBounchMaxNumber": 1)", false},  // the bounce count reached: the normal end
      {R"(, "animationBounchMinHeight": 0.01)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    load(c.fields);
    bar->instantExpansion(false);
    bar->startAutoRetract();
    bar->receiver = world().find("Bar")->getComponent<controlstest::Probe>();
    bar->animate(false);
    world().advance(2);
    EXPECT_EQ(bar->expansion, 1);
    EXPECT_THAT(takeHeard(), ElementsAre("Bar:barExpansion opened"));
    EXPECT_EQ(bar->isInvoking("doAutoRetract"), c.armed);
  }
}

// Releasing a hold that was never taken (an opening set at once, a drop whose drag never started) leaves
// the counter at 0, so later nested holds still need one release each.
TEST_F(Bar, aReleaseWithoutAHoldLeavesNoCredit) {
  for (bool instantOpening : {true, false}) {
    SCOPED_TRACE(instantOpening ? "instant opening" : "drop without a drag start");
    load(R"(, "animationLinearTime": 0)");
    bar->startAutoRetract();
    if (instantOpening) {
      bar->animate(false);
    } else {
      MyButton::DragInfo info;
      info.button = &button("A")->object();
      bar->ButtonDragged(info);
    }
    EXPECT_TRUE(bar->isInvoking("doAutoRetract"));
    EXPECT_EQ(bar->autoRetractIndentation, 0);
    bar->stopAutoRetract();
    bar->stopAutoRetract();
    bar->autoRetract();
    EXPECT_FALSE(bar->isInvoking("doAutoRetract"));
    bar->autoRetract();
    EXPECT_TRUE(bar->isInvoking("doAutoRetract"));
  }
}

TEST_F(Bar, aNewAnimationReplacesTheRunningOne) {
  bar->instantExpansion(false);
  bar->animate(false);
  world().advance(0.5);
  bar->animate(true);  // half out: closes in half a second
  world().advance(0.55);
  EXPECT_EQ(bar->expansion, 0);
  world().advance(2);
  EXPECT_EQ(bar->expansion, 0);
}

// Drags and swipes on the handle and on the bar itself.

DragGesture::DragInfo dragEvent(float dy, bool start, bool stop) {
  DragGesture::DragInfo info;
  info.start = start;
  info.stop = stop;
  info.startPos = {500, 1000};
  info.endPos = {500, 1000 + dy};
  return info;
}

TEST_F(Bar, aDragFollowsTheFingerThenSnapsOpenOrClosed) {
  struct Case {
    float from;    // expansion before the drag
    float dy;      // vertical finger travel, pixels (1920 high, 1.2 expansions per screen height)
    float during;  // the expansion under the finger
    float end;     // after the animation
  };
  const Case cases[] = {
      {0, -240, 0.15f, 0}, {0, -400, 0.25f, 1},  // from closed: below 0.2 snaps closed
      {1, 640, 0.6f, 1},   {1, 800, 0.5f, 0},    // from open: pushed in by half closes
      {0, 400, 0, 0},      {1, -400, 1, 1},      // pushed beyond the ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " by " << c.dy);
    auto* handle = world().find("Handle")->getComponent<game::BarDragInput>();
    bar->instantExpansion(c.from == 1);
    handle->drag(dragEvent(0, true, false));
    handle->drag(dragEvent(c.dy, false, false));
    EXPECT_NEAR(bar->expansion, c.during, 1e-6f);
    handle->drag(dragEvent(c.dy, false, true));
    world().advance(2);
    EXPECT_EQ(bar->expansion, c.end);
  }
}

TEST_F(Bar, draggingTheBarItselfHoldsItsRetraction) {
  auto* input = world().find("Bar")->getComponent<game::BarInput>();
  ASSERT_EQ(input->bar.get(), bar);
  bar->startAutoRetract();
  input->drag(dragEvent(0, true, false));
  EXPECT_EQ(untilClosing(40), -1);
  input->drag(dragEvent(0, false, true));  // released where it began: open, and the delay starts again
  EXPECT_NEAR(untilClosing(40), 30, 0.05);
}

TEST_F(Bar, theHandleAndTheBarReadTheSwipeOppositely) {
  struct Case {
    bool onBar;
    float dy;
    float end;
  };
  const Case cases[] = {{false, -1, 0}, {false, 1, 1}, {false, 0, 1}, {true, 1, 0}, {true, -1, 1}, {true, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.onBar ? "bar" : "handle") << " swiped " << c.dy);
    game::BarDragInput* input = c.onBar ? world().find("Bar")->getComponent<game::BarInput>()
                                        : world().find("Handle")->getComponent<game::BarDragInput>();
    bar->instantExpansion(c.end == 0);
    input->swipe({0.3f, c.dy});
    world().advance(2);
    EXPECT_EQ(bar->expansion, c.end);
  }
}

// The drop of a dragged button: the drag's messages as the button sends them upwards.

class BarDrop : public Bar {
 protected:
  void drag(const char* name, const char* message, Vec2 at) {
    MyButton::DragInfo info;
    info.button = &button(name)->object();
    info.position = at;
    world().sendUpwards(&button(name)->object(), message, MessageArg(info));
  }
  void dragAndDrop(const char* name, Vec2 at) {
    drag(name, "ButtonDragging", {300, 300});
    drag(name, "ButtonDragged", at);
  }
  static constexpr Vec2 onBaby{500, 500}, nowhere{50, 50};
  static constexpr float active = 0.5f, inactive = 0.25f;
};

TEST_F(BarDrop, draggingDimsTheOthersAndHoldsTheRetractionUntilTheDrop) {
  bar->startAutoRetract();
  drag("A", "ButtonDragging", {300, 300});
  EXPECT_TRUE(bar->currentDragging);
  world().step();
  EXPECT_FLOAT_EQ(alpha("B"), inactive);
  EXPECT_FLOAT_EQ(alpha("C"), inactive);
  EXPECT_EQ(untilClosing(40), -1);
  drag("A", "ButtonDragged", onBaby);
  EXPECT_FALSE(bar->currentDragging);
  EXPECT_NEAR(untilClosing(40), 30, 0.05);
}

TEST_F(BarDrop, aDropOnAnAreaMakesTheButtonActiveAndFadesTheOthersBack) {
  dragAndDrop("A", onBaby);
  world().step();
  EXPECT_EQ(bar->getActiveButton(), button("A"));
  EXPECT_FLOAT_EQ(alpha("A"), inactive);
  EXPECT_LT(alpha("B"), active);  // fading back in
  world().advance(0.6);
  EXPECT_FLOAT_EQ(alpha("B"), active);
  EXPECT_FLOAT_EQ(alpha("A"), inactive);

  button("B")->activable = false;  // a button without an activity of its own clears the active one
  dragAndDrop("B", onBaby);
  EXPECT_EQ(bar->getActiveButton(), nullptr);
}

TEST_F(BarDrop, aDropOutsideEveryAreaBringsTheDimmedButtonsBackAtOnceAndKeepsTheActiveOne) {
  bar->setActiveButton(button("C"));
  world().advance(1);
  dragAndDrop("A", nowhere);
  world().step();
  EXPECT_FLOAT_EQ(alpha("A"), active);
  EXPECT_FLOAT_EQ(alpha("B"), active);
  EXPECT_FLOAT_EQ(alpha("C"), inactive);
  EXPECT_EQ(bar->getActiveButton(), button("C"));
}

TEST_F(BarDrop, inTutorialModeAClickOrADropLocksEveryButton) {
  for (bool click : {true, false}) {
    SCOPED_TRACE(click ? "click" : "drop");
    load("", true);
    if (click) {
      bar->ButtonClicked(&button("B")->object());
      EXPECT_THAT(takeHeard(), ElementsAre("B:clickAction"));
    } else {
      dragAndDrop("B", onBaby);
    }
    world().step();
    EXPECT_EQ(bar->disabledButtons.size(), 3u);
    EXPECT_EQ(bar->getActiveButton(), nullptr);
    for (const char* name : {"A", "B", "C"}) {
      EXPECT_FLOAT_EQ(alpha(name), inactive) << name;
      EXPECT_FALSE(button(name)->getComponent<game::InputObject>()->enabled()) << name;
    }
  }
  load("");  // outside the tutorial, nothing is locked
  bar->ButtonClicked(&button("B")->object());
  dragAndDrop("B", onBaby);
  EXPECT_TRUE(bar->disabledButtons.empty());
  EXPECT_TRUE(button("A")->getComponent<game::InputObject>()->enabled());
}

TEST_F(BarDrop, theAreaUnderAPointComesFromTheBarsCollection) {
  auto* baby = world().find("Baby")->getComponent<game::DropAreaRect>();
  EXPECT_EQ(bar->getArea(onBaby), baby);
  EXPECT_EQ(bar->getArea(nowhere), nullptr);
  baby->types = {InputHighlighterButton::DraggingType::Food};
  EXPECT_EQ(bar->getArea(onBaby), baby);  // without a kind, the geometry alone
  EXPECT_EQ(bar->getArea(onBaby, InputHighlighterButton::DraggingType::Food), baby);
  EXPECT_EQ(bar->getArea(onBaby, InputHighlighterButton::DraggingType::Dress), nullptr);
  bar->dropArea = nullptr;
  EXPECT_EQ(bar->getArea(onBaby), nullptr);
}

TEST_F(BarDrop, aBarThatIsNotTheMainOneIgnoresItsButtons) {
  bar->mainBar = false;
  bar->startAutoRetract();
  dragAndDrop("A", onBaby);
  bar->ButtonClicked(&button("A")->object());
  EXPECT_FALSE(bar->currentDragging);
  EXPECT_EQ(bar->getActiveButton(), nullptr);
  EXPECT_THAT(takeHeard(), testing::IsEmpty());
  EXPECT_TRUE(bar->isInvoking("doAutoRetract"));
}

}  // namespace
