// What darkens or hides the screen: the black veil, the transparent plane over the screen and the fade of an
// interface group.
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "scene/fade_canvas.h"
#include "scene/fullscreen_fade.h"
#include "scene/fullscreen_plane.h"
#include "support/world_fixture.h"

namespace {

class Veils : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    writeResource("black", R"({"kind": "material", "color": [0, 0, 0, 1]})");
    writeResource("tinted", R"({"kind": "material", "color": [0.2, 0.4, 0.6, 0.6]})");
    // A unit square in the local x-z plane; the objects below turn it to face the camera.
    writeResource("square", R"({"kind": "mesh", "vertices": [[-0.5, 0, -0.5], [0.5, 0, -0.5], [0.5, 0, 0.5],
        [-0.5, 0, 0.5]], "triangles": [0, 1, 2, 0, 2, 3]})");
  }
  // An object with a camera and the component under test, and a square plane `depth` in front of it.
  void scene(const std::string& component, const std::string& material = "tinted") {
    loadScene(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 60},)" + component +
              R"(], "children": [{"name": "Plane", "position": [3, -2, 10], "rotation": [-0.7071068, 0, 0, 0.7071068],
                 "components": [{"type": "MeshFilter", "mesh": "square"}, {"type": "MeshRenderer", "material": ")" +
              material + R"("}]}]}]})");
  }
  engine::Renderer* plane() { return world().find("Cam/Plane")->getComponent<engine::Renderer>(); }
  engine::Camera* camera() { return world().find("Cam")->getComponent<engine::Camera>(); }
};

TEST_F(Veils, theVeilBlendsToBlackByItsFactorAndItsCameraDrawsOnlyWhileItIsNotClear) {
  scene(R"({"type": "FullscreenFade", "plane": "Cam/Plane", "currentFactor": 1})", "black");
  auto* veil = world().find("Cam")->getComponent<game::FullscreenFade>();
  auto shared = plane()->sharedMaterial();
  EXPECT_FLOAT_EQ(shared->color().a, 1);  // the configured factor applies at creation
  struct Case {
    float factor, alpha;
    bool cameraOn;
  } cases[] = {{0.5f, 0.5f, true}, {0, 0, false}, {1.5f, 1, true}, {-0.5f, 0, true}};
  for (auto& c : cases) {
    veil->setFactor(c.factor);
    EXPECT_FLOAT_EQ(shared->color().a, c.alpha) << c.factor;
    EXPECT_EQ(shared->color().r, 0) << c.factor;
    EXPECT_FLOAT_EQ(veil->factor(), c.factor);  // read back as given, not limited
    EXPECT_EQ(camera()->enabled(), c.cameraOn) << c.factor;
  }
}

TEST_F(Veils, planeTransparencyIsRelativeToTheAlphaFoundAtFirstUseAndANegativeOneHidesThePlane) {
  scene(R"({"type": "FullscreenPlane", "plane": "Cam/Plane"})");
  auto* p = world().find("Cam")->getComponent<game::FullscreenPlane>();
  struct Case {
    float value, alpha, readBack;
    bool shown;
  } cases[] = {
      {1, 0.6f, 1, true}, {0.5f, 0.3f, 0.5f, true}, {2, 0.6f, 1, true}, {-1, 0, 0, false}, {0.25f, 0.15f, 0.25f, true}};
  engine::Renderer* r = plane();
  for (auto& c : cases) {
    p->setTransparence(c.value);
    engine::Color col = r->material()->color();
    EXPECT_NEAR(col.a, c.alpha, 1e-6) << c.value;
    EXPECT_FLOAT_EQ(col.g, 0.4f) << c.value;  // the colour itself stays
    EXPECT_NEAR(p->transparence(), c.readBack, 1e-6) << c.value;
    EXPECT_EQ(r->object().activeSelf(), c.shown) << c.value;
  }
  EXPECT_FLOAT_EQ(p->maxAlpha, 0.6f);
}

TEST_F(Veils, aPlaneIsCentredAndStretchedOverTheWholeScreenWithAMarginWhenAskedFor) {
  const auto& app = world().app();
  for (bool extra : {false, true}) {
    scene(R"({"type": "FullscreenPlane", "plane": "Cam/Plane", "extraSize": )" + std::string(extra ? "true" : "false") +
          "}");
    steps(1);
    engine::Vec3 centre = camera()->worldToScreenPoint(plane()->transform().position());
    EXPECT_NEAR(centre.x, app.screenWidth / 2, 0.5) << extra;
    EXPECT_NEAR(centre.y, app.screenHeight / 2, 0.5) << extra;
    engine::Vec3 corner = camera()->worldToScreenPoint(plane()->bounds().max());
    const float grow = extra ? 2 / 1.95f : 1;  // the margin: 2 / 1.95 of the covering size
    EXPECT_NEAR(corner.x - centre.x, grow * app.screenWidth / 2, 1) << extra;
    EXPECT_NEAR(corner.y - centre.y, grow * app.screenHeight / 2, 1) << extra;
  }
}

TEST_F(Veils, aGroupFadeRunsOverItsTimeFromTheCurrentAlphaAndThenCallsBack) {
  loadScene(R"({"objects": [{"name": "Panel", "components": [{"type": "CanvasGroup"}, {"type": "FadeCanvas"}]}]})");
  auto* group = world().find("Panel")->getComponent<engine::CanvasGroup>();
  auto* fader = world().find("Panel")->getComponent<game::FadeCanvas>();
  int called = 0;
  fader->Fade(true, [&] { ++called; });  // already at 1: done in its first frame
  EXPECT_EQ(called, 1);
  EXPECT_EQ(group->alpha, 1);

  fader->Fade(false, nullptr);
  int frames = 0;
  while (group->alpha != 0 && frames < 200) {  // it may pass below 0 for a frame before it settles
    steps(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 2);  // about one second of 1/60 s frames
  EXPECT_EQ(group->alpha, 0);

  fader->Fade(true, [&] { ++called; });
  steps(30);
  const float halfway = group->alpha;
  EXPECT_NEAR(halfway, 0.5f, 0.05f);
  fader->Fade(false, [&] { called += 10; });  // replaces the running fade, from where it stands
  steps(1);
  EXPECT_LT(group->alpha, halfway);
  steps(40);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_EQ(called, 11);
}

}  // namespace
