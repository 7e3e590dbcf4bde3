// The sliding icon bar: its swipes in and out, the slide, the idle hiding, the selection after a drop, the
// icon order and the expandable icons' sub-bars.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "controls/icon_pannel.h"
#include "controls_fixture.h"

namespace {

using controlstest::takeHeard;
using game::DraggableIcon;
using game::DraggableInputStateMachine;
using game::IconPannel;
using testing::ElementsAre;

// A bar hanging from the top edge of the 1080 x 1920 screen, opened by a downward swipe from the top strip
// (y above 1632). Its three icons of 108 x 96 pixels sit at x 0.5 and, in name order, at y 0.95, 0.85 and
// 0.75 (icon "a" covers x 486..594, y 1776..1872). The drop area is a square at the bottom left.
std::string barScene(const std::string& pannelFields = R"("hiddenTime": 3, "hiddenTimeAfterAction": 1)") {
  auto icon = [](const char* name) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "ScreenPicture"}, {"type": "DraggableIcon", "dropArea": "Target"},
               {"type": "Probe"}]})";
  };
  return R"({"objects": [
      {"name": "Target", "components": [{"type": "DropAreaRect", "rect": {"x": 100, "y": 100, "width": 400, "height": 400}}]},
      {"name": "Panel", "components": [{"type": "AutomataBankBasicTouches"}, {"type": "AutomataBankBasicEvents"},
          {"type": "IconPannel", "IconSizeX": 108, "IconSizeY": 96, )" +
         pannelFields + R"(},
          {"type": "DraggableInputStateMachine", "draggable": true, "area": {"x": 0, "y": 0.85, "width": 1, "height": 0.15},
           "iconsPerColumn": 3, "leftSpace": 0.5, "lenghtColumn": 0.3, "startingOrder": 10}],
       "children": [)" +
         icon("b") + "," + icon("a") + "," + icon("C") + "]}]}";
}

class IconBar : public controlstest::ControlsTest {
 protected:
  void load(const std::string& scene = barScene()) {
    loadScene(scene);
    steps(2);
    bar = world().find("Panel")->getComponent<DraggableInputStateMachine>();
    panel = world().find("Panel")->getComponent<IconPannel>();
    a = world().find("Panel/a")->getComponent<DraggableIcon>();
    b = world().find("Panel/b")->getComponent<DraggableIcon>();
  }
  engine::Input& device() { return world().service<engine::Input>(); }
  // A finger moved in `parts` frames after `wait` frames down; lifted unless told otherwise.
  void swipe(engine::Vec2 from, engine::Vec2 to, int parts = 2, int wait = 0, bool lift = true) {
    device().touchDown(1, from);
    steps(1 + wait);
    for (int i = 1; i <= parts; ++i) {
      device().touchMove(1, from + (to - from) * (static_cast<float>(i) / parts));
      steps(1);
    }
    if (!lift) return;
    device().touchUp(1);
    steps(2);
  }
  void open() {
    swipe({200, 1900}, {200, 1870});
    steps(15);  // the 0.2 s slide
    ASSERT_TRUE(bar->isOpen());
  }
  DraggableInputStateMachine* bar = nullptr;
  IconPannel* panel = nullptr;
  DraggableIcon* a = nullptr;
  DraggableIcon* b = nullptr;
};

TEST_F(IconBar, aQuickSwipeFromTheStripOpensItAndOneTheOtherWayClosesIt) {
  load();
  EXPECT_TRUE(bar->isHidden());
  EXPECT_FALSE(a->isShowed());
  EXPECT_FALSE(a->isEnabled());

  struct Case {
    const char* what;
    engine::Vec2 from, to;
    int wait;
  } refused[] = {
      {"too slow: 0.15 s before moving", {200, 1900}, {200, 1870}, 9},
      {"the wrong way", {200, 1700}, {200, 1730}, 0},
      {"sideways", {200, 1800}, {240, 1800}, 0},
      {"from below the strip", {200, 1600}, {200, 1570}, 0},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    swipe(c.from, c.to, 2, c.wait);
    steps(15);
    EXPECT_TRUE(bar->isHidden());
  }

  // 30 pixels down in two frames: the bar starts sliding before the finger lifts.
  swipe({200, 1900}, {200, 1870}, 2, 0, false);
  EXPECT_FALSE(bar->isHidden());
  device().touchUp(1);
  steps(15);
  ASSERT_TRUE(bar->isOpen());
  EXPECT_TRUE(a->isShowed());
  EXPECT_TRUE(a->isEnabled());
  EXPECT_NEAR(a->getPosition().x, 0.5f, 1e-5);
  EXPECT_NEAR(a->getPosition().y, 0.95f, 1e-5);

  swipe({200, 1700}, {200, 1730});
  EXPECT_FALSE(bar->isOpen());
  steps(15);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_FALSE(a->isShowed());
  EXPECT_FALSE(a->isEnabled());
}

TEST_F(IconBar, theSlideComesDownFromAboveTheTopEdgeInAFifthOfASecond) {
  load();
  bar->show();
  std::vector<float> ys;
  for (int i = 0; i < 14; ++i) {
    ys.push_back(a->getPosition().y);
    steps(1);
  }
  // Hidden: half the icon's height beyond the edge (1 + 48 / 1920), then straight down to its slot.
  EXPECT_NEAR(ys[0], 1 + 48.0f / 1920, 1e-4);
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_LE(ys[i], ys[i - 1] + 1e-6f);
  EXPECT_NEAR(ys.back(), 0.95f, 1e-5);
  EXPECT_TRUE(bar->isOpen());
}

TEST_F(IconBar, aFingerRestingOnAnIconInTheStripHoldsBackTheClosingSwipe) {
  load();
  open();
  // Starts on "a" (inside the strip) and swipes the closing way: the icon takes the finger and is dragged.
  swipe({540, 1800}, {540, 1850}, 5, 0, false);
  EXPECT_TRUE(bar->isOpen());
  EXPECT_TRUE(a->pressed);
  EXPECT_GT(a->getPosition().y, 0.95f);
  device().touchUp(1);
  steps(2);
  // Let go beside the drop area: back into its slot, nothing told, the bar still open.
  EXPECT_TRUE(bar->isOpen());
  EXPECT_FALSE(a->pressed);
  EXPECT_NEAR(a->getPosition().y, 0.95f, 1e-5);
  EXPECT_TRUE(takeHeard().empty());
}

TEST_F(IconBar, aDropSelectsTheIconAndTheIconItReplacesComesBack) {
  load();
  open();
  swipe({540, 1800}, {300, 300}, 10);
  EXPECT_THAT(takeHeard(), ElementsAre("a:DragAction a"));
  EXPECT_EQ(panel->selectedIcon.get(), a);
  EXPECT_TRUE(a->isSelected());
  EXPECT_NEAR(a->alpha(), 0.2f, 1e-5);
  EXPECT_FALSE(a->isEnabled());  // the selected icon cannot be dragged again
  EXPECT_NEAR(a->getPosition().y, 0.95f, 1e-5);
  EXPECT_TRUE(bar->isOpen());

  // "b" (y 0.85: 1584..1680) replaces it.
  steps(30);  // the other icons' fade back
  swipe({540, 1630}, {300, 300}, 10);
  EXPECT_THAT(takeHeard(), ElementsAre("a:ExitDragAction a", "b:DragAction b"));
  EXPECT_EQ(panel->selectedIcon.get(), b);
  EXPECT_FALSE(a->isSelected());
  EXPECT_NEAR(a->alpha(), 1, 1e-5);
  EXPECT_TRUE(a->isEnabled());
  EXPECT_FALSE(b->isEnabled());
}

TEST_F(IconBar, whileAnIconIsHeldTheOthersFadeAndCannotBeTaken) {
  load();
  open();
  swipe({540, 1800}, {540, 1000}, 5, 0, false);
  EXPECT_TRUE(bar->iconAction);
  EXPECT_FALSE(b->isEnabled());
  steps(16);  // 0.25 s from full alpha
  EXPECT_NEAR(b->alpha(), 0.2f, 1e-4);
  device().touchUp(1);
  steps(5);  // 0.05 s back from 0.2
  EXPECT_FALSE(bar->iconAction);
  EXPECT_TRUE(b->isEnabled());
  EXPECT_NEAR(b->alpha(), 1, 1e-4);
}

TEST_F(IconBar, theOpenBarHidesAfterItsIdleTimeAndSoonerAfterADrop) {
  load();
  open();
  const double opened = world().time();
  EXPECT_TRUE(runUntil([&] { return !bar->isOpen(); }, 4));
  EXPECT_NEAR(world().time() - opened, 3, 0.2);  // runUntil's frames are 50 ms
  steps(15);
  EXPECT_TRUE(bar->isHidden());

  open();
  swipe({540, 1800}, {300, 300}, 10);
  const double dropped = world().time();
  ASSERT_TRUE(bar->isOpen());
  EXPECT_TRUE(runUntil([&] { return !bar->isOpen(); }, 2));
  EXPECT_NEAR(world().time() - dropped, 1, 0.1);
}

TEST_F(IconBar, aNegativeIdleTimeKeepsTheBarOpen) {
  load(barScene(R"("hiddenTime": -1, "hiddenTimeAfterAction": -1)"));
  open();
  runUntil([] { return false; }, 10);
  EXPECT_TRUE(bar->isOpen());
}

TEST_F(IconBar, iconsFollowTheirNamesInThePlayersOrder) {
  load();
  // Names "b", "a", "C": byte order would put "C" first.
  std::vector<std::string> names;
  std::vector<float> orders;
  for (const auto& icon : bar->icons) {
    names.push_back(icon->object().name());
    orders.push_back(icon->getOrder());
  }
  EXPECT_THAT(names, ElementsAre("a", "b", "C"));
  EXPECT_THAT(orders, ElementsAre(10, 9, 8));
}

TEST_F(IconBar, iconsFillAColumnBeforeTheNext) {
  load();
  bar->iconsPerColumn = 2;
  bar->horizontalInnerSpace = 0.1f;
  bar->moveIcons(1);
  // Vertical bar: startX across the axis, startY along it.
  struct Slot {
    float x, y;
  };
  const Slot expected[] = {{0.5f, 1 - 0.3f * 0.25f}, {0.5f, 1 - 0.3f * 0.75f}, {0.6f, 1 - 0.3f * 0.25f}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(bar->icons[i]->startX, expected[i].x, 1e-5);
    EXPECT_NEAR(bar->icons[i]->startY, expected[i].y, 1e-5);
  }
}

TEST_F(IconBar, theIconSizeScalesToTheScreenRoundingHalvesToEven) {
  struct Case {
    float configured, expected;
  } cases[] = {{61, 100}, {30.25f, 60}, {30.75f, 62}, {10, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configured);
    restartWorld();
    world().app().screenWidth = 2048;
    world().app().screenHeight = 1536;
    loadScene(R"({"objects": [{"name": "Panel", "components": [{"type": "AutomataBankBasicTouches"},
        {"type": "AutomataBankBasicEvents"}, {"type": "IconPannel", "resizeDimensions": true,
         "baseResolution": [1024, 768], "minSize": [40, 40], "maxSize": [100, 100],
         "IconSizeX": )" +
              std::to_string(c.configured) + R"(, "IconSizeY": )" + std::to_string(c.configured) + R"(}]}]})");
    auto* p = world().find("Panel")->getComponent<IconPannel>();
    EXPECT_EQ(p->IconSizeX, c.expected);
    EXPECT_EQ(p->IconSizeY, c.expected);
  }
}

TEST_F(IconBar, aConfiguredSelectedIconIsToldToLeaveAndThenToStart) {
  load(barScene(R"("hiddenTime": 3, "selectedIcon": "Panel/b")"));
  EXPECT_THAT(takeHeard(), ElementsAre("b:ExitDragAction b", "b:DragAction b"));
  EXPECT_TRUE(b->isSelected());
  EXPECT_NEAR(b->alpha(), 0.2f, 1e-5);
  open();
  EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(a->isEnabled());
}

// Two expandable icons, each with a sub-bar of one draggable icon, in a main bar that is always open.
class ExpandibleIcons : public IconBar {
 protected:
  void SetUp() override {
    auto expandible = [](const char* name) {
      return std::string(R"({"name": ")") + name +
             R"(", "components": [{"type": "ScreenPicture"}, {"type": "ExpandibleIcon"},
                 {"type": "DraggableInputStateMachine", "horizontal": true, "inverseDirection": true}],
                "children": [{"name": "sub", "components": [{"type": "ScreenPicture"},
                 {"type": "DraggableIcon", "dropArea": "Target"}, {"type": "Probe"}]}]})";
    };
    loadScene(R"({"objects": [
        {"name": "Target", "components": [{"type": "DropAreaRect", "rect": {"x": 100, "y": 100, "width": 400, "height": 400}}]},
        {"name": "Panel", "components": [{"type": "AutomataBankBasicTouches"}, {"type": "AutomataBankBasicEvents"},
            {"type": "IconPannel", "IconSizeX": 108, "IconSizeY": 96, "hiddenTime": 1},
            {"type": "DraggableInputStateMachine", "draggable": true, "area": {"x": 0, "y": 0.85, "width": 1, "height": 0.15},
             "iconsPerColumn": 2, "leftSpace": 0.5, "lenghtColumn": 0.2}],
         "children": [)" +
              expandible("e1") + "," + expandible("e2") + "]}]}");
    steps(2);
    bar = world().find("Panel")->getComponent<DraggableInputStateMachine>();
    e1 = world().find("Panel/e1")->getComponent<game::ExpandibleIcon>();
    e2 = world().find("Panel/e2")->getComponent<game::ExpandibleIcon>();
    sub1 = world().find("Panel/e1")->getComponent<DraggableInputStateMachine>();
    sub2 = world().find("Panel/e2")->getComponent<DraggableInputStateMachine>();
    open();
  }
  // e1 sits at y 0.95 (1776..1872), e2 at 0.85 (1584..1680), both at x 486..594.
  void tap(engine::Vec2 at) {
    device().touchDown(1, at);
    steps(1);
    device().touchUp(1);
    steps(2);
  }
  game::ExpandibleIcon* e1 = nullptr;
  game::ExpandibleIcon* e2 = nullptr;
  DraggableInputStateMachine* sub1 = nullptr;
  DraggableInputStateMachine* sub2 = nullptr;
};

TEST_F(ExpandibleIcons, aTapSlidesOutOneSubBarAtATimeAndASecondTapTakesItIn) {
  EXPECT_TRUE(sub1->isHidden());
  tap({540, 1820});
  steps(15);
  EXPECT_TRUE(e1->isExpanded());
  EXPECT_TRUE(sub1->isOpen());
  EXPECT_TRUE(sub2->isHidden());
  EXPECT_FALSE(e2->isEnabled());  // the other icons wait while a sub-bar is out

  tap({540, 1630});  // on e2: nothing
  steps(15);
  EXPECT_TRUE(sub2->isHidden());
  EXPECT_FALSE(e2->isExpanded());

  // The main bar stays open past its idle time while the sub-bar is out.
  runUntil([] { return false; }, 1.5);
  EXPECT_TRUE(bar->isOpen());

  tap({540, 1820});
  steps(15);
  EXPECT_FALSE(e1->isExpanded());
  EXPECT_TRUE(sub1->isHidden());
  EXPECT_TRUE(e2->isEnabled());

  tap({540, 1630});
  steps(15);
  EXPECT_TRUE(sub2->isOpen());
  EXPECT_TRUE(sub1->isHidden());
}

TEST_F(ExpandibleIcons, closingTheMainBarTakesTheSubBarIn) {
  tap({540, 1820});
  steps(15);
  ASSERT_TRUE(sub1->isOpen());
  bar->hideAct();
  steps(20);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_FALSE(e1->isExpanded());
  EXPECT_TRUE(sub1->isHidden());
}

}  // namespace
