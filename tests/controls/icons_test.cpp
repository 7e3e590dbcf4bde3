// Screen icons: their size in pixels whatever the parent's scale, their fades, their lopsided hit rectangle
// and the records a drag hands to the parent.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "controls/icon_pannel.h"
#include "controls/move_icon.h"
#include "objects/drop_area.h"
#include "support/world_fixture.h"

namespace {

using game::DraggableIcon;
using game::Icon;
using testing::ElementsAre;

// Stands in for the bar: writes down every record the icons hand it.
class Recorder : public engine::Behaviour, public Icon::IAction {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Recorder>&) {}
  std::vector<std::string> heard;
  void doAction(Icon::Action& action) override {
    // The kind of record is found by casting, so a record of another type leaves no entry in
    // heard.
    if (auto* a = dynamic_cast<Icon::ActiveAction*>(&action)) heard.push_back(a->active ? "active" : "inactive");
    else if (auto* d = dynamic_cast<DraggableIcon::DragAction*>(&action)) {
      heard.push_back(d->area ? "drop on " + d->area->object().name() : "drop on nothing");
      // The drag test presses the same point in each case, so the icon must leave the place where
      // it was dropped before the next press.
      d->icon->reposition();  // as the bar does
    }
  }
};

class Icons : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<Recorder>("Recorder"); }
  // The icon's picture covers x 918..1026, y 1680..1776 (centre 0.9, 0.9 of the screen, 0.1 x 0.05 of it).
  void SetUp() override {
    // Target spans 300..700 on both axes, so a drop at (500, 500) lands in it and one at (900,
    // 900) does not. Small hangs under a parent of scale 0.5, for the size test.
    loadScene(R"({"objects": [
        {"name": "Target", "components": [{"type": "DropAreaRect", "rect": {"x": 300, "y": 300, "width": 400, "height": 400}}]},
        {"name": "Panel", "components": [{"type": "AutomataBankBasicTouches"}, {"type": "AutomataBankBasicEvents"},
            {"type": "IconPannel"}, {"type": "Recorder"}],
         "children": [{"name": "Icon", "position": [0.9, 0.9, 0], "components": [
            {"type": "ScreenPicture"}, {"type": "DraggableIcon", "dropArea": "Target"}]}]},
        {"name": "Half", "scale": [0.5, 0.5, 1], "children": [{"name": "Small", "components": [
            {"type": "ScreenPicture"}, {"type": "Icon"}]}]}]})");
    icon = world().find("Panel/Icon")->getComponent<DraggableIcon>();
    recorder = world().find("Panel")->getComponent<Recorder>();
    // These pixels are 0.1 x 0.05 of 1080 x 1920. Around the centre (972, 1728) the left edge is
    // 972 - 54 = 918 and the lower edge 1728 - 48 = 1680.
    icon->setSize(108, 96);
    icon->startX = icon->startY = 0.9f;
    icon->registerWith(world().find("Panel")->getComponent<game::IconPannel>());
    steps(3);  // the arbiter starts listening
  }
  engine::Input& device() { return world().service<engine::Input>(); }
  void drag(engine::Vec2 from, engine::Vec2 to) { fingerDrag(from, to); }
  DraggableIcon* icon = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(Icons, theHitRectangleReachesTwentyPixelsLeftAndDownOnly) {
  const engine::Rect r = icon->hitRect();
  EXPECT_NEAR(r.x, 918 - 20, 1e-3);
  EXPECT_NEAR(r.y, 1680 - 20, 1e-3);
  EXPECT_NEAR(r.x + r.width, 1026, 1e-3);
  EXPECT_NEAR(r.y + r.height, 1776, 1e-3);
}

TEST_F(Icons, aDragHandsTheBarTheActivationAndThenTheDrop) {
  struct Case {
    const char* what;
    engine::Vec2 to;
    std::vector<std::string> heard;
  } cases[] = {
      {"over its area", {500, 500}, {"active", "inactive", "drop on Target"}},
      {"elsewhere", {900, 900}, {"active", "inactive", "drop on nothing"}},
      {"not moved", {970, 1720}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One icon and one recorder serve all cases, so earlier records must go. The last case lifts
    // the finger where it pressed, and its empty list shows that a press alone activates nothing.
    recorder->heard.clear();
    drag({970, 1720}, c.to);
    EXPECT_EQ(recorder->heard, c.heard);
    EXPECT_FALSE(icon->isActive());
    EXPECT_FALSE(icon->partiallyActive);
  }
}

TEST_F(Icons, theDraggedIconFollowsTheFingerFourPixelsUpAndRight) {
  // The finger takes the icon 2 pixels left of and 8 below its centre (972, 1728), then moves 200
  // left and down. The icon keeps that grip and adds 4: 770 + 2 + 4 = 776 across, 1520 + 8 + 4 =
  // 1532 up.
  device().touchDown(1, {970, 1720});
  steps(1);
  device().touchMove(1, {870, 1620});
  steps(1);
  device().touchMove(1, {770, 1520});
  steps(1);
  EXPECT_TRUE(icon->pressed);
  EXPECT_NEAR(icon->getX(), 0.9f * 1080 - 200 + 4, 1e-2);
  EXPECT_NEAR(icon->getY(), 0.9f * 1920 - 200 + 4, 1e-2);
  device().touchUp(1);
  steps(2);
}

TEST_F(Icons, anIconOfGivenPixelsKeepsThemUnderAScaledParent) {
  auto* small = world().find("Half/Small")->getComponent<Icon>();
  // Two plain numbers are pixels, so the local scale must make up for the parent's 0.5: 64 / 1080
  // / 0.5 is about 0.119 across.
  small->setSize(64, 64);
  const engine::Vec3 s = small->transform().lossyScale();
  EXPECT_NEAR(s.x * 1080, 64, 1e-3);
  EXPECT_NEAR(s.y * 1920, 64, 1e-3);
  EXPECT_EQ(small->getWidth(), 64);
  small->setSize(engine::Vec2{1, 1});  // the parent's size
  EXPECT_NEAR(small->getWidth(), 540, 1e-3);
  EXPECT_NEAR(small->getHeight(), 960, 1e-3);
}

TEST_F(Icons, aFadeLandsOnItsTargetWhateverTheFrameRate) {
  // The first two lengths divide 0.25 s into 15 and 6 frames. With 0.1 s the third frame runs on
  // to 0.3 s, and the fade must still stop at 0.2.
  for (double frame : {1.0 / 60, 1.0 / 24, 0.1}) {
    SCOPED_TRACE(frame);
    // A forced change without a duration makes the icon opaque again, so each frame length starts
    // from alpha 1.
    icon->setTransparency(1, 0, true);
    icon->setTransparency(0.2f, 0.25f, false);
    double t = 0;
    float previous = icon->alpha();
    // The margin keeps a sum rounded to just under 0.25 from costing an extra frame.
    while (t < 0.25 - 1e-9) {
      world().step(frame);
      t += frame;
      EXPECT_LE(icon->alpha(), previous + 1e-6f);
      previous = icon->alpha();
    }
    EXPECT_NEAR(icon->alpha(), 0.2f, 1e-5);
  }
}

TEST_F(Icons, onlyAForcedAlphaStopsARunningFade) {
  icon->setTransparency(0.2f, 0.25f, false);
  steps(3);
  icon->setTransparency(1, 0, false);  // set, but the fade goes on
  steps(20);
  EXPECT_NEAR(icon->alpha(), 0.2f, 1e-5);

  icon->setTransparency(1, 0, true);
  icon->setTransparency(0.2f, 0.25f, false);
  steps(3);
  icon->setTransparency(1, 0, true);
  steps(20);
  EXPECT_NEAR(icon->alpha(), 1, 1e-5);
}

}  // namespace

namespace {

class MovingIcon : public testing_support::WorldFixture {};

TEST_F(MovingIcon, shiftsItsElementSidewaysFromWhereItStarted) {
  loadScene(R"({"objects": [{"name": "Tab", "components": [{"type": "RectTransform"}, {"type": "MoveIcon"}]}]})");
  auto* rect = world().find("Tab")->getComponent<engine::RectTransform>();
  auto* move = world().find("Tab")->getComponent<game::MoveIcon>();
  rect->setAnchoredPosition({10, 20});
  // The starting place is taken in this step, so the position has to be set before it.
  steps(1);
  for (float x : {30.0f, -5.0f, 0.0f}) {
    SCOPED_TRACE(x);
    // The shift counts from the start and does not add up: x becomes 40, then 5, then 10 again.
    move->currentX = x;
    steps(1);
    EXPECT_NEAR(rect->anchoredPosition().x, 10 + x, 1e-4);
    EXPECT_NEAR(rect->anchoredPosition().y, 20, 1e-4);
  }
}

}  // namespace
