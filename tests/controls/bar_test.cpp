// Item bars and their picture buttons: automatic retraction, button looks and click routing.
#include <gmock/gmock.h>

#include "controls/bar_drag_info.h"
#include "controls/button_input.h"
#include "controls/my_button.h"
#include "controls_fixture.h"

using namespace engine;
using controlstest::takeHeard;
using game::BarDragInfo;
using game::MyButton;
using testing::ElementsAre;

namespace {

class Bar : public controlstest::ControlsTest {
 protected:
  // Bar > C, A, B (picture buttons; sorted by name in the bar), each with a clickable input and a probe.
  void SetUp() override {
    std::string button = R"({"type": "ScreenPicture"}, {"type": "MyButton"},
        {"type": "ButtonInput", "clickable": true}, {"type": "Probe"})";
    loadScene(R"({"objects": [{"name": "Bar", "components": [{"type": "BarDragInfo", "mainBar": true,
        "autoRetractTime": 30}, {"type": "Probe"}], "children": [
      {"name": "C", "components": [)" +
              button + R"(]},
      {"name": "A", "components": [)" +
              button + R"(]},
      {"name": "B", "components": [)" +
              button + R"(]}]}]})");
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

}  // namespace
