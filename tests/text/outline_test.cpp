// The outline behind a 3D text: copies in a ring of screen-pixel offsets, showing the formatter's outline
// string in one colour.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/object.h"
#include "engine/render/material.h"
#include "engine/ui/text/text_mesh.h"
#include "support/world_fixture.h"
#include "text/font_formatter.h"
#include "text/font_outliner.h"

namespace {

using engine::Vec3;

// A text on layer 5 at depth `z` in front of a camera at the origin. With the orthographic camera one screen
// pixel is 0.01 world units (19.2 units over 1920 pixels).
class Outline : public testing_support::WorldFixture {
 protected:
  // Both strings go into the JSON as they are: fields begins with a comma, textComponents ends
  // with one. Components given there come before the outliner on the same object.
  game::FontOutliner* load(const std::string& fields, const std::string& textComponents = "", bool orthographic = true,
                           float z = 10) {
    writeResource("copy",
                  R"({"object": {"name": "Copy", "components": [{"type": "TextMesh", "materials": ["font"]}]}})");
    // The alpha of 0.5 differs from the outline colour's alpha of 1, so a test can tell which of
    // the two a copy took.
    writeResource("font", R"({"kind": "material", "color": [1, 1, 1, 0.5]})");
    loadScene(R"({"objects": [{"name": "Eye", "components": [{"type": "Camera", "orthographic": )" +
              std::string(orthographic ? "true" : "false") + R"(, "orthographicSize": 9.6}]},
        {"name": "Text", "layer": 5, "position": [0, 0, )" +
              std::to_string(z) + R"(], "components": [{"type": "TextMesh", "text": "Hi", "fontSize": 30,
            "characterSize": 0.5, "lineSpacing": 2, "richText": false, "materials": ["font"]}, )" +
              textComponents +
              R"({"type": "FontOutliner", "fontCamera": "Eye", "textAsset": "copy", "color": [1, 0, 0, 1])" + fields +
              "}]}]}");
    // The copies are there after this first frame, so callers can index texts at once.
    steps(1);
    return world().find("Text")->getComponent<game::FontOutliner>();
  }
  // Copies are children of the text, so their local position is their offset from it.
  static Vec3 local(const engine::TextMesh* copy) { return copy->object().transform().localPosition(); }
};

TEST_F(Outline, theCopiesSitInARingOfDirectionsAtShrinkingPixelDistances) {
  struct Case {
    std::string fields;
    int directions, density;
  };
  // The first row relies on the defaults: four directions, one copy in each, 2 pixels out. Each
  // row loads a scene of its own, so the outliner is fetched anew.
  for (const Case& c : {Case{"", 4, 1}, Case{R"(, "quality": 2, "density": 2)", 8, 2}}) {
    game::FontOutliner* outliner = load(c.fields);
    ASSERT_NE(outliner, nullptr) << c.fields;
    ASSERT_EQ(outliner->texts.size(), static_cast<std::size_t>(c.directions * c.density)) << c.fields;
    for (int i = 0; i < c.directions; ++i)
      for (int j = 0; j < c.density; ++j) {
        // Copies are stored direction by direction, with the farthest first. With quality 2 and
        // density 2, index 3 is direction 1, copy 1: 45° round, 2 / 2 = 1 pixel out, so x and y
        // are both about 0.0071.
        const engine::TextMesh* copy = outliner->texts[i * c.density + j].get();
        ASSERT_NE(copy, nullptr);
        const double angle = 2 * M_PI * i / c.directions, pixels = 2.0 / (j + 1);
        const Vec3 p = local(copy);
        EXPECT_NEAR(p.x, 0.01 * pixels * std::cos(angle), 1e-4) << c.fields << " copy " << i << "," << j;
        EXPECT_NEAR(p.y, 0.01 * pixels * std::sin(angle), 1e-4) << c.fields << " copy " << i << "," << j;
        // The offset lies in the text's own plane; the copies get no depth of their own.
        EXPECT_FLOAT_EQ(p.z, 0);
        EXPECT_EQ(copy->object().parent(), &outliner->object());
        EXPECT_EQ(copy->object().layer(), 5);
        // The text's layout settings are copied.
        EXPECT_EQ(copy->text, "Hi");
        EXPECT_EQ(copy->fontSize, 30);
        EXPECT_FLOAT_EQ(copy->characterSize, 0.5f);
        EXPECT_FLOAT_EQ(copy->lineSpacing, 2);
        EXPECT_FALSE(copy->richText);
      }
  }
}

TEST_F(Outline, theCopiesShowTheOutlineStringInTheOutlineColourWithTheTextsAlpha) {
  game::FontOutliner* outliner =
      load("", R"({"type": "FontFormatter", "baseText": "<color=green>Go</color> now", "fastSetup": true}, )");
  ASSERT_EQ(outliner->texts.size(), 4u);
  auto* formatter = world().find("Text")->getComponent<game::FontFormatter>();
  const std::string outline = formatter->outlineText();
  // The outline string keeps the colour tags but not their colours; a green left in it would show
  // through the single-coloured outline.
  EXPECT_THAT(outline, testing::Not(testing::HasSubstr("green")));
  EXPECT_THAT(outline, testing::HasSubstr("<color=black>"));
  auto shared = world().resources().load<engine::Material>("font");
  for (const auto& copy : outliner->texts) {
    EXPECT_EQ(copy->text, outline);
    ASSERT_FALSE(copy->materials.empty());
    EXPECT_NE(copy->materials[0], shared) << "each copy colours its own material";
    // Red comes from the outliner's colour, 0.5 from the text's material; the outliner's own alpha
    // of 1 is not used while the alpha is followed.
    EXPECT_EQ(copy->materials[0]->color(), (engine::Color{1, 0, 0, 0.5f}));
  }
  // Colouring the shared material instead would have turned the text itself red.
  EXPECT_EQ(shared->color(), (engine::Color{1, 1, 1, 0.5f}));
  // The alpha follows the text's material every frame.
  world().find("Text")->getComponent<engine::TextMesh>()->materials[0]->setColor({1, 1, 1, 0.25f});
  // The text string is unchanged here, so the new alpha has to arrive without a change of text.
  steps(1);
  EXPECT_FLOAT_EQ(outliner->texts[0]->materials[0]->color().a, 0.25f);
}

TEST_F(Outline, withSmartUpdateAnUnchangedTextLeavesTheCopiesAlone) {
  game::FontOutliner* outliner = load(R"(, "smartUpdate": true, "followAlpha": false)");
  engine::TextMesh* copy = outliner->texts[0].get();
  // A position and a colour the outliner would not choose: if it touched the copy in the next
  // frame, one of them would be overwritten.
  copy->object().transform().setLocalPosition({7, 7, 7});
  copy->materials[0]->setColor(engine::Color::blue);
  steps(1);
  EXPECT_EQ(local(copy), (Vec3{7, 7, 7}));
  EXPECT_EQ(copy->materials[0]->color(), engine::Color::blue);
  world().find("Text")->getComponent<engine::TextMesh>()->text = "Ho";
  steps(1);
  EXPECT_EQ(copy->text, "Ho");
  // A changed text brings back everything at once: the string, the 2-pixel offset of 0.02 units
  // and the colour, here with the outliner's own alpha of 1 because followAlpha is off.
  EXPECT_NEAR(local(copy).x, 0.02, 1e-4);
  EXPECT_EQ(copy->materials[0]->color(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(Outline, movingTheTextDeeperKeepsTheCopiesAtTheirPixelOffsets) {
  game::FontOutliner* outliner = load("", "", /*orthographic=*/false, 10);
  // The first copy lies at angle 0, so its x is the whole offset. Comparing it with itself at
  // another depth needs no field of view.
  const float near = local(outliner->texts[0].get()).x;
  ASSERT_GT(near, 0);
  world().find("Text")->transform().setPosition({0, 0, 20});
  steps(1);
  EXPECT_NEAR(local(outliner->texts[0].get()).x, 2 * near, 1e-5) << "twice as deep, a pixel is twice as wide";
}

TEST_F(Outline, aMissingTemplateIsNamedAndNoCopyIsMade) {
  // The scene is written out here because load() puts a textAsset on its outliner.
  loadScene(R"({"objects": [{"name": "Text", "components": [{"type": "TextMesh", "text": "Hi"},
      {"type": "FontOutliner"}]}]})");
  steps(1);
  EXPECT_TRUE(world().find("Text")->getComponent<game::FontOutliner>()->texts.empty());
  EXPECT_THAT(errorLines(), testing::HasSubstr("textAsset"));
}

}  // namespace
