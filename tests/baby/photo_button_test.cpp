// The photo button: a picture waits while held, is saved into the album under its dated name, and its
// receiver hears of it once per picture.
#include "baby/button_shot.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "baby/shot_manager.h"
#include "engine/files.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "support/world_fixture.h"

namespace {

int shots = 0;

class ShotReceiver : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<ShotReceiver>& b) { b.method("shot", &ShotReceiver::shot); }
  void shot() { ++shots; }
};

class PhotoButton : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<ShotReceiver>("ShotReceiver"); }
  void SetUp() override {
    shots = 0;
    clock.setLocal(engine::DateTime::make(2024, 3, 5, 14, 7, 9, 0, engine::DateKind::Local));
    loadScene(R"({"objects": [{"name": "Eye", "components": [{"type": "Camera"}]},
        {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Receiver", "components": [{"type": "ShotReceiver"}]},
        {"name": "Button", "components": [{"type": "ButtonShot", "shotCamera": "Eye", "receiver": "Receiver", "time": 0.5}]}]})");
    button = world().find("Button")->getComponent<game::ButtonShot>();
  }
  std::vector<std::string> album() { return world().files().list("albums/Nidora"); }
  game::ButtonShot* button = nullptr;
};

TEST_F(PhotoButton, aHeldPictureWaitsThenIsSavedUnderItsDatedNameAndTheReceiverHearsOnce) {
  button->wait = true;
  button->clickAction();
  world().advance(1);
  EXPECT_FALSE(button->inShot);
  EXPECT_TRUE(album().empty());
  button->wait = false;
  steps(3);
  EXPECT_TRUE(button->inShot);
  button->clickAction();  // a second request while one is under way
  world().advance(1);
  EXPECT_FALSE(button->inShot);
  // Taken a second after the request, when the hold ended.
  EXPECT_THAT(album(), testing::ElementsAre("screenshot 2024-03-05 14:07:10.jpg"));
  EXPECT_EQ(world().files().read("albums/Nidora/" + album()[0]).substr(0, 2), std::string("\xFF\xD8"));
  EXPECT_EQ(shots, 1);
}

TEST_F(PhotoButton, requestsQueuedBehindTheHoldTakeOnePictureAndAnIgnoredOneKeepsTheCamera) {
  button->wait = true;
  button->clickAction();
  button->clickAction();
  steps(1);
  button->wait = false;
  world().advance(1);
  EXPECT_EQ(shots, 1);

  engine::Camera* eye = button->shotCamera.get();
  button->clickAction();
  button->ShotWithMainCamera();  // ignored: a picture is under way
  EXPECT_EQ(button->shotCamera.get(), eye);
  world().advance(1);
  EXPECT_EQ(shots, 2);
  EXPECT_EQ(button->shotCamera.get(), eye);
}

// The preview: a view made for each picture shows it on the renderer its Reference names, behind the shutter
// stretched to the screen's right edge; the shutter's video end removes the view.
TEST_F(PhotoButton, eachPictureShowsInANewPreviewViewThatItsShutterRemoves) {
  writeResource("videos/shutter", R"({"kind": "videoClip", "length": 0.25})");
  writeResource("meshes/unit", R"({"kind": "mesh", "vertices": [[-0.5, -0.5, 0], [0.5, -0.5, 0], [0, 0.5, 0]],
      "triangles": [0, 2, 1]})");
  writeResource("plain", R"({"kind": "material"})");
  writeResource("preview", R"({"object": {"name": "Preview", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographic": true, "orthographicSize": 5}],
      "children": [
        {"name": "Shown", "position": [0, 0, 10], "components": [{"type": "MeshFilter", "mesh": "meshes/unit"},
            {"type": "MeshRenderer", "materials": ["plain"]}]},
        {"name": "Pointer", "components": [{"type": "Reference", "reference": 15, "referenced": "Preview/Shown"}]},
        {"name": "Shutter", "active": false, "position": [0, 0, 10], "components": [
            {"type": "MeshFilter", "mesh": "meshes/unit"}, {"type": "MeshRenderer"},
            {"type": "VideoPlayer", "clipName": "shutter"}, {"type": "ShotManager", "shotCamera": "Preview"}]}]}})");
  loadScene(R"({"objects": [{"name": "Eye", "components": [{"type": "Camera"}]},
      {"name": "Button", "components": [{"type": "ButtonShot", "shotCamera": "Eye", "showShotCamera": "preview",
          "time": 0.1}]}]})");
  button = world().find("Button")->getComponent<game::ButtonShot>();
  button->clickAction();
  steps(2);
  engine::Object* view = world().find("Preview");
  ASSERT_NE(view, nullptr);
  engine::Object* shutter = world().find("Preview/Shutter");
  ASSERT_NE(shutter, nullptr);
  EXPECT_TRUE(shutter->activeSelf());
  auto* manager = shutter->getComponent<game::ShotManager>();
  EXPECT_EQ(manager->screenshotCamera.get(), world().find("Eye")->getComponent<engine::Camera>());
  EXPECT_EQ(manager->button.get(), button);
  // The view is 10 units high on a 1080 x 1920 screen: its right edge is at x 5 x 1080 / 1920.
  EXPECT_NEAR(shutter->getComponent<engine::Renderer>()->bounds().max().x, 5.0 * 1080 / 1920, 1e-3);
  auto shown = world().find("Preview/Shown")->getComponent<engine::Renderer>()->sharedMaterial()->mainTexture();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width(), 1080);
  EXPECT_EQ(shown->height(), 1920);
  world().advance(1);
  EXPECT_EQ(world().find("Preview"), nullptr) << "the shutter's end removes the view";
  EXPECT_EQ(album().size(), 1u);
}

}  // namespace
