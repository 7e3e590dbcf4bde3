// A text sized by its rectangle's height on the screen, pulsed by resize.
#include "text/resize_text_advanced.h"

#include <gmock/gmock.h>

#include "engine/ui/text/rich_text.h"
#include "support/world_fixture.h"

namespace {

class ResizeText : public testing_support::WorldFixture {
 protected:
  // An orthographic size of 960 shows 1920 units over the screen's 1920 pixels, so one canvas unit
  // is one pixel.
  game::ResizeTextAdvanced* load(float naturalSizeRect) {
    loadScene(
        R"({"objects": [{"name": "Eye", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 960}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "Eye",
            "planeDistance": 10}, {"type": "RectTransform"}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
            {"type": "RichText", "fontSize": 20},
            {"type": "ResizeTextAdvanced", "naturalSizeRect": )" +
        std::to_string(naturalSizeRect) + "}]}]}]}");
    // The font is first sized in this frame, so callers find the final size.
    steps(1);
    text = world().find("Canvas/Label")->getComponent<engine::RichText>();
    return world().find("Canvas/Label")->getComponent<game::ResizeTextAdvanced>();
  }
  engine::RichText* text = nullptr;
};

TEST_F(ResizeText, theFontFollowsTheRectangleOnScreenAndResizeScalesItUpToTheFactor) {
  game::ResizeTextAdvanced* sizing = load(100);
  EXPECT_NEAR(sizing->param, 100, 0.5);  // the 100-unit rectangle is 100 pixels high on this screen
  const float base = text->fontSize;
  // The size set in the scene, 20, is scaled by the height on screen over naturalSizeRect: 20 ×
  // 100 / 100 = 20.
  EXPECT_NEAR(base, 20 * std::abs(sizing->param) / 100, 1e-3);
  struct Case {
    float f, factor;
  } cases[] = {{0.5f, 1.15f}, {2, 1.3f}, {1, 1.3f}, {-1, 1}, {0, 1}};
  // The argument is held between 0 and 1 and adds up to 0.3: 0.5 gives 1.15, 2 gives 1.3, −1 gives
  // 1. Each call starts from the base size, so pulses do not build up.
  for (const Case& c : cases) {
    sizing->resize(c.f);
    EXPECT_NEAR(sizing->factor, c.factor, 1e-5) << c.f;
    EXPECT_NEAR(text->fontSize, base * c.factor, 1e-3) << c.f;
  }
}

TEST_F(ResizeText, aLargerNaturalRectangleGivesASmallerFont) {
  game::ResizeTextAdvanced* sizing = load(200);
  // The same rectangle against 200 gives 20 × 100 / 200 = 10.
  EXPECT_NEAR(text->fontSize, 20 * std::abs(sizing->param) / 200, 1e-3);
}

}  // namespace
