// Push buttons: the screen-space picture button (pressing, touch rectangle, fades) and the 3D text button
// (its padded rectangle and its back pictures).
#include <gtest/gtest.h>

#include "controls/push_button.h"
#include "controls_fixture.h"
#include "engine/render/screen_picture.h"
#include "objects/drop_area.h"

using namespace engine;
using controlstest::takeHeard;
using game::PushableGUI;

namespace {

using Info = game::FollowingGesture::DragInfo;

// Builds one gesture record: start marks the finger landing and stop its lifting. With both set it
// is a tap, with neither a move of a finger already down.
Info report(Vec2 at, bool start, bool stop) {
  Info i;
  i.start = start;
  i.stop = stop;
  i.endPos = at;
  return i;
}

// A picture button 108 x 96 pixels centred on the 1080 x 1920 screen (x 486..594, y 912..1008), with two
// behaviours that follow its fades: Late (on at the end of a fade in) and Early (on at its start).
class PushableTest : public controlstest::ControlsTest {
 protected:
  // The extra fields are pasted into the PushableGUI entry after its last field, so they must
  // begin with a comma. A test may load several times; each load sets the pointers below anew.
  void load(const std::string& fields = "") {
    loadScene(R"({"objects": [{"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Late", "components": [{"type": "Probe", "enabled": false}]},
      {"name": "Early", "components": [{"type": "Probe", "enabled": false}]},
      {"name": "Button", "position": [0.5, 0.5, 0], "scale": [0.1, 0.05, 1], "components": [
        {"type": "ScreenPicture"}, {"type": "DropAreaRect"}, {"type": "Probe"},
        {"type": "PushableGUI", "enableWithObject": ["Late"], "enableWithObjectFast": ["Early"])" +
              fields + "}]}]}");
    ASSERT_EQ(errorLines(), "");
    button = world().find("Button")->getComponent<PushableGUI>();
    picture = button->getComponent<ScreenPicture>();
    late = world().find("Late")->getComponent<controlstest::Probe>();
    early = world().find("Early")->getComponent<controlstest::Probe>();
    // Messages sent while loading are thrown away, so a test sees only what it causes itself.
    takeHeard();
  }
  void frames(int n) {
    // Quarter-second frames are exact in binary, and four of them make up a fade of 1 s.
    for (int i = 0; i < n; ++i) world().step(0.25);
  }
  // Disables the button and runs its fade out of 1 s to the end.
  void fadeOut() {
    button->setEnabled(false);
    frames(4);
  }
  PushableGUI* button = nullptr;
  ScreenPicture* picture = nullptr;
  controlstest::Probe* late = nullptr;
  controlstest::Probe* early = nullptr;
};

TEST_F(PushableTest, growsWhileTheFingerIsOnItAndSendsTheActionOnlyWhenReleasedOnIt) {
  load();
  const Vec2 on{540, 960}, off{100, 100};
  button->drag(report(on, true, false));
  std::vector<float> sizes;
  // Growth is 0.2 in 0.2 s, so each step adds 0.05: 1.05, 1.1, 1.15, 1.2. The fifth step shows
  // that the size then stays put.
  for (int i = 0; i < 5; ++i) {
    world().step(0.05);
    sizes.push_back(button->size);
  }
  EXPECT_NEAR(sizes[0], 1.05f, 1e-5);                            // 0.05 s of 0.2 s: a quarter of the growth
  EXPECT_FLOAT_EQ(sizes[4], 1.2f);                               // held at 1 + resizeFactor
  EXPECT_NEAR(button->transform().localScale().x, 0.12f, 1e-5);  // the rest scale times the size
  EXPECT_NEAR(button->transform().localScale().z, 1.2f, 1e-5);

  button->drag(report(off, false, false));  // slides off: shrinks
  world().step(0.05);
  EXPECT_NEAR(button->size, 1.15f, 1e-5);
  button->drag(report(on, false, false));  // back on: grows again
  world().step(0.05);
  EXPECT_NEAR(button->size, 1.2f, 1e-5);
  // The finger was last on the button, but the lift itself is outside, and the place of the lift
  // decides whether the action is sent.
  button->drag(report(off, false, true));  // lifted outside
  EXPECT_TRUE(takeHeard().empty());
  world().advance(0.5);
  EXPECT_FLOAT_EQ(button->size, 1.0f);

  // Start and stop arrive in one record, so the button has no time to grow, and shrinking must not
  // take the size below 1.
  button->drag(report(on, true, true));  // a tap: the action, and a shrink from the start
  EXPECT_EQ(takeHeard(), std::vector<std::string>{"Button:ActionSelected"});
  world().step(0.05);
  EXPECT_FLOAT_EQ(button->size, 1.0f);
  button->drag(Info{.ping = true});  // a ping is no press
  world().step(0.05);
  EXPECT_FLOAT_EQ(button->size, 1.0f);
}

TEST_F(PushableTest, theTouchRectangleIsThePictureWithPadsScaledByTheScreenHeight) {
  // k = 1920 / 960 = 2; topPad widens the lower edge and bottomPad the upper one.
  load(R"(, "leftPad": 1, "topPad": 2, "rightPad": 3, "bottomPad": 4, "scalePadWithHeight": 960)");
  // The picture covers x 486..594 and y 912..1008. Doubled, the pads give 486 - 2 = 484, 912 - 4 =
  // 908, 594 + 6 = 600 and 1008 + 8 = 1016.
  Rect r = button->getComponent<game::DropAreaRect>()->rect;
  EXPECT_FLOAT_EQ(r.xMin(), 484);
  EXPECT_FLOAT_EQ(r.yMin(), 908);
  EXPECT_FLOAT_EQ(r.xMax(), 600);
  EXPECT_FLOAT_EQ(r.yMax(), 1016);
  EXPECT_TRUE(button->updated());
}

TEST_F(PushableTest, theBroadcastRemakesTheRectangleWhereThePictureNowIs) {
  load();
  button->transform().setLocalPosition({0.25f, 0.5f, 0});
  // The move puts the centre at 270, so the picture spans 216..324, with the default pad of 5 on
  // each side. The Probe on the same object does not register this message, so only the button
  // answers.
  EXPECT_EQ(world().broadcast(world().find("Button"), "generateRectMessage", {}, true), 1);
  Rect r = button->getComponent<game::DropAreaRect>()->rect;
  EXPECT_FLOAT_EQ(r.xMin(), 216 - 5);
  EXPECT_FLOAT_EQ(r.xMax(), 324 + 5);
  EXPECT_EQ(errorLines(), "");
}

TEST_F(PushableTest, aSelfSufficientButtonFadesInAndOutAndSwitchesItsBehaviours) {
  // The button is loaded disabled so that its first fade in starts at the call below and not
  // during loading.
  load(R"(, "selfSufficient": true, "enabled": false)");
  picture->setEnabled(false);
  button->setEnabled(true);
  EXPECT_TRUE(picture->enabled());
  EXPECT_TRUE(early->enabled());
  // Early is switched on with the start of the fade in, Late only when the alpha has reached 1.
  EXPECT_FALSE(late->enabled());
  EXPECT_FLOAT_EQ(button->alpha(), 0);
  frames(2);
  EXPECT_FLOAT_EQ(button->alpha(), 0.5f);
  frames(2);
  EXPECT_FLOAT_EQ(button->alpha(), 1);
  EXPECT_TRUE(late->enabled());

  // Disabling begins a fade instead of taking effect at once: the button has to stay enabled to be
  // stepped through it. Both followers go off right away, and the button and its picture follow
  // when the alpha reaches 0.
  button->setEnabled(false);
  EXPECT_TRUE(button->enabled()) << "enabled for the length of the fade";
  EXPECT_TRUE(button->fading());
  EXPECT_FALSE(late->enabled());
  EXPECT_FALSE(early->enabled());
  button->drag(report({540, 960}, true, true));  // a press stops only the press animation
  frames(1);
  EXPECT_FLOAT_EQ(button->alpha(), 0.75f);
  frames(3);
  EXPECT_FLOAT_EQ(button->alpha(), 0);
  EXPECT_FALSE(button->enabled());
  EXPECT_FALSE(button->fading());
  EXPECT_FALSE(picture->enabled());
}

TEST_F(PushableTest, aButtonWithoutSelfSufficientStaysEnabledWhenDisabled) {
  load();
  // Without selfSufficient the button takes the disabling back and starts no fade. The second call
  // below shows that this works more than once.
  button->setEnabled(false);
  EXPECT_TRUE(button->enabled());
  EXPECT_FALSE(button->fading());
  EXPECT_TRUE(picture->enabled());
  button->setEnabled(false);  // the hooks keep working
  EXPECT_TRUE(button->enabled());
}

TEST_F(PushableTest, theNextFadesUseTheNextShowTimeWhileCounted) {
  load(R"(, "selfSufficient": true, "nextShowTime": 0, "nextShowCount": 2)");
  // The enabling at load made the first fade: done at once.
  EXPECT_FLOAT_EQ(button->alpha(), 1);
  EXPECT_TRUE(late->enabled());
  // Loading used the first of the two counted fades and this call uses the second. Both last 0 s,
  // so the button is disabled before any frame runs.
  button->setEnabled(false);
  EXPECT_FALSE(button->enabled());
  EXPECT_FLOAT_EQ(button->nextShowCount, 0);
  button->setEnabled(true);  // the third fade takes showTime again
  // With the count at 0 the fade lasts 1 s again, and two frames of 0.25 s bring it to 0.5.
  frames(2);
  EXPECT_FLOAT_EQ(button->alpha(), 0.5f);
}

TEST_F(PushableTest, aDeactivatedButtonComesBackAtItsAlphaWithoutAFadeAndRemakesItsRectangle) {
  load(R"(, "selfSufficient": true, "showTime": 0)");
  button->setAlpha(0.7f);
  // Deactivating the object is not the same as disabling the button: enabled() stays true, and no
  // fade out is started.
  button->object().setActive(false);
  EXPECT_TRUE(button->enabled());
  // The rectangle is wiped while the object is inactive, so the width found later can only come
  // from a new one: 108 + 5 + 5 = 118.
  button->getComponent<game::DropAreaRect>()->rect = Rect{};
  button->object().setActive(true);
  EXPECT_FLOAT_EQ(button->alpha(), 0.7f);
  EXPECT_FLOAT_EQ(button->getComponent<game::DropAreaRect>()->rect.width, 118);
}

TEST_F(PushableTest, aButtonDeactivatedDuringItsFadeOutEndsHiddenAndShowsAgainWhenEnabled) {
  load(R"(, "selfSufficient": true)");
  frames(4);
  button->setEnabled(false);
  frames(1);
  // An inactive object cannot finish its fade, so the fade out counts as done. The button must
  // come back hidden and not stuck at 0.75.
  button->object().setActive(false);
  button->object().setActive(true);
  EXPECT_FALSE(button->enabled());
  EXPECT_FALSE(button->fading());
  button->setEnabled(true);
  frames(4);
  EXPECT_FLOAT_EQ(button->alpha(), 1);
  EXPECT_TRUE(picture->enabled());
}

TEST_F(PushableTest, aButtonAskedBackDuringItsFadeOutFadesInAgainWhenTheFadeEnds) {
  struct Case {
    const char* what;
    void (*askBack)(PushableGUI&);
  };
  const Case cases[] = {
      {"the viewer closes", [](PushableGUI& b) { b.viewerChanged(false); }},
      {"disabled and enabled again",
       [](PushableGUI& b) {
         // The button still reads as enabled during its fade out, so asking it back takes a fresh
         // disabling followed by an enabling.
         b.setEnabled(false);
         b.setEnabled(true);
       }},
  };
  for (const Case& c : cases) {
    load(R"(, "selfSufficient": true, "showTime": 1)");
    frames(4);
    button->viewerChanged(true);  // the viewer opens: the button fades out
    EXPECT_TRUE(button->fading()) << c.what;
    frames(2);
    // The request comes at half of the fade out. It does not turn the fade around but is kept
    // until the alpha reaches 0, two frames later, and only then does the fade in of four frames
    // begin.
    c.askBack(*button);
    frames(2);  // the fade out ends
    EXPECT_TRUE(button->enabled()) << c.what;
    EXPECT_TRUE(picture->enabled()) << c.what;
    frames(4);
    EXPECT_FLOAT_EQ(button->alpha(), 1) << c.what;
    EXPECT_TRUE(late->enabled()) << c.what;
  }
}

TEST_F(PushableTest, theViewerRestoresTheStateTheButtonHadWhenItOpened) {
  load(R"(, "selfSufficient": true)");
  frames(4);
  fadeOut();
  ASSERT_FALSE(button->enabled());
  // The button is already hidden when the viewer opens, so closing the viewer must not bring it
  // up.
  button->viewerChanged(true);
  button->viewerChanged(false);
  EXPECT_FALSE(button->enabled());

  button->setEnabled(true);
  frames(4);
  button->setEnabled(false);  // fading out when the viewer opens: it counts as hidden
  // During a fade out enabled() is still true, so that alone cannot tell whether to restore the
  // button. Here it was on its way out before the viewer opened and has to stay hidden afterwards.
  button->viewerChanged(true);
  frames(4);
  button->viewerChanged(false);
  EXPECT_FALSE(button->enabled());
}

TEST_F(PushableTest, aButtonThatMayNotShowStaysDisabledAndDark) {
  // The flag has to hold for both kinds of button, with and without selfSufficient, although they
  // treat disabling differently.
  for (const char* fields : {R"(, "selfSufficient": true, "enabled": false)", R"(, "enabled": false)"}) {
    load(fields);
    button->setAlpha(0);
    button->dontShow = true;
    button->setEnabled(true);
    EXPECT_FALSE(button->enabled()) << fields;
    EXPECT_FALSE(button->fading()) << fields;
    EXPECT_FLOAT_EQ(button->alpha(), 0) << fields;
    // Four frames would be enough for a whole fade in, so an alpha still at 0 means that none was
    // started.
    frames(4);
    EXPECT_FLOAT_EQ(button->alpha(), 0) << fields;
    button->dontShow = false;
    button->setEnabled(true);
    EXPECT_TRUE(button->enabled()) << fields;
  }
  EXPECT_EQ(errorLines(), "");
}

// A 3D text button seen by an orthographic camera at one unit a pixel: a mesh 100 x 40 units centred on the
// screen's middle, so its screen bounds run from (490, 940) to (590, 980) on a 1080 x 1920 screen.
class TextButtonTest : public controlstest::ControlsTest {
 protected:
  void load(const std::string& fields, bool withRect = true, int width = 1080, int height = 1920) {
    // The screen size is set before the scene is loaded, because the touch rectangle is worked out
    // from it during loading.
    world().app().screenWidth = width;
    world().app().screenHeight = height;
    // One triangle is enough, since only the bounds of the mesh count here: 100 units wide and 40
    // high around the origin.
    writeResource("meshes/plate", R"({"kind": "mesh", "vertices": [[-50, -20, 0], [50, -20, 0], [50, 20, 0]],
        "triangles": [0, 2, 1]})");
    for (const char* name : {"Box/boy", "Box/girl", "Box/boyTexture", "Box/girlTexture"}) useShippedResource(name);
    useShippedFile("Box/boy.png");
    useShippedFile("Box/girl.png");
    // The orthographic size is half the visible height. Set to half the screen height it makes one
    // unit one pixel, for example 960 for a screen of 1920, and this holds for each size passed
    // in.
    loadScene(R"({"objects": [{"name": "Lens", "position": [0, 0, -10], "components": [{"type": "Camera",
        "orthographic": true, "orthographicSize": )" +
              std::to_string(height / 2) + R"(}]},
      {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Text", "components": [{"type": "MeshFilter", "mesh": "meshes/plate"}, {"type": "MeshRenderer"}, )" +
              std::string(withRect ? R"({"type": "DropAreaRect"}, )" : "") +
              R"({"type": "Probe"}, {"type": "resizeText", "referenceCamera": "Lens", "backImage": "Back",
          "baseSprite": "Box/boy", "pressedSprite": "Box/girl")" +
              fields + "}]}]}");
    ASSERT_EQ(errorLines(), "");
    button = world().find("Text")->getComponent<game::resizeText>();
    back = world().find("Back")->getComponent<Image>();
    takeHeard();
  }
  Rect rect() { return button->getComponent<game::DropAreaRect>()->rect; }
  game::resizeText* button = nullptr;
  Image* back = nullptr;
};

TEST_F(TextButtonTest, thePadsScaleWithTheScreenAsConfigured) {
  struct Case {
    const char* fields;
    int width, height;
    float k;  // the pad scale
  };
  const Case cases[] = {
      {"", 1080, 1920, 1},
      {R"(, "scalePadWithHeight": 960)", 1080, 1920, 2},
      {R"(, "scalePadWithWidth": 540)", 1080, 1920, 0},  // portrait: the width quotient is 0
      {R"(, "scalePadWithWidth": 960)", 1920, 1080, 2},  // landscape: 1 · 1920 / 960
      {R"(, "scalePadWithWidth": 960, "maximumWidthRatio": 0.5)", 1920, 1080, 1},
      {R"(, "scalePadWithHeight": 270, "scalePadWithWidth": 960)", 1920, 1080, 2},  // the smaller of 4 and 2
  };
  for (const Case& c : cases) {
    // The four pads all differ, so a pad applied to the wrong edge would show. In the first case,
    // with k = 1, the rectangle runs from (489, 938) to (593, 984).
    load(std::string(R"(, "leftPad": 1, "topPad": 2, "rightPad": 3, "bottomPad": 4)") + c.fields, true, c.width,
         c.height);
    // The camera looks at the origin, where the text stands, so the text is in the middle of the
    // screen at either size.
    float cx = c.width / 2.0f, cy = c.height / 2.0f;
    Rect r = rect();
    EXPECT_FLOAT_EQ(r.xMin(), cx - 50 - c.k * 1) << c.fields;
    // As with the picture button, topPad moves the lower edge and bottomPad the upper one.
    EXPECT_FLOAT_EQ(r.yMin(), cy - 20 - c.k * 2) << c.fields;
    EXPECT_FLOAT_EQ(r.xMax(), cx + 50 + c.k * 3) << c.fields;
    EXPECT_FLOAT_EQ(r.yMax(), cy + 20 + c.k * 4) << c.fields;
  }
}

TEST_F(TextButtonTest, withoutADropAreaRectangleThereIsNoTouchRectangle) {
  load("", false);
  world().step();
  // Even a direct request has nowhere to put a rectangle, so updated() stays false.
  button->generateRect(true);
  EXPECT_FALSE(button->updated());
}

TEST_F(TextButtonTest, pressingSwapsTheBackPictureAndScalesTheTextItself) {
  load(R"(, "dontUnselect": true)");
  // The z scale is given a value of its own to show that a press leaves it alone: x and y go to
  // 1.2 while z stays 3. The picture button scales z as well.
  button->transform().setLocalScale({1, 1, 3});
  button->drag(report({540, 960}, true, false));
  EXPECT_EQ(back->sprite, button->pressedSprite);
  // Half a second is longer than the 0.2 s of growth, so the scale has reached its end.
  world().advance(0.5);
  EXPECT_EQ(button->transform().localScale(), (Vec3{1.2f, 1.2f, 3}));
  button->drag(report({540, 960}, false, true));
  EXPECT_EQ(takeHeard(), std::vector<std::string>{"Text:ActionSelected"});
  EXPECT_EQ(back->sprite, button->pressedSprite) << "dontUnselect keeps the pressed back";
  world().advance(0.5);
  EXPECT_EQ(button->transform().localScale(), (Vec3{1, 1, 3}));
  // With dontUnselect set, releasing does not bring the base picture back; it takes this explicit
  // call.
  button->changeTexture(false, false);
  EXPECT_EQ(back->sprite, button->baseSprite);

  button->dontUnselect = false;
  button->drag(report({540, 960}, true, false));
  // A release off the button sends no action, but it must still put the base picture back, now
  // that dontUnselect is cleared.
  button->drag(report({0, 0}, false, true));  // released off the button
  EXPECT_EQ(back->sprite, button->baseSprite);
  EXPECT_TRUE(takeHeard().empty());
}

}  // namespace
