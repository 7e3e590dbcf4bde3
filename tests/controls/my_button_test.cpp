// Picture buttons: placement between pixels and viewport units, touch rectangles, fades frame by frame and
// the inputs they switch, copied rectangles, and the progress overlay.
#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "controls/button_overlay.h"
#include "controls/my_button.h"
#include "controls_fixture.h"
#include "engine/render/immediate_gui.h"
#include "input/input_controller.h"
#include "objects/drop_area.h"

using namespace engine;
using game::InputController;
using game::MyButton;

namespace {

// One tolerance serves both units: 0.001 is tiny in pixels, but in viewport units it is about one
// pixel across and two up.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

class Button : public controlstest::ControlsTest {
 protected:
  // Holder (at a quarter of the screen) > Item: a picture button with a drop-area rectangle and two input
  // controllers, the second left alone by the button. Screen 1080 x 1920.
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "Holder", "position": [0.25, 0.25, 0], "children": [
        {"name": "Item", "components": [{"type": "ScreenPicture"}, {"type": "MyButton"}, {"type": "DropAreaRect"},
          {"type": "InputController"}, {"type": "InputController"}]}]}]})");
    b = world().find("Holder/Item")->getComponent<MyButton>();
    controllers = b->object().getComponents<InputController>();
    // The list is filled after loading because it needs the second controller itself. Only
    // controllers[0] is left for the button to switch.
    b->skipEnabling = {Ref<InputController>(controllers[1])};
  }
  float alpha() const { return b->picture()->color.a; }
  MyButton* b = nullptr;
  std::vector<InputController*> controllers;
};

TEST_F(Button, placementConvertsBetweenPixelsAndViewportUnits) {
  // Pixels are divided by the screen size: 540 / 1080 = 0.5 and 480 / 1920 = 0.25. The local
  // position is what remains after the holder's 0.25, so 0.25 across is 270 pixels and 0 up stays
  // 0. The z value passes through unconverted.
  b->setPosition({540, 480, 3});
  expectNear(b->transform().position(), {0.5f, 0.25f, 3});
  expectNear(b->position(), {540, 480, 3});
  expectNear(b->transform().localPosition(), {0.25f, 0, 3});
  expectNear(b->localPosition(), {270, 0, 3});
  // A local move of 108 x 192 pixels is 0.1 of the screen on each axis. Added to the holder's 0.25
  // it gives 0.35, which is 378 and 672 pixels.
  b->setLocalPosition({108, 192, -1});
  expectNear(b->transform().position(), {0.35f, 0.35f, -1});
  expectNear(b->position(), {378, 672, -1});
}

TEST_F(Button, theTouchRectangleFollowsThePositionEnlargedByThePadding) {
  // The rectangle is given relative to the button, so at (500, 300) its corner is 500 - 84 = 416
  // and 300 - 84 = 216. The drop area gets the same centre but a tenth more size, 168 * 1.1 =
  // 184.8, while area() stays without the padding.
  b->resizeTouchSizeIcon({-84, -84, 168, 168});
  b->setPosition({500, 300, 0});
  EXPECT_EQ(b->area(), (Rect{416, 216, 168, 168}));
  Rect r = b->getComponent<game::DropAreaRect>()->rect;
  EXPECT_FLOAT_EQ(r.width, 184.8f);
  EXPECT_FLOAT_EQ(r.height, 184.8f);
  EXPECT_FLOAT_EQ(r.center().x, 500);
  EXPECT_FLOAT_EQ(r.center().y, 300);
  b->setLocalPosition({0, 0, 0});  // the holder's corner: (270, 480)
  EXPECT_FLOAT_EQ(b->getComponent<game::DropAreaRect>()->rect.center().x, 270);

  // Without a drop area the button still moves and resizes.
  world().destroy(b->getComponent<game::DropAreaRect>());
  b->setPosition({540, 960, 0});
  b->resizeTouchSizeIcon({-10, -10, 20, 20});
  EXPECT_EQ(b->area(), (Rect{530, 950, 20, 20}));
}

TEST_F(Button, theIconRectangleIsScaledAndACopyButtonLendsItsRectanglesWhenFirstActive) {
  // The factor applies when the size is read: -40 * 1.5 = -60 and 80 * 1.5 = 120. The stored
  // rectangle keeps its own numbers, which is what the copy takes over below.
  b->sizeFactor = 1.5f;
  b->resizeIcon({-40, -40, 80, 80});
  EXPECT_EQ(b->size(), (Rect{-60, -60, 120, 120}));
  b->resizeTouchSizeIcon({-50, -50, 100, 100});

  Object* copy = world().createObject("Copy");
  copy->addComponent<ScreenPicture>();
  auto* c = copy->addComponent<MyButton>();
  // The source has to be set before the step, since the rectangles are taken over when the copy
  // first becomes active.
  c->copyButton = Ref<MyButton>(b);
  world().step();
  EXPECT_EQ(c->touchSize(), (Rect{-50, -50, 100, 100}));
  EXPECT_EQ(c->size(), (Rect{-40, -40, 80, 80}));  // the stored rectangle, times its own factor
}

// A fade request and the alpha it writes: in the calling frame, then after each following frame.
TEST_F(Button, fadesStepTheAlphaEachFrameAndSettleOnTheirTarget) {
  const double frame = 1.0 / 16;  // exact steps: a fade of time T moves frame / T a frame
  struct Case {
    const char* name;
    std::function<void(MyButton&)> request;
    std::vector<float> alphas;
  } cases[] = {
      {"inactive over 0.5 s", [](MyButton& m) { m.setInactive(0.5f); }, {0.375f, 0.25f, 0.25f}},
      {"inactive over the default time", [](MyButton& m) { m.setInactive(); }, {0.375f, 0.25f, 0.25f}},
      {"a fast fade out overshoots for one frame", [](MyButton& m) { m.fastSetInactive(); }, {-0.5f, 0.25f}},
      {"a fast fade in overshoots for one frame",
       [&](MyButton& m) {
         // The fade in needs a button that has already settled at 0.25. Its first step then adds 1
         // and gives 1.25, and the next frame brings it back to 0.5.
         m.fastSetInactive();
         world().step(frame);
         m.fastSetActive();
       },
       {1.25f, 0.5f}},
      {"dragged look over 0.125 s with its own transparency",
       [](MyButton& m) {
         // The full look is a picture alpha of 0.5, so a drag transparency of 0.2 ends at 0.2 *
         // 0.5 = 0.1. At 0.5 a frame the first step passes it and writes 0.
         m.dragTransparence = 0.2f;
         m.startDrag(0.125f);
       },
       {0.0f, 0.1f}},
      {"back from the dragged look over the default time",
       [&](MyButton& m) {
         m.startDrag(0);
         world().step(frame);
         m.stopDrag();
       },
       {0.375f, 0.5f, 0.5f}},
      {"a fade replaced midway starts from where the first one was",
       [&](MyButton& m) {
         // The first fade moves 1/16 a frame, from 0.5 to 0.4375 in the calling frame and to 0.375
         // after the step. The second moves 0.25 a frame, so it writes 0.625 before settling on
         // 0.5.
         m.setInactive(1);
         world().step(frame);  // 0.375
         m.setActive(0.25f);
       },
       {0.625f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading the scene again gives each case a fresh button at alpha 0.5 and replaces b, so no
    // fade carries over.
    SetUp();
    b->fadeTime = 0.5f;
    // The request takes its first fade step in the calling frame, so a frame of 1/16 s has to be
    // the current one by then.
    world().step(frame);
    c.request(*b);
    for (size_t i = 0; i < c.alphas.size(); ++i) {
      EXPECT_FLOAT_EQ(alpha(), c.alphas[i]) << "frame " << i;
      // The end flag is checked only at the last entry, because the alpha can reach its target a
      // frame before that.
      if (i + 1 == c.alphas.size()) EXPECT_TRUE(b->endActivation);
      world().step(frame);
    }
    EXPECT_FLOAT_EQ(alpha(), c.alphas.back());
  }
}

TEST_F(Button, anInactiveFadeOutDisablesTheInputsAtOnceAndOnlyTheEndOfAFadeInEnablesThem) {
  auto inputs = [&] { return std::vector<bool>{controllers[0]->enabled(), controllers[1]->enabled()}; };
  using testing::ElementsAre;
  b->setInactive(0.5f);
  EXPECT_THAT(inputs(), ElementsAre(false, true));  // the second is left alone
  world().advance(1);
  b->startDrag(0.2f);
  // The drag began on an inactive button, yet the end of this fade back also enables the inputs
  // that setInactive turned off.
  b->stopDrag(0.2f);
  world().step();
  EXPECT_THAT(inputs(), ElementsAre(false, true));  // still fading in
  world().advance(0.5);
  EXPECT_THAT(inputs(), ElementsAre(true, true));

  b->startDrag();  // the dragged look does not switch the inputs
  EXPECT_THAT(inputs(), ElementsAre(true, true));
  b->fastSetInactive();
  b->setActive(0.5f);
  world().advance(0.2);
  EXPECT_THAT(inputs(), ElementsAre(false, true));
  b->fastSetInactive();  // a fade in cut short enables nothing
  world().advance(1);
  EXPECT_THAT(inputs(), ElementsAre(false, true));
  // Even the fast fade in finishes one frame after the call, so the inputs come on only with the
  // next step.
  b->fastSetActive();
  EXPECT_THAT(inputs(), ElementsAre(false, true));
  world().step();
  EXPECT_THAT(inputs(), ElementsAre(true, true));
}

TEST_F(Button, skippingTheTransparencyKeepsThePicturesAlphaUntilTheFlagIsCleared) {
  // With the flag set the fade still runs inside the button, down to 0.25, and still switches the
  // inputs; only the picture is left at 0.5. Clearing the flag writes the button's value to the
  // picture at once, without a step.
  b->setSkipTransparence(true);
  b->fastSetInactive();
  world().advance(0.2);
  EXPECT_FLOAT_EQ(alpha(), 0.5f);
  EXPECT_FLOAT_EQ(b->transparency(), 0.25f);
  EXPECT_FALSE(controllers[0]->enabled());
  b->setSkipTransparence(false);
  EXPECT_FLOAT_EQ(alpha(), 0.25f);
}

TEST_F(Button, theOverlayFillsTheLowerPartOfTheButtonWithTheLowerPartOfItsTexture) {
  // The zero scale leaves the size to the pixel inset alone: 100 x 200 around (540, 960), so x
  // 490..590 and y 860..1060.
  loadScene(R"({"objects": [{"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Item", "position": [0.5, 0.5, 0], "scale": [0, 0, 1], "components": [{"type": "ScreenPicture",
        "pixelInset": {"x": -50, "y": -100, "width": 100, "height": 200}}],
       "children": [{"name": "Overlay", "components": [{"type": "ButtonOverlay"}]}]}]})");
  auto* overlay = world().find("Item/Overlay")->getComponent<game::ButtonOverlay>();
  overlay->texture = std::make_shared<Texture2D>(2, 2);
  auto& gui = world().service<ImmediateGui>();
  struct Case {
    float fill;
    Rect rect, texCoords;
  } cases[] = {
      {1.5f, {490, 860, 100, 200}, {0, 0, 1, 1}},
      {0.25f, {490, 1010, 100, 50}, {0, 0, 1, 0.25f}},
      {0, {490, 1060, 100, 0}, {0, 0, 1, 0}},
  };
  // The drawn rectangle counts y downwards and keeps its lower edge at 1060: a fill of 0.25 is 50
  // pixels high and starts at 1060 - 50 = 1010. A fill above 1 counts as 1, and a fill of 0 still
  // makes one call, with no height.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    overlay->fill = c.fill;
    world().step();
    ASSERT_EQ(gui.calls().size(), 1u);
    EXPECT_EQ(gui.calls()[0].rect, c.rect);
    EXPECT_EQ(gui.calls()[0].texCoords, c.texCoords);
    EXPECT_EQ(gui.calls()[0].texture, overlay->texture);
  }
}

}  // namespace
