// The scenes before the birth: both ultrasound views keep the picture within its limits while it is moved and
// zoomed, the logo leaves during a gesture and comes back after it, and the foetus sequence chains its steps,
// going on without a video that does not play.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animation.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_picture.h"
#include "minigames/pregnancy.h"
#include "support/world_fixture.h"

using namespace engine;
using game::echographyInput;
using game::InputFeto;

namespace {

class Pregnancy : public testing_support::WorldFixture {
 protected:
  Object* at(const char* path) { return testing_support::objectAt(world(), path); }
  template <class T>
  T* on(const char* path) {
    return at(path)->getComponent<T>();
  }
  // The materials are white with alpha 1, the full value the fade checks compare with.
  void materials(const std::vector<std::string>& names) {
    for (auto& n : names) writeResource(n, R"({"kind": "material", "color": [1, 1, 1, 1]})");
  }
};

// ---- the ultrasound on the game's own gestures ----

class Echography : public Pregnancy {
 protected:
  void SetUp() override {
    writeResource("quad",
                  R"({"kind": "mesh", "vertices": [[-0.5, -0.5, 0], [0.5, -0.5, 0], [0.5, 0.5, 0], [-0.5, 0.5, 0]],
        "triangles": [0, 2, 1, 0, 3, 2]})");
    // The clip loops, so when the logo is found not playing it has been stopped and has not merely
    // run out.
    writeResource("idle", R"({"kind": "clip", "length": 1, "wrapMode": "Loop"})");
    materials({"logo", "marks0", "marks1", "marks2"});
    // Holder is what the drag moves, and Picture below it is the measured reference. The order of
    // the three marks materials is that of the zoom steps.
    loadScene(R"({"objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"},
          {"type": "echographyInput", "logo": "Logo", "glow": "Glow", "clip": "Logo", "reference": "Holder/Picture",
           "marks": "Marks", "dragging": "Holder", "materials": ["marks0", "marks1", "marks2"]}]},
      {"name": "Holder", "children": [{"name": "Picture", "components": [{"type": "MeshFilter", "mesh": "quad"},
                                                                        {"type": "MeshRenderer"}]}]},
      {"name": "Logo", "components": [{"type": "MeshRenderer", "material": "logo"},
                                      {"type": "Animation", "clip": "idle"}]},
      {"name": "Glow", "components": [{"type": "MeshRenderer", "material": "logo"}]},
      {"name": "Marks", "components": [{"type": "MeshRenderer"}]}]})");
    world().step();
    echo = on<echographyInput>("Camera");
  }
  // The info is handed straight to the component, with no recogniser between. The end point is the
  // start plus d, so d is the whole way since the drag began and not the way since the last call.
  static game::DragGesture::DragInfo dragBy(Vec2 d, bool start, bool stop) {
    game::DragGesture::DragInfo info;
    info.start = start;
    info.stop = stop;
    info.startPos = {540, 960};
    info.endPos = info.startPos + d;
    return info;
  }
  // The ratio is that of the whole pinch, 1 meaning no change; the starting size stays the same in
  // each call.
  static game::TwoFingersGestures::RotoScaleInfo pinch(float ratio, bool start, bool stop) {
    game::TwoFingersGestures::RotoScaleInfo info;
    info.start = start;
    info.stop = stop;
    info.startSize = 200;
    info.deltaSize = ratio;
    return info;
  }
  Vec3 held() { return at("Holder")->transform().localPosition(); }
  // Logo and Glow name the same material resource, yet one must end at alpha 1 and the other at 0,
  // so each renderer needs a material of its own.
  float alpha(const char* path) { return on<MeshRenderer>(path)->material()->color().a; }
  echographyInput* echo = nullptr;
};

TEST_F(Echography, theDragMovesAgainstTheFingerInXWithItInYAndStaysWithinTheStepsLimit) {
  struct Case {
    int step;
    Vec2 drag;
    float limit;
  } cases[] = {
      {0, {5000, 5000}, 0.005f}, {0, {-5000, -5000}, 0.005f}, {2, {5000, 5000}, 0.05f}, {2, {-5000, -5000}, 0.05f}};
  for (const Case& c : cases) {
    // Each case starts from the centre, because a drag is added to the place the holder had when
    // it began.
    at("Holder")->transform().setLocalPosition(Vec3(0));
    echo->currentZoom = c.step;
    echo->drag(dragBy(c.drag, true, false));
    const float sx = c.drag.x > 0 ? -1.0f : 1.0f, sy = c.drag.y > 0 ? 1.0f : -1.0f;
    EXPECT_FLOAT_EQ(held().x, sx * c.limit) << "step " << c.step;
    EXPECT_FLOAT_EQ(held().y, sy * c.limit) << "step " << c.step;
    // No offset brings the holder back to 0. Had the calls been added up, it would have stayed at
    // the limit.
    echo->drag(dragBy({0, 0}, false, true));
    EXPECT_FLOAT_EQ(held().x, 0) << "measured from where the drag started";
  }
  // A few pixels at step 2 move by the picture's scale, well inside the limit.
  echo->currentZoom = 2;
  echo->drag(dragBy({2, 2}, true, false));
  EXPECT_LT(held().x, 0);
  EXPECT_GT(held().x, -0.05f);
  EXPECT_FLOAT_EQ(held().y, -held().x);
}

TEST_F(Echography, thePinchZoomsToTheNearestStepWithHalvesToTheEvenOne) {
  // The expected step is the starting one plus the ratio less 1, rounded and held between 0 and 2.
  // From 1 by 0.5 gives 0.5, so step 0; from 2 by 0.5 gives 1.5, so step 2. Together these two pin
  // the rounding to the even step, since always rounding halves up fails the first and always down
  // fails the second. From 0 by 0.1 gives -0.9, held at 0.
  struct Case {
    int from;
    float ratio;
    int step;
  } cases[] = {{0, 1.4f, 0}, {0, 1.6f, 1}, {0, 2, 1},    {0, 3.5f, 2},
               {1, 0.5f, 0}, {2, 0.5f, 2}, {2, 0.2f, 1}, {0, 0.1f, 0}};
  const float fov[] = {1, 0.7f, 0.5f};
  for (const Case& c : cases) {
    echo->currentZoom = c.from;
    // The start call fixes the step from which the following ratios count.
    echo->rotoScale(pinch(1, true, false));
    echo->rotoScale(pinch(c.ratio, false, false));
    EXPECT_EQ(echo->currentZoom, c.step) << c.from << " pinched by " << c.ratio;
    EXPECT_FLOAT_EQ(on<Camera>("Camera")->fieldOfView, fov[c.step]);
    EXPECT_EQ(on<MeshRenderer>("Marks")->sharedMaterial(), echo->materials[c.step]);
    echo->rotoScale(pinch(c.ratio, false, true));
  }
}

TEST_F(Echography, zoomingOutHoldsThePictureInTheSmallerLimit) {
  echo->currentZoom = 2;
  // 0.04 is allowed at step 2, whose limit is 0.05, but not at step 1, whose limit is 0.02. No
  // drag follows, so the zoom itself must pull the picture in, keeping the signs and leaving z
  // alone.
  at("Holder")->transform().setLocalPosition({0.04f, -0.04f, 3});
  echo->rotoScale(pinch(1, true, false));
  // The new ratio comes with the stop itself, so the last call of a pinch must still be applied.
  echo->rotoScale(pinch(0.4f, false, true));  // 2 - 0.6 = 1.4: step 1
  EXPECT_EQ(echo->currentZoom, 1);
  EXPECT_FLOAT_EQ(held().x, 0.02f);
  EXPECT_FLOAT_EQ(held().y, -0.02f);
  EXPECT_FLOAT_EQ(held().z, 3);
}

TEST_F(Echography, theLogoLeavesDuringAGestureAndComesBackFiveSecondsAfterIt) {
  world().step();
  ASSERT_TRUE(on<Animation>("Logo")->isPlaying());
  echo->drag(dragBy({10, 0}, true, false));
  // 60 updates of 0.05 seconds, the drag being reported after each, so the logo has time to fade
  // while the gesture goes on.
  for (int i = 0; i < 60; ++i) {  // three seconds of drag
    world().step(0.05);
    echo->drag(dragBy({10.0f + i, 0}, false, false));
  }
  EXPECT_FLOAT_EQ(alpha("Logo"), 0);
  EXPECT_FLOAT_EQ(alpha("Glow"), 0);
  EXPECT_FALSE(on<Animation>("Logo")->isPlaying());
  echo->drag(dragBy({80, 0}, false, true));
  world().advance(4.8);
  EXPECT_FLOAT_EQ(alpha("Logo"), 0) << "away until five seconds after the gesture";
  EXPECT_FALSE(std::isnan(alpha("Glow"))) << "the glow of a logo already away stays a number";
  EXPECT_FLOAT_EQ(alpha("Glow"), 0);
  // Now 5.5 seconds after the gesture the logo is part of the way back; at 6.2 seconds it must be
  // fully shown.
  world().advance(0.7);
  EXPECT_GT(alpha("Logo"), 0.2f);
  EXPECT_LT(alpha("Logo"), 0.8f);
  world().advance(0.7);
  EXPECT_FLOAT_EQ(alpha("Logo"), 1);
  EXPECT_FLOAT_EQ(alpha("Glow"), 0) << "the glow stays away";
  EXPECT_TRUE(on<Animation>("Logo")->isPlaying());
}

// ---- the ultrasound on the pan and scale recognisers ----

class Feto : public Pregnancy {
 protected:
  void SetUp() override {
    materials({"ind0", "ind1", "ind2"});
    // A 4 x 4 picture over a 2 x 2 window; one pixel is one inch for the recognisers' thresholds.
    loadScene(R"({"objects": [
      {"name": "Window", "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
      {"name": "Picture", "components": [{"type": "BoxCollider2D", "size": [4, 4]},
          {"type": "InputFeto", "referenceBoxMovement": "Window", "indicatorsRenderer": "Indicators", "dpi": 1,
           "materialsPerStep": ["ind0", "ind1", "ind2"], "logoAnimator": "Logo"}]},
      {"name": "Indicators", "components": [{"type": "MeshRenderer"}]},
      {"name": "Logo", "components": [{"type": "Animator"}]}]})");
    world().step();
    feto = on<InputFeto>("Picture");
  }
  Input& device() { return world().service<Input>(); }
  // Two fingers about the screen's middle, `from` pixels apart, spread to `to` in 20 frames; kept down.
  void spread(float from, float to, bool down = true) {
    const Vec2 c{540, 960};
    if (down) {
      device().touchDown(1, c - Vec2(from / 2, 0));
      device().touchDown(2, c + Vec2(from / 2, 0));
      steps(1);
    }
    for (int i = 1; i <= 20; ++i) {
      float d = from + (to - from) * static_cast<float>(i) / 20.0f;
      device().touchMove(1, c - Vec2(d / 2, 0));
      device().touchMove(2, c + Vec2(d / 2, 0));
      steps(1);
    }
  }
  void lift() {
    device().touchUp(1);
    device().touchUp(2);
    steps(2);
  }
  float scale() { return at("Picture")->transform().localScale().x; }
  InputFeto* feto = nullptr;
};

TEST_F(Feto, pinchingOutZoomsOneStepPerTwentyPercentUpToTheLastStep) {
  // 245 / 200 = 1.225, past one step of 1.2 but short of a second.
  spread(200, 245);
  EXPECT_EQ(feto->stepCounter, 1);
  EXPECT_FLOAT_EQ(scale(), 1.2f);
  EXPECT_EQ(on<MeshRenderer>("Indicators")->sharedMaterial(), feto->materialsPerStep[1]);
  // Still the same pinch: 300 is 1.5 times the first distance of 200, enough for the second step.
  spread(245, 300, false);
  EXPECT_EQ(feto->stepCounter, 2);
  // Three times the first distance would give further steps, but three materials leave 2 as the
  // last; the scale stays at 1.2 * 1.2 = 1.44.
  spread(300, 600, false);
  EXPECT_EQ(feto->stepCounter, 2) << "no step past the last";
  EXPECT_FLOAT_EQ(scale(), 1.44f);
  lift();
  spread(600, 480);  // a new pinch starts its own count: 0.8 of the distance is one step out
  EXPECT_EQ(feto->stepCounter, 1);
  EXPECT_FLOAT_EQ(scale(), 1.2f);
  lift();
}

TEST_F(Feto, thePictureAlwaysCoversItsWindow) {
  // The picture reaches 2 from its centre and the window 1, so the centre may move between -1 and
  // 1. Both drags are far longer than that and must end on the bounds.
  fingerDrag({540, 960}, {1540, 1960}, 10, true);
  Vec3 p = at("Picture")->transform().position();
  EXPECT_FLOAT_EQ(p.x, 1) << "the picture's left edge stops at the window's left edge";
  EXPECT_FLOAT_EQ(p.y, 1);
  fingerDrag({1540, 1960}, {-2000, -2000}, 10, true);
  p = at("Picture")->transform().position();
  EXPECT_FLOAT_EQ(p.x, -1);
  EXPECT_FLOAT_EQ(p.y, -1);
  // A window wider than the picture: the picture keeps to the lower bound, a defined place.
  on<BoxCollider2D>("Window")->size = {6, 6};
  // A move by nothing applies the bounds again. With the window reaching 3 and the picture 2, the
  // lower bound is 3 - 2 = 1 and the upper -3 + 2 = -1. They have crossed, and the lower one must
  // win.
  feto->move(0, 0);
  p = at("Picture")->transform().position();
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 1);
}

TEST_F(Feto, aDestroyedPictureNoLongerHearsTheRecognisers) {
  world().destroy(at("Picture"));
  world().step();
  // Both kinds of gesture are made after the picture is gone; a handler left behind would be
  // called on a destroyed object.
  spread(200, 300);
  fingerDrag({540, 960}, {900, 960}, 5, true);
  lift();
  EXPECT_EQ(errorLines(), "");
}

// ---- the foetus sequence ----

class FoetusSequence : public Pregnancy {
 protected:
  // The name goes into the video player's clipName: "heart" has a resource written here, "missing"
  // has none. The rest of the scene is the same for both.
  void load(const std::string& videoClip) {
    writeResource("videos/heart", R"({"kind": "videoClip", "length": 2})");
    // The event at the clip's end calls the component on the same object, so the animation itself
    // drives the sequence on. The outro does the same with startAnimation.
    writeResource("intro", R"({"kind": "clip", "length": 1, "events": [{"time": 1, "function": "endFoetus1"}]})");
    writeResource("during", R"({"kind": "clip", "length": 1})");
    writeResource("outro", R"({"kind": "clip", "length": 1, "events": [{"time": 1, "function": "startAnimation"}]})");
    loadScene(R"({"objects": [
      {"name": "VideoCamera", "components": [{"type": "Camera"}]},
      {"name": "Intro", "components": [{"type": "Animation", "clip": "intro"},
          {"type": "foetus1", "movies": ["Foetus/Video"], "animations": ["During"], "next": "Foetus"}]},
      {"name": "During", "components": [{"type": "Animation", "clip": "during", "playAutomatically": false}]},
      {"name": "Foetus", "components": [{"type": "foetus2", "videoCamera": "VideoCamera", "nextAnimations": ["Outro"],
          "maximumTime": 3, "minimimProgression": 5}],
       "children": [{"name": "Video", "active": false, "components": [{"type": "VideoPlayer", "clipName": ")" +
              videoClip + R"("}]}]},
      {"name": "Outro", "components": [{"type": "Animation", "clip": "outro", "playAutomatically": false},
          {"type": "foetus3", "deltaTime": 0.5}],
       "children": [{"name": "Caption", "components": [{"type": "ScreenText", "text": "It's a baby!"}]}]}]})");
  }
  float textAlpha() { return on<ScreenText>("Outro/Caption")->color.a; }
};

TEST_F(FoetusSequence, theStepsChainFromTheClipsThroughTheVideoToTheTexts) {
  load("heart");
  world().advance(1.1);
  EXPECT_TRUE(at("Foetus/Video")->activeSelf()) << "the first clip's end starts the video";
  EXPECT_TRUE(on<VideoPlayer>("Foetus/Video")->isPlaying());
  EXPECT_TRUE(on<Animation>("During")->isPlaying());
  EXPECT_TRUE(at("Foetus")->activeSelf());
  // At 3.2 seconds the video, started at about 1 and 2 seconds long, is over, while the 3 second
  // maximum would last until about 4. So it is the video's end that moved the sequence on.
  world().advance(2.1);
  EXPECT_FALSE(at("Foetus")->activeSelf()) << "the video's end goes on";
  EXPECT_TRUE(on<game::foetus2>("Foetus")->finished);
  EXPECT_EQ(on<Camera>("VideoCamera")->clearFlags, CameraClearFlags::Nothing);
  EXPECT_TRUE(on<Animation>("Outro")->isPlaying());
  EXPECT_FLOAT_EQ(textAlpha(), 1) << "shown until the last clip asks for the fade";
  // At 4.2 seconds the outro, begun at about 3, has passed its event at 1 second and the text is
  // fading.
  world().advance(1.0);
  EXPECT_LT(textAlpha(), 1);
  world().advance(0.6);
  EXPECT_FLOAT_EQ(textAlpha(), 1);
}

TEST_F(FoetusSequence, aVideoThatDoesNotPlayIsSkippedAfterItsTime) {
  load("missing");
  world().advance(1.1);
  EXPECT_TRUE(at("Foetus")->activeSelf());
  // At 3.6 seconds the wait begun at about 1 has not used up its maximum of 3 seconds; at 4.2 it
  // has.
  world().advance(2.5);
  EXPECT_TRUE(at("Foetus")->activeSelf()) << "the video gets its time to start";
  world().advance(0.6);
  EXPECT_FALSE(at("Foetus")->activeSelf());
  EXPECT_TRUE(on<Animation>("Outro")->isPlaying());
  // The outro began at about 4, so by 5.9 its event has come and the text's fade is over, as after
  // a video that played.
  world().advance(1.7);
  EXPECT_FLOAT_EQ(textAlpha(), 1);
}

TEST_F(FoetusSequence, theVideosEndAndTheLaterCheckFinishOnce) {
  load("heart");
  // Past the video's end at about 3 but before the time check at about 4, so the next second runs
  // across that check.
  world().advance(3.3);
  ASSERT_FALSE(at("Foetus")->activeSelf());
  at("Foetus")->setActive(true);  // the check would have run out now: nothing happens a second time
  world().advance(1.0);
  EXPECT_TRUE(at("Foetus")->activeSelf());
  // A direct call after the finish must do nothing either; a second run would switch the object
  // off again.
  on<game::foetus2>("Foetus")->OnFinished();
  EXPECT_TRUE(at("Foetus")->activeSelf());
}

}  // namespace
