// Texts fitted to the screen: a common size for several texts, sizes and widths following the screen, the
// sharpened 3D text, and the colour animation.
#include <gmock/gmock.h>

#include "controls/push_button.h"
#include "engine/app.h"
#include "engine/object.h"
#include "engine/ui/text/legacy_text.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "support/world_fixture.h"
#include "text/animate_change_color_text3d.h"
#include "text/font_break_formatter.h"
#include "text/text_sizing.h"
#include "text/uniform_text_size.h"

namespace {

// Each test loads a small scene, sets it going by the load itself, by a message or by stepping
// frames, and compares the sizes, scales, widths or colours that the components computed. The
// tests with a case table reload the scene for each row, so every result is worked out afresh from
// that row's screen, mesh, camera or fields. The common text size and the colour animation develop
// over time, so those tests step frames and check states in between.
class TextSizing : public testing_support::WorldFixture {
 protected:
  engine::RichText* rich(const std::string& path) {
    // The ASSERT macros work only in functions that return nothing, so a wrong path is recorded as
    // a failure here and null is returned.
    engine::Object* o = world().find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->getComponent<engine::RichText>() : nullptr;
  }
};

// Three tagged texts of different lengths in equal rectangles, one more with another tag, and a free copy of
// the longest text that shows the size it takes on its own.
TEST_F(TextSizing, uniformSizeShowsEveryTaggedTextAtTheSizeOfTheOneThatShrinksMost) {
  // All texts get the same 120 by 30 rectangle, so their own best sizes differ only through their
  // words and the limits in `extra`.
  auto text = [](const std::string& name, const std::string& tag, const std::string& words,
                 const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "components": [{"type": "RichText", "text": ")" +
           words + R"(", "enableAutoSizing": true, "rectWidth": 120, "rectHeight": 30)" + extra + "}]}";
  };
  const std::string longest = "a text that is much too long to fit";
  // "Alone" stands outside the menu with a tag that isn't listed, so the component leaves it be
  // and it serves as the yardstick. "Late" sits under an inactive parent.
  loadScene(R"({"objects": [{"name": "Menu", "components": [{"type": "UniformTextSize", "tags": ["Entry", "Title"]}],
      "children": [)" +
            text("Short", "Entry", "Go") + ", " + text("Long", "Title", longest) + ", " +
            text("Mid", "Entry", "Continue the game") + ", " + text("Other", "Hint", "Go", R"(, "fontSizeMax": 20)") +
            R"(, {"name": "Hidden", "active": false, "children": [)" + text("Late", "Entry", "Hi") + R"(]}]},
      )" + text("Alone", "Untagged", longest, R"(, "fontSizeMin": 2, "fontSizeMax": 20)") +
            "]}");
  steps(2);
  const float alone = rich("Alone")->currentFontSize();
  // The size must lie strictly between the limits of 2 and 20. At a limit, texts could agree just
  // by being clamped to the same value.
  ASSERT_LT(alone, 20) << "the long text must have to shrink";
  ASSERT_GT(alone, 2);
  for (const char* path : {"Menu/Short", "Menu/Long", "Menu/Mid"}) {
    // "Go" would fit at a far larger size by itself, so matching the yardstick shows that it is
    // held down to the size of the long text.
    EXPECT_FLOAT_EQ(rich(path)->currentFontSize(), alone) << path;
    EXPECT_FLOAT_EQ(rich(path)->fontSizeMin, 2) << path;
  }
  // An inactive text is kept at the common size too.
  for (const auto* t : world().find("Menu")->getComponentsInChildren<engine::RichText>(true))
    if (t->object().name() == "Late") EXPECT_FLOAT_EQ(t->fontSizeMax, alone);
  EXPECT_FLOAT_EQ(rich("Menu/Other")->currentFontSize(), 20) << "another tag keeps its own size";

  // A change of one text sizes them all again at the end of the frame.
  rich("Menu/Long")->text = "Go on";
  steps(1);
  // "Go on" is now short, so "Continue the game" is the longest tagged text and sets the common
  // size. The size must also grow, which shows that the old limit was lifted before measuring
  // again.
  for (const char* path : {"Menu/Short", "Menu/Long", "Menu/Mid"})
    EXPECT_FLOAT_EQ(rich(path)->currentFontSize(), rich("Menu/Mid")->currentFontSize()) << path;
  EXPECT_GT(rich("Menu/Short")->currentFontSize(), alone);
  // And nothing changes while the texts stay as they are.
  auto* uniform = world().find("Menu")->getComponent<game::UniformTextSize>();
  steps(2);
  EXPECT_FALSE(uniform->setupInGui) << "the repeat in the immediate-mode pass has run";
  // Writing the sizes again on idle frames would leave the texts marked as changed, so the flag
  // has to be clear.
  EXPECT_FALSE(rich("Menu/Short")->havePropertiesChanged());
}

// The screen-following sizes and widths on a wide and on a narrower landscape screen, and on a portrait one.
TEST_F(TextSizing, sizesAndWidthsFollowTheScreen) {
  struct Case {
    int width, height;
    // On 1440 x 1080 the ratio is 1.333 / 1.7 = 0.784 and 40 x 0.784 = 31.4 gives 31. The wide
    // screen gives 1.046, cut to 1, and the portrait one 0.331, raised to 0.5.
    int elementsFont;  // ResizeTextElements: 40 x clamp(w / h / 1.7, 0.5, 1), truncated
    float childScale;
    float breakWidth;                 // TextPosition: 400 x h / 800
    // Only the portrait screen tells the two directions apart: the height gives 0.05 x 1920 = 96,
    // the smaller side 0.05 x 1080 = 54. None of these cases lands on a half.
    int legacyHeight, legacyMinimum;  // scaleFont: 24 / 480 x D, halves to even
  } cases[] = {
      {1920, 1080, 40, 1, 540, 54, 54},
      {1440, 1080, 31, 1440.0f / 1080 / 1.7f, 540, 54, 54},
      {1080, 1920, 20, 0.5f, 960, 96, 54},
  };
  for (const Case& c : cases) {
    // The screen is set before the load because the components size themselves while loading and
    // no frame follows.
    world().app().screenWidth = c.width;
    world().app().screenHeight = c.height;
    loadScene(R"({"objects": [
        {"name": "Label", "components": [{"type": "TextMesh", "fontSize": 40},
            {"type": "ResizeTextElements", "child": "Label/Icon"}], "children": [{"name": "Icon"}]},
        {"name": "Rich", "components": [{"type": "RichText", "fontSize": 40}, {"type": "ResizeTextElements"}]},
        {"name": "Lines", "components": [{"type": "TextMesh"}, {"type": "FontBreakFormatter", "maxWidth": 400},
            {"type": "TextPosition"}]},
        {"name": "High", "components": [{"type": "LegacyText", "fontSize": 24}, {"type": "scaleFont"}]},
        {"name": "Least", "components": [{"type": "LegacyText", "fontSize": 24},
            {"type": "scaleFont", "direction": 2}]}]})");
    const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(world().find("Label")->getComponent<engine::TextMesh>()->fontSize, c.elementsFont) << at;
    // The child takes the ratio before truncation: 0.784 on the middle screen, not 31 / 40 =
    // 0.775.
    EXPECT_NEAR(world().find("Label/Icon")->transform().localScale().x, c.childScale, 1e-5) << at;
    // The RichText size is a float but is truncated like the whole-number one, so 31 is expected
    // and not 31.4.
    EXPECT_FLOAT_EQ(rich("Rich")->fontSize, static_cast<float>(c.elementsFont)) << at;
    EXPECT_FLOAT_EQ(world().find("Lines")->getComponent<game::FontBreakFormatter>()->maxWidth, c.breakWidth) << at;
    EXPECT_EQ(world().find("High")->getComponent<engine::LegacyText>()->fontSize, c.legacyHeight) << at;
    EXPECT_EQ(world().find("Least")->getComponent<engine::LegacyText>()->fontSize, c.legacyMinimum) << at;
  }
}

TEST_F(TextSizing, theResizerLimitsTheWidthOfTheTextsDrawing) {
  writeResource("meshes/wide", R"({"kind": "mesh", "vertices": [[-7.5, 0, 0], [7.5, 0, 0], [0, 1, 0]],
      "triangles": [0, 2, 1]})");
  writeResource("meshes/narrow", R"({"kind": "mesh", "vertices": [[-2, 0, 0], [2, 0, 0], [0, 1, 0]],
      "triangles": [0, 2, 1]})");
  // The wide mesh spans 15 units and is brought down to 10, a scale of 0.667. The narrow one spans
  // 4, within the limit, and is not enlarged to fill it.
  struct Case {
    const char* mesh;
    float scale;
  } cases[] = {{"meshes/wide", 10.0f / 15}, {"meshes/narrow", 1}};
  for (const Case& c : cases) {
    // The object starts at scale 0.5, so a narrow text ending at 1 shows that the old scale is
    // replaced, not multiplied.
    loadScene(R"({"objects": [{"name": "Text", "scale": [0.5, 0.5, 0.5], "components": [
        {"type": "MeshFilter", "mesh": ")" +
              std::string(c.mesh) + R"("}, {"type": "MeshRenderer"}, {"type": "TextResizer"}]}]})");
    engine::Object* text = world().find("Text");
    world().send(text, "setupSubStringMessage");
    const engine::Vec3 scale = text->transform().localScale();
    EXPECT_NEAR(scale.x, c.scale, 1e-5) << c.mesh;
    EXPECT_NEAR(scale.y, c.scale, 1e-5) << c.mesh;
    // Width and height shrink together to keep the letters' shape, while the depth goes back to 1.
    EXPECT_FLOAT_EQ(scale.z, 1) << c.mesh;
  }
}

TEST_F(TextSizing, theSharpenerDrawsAtScreenResolutionAndLeavesSizesItCannotScale) {
  // Font size and scale change in opposite ways, so the text keeps its size in the scene: 60 x 10
  // / 60 = 10. For the last row one pixel is 1000 / 1920 units and 1 / (0.521 x 32) = 0.06 would
  // round to 0, so the text is left as it was.
  struct Case {
    float orthographicSize;
    int fontSize;
    int sharpened;
    float scale;
  } cases[] = {
      {5, 10, 60, 10.0f / 60},  // one pixel is 10 / 1920 units: 10 / (10 / 1920 x 32) = 60
      {5, 0, 0, 1},             // the font's own size
      {500, 1, 1, 1},           // would round to 0
  };
  for (const Case& c : cases) {
    loadScene(R"({"objects": [{"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera",
        "orthographic": true, "orthographicSize": )" +
              std::to_string(c.orthographicSize) + R"(}]}, {"name": "Text", "components": [{"type": "TextMesh",
        "fontSize": )" +
              std::to_string(c.fontSize) + R"(}, {"type": "Text3DSharpener"}]}]})");
    engine::Object* text = world().find("Text");
    EXPECT_EQ(text->getComponent<engine::TextMesh>()->fontSize, c.sharpened) << c.fontSize;
    EXPECT_NEAR(text->transform().localScale().x, c.scale, 1e-5) << c.fontSize;
    // A font size of 0 put through the same division would give 0 / 0, and a scale that isn't a
    // number would spoil the transform.
    EXPECT_TRUE(std::isfinite(text->transform().localScale().y));
  }
}

TEST_F(TextSizing, theScalerSetsTheAutoSizeLimitsFromTheCanvasOrTheReference) {
  // Equal limits pin the size even though auto sizing is on; "resizeable" drops the lower one to 0
  // so that the text may shrink. With a reference, halving the factor from 1 to 0.5 doubles the
  // size from 10 to 20.
  struct Case {
    std::string fields;
    float max, min;
  } cases[] = {
      {"", 0.2f, 0.2f},
      {R"(, "resizeable": true)", 0.2f, 0},
      {R"(, "reference": "Canvas/Frame", "referenceWidhtOrHeight": 1)", 10, 10},
      {R"(, "reference": "Canvas/Frame", "referenceWidhtOrHeight": 0.5)", 20, 20},
  };
  for (const Case& c : cases) {
    loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "scaleFactor": 2},
        {"type": "RectTransform"}], "children": [
        {"name": "Frame", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]}]},
        {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "RichText"},
            {"type": "AdvancedTextUIScaler")" +
              c.fields + "}]}]}]}");
    // The scaler is set going by this message, sent once the canvas and the reference frame are
    // loaded.
    world().send(world().find("Canvas/Label"), "OnStart");
    engine::RichText* text = rich("Canvas/Label");
    EXPECT_TRUE(text->enableAutoSizing) << c.fields;
    EXPECT_FLOAT_EQ(text->fontSizeMax, c.max) << c.fields;
    EXPECT_FLOAT_EQ(text->fontSizeMin, c.min) << c.fields;
  }
}

TEST_F(TextSizing, theColourRunsToTheEndColourAndAgainFromTheStartOnEachChange) {
  // The button starts disabled, so finding it enabled later shows that the animation did it.
  // "Both" has no text of its own and passes the change on to the objects in its list.
  loadScene(R"({"objects": [{"name": "Text", "components": [{"type": "TextMesh"},
      {"type": "resizeText", "enabled": false},
      {"type": "AnimateChangeColorText3D", "startColor": [0, 0, 0, 1], "endColor": [1, 1, 1, 1], "duration": 0.5}]},
      {"name": "Both", "components": [{"type": "AnimateChangeColorText3DPropagator", "changers": ["Text"]}]}]})");
  engine::Object* object = world().find("Text");
  auto* text = object->getComponent<engine::TextMesh>();
  auto* button = object->getComponent<game::resizeText>();
  world().send(world().find("Both"), "doChange");
  // The start colour is applied by the message itself, before a frame passes.
  EXPECT_EQ(text->color, (engine::Color{0, 0, 0, 1}));
  world().step(0.125);
  world().step(0.125);
  // Two steps of 0.125 make 0.25 of the 0.5 seconds, so black to white stands at half.
  EXPECT_NEAR(text->color.r, 0.5, 1e-4);
  world().send(object, "doChange");
  EXPECT_EQ(text->color, (engine::Color{0, 0, 0, 1})) << "a new change starts again";
  // The full duration is needed again after the restart. Four steps of 0.125 add up to exactly 0.5
  // in binary, so the end colour can be compared exactly.
  for (int i = 0; i < 4; ++i) world().step(0.125);
  EXPECT_EQ(text->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_FALSE(button->enabled()) << "the button waits for the frame after the end colour";
  world().step(0.125);
  EXPECT_TRUE(button->enabled());
}

}  // namespace
