// The scrolling bar: its children slide towards the top as it closes, it snaps open or closed when released,
// and its buttons either move out of their slots or hand a mostly vertical drag to the bar.
#include <gtest/gtest.h>

#include "controls/bar.h"
#include "controls_fixture.h"
#include "engine/ui/rect_transform.h"

using namespace engine;
using game::Bar;
using game::ButtonDraggable;
using testing_support::objectAt;
using Direction = ButtonDraggable::DirectionSelected;

namespace {

// A bar 100 x 400 canvas units (one pixel each) with two buttons of 100 x 100 stacked from its top.
class ScrollingBarTest : public controlstest::ControlsTest {
 protected:
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [100, 400]},
        {"type": "Bar", "childForceExpandHeight": false, "childControlHeight": false}], "children": [
        {"name": "One", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "ButtonDraggable"}]},
        {"name": "Two", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
          {"type": "ButtonDraggable"}]}]}]}]})");
    ASSERT_EQ(errorLines(), "");
    bar = objectAt(world(), "Canvas/Bar")->getComponent<Bar>();
    one = objectAt(world(), "Canvas/Bar/One")->getComponent<ButtonDraggable>();
    two = objectAt(world(), "Canvas/Bar/Two")->getComponent<ButtonDraggable>();
    world().step(0.1);
    slotOne = y(one);
    slotTwo = y(two);
  }
  static float y(const ButtonDraggable* b) { return b->getComponent<RectTransform>()->anchoredPosition().y; }
  static Vec2 at(const ButtonDraggable* b) { return b->getComponent<RectTransform>()->anchoredPosition(); }
  // A drag event that moved by `delta` since the last one.
  PointerEventData& moved(Vec2 delta) {
    event.delta = delta;
    return event;
  }
  PointerEventData event;
  Bar* bar = nullptr;
  ButtonDraggable* one = nullptr;
  ButtonDraggable* two = nullptr;
  float slotOne = 0, slotTwo = 0;
};

TEST_F(ScrollingBarTest, closingSlidesTheChildrenToTheTopAndADraggedChildStaysUnderTheFinger) {
  ASSERT_GT(slotOne, slotTwo);
  bar->setExpansion(0);
  world().step(0.1);
  // Half a child's height plus the contracted padding of a tenth of it.
  EXPECT_FLOAT_EQ(y(one), 55);
  EXPECT_FLOAT_EQ(y(two), 55);
  bar->setExpansion(0.5f);
  world().step(0.1);
  EXPECT_FLOAT_EQ(y(two), (55 + slotTwo) / 2);
  // A button held out of its slot keeps its place through rebuilds until it is released.
  PointerEventData d;
  one->onBeginDrag(d);
  one->onDrag(moved({30, 0}));
  const Vec2 held = at(one);
  bar->setExpansion(1);
  world().step(0.1);
  EXPECT_EQ(at(one), held);
  EXPECT_FLOAT_EQ(y(two), slotTwo);
  one->onEndDrag(d);
  world().step(0.1);
  EXPECT_FLOAT_EQ(y(one), slotOne);
  EXPECT_FLOAT_EQ(at(one).x, at(two).x);
}

TEST_F(ScrollingBarTest, aSidewaysDragMovesTheButtonAndItSnapsBackOnRelease) {
  PointerEventData d;
  one->onBeginDrag(d);
  EXPECT_TRUE(one->IsDragging());
  const Vec3 start = one->object().transform().localPosition();
  one->onDrag(moved({4, 1}));
  EXPECT_EQ(one->directionSelected, Direction::None);  // not far enough to choose yet, but moved
  one->onDrag(moved({4, 1}));
  EXPECT_EQ(one->directionSelected, Direction::Button);
  EXPECT_EQ(one->object().transform().localPosition(), start + Vec3(8, 2, 0));
  EXPECT_EQ(bar->Expansion(), 1);
  one->onEndDrag(d);
  EXPECT_FALSE(one->IsDragging());
  world().step(0.1);
  EXPECT_FLOAT_EQ(y(one), slotOne);
}

TEST_F(ScrollingBarTest, aMostlyVerticalDragScrollsTheBarAndTheButtonSnapsBackAtOnce) {
  PointerEventData d;
  one->onBeginDrag(d);
  one->onDrag(moved({0.5f, 3}));
  one->onDrag(moved({0.5f, 3}));  // 6.08 pixels at about 9.5 degrees from vertical
  EXPECT_EQ(one->directionSelected, Direction::Bar);
  EXPECT_FALSE(one->IsDragging());
  // The bar got the whole distance: 6 of its 400 pixels.
  EXPECT_FLOAT_EQ(bar->Expansion(), 1 - 6.f / 400);
  one->onEndDrag(d);  // above half: it opens again
  EXPECT_TRUE(runUntil([&] { return bar->Expansion() == 1; }, 2));
  world().step(0.1);
  EXPECT_FLOAT_EQ(y(one), slotOne);
  // Released at exactly half, a bar closes.
  bar->setExpansion(0.5f);
  bar->onEndDrag(d);
  EXPECT_TRUE(runUntil([&] { return bar->Expansion() == 0; }, 6));
  world().step(0.1);
  EXPECT_FLOAT_EQ(y(one), 55);
}

TEST_F(ScrollingBarTest, dragsClampAndADownwardReleaseSnapsOpenAtTheMinimumSpeed) {
  PointerEventData d;
  bar->onBeginDrag(d);
  bar->onDrag(moved({0, 1000}));
  EXPECT_EQ(bar->Expansion(), 0);
  bar->onDrag(moved({0, -240}));  // down: opens to 0.6, with a negative speed
  EXPECT_FLOAT_EQ(bar->Expansion(), 0.6f);
  bar->onEndDrag(d);
  world().step(1);
  EXPECT_NEAR(bar->Expansion(), 0.7f, 1e-4);  // 0.1 bar heights a second
  EXPECT_TRUE(runUntil([&] { return bar->Expansion() == 1; }, 5));
  // A new drag stops the snapping.
  bar->setExpansion(0.8f);
  bar->onEndDrag(d);
  bar->onBeginDrag(d);
  world().step(1);
  EXPECT_FLOAT_EQ(bar->Expansion(), 0.8f);
}

}  // namespace
