// The interface toolkit's geometry: rectangle transforms, canvases and layout groups.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "ui_fixture.h"

using namespace engine;
using testing::ElementsAre;
using uitest::UiFixture;

namespace {

// Writes a vector as a JSON array for the scene text. std::to_string gives six decimals, so (0.5,
// 1) becomes [0.500000, 1.000000].
std::string arr(Vec2 v) { return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]"; }

// Compares the four fields one by one, each within the tolerance. A NaN makes its comparison false
// and so fails. The result carries both rectangles, so a failed EXPECT_TRUE prints the numbers and
// not just "false".
testing::AssertionResult near(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.width - expected.width) <= tolerance && std::fabs(actual.height - expected.height) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "rect (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                     << actual.height << "), expected (" << expected.x << ", " << expected.y << ", "
                                     << expected.width << ", " << expected.height << ")";
}

// An overlay canvas on the default 1080 x 1920 screen with a 400 x 200 panel in its middle:
// the panel covers pixels (340, 860) to (740, 1060).
std::string panelScene(const std::string& panelChildren, const std::string& panelComponents = "") {
  // Both arguments are pasted into the JSON as they are. panelComponents follows the panel's
  // RectTransform in the array, so it must start with a comma when it is not empty; panelChildren
  // is the whole content of its array and must not.
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]})" +
         panelComponents + R"(], "children": [)" + panelChildren + R"(]}]}]})";
}

class UiRects : public UiFixture {};

TEST_F(UiRects, anchorsPivotAndOffsetsPlaceTheRectangle) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;  // pixels
  };
  // The size is the anchor box plus sizeDelta, and anchoredPosition runs from the pivot's place in
  // that box to the pivot itself. For rightHalf the box spans x 540 to 740, so the width is 200 -
  // 10 = 190, and with a pivot x of 0 the left edge is at 540 + 5 = 545. For topBar the top edge
  // is at 1060 - 5 = 1055, and a height of 30 puts the bottom at 1025.
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
      {"bottomLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {350, 880, 30, 40}},
      {"stretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {350, 870, 380, 180}},
      {"topBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {340, 1025, 400, 30}},
      {"topRight", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {680, 1000, 50, 50}},
      {"rightHalf", {0.5f, 0}, {1, 1}, {0, 0.5f}, {5, 0}, {-10, 0}, {545, 860, 190, 200}},
  };
  // All the cases become siblings under one panel. They can share it because none of them affects
  // the panel or another child.
  std::string children;
  for (const Case& c : cases) {
    if (!children.empty()) children += ",";
    children += std::string(R"({"name": ")") + c.name + R"(", "components": [{"type": "RectTransform", "anchorMin": )" +
                arr(c.anchorMin) + R"(, "anchorMax": )" + arr(c.anchorMax) + R"(, "pivot": )" + arr(c.pivot) +
                R"(, "anchoredPosition": )" + arr(c.anchoredPosition) + R"(, "sizeDelta": )" + arr(c.sizeDelta) + "}]}";
  }
  loadScene(panelScene(children));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* rt = get(std::string("Canvas/Panel/") + c.name);
    EXPECT_TRUE(near(worldRect(*rt), c.screen));
    // Compared exactly, unlike the screen rectangle: the anchored position has to come back as it
    // was loaded, without rounding from the world transform.
    EXPECT_EQ(rt->anchoredPosition(), c.anchoredPosition);
    // Offsets are the corners relative to the anchor box; writing them back changes nothing.
    Vec2 offMin = rt->offsetMin(), offMax = rt->offsetMax();
    // Each setter moves one corner and has to leave the other where it is, so both offsets are
    // read before either is written.
    rt->setOffsetMin(offMin);
    rt->setOffsetMax(offMax);
    EXPECT_TRUE(near(worldRect(*rt), c.screen));
  }
  auto* inset = get("Canvas/Panel/stretchInset");
  // With a centred pivot the size delta of -20 is shared between the two sides: 10 in from the
  // bottom left and 10 in from the top right, hence the negative sign of offsetMax.
  EXPECT_EQ(inset->offsetMin(), Vec2(10, 10));
  EXPECT_EQ(inset->offsetMax(), Vec2(-10, -10));
  // rect() is relative to the element's own pivot, not to its parent: 380 x 180 around the centre
  // starts at (-190, -90).
  EXPECT_EQ(inset->rect(), (Rect{-190, -90, 380, 180}));
  // The right edge goes to 740 - 50 = 690 and the top to 1060, so the size becomes 690 - 350 = 340
  // by 1060 - 870 = 190.
  inset->setOffsetMax({-50, 0});  // the top right corner moves; the bottom left one stays
  EXPECT_TRUE(near(worldRect(*inset), {350, 870, 340, 190}));
}

TEST_F(UiRects, aResizedParentMovesItsChildrenAndRaisesTheDimensionHook) {
  loadScene(panelScene(R"(
    {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                    {"type": "UiHookProbe", "label": "fill"}]},
    {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                       "anchoredPosition": [-10, -10], "sizeDelta": [20, 20]},
                                      {"type": "UiHookProbe", "label": "corner"}]})",
                       R"(, {"type": "UiHookProbe", "label": "panel"})"));
  // Lets the hooks raised by loading run, and take() then drops them, so that the journal below
  // holds only what the resize causes.
  world().step();
  take();
  auto* panel = get("Canvas/Panel");
  panel->setSizeDelta({600, 300});  // about the centre pivot: now (240, 810) to (840, 1110)
  EXPECT_TRUE(near(worldRect(*get("Canvas/Panel/Fill")), {240, 810, 600, 300}));
  // The panel's top right corner is now (840, 1110); 10 in from it and 20 wide and high gives
  // (810, 1080).
  EXPECT_TRUE(near(worldRect(*get("Canvas/Panel/Corner")), {810, 1080, 20, 20}));
  EXPECT_EQ(get("Canvas/Panel/Corner")->anchoredPosition(), Vec2(-10, -10));
  // The stretched child changed size, the corner one only moved.
  EXPECT_THAT(take(), ElementsAre("fill:dimensions", "panel:dimensions"));

  // Game code may move an element through its Transform; the anchored position follows.
  auto* corner = get("Canvas/Panel/Corner");
  // The local origin is the panel's pivot, its centre here. The child's anchor is the panel's top
  // right corner, (300, 150) from there, so the anchored position becomes (-300, -150).
  corner->transform().setLocalPosition({0, 0, 0});
  EXPECT_EQ(corner->anchoredPosition(), Vec2(-300, -150));
  // With the pivot at its bottom left, the panel's anchor corner moves from (300, 150) to (600,
  // 300) in local units. The child's local position has to change with it for the anchored
  // position to stay the same.
  panel->setPivot({0, 0});  // keeps the panel's anchored position: the panel moves, the corner keeps its offset
  EXPECT_EQ(corner->anchoredPosition(), Vec2(-300, -150));
}

TEST_F(UiRects, movingUnderAnotherParentKeepsTheLocalPoseAndRaisesHooks) {
  loadScene(panelScene(R"({"name": "Item", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]},
                                                           {"type": "UiHookProbe", "label": "item"}]})"));
  // A second 50 x 50 parent with the same centre as the panel. Item's anchors are at the middle of
  // either parent, so its rectangle is expected at the centre of the screen after the move.
  Object* other = world().createObject("Other", world().find("Canvas"));
  other->addComponent<RectTransform>()->setSizeDelta({50, 50});
  world().step();
  take();
  Object* item = world().find("Canvas/Panel/Item");
  // Reparenting alone journals nothing. The parent and hierarchy hooks come with the next step,
  // once each and in that order, and no dimensions hook comes because the item's size does not
  // depend on its parent's.
  item->setParent(other);
  EXPECT_TRUE(take().empty());  // noticed at the interface pass
  world().step();
  EXPECT_THAT(take(), ElementsAre("item:parent", "item:hierarchy"));
  EXPECT_TRUE(near(worldRect(*item->getComponent<RectTransform>()), {535, 955, 10, 10}));
}

TEST_F(UiRects, clonesKeepTheAnchoredPositionUnderTheirNewParent) {
  loadScene(
      panelScene(R"({"name": "Item", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                           "pivot": [0, 0], "anchoredPosition": [5, 5], "sizeDelta": [10, 10]}]})"));
  // Big is a different size from the panel, which tells the two ways of copying apart. Under the
  // panel the item's local position is (-195, -95); kept as it is under Big, it would give an
  // anchored position of (205, 305) instead of (5, 5).
  Object* big = world().createObject("Big", world().find("Canvas"));
  big->addComponent<RectTransform>()->setSizeDelta({800, 800});
  Object* copy = world().instantiate(*world().find("Canvas/Panel/Item"), big);
  auto* rt = copy->getComponent<RectTransform>();
  EXPECT_EQ(rt->anchoredPosition(), Vec2(5, 5));
  EXPECT_TRUE(near(worldRect(*rt), {145, 565, 10, 10}));  // 5 px in from Big's bottom left (140, 560)
}

TEST_F(UiRects, screenPointsThroughOverlaysAndCameras) {
  loadScene(panelScene(""));
  auto* panel = get("Canvas/Panel");
  struct Case {
    Vec2 point;
    // The left and bottom edges belong to the panel and the right and top ones do not: x = 340 is
    // inside, x = 740 is outside. Neighbouring elements therefore never both claim a point on
    // their common edge.
    bool inside;
  } cases[] = {{{340, 860}, true}, {{739, 1059}, true}, {{740, 960}, false}, {{339, 960}, false}, {{540, 1061}, false}};
  for (auto& c : cases) EXPECT_EQ(panel->contains(c.point, nullptr), c.inside) << uitest::vec(c.point);
  Vec2 local;
  // The result is relative to the panel's pivot at (540, 960), so (640, 1010) gives (100, 50). A
  // null camera means that screen pixels are used directly as world coordinates, as on an overlay
  // canvas.
  ASSERT_TRUE(panel->screenPointToLocalPoint({640, 1010}, nullptr, local));
  EXPECT_EQ(local, Vec2(100, 50));

  // A camera canvas 10 units in front of a perspective camera covers exactly its view.
  Object* camObject = world().createObject("Camera");
  auto* cam = camObject->addComponent<Camera>();
  // The camera sits at z = -5 and looks along +z, so a plane distance of 10 puts the canvas at z =
  // 5. The x and y offsets check that the canvas follows the camera and does not stay at the
  // origin.
  camObject->transform().setPosition({3, 2, -5});
  auto* canvas = get<Canvas>("Canvas");
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 10;
  // Applies the new mode, camera and distance at once; the test reads the corners without stepping
  // the world.
  canvas->refresh();
  auto corners = get("Canvas")->getWorldCorners();
  EXPECT_NEAR(corners[0].z, 5, 1e-3);
  // Projecting two opposite corners back to the screen must give the whole screen, (0, 0) to
  // (1080, 1920). The tolerance allows for the rounding of the perspective projection there and
  // back.
  Vec2 bottomLeft = RectTransform::worldToScreenPoint(cam, corners[0]);
  Vec2 topRight = RectTransform::worldToScreenPoint(cam, corners[2]);
  EXPECT_NEAR(bottomLeft.x, 0, 0.05);
  EXPECT_NEAR(bottomLeft.y, 0, 0.05);
  EXPECT_NEAR(topRight.x, 1080, 0.05);
  EXPECT_NEAR(topRight.y, 1920, 0.05);
  // The canvas fills the view, so the panel covers the same pixels as on the overlay: y = 960 is
  // inside and y = 1100 is above its top edge at 1060.
  EXPECT_TRUE(panel->contains({540, 960}, cam));
  EXPECT_FALSE(panel->contains({540, 1100}, cam));
  ASSERT_TRUE(panel->screenPointToLocalPoint({640, 1010}, cam, local));
  EXPECT_NEAR(local.x, 100, 1e-2);
  EXPECT_NEAR(local.y, 50, 1e-2);
  EXPECT_EQ(canvas->eventCamera(), cam);
}

TEST_F(UiRects, pixelAdjustedRectSnapsToWholePixelsOnPixelPerfectCanvases) {
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "scaleFactor": 3}], "children": [
    {"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                    "anchoredPosition": [10.1, 20.1], "sizeDelta": [5.1, 5.1]}]}]}]})");
  auto* box = get("Canvas/Box");
  // Without pixelPerfect the rectangle comes back unchanged, even though its corners lie between
  // pixels.
  EXPECT_EQ(box->pixelAdjustedRect(), box->rect());
  get<Canvas>("Canvas")->pixelPerfect = true;
  // Its corners at 30.3 and 45.6 px across (60.3 and 75.6 up) go to 30 and 46 (60 and 76): 16 px, in units of 3 px.
  Rect r = box->pixelAdjustedRect();
  // The result is still relative to the pivot: the left edge is 30 / 3 - 10.1 = -0.1 and the
  // bottom one 60 / 3 - 20.1 = -0.1.
  EXPECT_TRUE(near(r, {-0.1f, -0.1f, 16.0f / 3, 16.0f / 3}, 1e-3f));
}

// ---- Canvases ----

class UiCanvas : public UiFixture {};

TEST_F(UiCanvas, overlayFollowsTheScreenAndTheScalerScalesIt) {
  // The size is set before loading, so that the canvas starts out at exactly the scaler's
  // reference resolution and its scale is 1.
  world().app().screenWidth = 1080;
  world().app().screenHeight = 1920;
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
      {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
       "matchWidthOrHeight": 0}], "children": [
    {"name": "Top", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                    "sizeDelta": [0, 100]}]}]}]})");
  auto* canvas = get<Canvas>("Canvas");
  EXPECT_TRUE(canvas->isRootCanvas());
  EXPECT_EQ(canvas->rootCanvas(), canvas);
  EXPECT_FLOAT_EQ(canvas->scaleFactor, 1);
  EXPECT_TRUE(near(worldRect(*get("Canvas/Top")), {0, 1820, 1080, 100}));

  // A match of 0 follows the width, 1 follows the height. At 2160 x 1920 the width ratio is 2 and
  // the height ratio is 1; halfway gives the square root of 2, not 1.5, because the ratios are
  // blended as powers. The bar is 100 canvas units high, so its pixel height is 100 times the
  // scale.
  struct Case {
    int width, height;
    float match;
    float scale;
    Rect top;
  } cases[] = {
      {540, 960, 0, 0.5f, {0, 910, 540, 50}},
      {2160, 1920, 0, 2, {0, 1720, 2160, 200}},
      {2160, 1920, 1, 1, {0, 1820, 2160, 100}},
      {2160, 1920, 0.5f, std::sqrt(2.0f), {0, 1920 - 100 * std::sqrt(2.0f), 2160, 100 * std::sqrt(2.0f)}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    world().app().screenWidth = c.width;
    world().app().screenHeight = c.height;
    get<CanvasScaler>("Canvas")->matchWidthOrHeight = c.match;
    // The scaler picks up the new screen size and match during the frame, so the checks come after
    // a step.
    world().step();
    EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-4);
    EXPECT_TRUE(near(worldRect(*get("Canvas/Top")), c.top, 0.05f));
    // The canvas's own rectangle is in canvas units: a screen 540 wide at a scale of 0.5 is still
    // 1080 units wide.
    EXPECT_NEAR(get("Canvas")->rect().width * c.scale, c.width, 0.05);
  }
}

TEST_F(UiCanvas, groupsCrossFadesAndHooks) {
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Group", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0.5}], "children": [
      {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 0, 0, 0.8]},
                                          {"type": "UiHookProbe", "label": "pic"}]}]}]}]})");
  world().step();
  take();
  auto* image = get<Image>("Canvas/Group/Picture");
  // The group's alpha multiplies the image's own: 0.5 x 0.8 = 0.4.
  EXPECT_FLOAT_EQ(image->visibleColor().a, 0.4f);
  auto* group = get<CanvasGroup>("Canvas/Group");
  // A plain field write: the hook is raised when the next step notices the difference.
  group->alpha = 1;
  world().step();
  EXPECT_THAT(take(), ElementsAre("pic:group"));
  EXPECT_FLOAT_EQ(image->visibleColor().a, 0.8f);
  // Turning the canvas off and on again raises the hook for each change at once, with no step in
  // between, so the journal gets two lines and not one.
  get<Canvas>("Canvas")->setEnabled(false);
  get<Canvas>("Canvas")->setEnabled(true);
  EXPECT_THAT(take(), ElementsAre("pic:hierarchy", "pic:hierarchy"));
  // Groups multiply down the hierarchy until one ignores its parents.
  auto* inner = world().find("Canvas/Group/Picture")->addComponent<CanvasGroup>();
  // visibleColor() reads the groups as they are now, so no step is needed: 0.8 x 0.5 x 0.5 = 0.2.
  // Once the inner group ignores its parents, only its own 0.5 counts and the result is 0.4.
  inner->alpha = 0.5f;
  group->alpha = 0.5f;
  EXPECT_FLOAT_EQ(image->visibleColor().a, 0.2f);
  inner->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(image->visibleColor().a, 0.4f);
  // Puts both groups back to full alpha for the fades below. The step lets pending group hooks run
  // and take() drops them.
  world().destroyImmediate(inner);
  group->alpha = 1;
  world().step();
  take();

  // The alpha cross-fade moves the tint over unscaled seconds, also while the time scale is 0.
  world().setTimeScale(0);
  // The arguments are the target alpha, the seconds it takes and whether to ignore the time scale.
  image->crossFadeAlpha(0, 1, true);
  EXPECT_FLOAT_EQ(image->tint().a, 1);  // starts with the next frame
  world().advance(0.5);
  // Halfway through a one second fade from 1 to 0. The tolerance covers the frame in which the
  // fade starts and the length of one frame.
  EXPECT_NEAR(image->tint().a, 0.5f, 0.02f);
  EXPECT_NEAR(image->visibleColor().a, 0.4f, 0.02f);
  // Brings the total to 1.1 seconds, past the end of the fade, so the tint has to stop exactly at
  // its target and fading() has to turn false.
  world().advance(0.6);
  EXPECT_FLOAT_EQ(image->tint().a, 0);
  EXPECT_FALSE(image->fading());
  EXPECT_EQ(image->color.a, 0.8f);  // the colour itself never fades
  // On scaled time it waits for the clock.
  image->crossFadeAlpha(1, 1, false);
  // The world advances but scaled time stands still at a time scale of 0, so the tint stays at 0
  // until the scale is 1 again.
  world().advance(0.5);
  EXPECT_FLOAT_EQ(image->tint().a, 0);
  world().setTimeScale(1);
  world().advance(1.1);
  EXPECT_FLOAT_EQ(image->tint().a, 1);
  // A duration of 0 sets the tint at once, without waiting for a frame.
  image->crossFadeAlpha(0.25f, 0, true);
  EXPECT_FLOAT_EQ(image->tint().a, 0.25f);
}

TEST_F(UiCanvas, sceneDataReadsEveryComponentByName) {
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "renderMode": "WorldSpace",
      "sortingOrder": 3}, {"type": "RectTransform", "sizeDelta": [10, 10]}], "children": [
    {"name": "List", "components": [{"type": "RectTransform"}, {"type": "VerticalLayoutGroup",
        "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4}, "childAlignment": "LowerRight", "spacing": 2},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}, {"type": "RectMask2D"}]},
    {"name": "Grid", "components": [{"type": "RectTransform"}, {"type": "GridLayoutGroup", "startCorner": "LowerLeft",
        "constraint": "FixedRowCount", "constraintCount": 3}]},
    {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled", "fillAmount": 0.5},
        {"type": "Button", "transition": "SpriteSwap", "colors": {"pressedColor": "#FF0000", "fadeDuration": 0.5}}]},
    {"name": "Raw", "components": [{"type": "RectTransform"}, {"type": "RawImage",
        "uvRect": {"x": 0, "y": 0, "width": 0.5, "height": 1}}]},
    {"name": "Scroll", "components": [{"type": "RectTransform"}, {"type": "ScrollRect", "content": "Canvas/List",
        "movementType": "Clamped", "horizontal": false}]},
    {"name": "Toggle", "components": [{"type": "RectTransform"}, {"type": "ToggleGroup", "allowSwitchOff": true},
        {"type": "Toggle", "isOn": false, "group": "Canvas/Toggle", "toggleTransition": "None"},
        {"type": "LayoutElement", "preferredHeight": 30, "ignoreLayout": true}]}]}]})");
  // Loading has to be silent. Every logged line becomes a failure with its own text, which points
  // to the field or type at fault.
  for (auto& line : log.lines()) ADD_FAILURE() << line.text;
  EXPECT_EQ(get<Canvas>("Canvas")->renderMode, Canvas::RenderMode::WorldSpace);
  auto* list = get<VerticalLayoutGroup>("Canvas/List");
  EXPECT_EQ(list->padding, (RectOffset{1, 2, 3, 4}));
  EXPECT_EQ(list->childAlignment, TextAnchor::LowerRight);
  EXPECT_EQ(get<ContentSizeFitter>("Canvas/List")->verticalFit, ContentSizeFitter::FitMode::PreferredSize);
  EXPECT_EQ(get<GridLayoutGroup>("Canvas/Grid")->constraint, GridLayoutGroup::Constraint::FixedRowCount);
  auto* button = get<Button>("Canvas/Button");
  EXPECT_EQ(button->transition, Selectable::Transition::SpriteSwap);
  EXPECT_EQ(button->colors.pressedColor, Color::red);
  EXPECT_FLOAT_EQ(button->colors.fadeDuration, 0.5f);
  // The scene names no target graphic, so the button has to find the Image on its own object.
  EXPECT_EQ(button->targetGraphic.get(), get<Image>("Canvas/Button"));
  EXPECT_EQ(get<Image>("Canvas/Button")->type, Image::Type::Filled);
  // The uvRect shows half of the texture's width, so the native size is 4 x 0.5 = 2 by 2 and not 4
  // by 2.
  get<RawImage>("Canvas/Raw")->texture = std::make_shared<Texture2D>(4, 2);
  get<RawImage>("Canvas/Raw")->setNativeSize();
  EXPECT_EQ(get("Canvas/Raw")->sizeDelta(), Vec2(2, 2));
  // Scene data refers to other components by object path. The component type comes from the field:
  // the same kind of path gives a RectTransform here and a ToggleGroup below.
  EXPECT_EQ(get<ScrollRect>("Canvas/Scroll")->content.get(), get("Canvas/List"));
  EXPECT_EQ(get<Toggle>("Canvas/Toggle")->group(), get<ToggleGroup>("Canvas/Toggle"));
  EXPECT_FALSE(get<Toggle>("Canvas/Toggle")->isOn());
}

// ---- Images ----

class UiImage : public UiFixture {};

TEST_F(UiImage, theSpriteSizesTheImageAndItsDrawnPart) {
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "referencePixelsPerUnit": 50}]}]})");
  Object* o = world().createObject("Picture", world().find("Canvas"));
  auto* image = o->addComponent<Image>();
  auto* rt = o->getComponent<RectTransform>();
  // Only an Image was added to the object, so its RectTransform has to have come along with it.
  ASSERT_NE(rt, nullptr);
  // 200 x 100 pixels at 100 per unit on a canvas of 50 reference pixels per unit: 400 x 200 canvas units.
  image->sprite =
      Sprite::create(std::make_shared<Texture2D>(256, 128), {0, 0, 200, 100}, {0.5f, 0.5f}, 100, {10, 20, 30, 40});
  // The sprite's 100 pixels per unit over the canvas's 50 gives 2 sprite pixels per canvas unit.
  // The 200 x 100 pixel sprite is therefore 100 x 50 canvas units, both as preferred and as native
  // size.
  EXPECT_FLOAT_EQ(image->pixelsPerUnit(), 2);
  EXPECT_FLOAT_EQ(image->preferredWidth(), 100);
  image->setNativeSize();
  EXPECT_EQ(rt->rect().size(), Vec2(100, 50));
  image->type = Image::Type::Sliced;  // the borders: (10 + 30) / 2 and (20 + 40) / 2
  EXPECT_EQ(Vec2(image->preferredWidth(), image->preferredHeight()), Vec2(20, 30));
  image->overrideSprite = Sprite::create(std::make_shared<Texture2D>(8, 8), {0, 0, 8, 8}, {0.5f, 0.5f});
  EXPECT_EQ(image->activeSprite(), image->overrideSprite);
  // Goes back to the 2:1 sprite. The aspect cases below depend on it, as the square override would
  // fill the box.
  image->overrideSprite = nullptr;

  rt->setSizeDelta({100, 100});
  // All rectangles are relative to the centre of a 100 x 100 box. Keeping the 2:1 aspect gives 100
  // x 50 from y = -25. Filling a quarter from origin 1 leaves the right 25 units, from x = 25.
  // Half of the aspect-fitted box filled vertically from origin 1 is its upper half, y from 0 to
  // 25. The sliced case ignores both the aspect and the fill amount.
  struct Case {
    Image::Type type;
    bool preserveAspect;
    Image::FillMethod fill;
    float amount;
    int origin;
    Rect drawn;
  } cases[] = {
      {Image::Type::Simple, false, Image::FillMethod::Horizontal, 1, 0, {-50, -50, 100, 100}},
      {Image::Type::Simple, true, Image::FillMethod::Horizontal, 1, 0, {-50, -25, 100, 50}},
      {Image::Type::Filled, false, Image::FillMethod::Horizontal, 0.25f, 0, {-50, -50, 25, 100}},
      {Image::Type::Filled, false, Image::FillMethod::Horizontal, 0.25f, 1, {25, -50, 25, 100}},
      {Image::Type::Filled, true, Image::FillMethod::Vertical, 0.5f, 1, {-50, 0, 100, 25}},
      {Image::Type::Sliced, true, Image::FillMethod::Horizontal, 0.5f, 0, {-50, -50, 100, 100}},
  };
  for (auto& c : cases) {
    image->type = c.type;
    image->preserveAspect = c.preserveAspect;
    image->fillMethod = c.fill;
    image->fillAmount = c.amount;
    image->fillOrigin = c.origin;
    EXPECT_EQ(image->drawnRect(), c.drawn) << int(c.type) << " " << c.preserveAspect << " " << c.amount;
  }
}

// ---- Layout ----

class UiLayout : public UiFixture {
 protected:
  // Each child's rectangle from the parent's top left corner, y downwards: {x, y, width, height}.
  std::vector<Rect> childRects(const char* path) {
    // Lists inactive children too, so an index always matches the child's place in the hierarchy.
    // Every child must have a RectTransform, and rotation and scale are not taken into account.
    auto* parent = get(path);
    Rect p = parent->rect();
    std::vector<Rect> out;
    for (Object* child : parent->object().children()) {
      auto* rt = child->getComponent<RectTransform>();
      Vec2 at(child->transform().localPosition());
      Rect r = rt->rect();
      // The child's position and the parent's rectangle are both relative to the parent's pivot.
      // In a centred 300 x 400 parent, a 100 x 30 child at (-90, 165) has its left edge at -140
      // and its top at 180, which gives x = -140 + 150 = 10 and y = 200 - 180 = 20.
      out.push_back({at.x + r.xMin() - p.xMin(), p.yMax() - (at.y + r.yMax()), r.width, r.height});
    }
    return out;
  }
};

// A child: its size delta, and the preferred size a LayoutElement gives it (negative: none).
struct ChildSizes {
  Vec2 size;
  Vec2 preferred{-1, -1};
};

// Names the children c0, c1 and so on in order, and the tests find them by these paths. Returns an
// empty string for no children, which still makes a valid empty array in the caller's JSON.
std::string childrenJson(const std::vector<ChildSizes>& children) {
  std::string out;
  int i = 0;
  for (auto& s : children) {
    if (!out.empty()) out += ",";
    out += R"({"name": "c)" + std::to_string(i++) + R"(", "components": [{"type": "RectTransform", "sizeDelta": )" +
           arr(s.size) + "}";
    // One preferred size is enough to add the element; the other is then written as its negative
    // value.
    if (s.preferred.x >= 0 || s.preferred.y >= 0)
      out += R"(, {"type": "LayoutElement", "preferredWidth": )" + std::to_string(s.preferred.x) +
             R"(, "preferredHeight": )" + std::to_string(s.preferred.y) + "}";
    out += "]}";
  }
  return out;
}

TEST_F(UiLayout, groupsPlaceTheirChildrenAsTheTableSays) {
  // The free height of the expanding case, shared by three children: 400 less 20 of padding, 120
  // of preferred heights and two gaps of 5 leaves 250.
  const float third = 250.0f / 3;
  struct Case {
    const char* name;
    std::string group;  // the group component's JSON
    std::vector<ChildSizes> children;
    std::vector<Rect> expected;
  };
  // Three sets of children for the three ways of sizing: by their own size delta, by a preferred
  // size while the delta is 0, and by the grid's cell size, which has to replace the 1 x 1 given
  // here.
  const std::vector<ChildSizes> sized{{{50, 20}}, {{60, 30}}, {{70, 40}}};
  const std::vector<ChildSizes> preferred{{{0, 0}, {100, 30}}, {{0, 0}, {100, 40}}, {{0, 0}, {100, 50}}};
  const std::vector<ChildSizes> cells{{{1, 1}}, {{1, 1}}, {{1, 1}}};
  // The group is 300 x 400 in every case. Centred, the row is 50 + 60 + 70 + 20 = 200 wide and
  // starts at x = 50, with each child centred on its own height. Reversed, the last child comes
  // first, so the offsets are 0, 80 and 150. Starting from the lower right corner only changes the
  // order within the 210 x 105 block, which itself stays at the upper left: the first cell is at
  // (110, 55).
  const Case cases[] = {
      {"vertical, preferred sizes, padding and spacing",
       R"({"type": "VerticalLayoutGroup", "padding": {"left": 10, "right": 10, "top": 20}, "spacing": 5,
           "childForceExpandWidth": false, "childForceExpandHeight": false})",
       preferred,
       {{10, 20, 100, 30}, {10, 55, 100, 40}, {10, 100, 100, 50}}},
      {"vertical, expanding into the free space",
       R"({"type": "VerticalLayoutGroup", "padding": {"left": 10, "right": 10, "top": 20}, "spacing": 5})",
       preferred,
       {{10, 20, 280, 30 + third}, {10, 55 + third, 280, 40 + third}, {10, 100 + 2 * third, 280, 50 + third}}},
      {"horizontal, own sizes, centred",
       R"({"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter", "childControlWidth": false,
           "childControlHeight": false, "childForceExpandWidth": false, "childForceExpandHeight": false})",
       sized,
       {{50, 190, 50, 20}, {110, 185, 60, 30}, {180, 180, 70, 40}}},
      {"horizontal, reversed",
       R"({"type": "HorizontalLayoutGroup", "spacing": 10, "reverseArrangement": true, "childControlWidth": false,
           "childControlHeight": false, "childForceExpandWidth": false, "childForceExpandHeight": false})",
       sized,
       {{150, 0, 50, 20}, {80, 0, 60, 30}, {0, 0, 70, 40}}},
      {"horizontal, lower right",
       R"({"type": "HorizontalLayoutGroup", "childAlignment": "LowerRight", "childControlWidth": false,
           "childControlHeight": false, "childForceExpandWidth": false, "childForceExpandHeight": false})",
       sized,
       {{120, 380, 50, 20}, {170, 370, 60, 30}, {230, 360, 70, 40}}},
      {"grid, two columns",
       R"({"type": "GridLayoutGroup", "cellSize": [100, 50], "spacing": [10, 5], "padding": {"left": 5, "top": 5},
           "constraint": "FixedColumnCount", "constraintCount": 2})",
       cells,
       {{5, 5, 100, 50}, {115, 5, 100, 50}, {5, 60, 100, 50}}},
      {"grid, from the lower right corner",
       R"({"type": "GridLayoutGroup", "cellSize": [100, 50], "spacing": [10, 5], "startCorner": "LowerRight",
           "constraint": "FixedColumnCount", "constraintCount": 2})",
       cells,
       {{110, 55, 100, 50}, {0, 55, 100, 50}, {110, 0, 100, 50}}},
      {"grid, flexible: as many columns as fit",
       R"({"type": "GridLayoutGroup", "cellSize": [100, 50]})",
       {{{1, 1}}, {{1, 1}}, {{1, 1}}, {{1, 1}}},
       {{0, 0, 100, 50}, {100, 0, 100, 50}, {200, 0, 100, 50}, {0, 50, 100, 50}}},
      {"grid, two rows filled column by column",
       R"({"type": "GridLayoutGroup", "cellSize": [100, 50], "startAxis": "Vertical", "constraint": "FixedRowCount",
           "constraintCount": 2})",
       cells,
       {{0, 0, 100, 50}, {0, 50, 100, 50}, {100, 0, 100, 50}}},
      {"grid, centred block",
       R"({"type": "GridLayoutGroup", "cellSize": [100, 50], "childAlignment": "MiddleCenter",
           "constraint": "FixedColumnCount", "constraintCount": 2})",
       cells,
       {{50, 150, 100, 50}, {150, 150, 100, 50}, {50, 200, 100, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Group", "components": [{"type": "RectTransform", "sizeDelta": [300, 400]}, )" +
              c.group + R"(], "children": [)" + childrenJson(c.children) + "]}]}]}");
    // The groups are placed by the layout pass within the frame, so there is nothing to compare
    // before this step.
    world().step();
    auto rects = childRects("Canvas/Group");
    // Stops the test on a different count, as the loop below indexes both lists.
    ASSERT_EQ(rects.size(), c.expected.size());
    for (size_t i = 0; i < rects.size(); ++i) EXPECT_TRUE(near(rects[i], c.expected[i])) << "child " << i;
  }
}

TEST_F(UiLayout, layoutRunsAfterLateUpdateForMarkedGroupsAndAtOnceOnRebuildNow) {
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [300, 400]},
        {"type": "VerticalLayoutGroup", "spacing": 10, "childControlHeight": false, "childForceExpandHeight": false}],
     "children": [)" +
            childrenJson({{{0, 50}}, {{0, 50}}}) + "]}]}]}");
  world().step();
  // The second child comes after 50 of height and 10 of spacing. Its width was 0 and is now 300,
  // since the group controls and expands widths by default.
  EXPECT_EQ(childRects("Canvas/List")[1], (Rect{0, 60, 300, 50}));

  // A new child is placed by the pass after late update, or at once on rebuildNow.
  Object* third = world().createObject("c2", world().find("Canvas/List"));
  third->addComponent<RectTransform>()->setSizeDelta({0, 50});
  // Adding the child only marks the group; until the next step it is not at 50 + 10 + 50 + 10 =
  // 120.
  EXPECT_NE(childRects("Canvas/List")[2], (Rect{0, 120, 300, 50}));
  world().step();
  EXPECT_EQ(childRects("Canvas/List")[2], (Rect{0, 120, 300, 50}));

  // Changed settings and deactivated children are noticed; rebuildNow does not wait.
  auto* list = get<VerticalLayoutGroup>("Canvas/List");
  list->spacing = 0;
  Object* first = world().find("Canvas/List/c0");
  // An inactive child takes no room, so with no spacing c1 moves to 0 and c2 to 50. The indices
  // below stay 1 and 2 because childRects counts c0 as well.
  first->setActive(false);
  list->rebuildNow();
  EXPECT_EQ(childRects("Canvas/List")[1], (Rect{0, 0, 300, 50}));
  EXPECT_EQ(childRects("Canvas/List")[2], (Rect{0, 50, 300, 50}));
  first->setActive(true);
  world().step();
  EXPECT_EQ(childRects("Canvas/List")[2], (Rect{0, 100, 300, 50}));

  // A child that ignores the layout keeps its place and does not take room.
  auto* ignored = world().find("Canvas/List/c1")->addComponent<LayoutElement>();
  // c1 is out of the layout, so c2 follows c0 directly at 50.
  ignored->ignore = true;
  world().step();
  EXPECT_EQ(childRects("Canvas/List")[2], (Rect{0, 50, 300, 50}));
}

TEST_F(UiLayout, aFitterSizesNestedGroupsToTheirContent) {
  // A vertical list of rows; each row is a horizontal group of two cells of their own sizes; the list fits
  // its height to the rows.
  auto row = [](const char* name) {
    // The row gets no size of its own. Its preferred height is that of its tallest cell, 30, and
    // the list has to ask for it before it can place the rows.
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform"},
        {"type": "HorizontalLayoutGroup", "spacing": 4, "childControlWidth": false, "childControlHeight": false,
         "childForceExpandWidth": false, "childForceExpandHeight": false}],
        "children": [)" +
           childrenJson({{{40, 30}}, {{50, 25}}}) + "]}";
  };
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
        "pivot": [0.5, 1], "sizeDelta": [300, 10]},
        {"type": "VerticalLayoutGroup", "padding": {"top": 6, "bottom": 4}, "spacing": 2,
         "childForceExpandHeight": false},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
     "children": [)" +
            row("row0") + "," + row("row1") + "]}]}]}");
  world().step();
  // Top padding, a row, the spacing, a row and the bottom padding: 72 in place of the 10 the scene
  // gives. The sizes of the nested groups have to be known before the fitter reads the list's, all
  // within one frame.
  EXPECT_FLOAT_EQ(get("Canvas/List")->rect().height, 6 + 30 + 2 + 30 + 4);
  EXPECT_THAT(childRects("Canvas/List"), ElementsAre(Rect{0, 6, 300, 30}, Rect{0, 38, 300, 30}));
  // The row leaves its cells at their own sizes, so the second starts at 40 + 4 = 44 and keeps its
  // height of 25.
  EXPECT_THAT(childRects("Canvas/List/row1"), ElementsAre(Rect{0, 0, 40, 30}, Rect{44, 0, 50, 25}));
  // The list hangs from the top of the screen: its rows in screen pixels.
  EXPECT_TRUE(near(worldRect(*get("Canvas/List/row1")), {390, 1920 - 68, 300, 30}));

  // A third row grows the list.
  world().instantiate(*world().find("Canvas/List/row1"), world().find("Canvas/List"));
  // The cloned row has to be laid out and counted in the same frame, which makes the height 6 + 90
  // + 4 + 4 = 104.
  world().step();
  EXPECT_FLOAT_EQ(get("Canvas/List")->rect().height, 6 + 3 * 30 + 2 * 2 + 4);
}

// A vertical group whose subclass places the children itself, bottom up.
class BottomUpLayout : public VerticalLayoutGroup {
 public:
  using Base = VerticalLayoutGroup;
  // Replaces only the vertical placement; the horizontal pass, padding and child list still come
  // from the base class. The vertical padding and spacing are not applied here.
  void setLayoutVertical() override {
    float bottom = rectTransform()->rect().height;
    for (RectTransform* child : rectChildren()) {
      // The size delta is the height only while the child's vertical anchors coincide; on a
      // vertically stretched child it would be a difference from the parent's height.
      float h = child->sizeDelta().y;
      bottom -= h;
      // Axis 1 is vertical and the position is measured from the top edge downwards. In a group
      // 400 high, the first child of 50 goes to 350 and the next, of 70, to 280, so the children
      // stack upwards.
      setChildAlongAxis(*child, 1, bottom, h);
    }
  }
};

class UiLayoutSubclass : public UiLayout {
  // The name has to match the "type" in the scene text, as loading creates the component from it.
  void registerMore(Registry& r) override { r.add<BottomUpLayout>("BottomUpLayout"); }
};

TEST_F(UiLayoutSubclass, aVerticalGroupSubclassOverridesTheVerticalPlacement) {
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [300, 400]},
        {"type": "BottomUpLayout", "padding": {"left": 7}, "childControlHeight": false}],
     "children": [)" +
            childrenJson({{{0, 50}}, {{0, 70}}}) + "]}]}]}");
  // The layout pass has to call the override through the base class, as the test never calls it
  // directly. The width of 293 is the group's 300 less the left padding of 7.
  world().step();
  // The inherited horizontal placement (padding, stretched width), the subclass's vertical one.
  EXPECT_THAT(childRects("Canvas/List"), ElementsAre(Rect{7, 350, 293, 50}, Rect{7, 280, 293, 70}));
}

}  // namespace
