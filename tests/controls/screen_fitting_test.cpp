// Screen fitting: pictures scaled from a design resolution, objects placed at screen fractions, scales
// stretched by the screen's proportion, a box fitted to the screen, and the canvas layout helpers, each on
// more than one screen shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls/canvas_layout.h"
#include "controls/screen_fitting.h"
#include "controls_fixture.h"
#include "engine/render/screen_picture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

using namespace engine;
using testing_support::objectAt;

namespace {

class ScreenFittingTest : public controlstest::ControlsTest {
 protected:
  void screen(int w, int h) {
    world().app().screenWidth = w;
    world().app().screenHeight = h;
  }
  // An orthographic camera at one unit a pixel: the screen's middle at the origin, 10 units in front of it.
  static std::string lens(int h) {
    return R"({"name": "Lens", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera",
        "orthographic": true, "orthographicSize": )" +
           std::to_string(h / 2) + "}]}";
  }
};

TEST_F(ScreenFittingTest, pictureInsetsScaleFromTheDesignResolutionRoundingHalvesToEven) {
  struct Case {
    int w, h;
    const char* fields;
    Rect inset, expected;
  };
  const Case cases[] = {
      {1600, 1200, "", {10, 20, 30, 40}, {20, 40, 60, 80}},
      {1024, 600, "", {10, 20, 30, 40}, {10, 20, 30, 40}},                            // fixed ratio: by the height
      {1024, 600, R"(, "fixedRatio": false)", {100, 20, 30, 40}, {128, 20, 38, 40}},  // 38.4 rounds to 38
      {1200, 900, "", {25, 15, 25, 15}, {38, 22, 38, 22}},                            // 37.5 -> 38, 22.5 -> 22
  };
  for (const Case& c : cases) {
    screen(c.w, c.h);
    const Rect& i = c.inset;
    loadScene(R"({"objects": [{"name": "Pic", "components": [{"type": "ScreenPicture", "pixelInset": [)" +
              std::to_string(i.x) + "," + std::to_string(i.y) + "," + std::to_string(i.width) + "," +
              std::to_string(i.height) + R"(]}, {"type": "ScreenTextureScale")" + c.fields + "}]}]}");
    EXPECT_EQ(world().find("Pic")->getComponent<ScreenPicture>()->pixelInset, c.expected) << c.w << "x" << c.h;
  }
  EXPECT_EQ(errorLines(), "");
}

TEST_F(ScreenFittingTest, aStretchFollowsTheScreenProportionAndWaitsForItsBounds) {
  struct Case {
    int w, h;
    const char* fields;
    Vec3 expected;
  };
  const Case cases[] = {
      {1920, 1080, "", {1, 1, 1}},                                      // 16:9 landscape: unchanged
      {1600, 1200, "", {1, 4.f / 3, 1}},                                // 4:3: height by 1.333
      {1600, 1200, R"(, "direction": 0)", {0.75f, 1, 1}},               // width divided
      {1600, 1200, R"(, "skip": 1, "invert": true)", {4.f / 3, 1, 1}},  // height, skipping y, inverted: x
      {1600, 1200, R"(, "direction": 0, "skip": 0)", {1, 0.75f, 1}},    // width, skipping x: y
  };
  for (const Case& c : cases) {
    screen(c.w, c.h);
    loadScene(R"({"objects": [{"name": "Wall", "components": [{"type": "scaleDimension")" + std::string(c.fields) +
              "}]}]}");
    world().step();
    const Vec3 s = world().find("Wall")->transform().localScale();
    EXPECT_NEAR(s.x, c.expected.x, 1e-5) << c.fields;
    EXPECT_NEAR(s.y, c.expected.y, 1e-5) << c.fields;
    EXPECT_NEAR(s.z, c.expected.z, 1e-5) << c.fields;
    EXPECT_FALSE(world().find("Wall")->getComponent<game::scaleDimension>()->enabled());
  }
  // Outside its bounds it waits, enabled, until the screen changes shape.
  screen(1920, 1080);
  loadScene(R"({"objects": [{"name": "Wall", "components": [{"type": "scaleDimension", "minimumRatio": 0.7}]}]})");
  auto* stretch = world().find("Wall")->getComponent<game::scaleDimension>();
  world().step();
  EXPECT_TRUE(stretch->enabled());
  EXPECT_EQ(world().find("Wall")->transform().localScale(), Vec3(1));
  screen(1600, 1200);
  world().step();
  EXPECT_FALSE(stretch->enabled());
  EXPECT_NEAR(world().find("Wall")->transform().localScale().y, 4.f / 3, 1e-5);
}

TEST_F(ScreenFittingTest, screenFractionsCountInScreenHeightsOnAnyShape) {
  // x = 0.25 screen heights from the left, y = half the height, 10 units in front of the camera.
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
    screen(w, h);
    loadScene(R"({"objects": [)" + lens(h) + R"(, {"name": "Toy", "components": [{"type": "screenPosition",
        "referenceCamera": "Lens", "x": 0.25, "y": 0.5, "z": 10, "deltaPoint": [0.1, 0, 0]}]}]})");
    const Vec3 p = world().find("Toy")->transform().position();
    EXPECT_NEAR(p.x, 0.25f * h + 0.1f * w - w / 2.f, 1e-2) << w;
    EXPECT_NEAR(p.y, 0, 1e-2) << w;
    EXPECT_NEAR(p.z, 0, 1e-2) << w;
    EXPECT_FALSE(world().find("Toy")->getComponent<game::screenPosition>()->enabled());
  }
  EXPECT_EQ(errorLines(), "");
  // Without a camera it says so and leaves the object in place.
  loadScene(R"({"objects": [{"name": "Toy", "position": [1, 2, 3], "components": [{"type": "screenPosition"}]}]})");
  EXPECT_EQ(world().find("Toy")->transform().position(), Vec3(1, 2, 3));
  EXPECT_NE(errorLines().find("referenceCamera"), std::string::npos);
}

TEST_F(ScreenFittingTest, aBoxFillsTheScreenAndFitsAgainAfterARotation) {
  screen(1080, 1920);
  loadScene(R"({"objects": [)" + lens(1920) + R"(, {"name": "Box", "position": [300, 200, 0], "components": [
      {"type": "BoxCollider", "size": [100, 100, 10]}, {"type": "ResizeToScreen"}]}]})");
  ASSERT_EQ(errorLines(), "");
  world().step();
  auto* box = world().find("Box");
  EXPECT_NEAR(box->transform().position().x, 0, 1e-2);  // centred
  EXPECT_NEAR(box->transform().position().y, 0, 1e-2);
  EXPECT_NEAR(box->transform().localScale().x, 10.8f, 1e-3);  // the tighter direction: the width
  screen(1920, 1080);
  world().step();
  // The camera still spans 1920 units, now over 1080 pixels: the 100-unit box is 56.25 pixels, and the
  // height is the tighter direction.
  EXPECT_NEAR(box->transform().localScale().x, 19.2f, 1e-3);
  EXPECT_EQ(box->getComponent<game::ResizeToScreen>()->savedScreenSize, Vec2(1920, 1080));
}

TEST_F(ScreenFittingTest, childrenAreSetOnARingInOrder) {
  loadScene(R"({"objects": [{"name": "Ring", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
      {"type": "DisposeGUICircularly", "radiusX": 0.4, "radiusY": 0.2}], "children": [
      {"name": "A", "components": [{"type": "RectTransform", "anchorMin": [0.45, 0.45], "anchorMax": [0.55, 0.55]}]},
      {"name": "B", "components": [{"type": "RectTransform", "anchorMin": [0.45, 0.45], "anchorMax": [0.55, 0.55]}]},
      {"name": "C", "components": [{"type": "RectTransform", "anchorMin": [0.45, 0.45], "anchorMax": [0.55, 0.55]}]},
      {"name": "D", "components": [{"type": "RectTransform", "anchorMin": [0.45, 0.45], "anchorMax": [0.55, 0.55]}]}]}]})");
  world().step();
  const Vec2 centres[] = {{0.9f, 0.5f}, {0.5f, 0.7f}, {0.1f, 0.5f}, {0.5f, 0.3f}};
  const char* names[] = {"Ring/A", "Ring/B", "Ring/C", "Ring/D"};
  for (int i = 0; i < 4; ++i) {
    auto* rt = objectAt(world(), names[i])->getComponent<RectTransform>();
    const Vec2 c = (rt->anchorMin() + rt->anchorMax()) * 0.5f;
    EXPECT_NEAR(c.x, centres[i].x, 1e-5) << names[i];
    EXPECT_NEAR(c.y, centres[i].y, 1e-5) << names[i];
    EXPECT_NEAR(rt->anchorMax().x - rt->anchorMin().x, 0.1f, 1e-5);
  }
}

TEST_F(ScreenFittingTest, gridCellsKeepTheirProportionAsTheRectangleChanges) {
  loadScene(R"({"objects": [{"name": "Grid", "components": [{"type": "RectTransform", "sizeDelta": [300, 500]},
      {"type": "LayoutGroupWithConstantAspectRatio", "constraint": "FixedColumnCount", "constraintCount": 3,
       "aspectRatio": 2}], "children": [{"name": "Cell", "components": [{"type": "RectTransform"}]}]}]})");
  ASSERT_EQ(errorLines(), "");
  world().step();
  auto* grid = world().find("Grid")->getComponent<game::LayoutGroupWithConstantAspectRatio>();
  EXPECT_EQ(grid->cellSize, Vec2(100, 150));  // width / columns, width / aspectRatio
  world().find("Grid")->getComponent<RectTransform>()->setSizeDelta({600, 500});
  world().step();
  EXPECT_EQ(grid->cellSize, Vec2(200, 300));
}

// A sliced image of 40 x 20 canvas units with borders left 4, bottom 2, right 6, top 8 (sprite pixels at 200
// per unit, canvas at 100: half size).
class SlicedTest : public ScreenFittingTest {
 protected:
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Frame", "components": [{"type": "RectTransform", "sizeDelta": [40, 20]},
        {"type": "Image"}], "children": [{"name": "Part", "components": [{"type": "RectTransform"}]}]}]}]})");
    auto texture = std::make_shared<Texture2D>(64, 64);
    objectAt(world(), "Canvas/Frame")->getComponent<Image>()->sprite =
        Sprite::create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 200, {8, 4, 12, 16});
    part = objectAt(world(), "Canvas/Frame/Part");
  }
  Rect partRect() { return part->getComponent<RectTransform>()->rect(); }
  Object* part = nullptr;
};

TEST_F(SlicedTest, aChildCoversTheChosenSlices) {
  using H = game::FillInSlicedImage::HorizontalFilling;
  using V = game::FillInSlicedImage::VerticalFilling;
  struct Case {
    H h;
    V v;
    Vec2 size;
  };
  const Case cases[] = {{H::All, V::All, {40, 20}},
                        {H::Left, V::Top, {4, 8}},
                        {H::LeftCenter, V::TopCenter, {34, 18}},
                        {H::Center, V::Center, {30, 10}},
                        {H::RightCenter, V::DownCenter, {36, 12}},
                        {H::Right, V::Down, {6, 2}}};
  auto* fill = part->addComponent<game::FillInSlicedImage>();
  for (const Case& c : cases) {
    fill->horizontalFilling = c.h;
    fill->verticalFilling = c.v;
    fill->fit();
    EXPECT_NEAR(partRect().width, c.size.x, 1e-4) << int(c.h);
    EXPECT_NEAR(partRect().height, c.size.y, 1e-4) << int(c.v);
  }
  // The right border alone lies at the right edge: its left side 6 units in from the frame's right side.
  fill->horizontalFilling = H::Right;
  fill->fit();
  auto* rt = part->getComponent<RectTransform>();
  EXPECT_EQ(rt->anchorMin().x, 1);
  EXPECT_EQ(rt->offsetMin().x, -6);
}

TEST_F(SlicedTest, anEnvelopePutsTheBordersOutsideItsParent) {
  auto* frame = objectAt(world(), "Canvas/Frame");
  frame->getComponent<Image>()->sprite.swap(part->addComponent<Image>()->sprite);
  auto* envelope = part->addComponent<game::EnvelopeWithSlicedImage>();
  envelope->insetMin = {1, 1};
  envelope->fit();
  // The parent's 40 x 20 plus borders 4 + 6 and 2 + 8, plus the inset of 1 on the low sides.
  EXPECT_NEAR(partRect().width, 51, 1e-4);
  EXPECT_NEAR(partRect().height, 31, 1e-4);
}

}  // namespace
