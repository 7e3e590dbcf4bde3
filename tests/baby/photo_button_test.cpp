// The photo button: a picture waits while held, is saved into the album under its dated name, and its
// receiver hears of it once per picture.
#include "baby/button_shot.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/render/camera.h"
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

}  // namespace
