// Item bar layout: slot distances along the bar for an expansion, orientations and alignments, and the
// screen rectangle of the open bar.
#include <gmock/gmock.h>

#include "controls/bar_drag_info.h"
#include "controls/my_button.h"
#include "controls_fixture.h"
#include "objects/drop_area.h"

using namespace engine;
using game::BarDragInfo;
using game::MyButton;

namespace {

class BarLayout : public controlstest::ControlsTest {
 protected:
  // Bar > b2, b10, b1: three picture buttons, laid out in the order of their names as text (b1, b10, b2).
  void load(const std::string& barFields, bool active = true) {
    const std::string button = R"({"type": "ScreenPicture"}, {"type": "MyButton"})";
    loadScene(R"({"objects": [{"name": "Bar", "active": )" + std::string(active ? "true" : "false") +
              R"(, "position": [0, 1, 0], "components": [{"type": "BarDragInfo")" + barFields +
              R"(}, {"type": "DropAreaRect"}], "children": [
        {"name": "b2", "components": [)" +
              button + R"(]}, {"name": "b10", "components": [)" + button + R"(]}, {"name": "b1", "components": [)" +
              button + R"(]}]}]})");
    bar = world().findObjectOfType<BarDragInfo>(true);
    barObject = &bar->object();
  }
  // 100 x 100 icons centred on their position, 20 pixels between them.
  void size(Rect icon = {-50, -50, 100, 100}, float space = 20) {
    bar->resizeIcon(icon);
    bar->resizeIconInterSpace(space);
  }
  Object* child(const char* name) {
    for (Object* c : barObject->children())
      if (c->name() == name) return c;
    return nullptr;
  }
  Vec2 at(const char* name) {
    Vec3 p = child(name)->getComponent<MyButton>()->localPosition();
    return {p.x, p.y};
  }
  std::vector<Vec2> positions() { return {at("b1"), at("b10"), at("b2")}; }
  Object* barObject = nullptr;
  BarDragInfo* bar = nullptr;
};

MATCHER_P(Near, expected, "") { return std::abs(arg.x - expected.x) < 1e-3f && std::abs(arg.y - expected.y) < 1e-3f; }

TEST_F(BarLayout, slotsFollowOrientationAlignmentAndExpansion) {
  struct Case {
    const char* fields;
    float expansion;
    std::vector<Vec2> expected;  // b1, b10, b2
  };
  const Case cases[] = {
      // Vertical bars run downwards; the cross offset is half a space minus the icon's x offset.
      {"", 1, {{60, -60}, {60, -180}, {60, -300}}},
      {"", 0.5f, {{60, -5}, {60, -65}, {60, -125}}},
      {"", 0, {{60, 50}, {60, 50}, {60, 50}}},  // pulled half an icon behind the edge
      {R"(, "inverse": true)", 1, {{60, 60}, {60, 180}, {60, 300}}},
      {R"(, "alignment": 1)", 1, {{-60, -60}, {-60, -180}, {-60, -300}}},
      {R"(, "alignment": 2)", 1, {{0, -60}, {0, -180}, {0, -300}}},
      // Horizontal bars run to the right unless inverse.
      {R"(, "horizontal": true)", 1, {{60, 60}, {180, 60}, {300, 60}}},
      {R"(, "horizontal": true, "inverse": true, "alignment": 1)", 1, {{-60, -60}, {-180, -60}, {-300, -60}}},
      {R"(, "skipInitialSpace": true, "skipInitialInset": true)", 1, {{60, 0}, {60, -120}, {60, -240}}},
      {R"(, "expandedInitialSpace": 1, "expandedInitialInterSpace": 2)", 0.5f, {{60, -75}, {60, -135}, {60, -195}}},
      {R"(, "correctionStrength": 0, "spaceCorrectionStrength": 1)", 0, {{60, 20}, {60, 20}, {60, 20}}},
      // The last button takes slot 0 and sits on the first.
      {R"(, "substituteButtonPositions": [0])", 1, {{60, -60}, {60, -180}, {60, -60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fields) + " at " + std::to_string(c.expansion));
    load(c.fields);
    size();
    bar->setupPositions(c.expansion);
    std::vector<Vec2> got = positions();
    for (size_t i = 0; i < got.size(); ++i) EXPECT_THAT(got[i], Near(c.expected[i])) << "button " << i;
    EXPECT_EQ(child("b1")->getComponent<ScreenPicture>()->enabled(), c.expansion > 0);
  }
}

TEST_F(BarLayout, slotDistancesRoundHalvesToEven) {
  load("");
  // No space and 5- or 7-pixel icons: the slots lie at 2.5 and 7.5, or 3.5 and 10.5 pixels.
  for (auto [width, first, second] : {std::tuple{5.0f, 2.0f, 8.0f}, std::tuple{7.0f, 4.0f, 10.0f}}) {
    size({0, 0, width, width}, 0);
    EXPECT_FLOAT_EQ(at("b1").y, -first);
    EXPECT_FLOAT_EQ(at("b10").y, -second);
  }
}

TEST_F(BarLayout, theOpenBarsScreenRectangleCoversItsButtons) {
  struct Case {
    const char* fields;
    Rect safeArea;
    Rect expected;
  };
  const Case cases[] = {
      // Anchored at the top left corner of the screen, running down: 120 wide, 3 x 120 high.
      {"", {}, {0, 1560, 120, 360}},
      // The anchor follows the safe area.
      {"", {0, 100, 1080, 1700}, {0, 1440, 120, 360}},
      // The last button on slot 0: the run starts and ends at that button.
      {R"(, "substituteButtonPositions": [0])", {}, {0, 1800, 120, 120}},
      // Horizontal, to the right of the anchor: 3 x 120 wide, 120 high, above it.
      {R"(, "horizontal": true)", {}, {0, 1920, 360, 120}},
      // Centred on the anchor.
      {R"(, "alignment": 2)", {}, {-60, 1560, 120, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    world().app().safeArea = c.safeArea;
    load(c.fields);
    size();
    EXPECT_EQ(bar->area, c.expected);
    EXPECT_EQ(barObject->getComponent<game::DropAreaRect>()->rect, c.expected);
  }
  world().app().safeArea = {};
  load("");
  // Slots at 60.5, 181.5 and 302.5 pixels (rounded to 60, 182, 302) and sub-pixel edges across the bar,
  // which widen to whole pixels.
  size({-50.25f, -50, 101, 100}, 20);
  EXPECT_EQ(bar->area, Rect::fromMinMax(-1, 1558, 121, 1920));
}

TEST_F(BarLayout, theRectangleIsKeptWhileTheBarIsNotFullyOpen) {
  load("");
  size();
  const Rect open = bar->area;
  barObject->transform().setLocalPosition({0.5f, 0.5f, 0});
  for (float e : {0.99f, 0.5f, 0.0f}) {
    bar->setupPositions(e);
    EXPECT_EQ(bar->area, open);
  }
  bar->setupPositions(1);
  EXPECT_EQ(bar->area, Rect::fromMinMax(540, 600, 660, 960));
}

TEST_F(BarLayout, sizesBeforeCreationWaitForIt) {
  load("", false);
  bar->resizeIcon({-50, -50, 100, 100});
  bar->resizeIconInterSpace(20);
  EXPECT_EQ(bar->iconInterSpace, 20);
  EXPECT_THAT(at("b1"), Near(Vec2(0, 0)));  // not laid out yet
  barObject->setActive(true);
  EXPECT_THAT(positions(), testing::ElementsAre(Near(Vec2(60, -60)), Near(Vec2(60, -180)), Near(Vec2(60, -300))));
}

}  // namespace
