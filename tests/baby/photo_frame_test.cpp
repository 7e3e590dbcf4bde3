// The photo frame: a picture from the gallery fitted into the frame, panned and zoomed within it, confirmed,
// cancelled and erased, and shown again when the frame opens; a screenshot of the photo button picked into it.
#include "baby/position_photo.h"

#include <gmock/gmock.h>

#include <string>

#include "baby/button_shot.h"
#include "engine/animation/animator.h"
#include "engine/device/input.h"
#include "engine/files.h"
#include "engine/object.h"
#include "engine/preferences.h"
#include "engine/render/texture.h"
#include "engine/services/gallery.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"
#include "support/world_fixture.h"

namespace {

using engine::Vec2;

// An overlay canvas holding a frame with its animator and, inside it, the picture element `width` x `height`
// pixels: on screen W = 2 x width and H = 2 x height.
class PhotoFrame : public testing_support::WorldFixture {
 protected:
  void load(int width = 200, int height = 100) {
    writeResource("frame", R"({"kind": "animatorController", "parameters": [{"name": "Empty", "type": "Trigger"},
        {"name": "WithPhoto", "type": "Trigger"}, {"name": "WaitingConfirm", "type": "Trigger"},
        {"name": "Clicked", "type": "Bool"}],
      "layers": [{"name": "Base", "stateMachine": {"defaultState": "Empty",
        "states": [{"name": "Empty"}, {"name": "WithPhoto"}, {"name": "WaitingConfirm"}],
        "transitions": [{"to": "Empty", "conditions": [{"parameter": "Empty"}]},
                        {"to": "WithPhoto", "conditions": [{"parameter": "WithPhoto"}]},
                        {"to": "WaitingConfirm", "conditions": [{"parameter": "WaitingConfirm"}]}]}}]})");
    loadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
        "children": [{"name": "Frame", "components": [{"type": "RectTransform"}, {"type": "Animator", "controller": "frame"}],
          "children": [{"name": "Picture", "components": [{"type": "RectTransform", "sizeDelta": [)" +
              std::to_string(width) + ", " + std::to_string(height) + R"(]}, {"type": "RawImage"},
              {"type": "CallAtEndOfFrame"}, {"type": "PositionPhoto"}]}]}]}]})");
    frame = world().find("Canvas/Frame/Picture")->getComponent<game::PositionPhoto>();
    image = world().find("Canvas/Frame/Picture")->getComponent<engine::RawImage>();
    animator = world().find("Canvas/Frame")->getComponent<engine::Animator>();
  }
  // A picture file of w x h pixels in the gallery; its path.
  std::string picture(const std::string& name, int w, int h) {
    engine::Texture2D t(w, h);
    const auto png = t.encodeToPNG();
    const std::string path = "albums/Nidora/" + name + ".png";
    world().files().write(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    return path;
  }
  // Opens the frame and, once it shows the saved choice, picks `path` from the gallery (answered a frame later).
  void pick(const std::string& path) {
    frame->setOpened(true);
    steps(2);  // the saved choice, if any, comes back first
    world().service<engine::Gallery>().pickResult = path;
    frame->PickImage();
    steps(2);
  }
  std::string state() { return animator->currentState(0).name; }
  void expectShown(engine::Rect expected, const std::string& what) {
    EXPECT_NEAR(image->uvRect.x, expected.x, 1e-5) << what;
    EXPECT_NEAR(image->uvRect.y, expected.y, 1e-5) << what;
    EXPECT_NEAR(image->uvRect.width, expected.width, 1e-5) << what;
    EXPECT_NEAR(image->uvRect.height, expected.height, 1e-5) << what;
  }
  engine::Preferences& prefs() { return world().preferences(); }

  game::PositionPhoto* frame = nullptr;
  engine::RawImage* image = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(PhotoFrame, aPickedPictureFillsTheFrameWithItsMiddlePart) {
  struct Case {
    int frameWidth, frameHeight, pictureWidth, pictureHeight;
    engine::Rect shown;
  } cases[] = {
      {200, 100, 100, 100, {0, 0.25f, 1, 0.5f}},  // a square picture in a frame twice as wide as high
      {100, 200, 100, 100, {0.25f, 0, 0.5f, 1}},
      {200, 100, 400, 200, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    load(c.frameWidth, c.frameHeight);
    const std::string path = picture("p", c.pictureWidth, c.pictureHeight);
    pick(path);
    const std::string what = std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight);
    EXPECT_EQ(frame->currentPath, path) << what;
    ASSERT_NE(image->texture, nullptr) << what;
    expectShown(c.shown, what);
    EXPECT_EQ(state(), "WaitingConfirm") << what;
  }
}

TEST_F(PhotoFrame, panAndZoomKeepTheShownPartInsideThePicture) {
  load();
  pick(picture("p", 400, 200));
  frame->Resize(2, true);
  expectShown({0.25f, 0.25f, 0.5f, 0.5f}, "zoom 2");
  // One finger: 100 pixels to the right of a frame 400 pixels wide on screen, at zoom 2.
  engine::PointerEventData drag;
  frame->onBeginDrag(drag);
  EXPECT_TRUE(animator->getBool("Clicked"));
  drag.delta = {100, 0};
  frame->onDrag(drag);
  EXPECT_NEAR(frame->pan.x, -0.125, 1e-5);
  drag.delta = {200, -1000};
  frame->onDrag(drag);
  EXPECT_NEAR(frame->pan.x, -0.25, 1e-5) << "held at the left edge of the picture";
  EXPECT_NEAR(frame->pan.y, 0.25, 1e-5) << "held at the top edge";
  expectShown({0, 0.5f, 0.5f, 0.5f}, "in the top left corner");
  frame->onEndDrag(drag);
  EXPECT_FALSE(animator->getBool("Clicked"));
  // Zoom stays within 1..maxZoom; back at 1 the pan is forced to the middle.
  frame->Resize(100, true);
  EXPECT_FLOAT_EQ(frame->zoom, 16);
  engine::PointerEventData wheel;
  wheel.scrollDelta = {0, -100};
  frame->onScroll(wheel);
  EXPECT_FLOAT_EQ(frame->zoom, 1);
  EXPECT_EQ(frame->pan, Vec2(0, 0));
  expectShown({0, 0, 1, 1}, "zoom 1");
}

TEST_F(PhotoFrame, twoFingersOnThePicturePanByHalfTheirMidpointAndZoomByTheirSpread) {
  load();
  pick(picture("p", 400, 200));
  auto& input = world().service<engine::Input>();
  // The picture spans x 440..640, y 910..1010 on the 1080 x 1920 screen.
  input.touchDown(0, {500, 960});
  input.touchDown(1, {580, 960});
  steps(1);
  EXPECT_TRUE(frame->isValid);
  input.touchMove(0, {460, 960});
  input.touchMove(1, {620, 960});
  steps(1);
  EXPECT_FLOAT_EQ(frame->zoom, 2) << "the fingers moved twice as far apart";
  input.touchMove(0, {420, 960});
  input.touchMove(1, {580, 960});
  steps(1);
  EXPECT_NEAR(frame->pan.x, 20.0 / 400 / 2, 1e-5) << "half of 40 pixels to the left, at zoom 2";
  input.touchUp(0);
  input.touchUp(1);
  steps(1);
  EXPECT_FALSE(animator->getBool("Clicked"));
  // Two fingers that begin outside the picture do nothing.
  input.touchDown(0, {100, 100});
  input.touchDown(1, {200, 100});
  steps(1);
  input.touchMove(1, {400, 100});
  steps(1);
  EXPECT_FLOAT_EQ(frame->zoom, 2);
}

TEST_F(PhotoFrame, confirmKeepsTheChoiceWhichIsShownAgainOnTheSecondFrameEndAfterOpening) {
  load();
  const std::string path = picture("p", 400, 200);
  pick(path);
  frame->Resize(4, false);
  frame->Drag({40, 0});
  frame->Confirm();
  steps(1);
  EXPECT_EQ(state(), "WithPhoto");
  EXPECT_EQ(prefs().getString(game::PositionPhoto::kPathKey), path);
  EXPECT_FLOAT_EQ(prefs().getFloat(game::PositionPhoto::kZoomKey), 5);
  const float panX = frame->pan.x;
  EXPECT_NEAR(prefs().getFloat(game::PositionPhoto::kPanXKey), panX, 1e-6);

  load();  // the room again
  frame->WhenOpening();
  steps(1);
  EXPECT_EQ(image->texture, nullptr) << "not yet on the first frame end";
  steps(1);
  EXPECT_EQ(frame->currentPath, path);
  ASSERT_NE(image->texture, nullptr);
  EXPECT_FLOAT_EQ(frame->zoom, 5);
  EXPECT_NEAR(frame->pan.x, panX, 1e-6);
}

TEST_F(PhotoFrame, cancelGoesBackToThePictureBeforeAndAnErasedPictureDoesNotComeBack) {
  load();
  const std::string first = picture("first", 400, 200), second = picture("second", 100, 100);
  pick(first);
  frame->Resize(2, true);
  frame->Confirm();
  const Vec2 pan = frame->pan;
  pick(second);
  frame->Cancel();
  EXPECT_EQ(frame->currentPath, first);
  EXPECT_FLOAT_EQ(frame->zoom, 2);
  EXPECT_EQ(frame->pan, pan);

  // Erased, then a new pick cancelled: the frame is empty again, not showing the erased picture.
  frame->Erase();
  EXPECT_FALSE(prefs().hasKey(game::PositionPhoto::kPathKey));
  pick(second);
  frame->Cancel();
  steps(1);
  EXPECT_EQ(frame->currentPath, "");
  EXPECT_EQ(state(), "Empty");
  EXPECT_FALSE(prefs().hasKey(game::PositionPhoto::kPathKey));

  // Cancelling the very first choice empties the frame as well.
  load();
  pick(second);
  frame->Cancel();
  steps(1);
  EXPECT_EQ(state(), "Empty");
}

TEST_F(PhotoFrame, aPickWhileClosedOrWithoutAnswerChangesNothingAndResetForgetsTheSavedPicture) {
  load();
  const std::string path = picture("p", 100, 100);
  frame->ImageCallback(path);
  EXPECT_EQ(frame->currentPath, "") << "closed";
  world().service<engine::Gallery>().pickResult.reset();
  frame->setOpened(true);
  frame->PickImage();
  steps(2);
  EXPECT_EQ(frame->currentPath, "") << "nothing picked";
  pick(path);
  frame->Confirm();
  game::PositionPhoto::Reset(world());
  EXPECT_FALSE(prefs().hasKey(game::PositionPhoto::kPathKey));
}

// The photo button's screenshot is a real picture of the screen, and the frame can show it.
TEST_F(PhotoFrame, aScreenshotIsAPictureFileThatThePhotoFrameShows) {
  load();
  loadScene(R"({"objects": [{"name": "Eye", "components": [{"type": "Camera"}]},
      {"name": "Button", "components": [{"type": "ButtonShot", "shotCamera": "Eye", "time": 0.1}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
        "children": [{"name": "Picture", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
          {"type": "RawImage"}, {"type": "CallAtEndOfFrame"}, {"type": "PositionPhoto"}]}]}]})");
  world().send(world().find("Button"), "clickAction");
  world().advance(1);
  const auto album = world().files().list("albums/Nidora");
  ASSERT_EQ(album.size(), 1u);
  const std::string path = "albums/Nidora/" + album[0];
  const std::string bytes = world().files().read(path);
  engine::Texture2D decoded;
  ASSERT_TRUE(decoded.loadImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) << "not a picture file";
  EXPECT_EQ(decoded.width(), 1080);
  EXPECT_EQ(decoded.height(), 1920);

  frame = world().find("Canvas/Picture")->getComponent<game::PositionPhoto>();
  image = world().find("Canvas/Picture")->getComponent<engine::RawImage>();
  pick(path);
  EXPECT_EQ(frame->currentPath, path);
  ASSERT_NE(image->texture, nullptr);
  EXPECT_EQ(image->texture->height(), 512) << "loaded at most 512 pixels";
  expectShown({0, 0.5f - 0.5f * (1080.0f / 1920 / 2), 1, 1080.0f / 1920 / 2}, "a tall picture in a wide frame");
}

}  // namespace
