// The fill gauge on a canvas image: the fill goes to the shader of the image's own material.
#include <gtest/gtest.h>

#include "controls/progressive_texture.h"
#include "engine/object.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "support/world_fixture.h"

namespace {

class GaugeImage : public testing_support::WorldFixture {};

TEST_F(GaugeImage, theFillGoesToTheImagesOwnMaterialAndLeavesTheSharedOneAlone) {
  // The resource has to exist before the scene is loaded, because both images name it as their
  // material.
  writeResource("look", R"({"kind": "material"})");
  loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Gauge", "components": [{"type": "Image", "material": {"resource": "look"}},
                                       {"type": "ProgressiveTexture"}]},
      {"name": "Other", "components": [{"type": "Image", "material": {"resource": "look"}}]}]}]})");
  auto* gauge = world().find("Canvas/Gauge")->getComponent<game::ProgressiveTexture>();
  auto* own = world().find("Canvas/Gauge")->getComponent<engine::Image>();
  auto* other = world().find("Canvas/Other")->getComponent<engine::Image>();
  ASSERT_TRUE(gauge && own && other);
  // The gauge writes to a material belonging to its own image. If it wrote to the one loaded from
  // the resource, each image using that look would show the same fill.
  gauge->setFactor(0.4f);
  EXPECT_FLOAT_EQ(own->material->getFloat("_SwapFactor"), 0.4f);
  EXPECT_NE(own->material, other->material);
  // The other image still reads 0, so the 0.4 did not reach the shared material.
  EXPECT_FLOAT_EQ(other->material->getFloat("_SwapFactor"), 0);
}

}  // namespace
