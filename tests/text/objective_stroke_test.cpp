// The strike-through bar kept stretched across a text and the renderers it also covers.
#include <gmock/gmock.h>

#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "support/world_fixture.h"
#include "text/font_stroke.h"

namespace {

using engine::Vec3;

// A text 2 units wide centred at (3, 1, 2), a bar 1 unit wide, and three 1-unit boxes the stroke may cover:
// Extra at x 6, Active at x −2 and Inactive at x 8.
class Stroke : public testing_support::WorldFixture {
 protected:
  // The arguments are pasted straight into the scene's JSON, so their commas matter: strokeFields
  // begins with one, textComponents has none at its ends, and barComponents ends with one because
  // the bar's MeshRenderer follows it.
  void load(const std::string& strokeFields = "", const std::string& textComponents = "",
            const std::string& barComponents = R"({"type": "MeshFilter", "mesh": "meshes/unit"}, )") {
    writeResource("meshes/wide", R"({"kind": "mesh", "vertices": [[-1, -0.25, 0], [1, -0.25, 0], [0, 0.25, 0]],
        "triangles": [0, 2, 1]})");
    writeResource("meshes/unit", R"({"kind": "mesh", "vertices": [[-0.5, -0.05, 0], [0.5, -0.05, 0], [0, 0.05, 0]],
        "triangles": [0, 2, 1]})");
    const std::string text = textComponents.empty()
                                 ? R"({"type": "MeshFilter", "mesh": "meshes/wide"}, {"type": "MeshRenderer"})"
                                 : textComponents;
    // A box covers its x ± 0.5: Extra 5.5 to 6.5, Active −2.5 to −1.5, Inactive 7.5 to 8.5. The
    // default text at x 3 covers 2 to 4.
    auto box = [](const char* name, float x) {
      return R"({"name": ")" + std::string(name) + R"(", "position": [)" + std::to_string(x) +
             R"(, 1, 2], "components": [{"type": "MeshFilter", "mesh": "meshes/unit"}, {"type": "MeshRenderer"}]})";
    };
    loadScene(R"({"objects": [
      {"name": "Text", "position": [3, 1, 2], "components": [)" +
              text + R"(, {"type": "FontStroke", "line": "Bar",
        "extraActiveDraws": ["Active"], "extraInactiveDraws": ["Inactive"])" +
              strokeFields + R"(}]},
      {"name": "Bar", "components": [)" +
              barComponents + R"({"type": "MeshRenderer"}]}, )" + box("Extra", 6) + ", " + box("Active", -2) + ", " +
              box("Inactive", 8) + "]}");
    stroke = world().find("Text")->getComponent<game::FontStroke>();
    bar = world().find("Bar");
    ASSERT_NE(stroke, nullptr);
  }
  engine::Renderer* renderer(const char* name) { return world().find(name)->getComponent<engine::Renderer>(); }
  // The position is the world one and the scale the local one, which is enough here because the
  // bar has no parent. Its y scale must stay 1: the stroke stretches along x alone.
  void expectBar(Vec3 position, float scaleX, const std::string& what) {
    const Vec3 p = bar->transform().position();
    EXPECT_NEAR(p.x, position.x, 1e-4) << what;
    EXPECT_NEAR(p.y, position.y, 1e-4) << what;
    EXPECT_NEAR(p.z, position.z, 1e-4) << what;
    EXPECT_NEAR(bar->transform().localScale().x, scaleX, 1e-4) << what;
    EXPECT_FLOAT_EQ(bar->transform().localScale().y, 1) << what;
  }

  game::FontStroke* stroke = nullptr;
  engine::Object* bar = nullptr;
};

TEST_F(Stroke, theBarSpansTheTextAndTheRenderersItCovers) {
  load();
  steps(1);
  EXPECT_NEAR(stroke->baseW, 1.1f, 1e-5);  // (pad + 1) / the bar's width at start
  // Text and Active run from −2.5 to 4: width 6.5, centre 0.75. Text and Inactive run from 2 to
  // 8.5, centre 5.25; Extra lies inside that span, so the third row expects the same as the
  // second. Extra with Active runs from −2.5 to 6.5: width 9, centre 2.
  struct Case {
    const char* what;
    bool extra, actived, calculated;
    Vec3 position;
    float scaleX;  // the covered width × 1.1
  } cases[] = {
      {"the text and the active set", false, true, true, {0.75f, 1, 2}, 6.5f * 1.1f},
      {"the text and the inactive set", false, false, true, {5.25f, 1, 2}, 6.5f * 1.1f},
      {"always the extra ones as well", true, false, true, {5.25f, 1, 2}, 6.5f * 1.1f},
      {"extra and active", true, true, true, {2, 1, 2}, 9 * 1.1f},
      {"not calculated: only height and depth", true, true, false, {-4, 1, 2}, 1},
  };
  for (const Case& c : cases) {
    // The reset shows what the frame itself wrote. In the last row x −4 and scale 1 are these
    // values left untouched, while y and z come from the text.
    bar->transform().setPosition({-4, 0, 0});
    bar->transform().setLocalScale({1, 1, 1});
    stroke->extraDraws.clear();
    if (c.extra) stroke->extraDraws.emplace_back(renderer("Extra"));
    stroke->actived = c.actived;
    stroke->calculated = c.calculated;
    steps(1);
    expectBar(c.position, c.scaleX, c.what);
  }
  // Without extra renderers in the chosen set: the text alone, the bar pad × its width wider.
  stroke->calculated = true;
  // With actived false the inactive set is chosen, so emptying these two lists leaves the text
  // alone; Active is still listed but does not count.
  stroke->extraDraws.clear();
  stroke->extraInactiveDraws.clear();
  stroke->actived = false;
  steps(1);
  expectBar({3, 1, 2}, 2.2f, "the text alone");
  // The bounds hold the covered width without the pad, which enters only through the bar's scale.
  EXPECT_NEAR(stroke->bounds.size().x, 2, 1e-5);
}

TEST_F(Stroke, enablingTheStrokeShowsTheBarAndDisablingHidesIt) {
  load(R"(, "enabled": false)");
  renderer("Bar")->setEnabled(false);
  steps(2);
  EXPECT_FALSE(renderer("Bar")->enabled());
  expectBar({0, 0, 0}, 1, "never enabled: left alone");
  stroke->setEnabled(true);
  // No frame runs between enabling and this check, so the bar must appear within setEnabled()
  // itself.
  EXPECT_TRUE(renderer("Bar")->enabled());
  steps(1);
  EXPECT_NEAR(stroke->baseW, 1.1f, 1e-5);
  expectBar({0.75f, 1, 2}, 6.5f * 1.1f, "enabled");
  stroke->setEnabled(false);
  EXPECT_FALSE(renderer("Bar")->enabled());
  bar->transform().setPosition({0, 0, 0});
  steps(1);
  // The scale of the last enabled frame remains; hiding the bar does not undo its stretch.
  expectBar({0, 0, 0}, 6.5f * 1.1f, "disabled: no longer follows");
}

TEST_F(Stroke, anAdvancedTextGivesTheCoveredAreaForEveryRenderer) {
  load(R"(, "extraDraws": ["Extra"])", R"({"type": "RichText", "text": "Feed the baby", "fontSize": 10,
      "rectWidth": 400, "rectHeight": 40})");
  world().find("Text")->transform().setLocalScale({0.01f, 0.01f, 1});
  auto* text = world().find("Text")->getComponent<engine::RichText>();
  const engine::Bounds local = text->bounds();
  ASSERT_GT(local.size().x, 0);
  steps(1);
  // The text's bounds are local, so the centre is scaled component by component before the text's
  // position is added. Extra and Active are both listed, yet neither may widen the result.
  const Vec3 centre = Vec3{3, 1, 2} + local.center * Vec3{0.01f, 0.01f, 1};
  expectBar(centre, local.size().x * 0.01f * 1.1f, "the advanced text's own bounds, in the world");
}

TEST_F(Stroke, aThreeDTextIsCoveredByItsLaidOutBlock) {
  load("", R"({"type": "TextMesh", "text": "Feed the baby"})");
  // The active set is the one in use after loading; emptying it leaves the block as the whole
  // covered area.
  stroke->extraActiveDraws.clear();
  const engine::Bounds block = world().find("Text")->getComponent<engine::TextMesh>()->worldBounds();
  ASSERT_GT(block.size().x, 0);
  steps(1);
  expectBar(block.center, block.size().x * 1.1f, "the 3D text");
}

TEST_F(Stroke, aBarWithoutWidthIsNamedAndLeftUnstretched) {
  load("", "", "");
  steps(2);
  // Two frames have run, so a count of one also shows that the error is not repeated every frame.
  EXPECT_EQ(
      log.count(engine::LogLevel::Error, "FontStroke on \"Text\": the bar \"Bar\" has no width; it is not stretched"),
      1);
  expectBar({0.75f, 1, 2}, 1, "moved but not scaled");
}

}  // namespace
