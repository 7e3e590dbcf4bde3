// The interface root's setup: icon sizes from the screen height, sent at creation and on request, and the
// re-synchronisation of the controls below it on request only.
#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <vector>

#include "controls/setup_gui.h"
#include "controls_fixture.h"

using namespace engine;
using controlstest::takeHeard;
using game::SetupGUI;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Turns the sizing messages sent below a SetupGUI into lines of text, so a whole round of sizing
// is compared as one ordered list. The screen height is set before the scene is created, because a
// first round is sent at creation; later rounds are asked for with "resendGuiSetup" after a test
// has changed the fields. The receiver keeps what it hears until a test clears it, while the Probe
// components record the "updateSync" broadcasts separately.
std::string number(float v) {
  char text[32];
  // %g gives at most six significant digits and drops trailing zeros: 1000 / 7 - 100 becomes
  // "42.8571" and 152 stays "152", the forms the expected lists use.
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string rectText(const Rect& r) {
  return number(r.x) + " " + number(r.y) + " " + number(r.width) + " " + number(r.height);
}

// Records the sizing messages, in order, as text.
class IconReceiver : public Behaviour {
 public:
  using Base = Behaviour;
  static void describe(TypeBuilder<IconReceiver>& b) {
    b.method("resizeIcon", &IconReceiver::resizeIcon)
        .method("resizeTouchSizeIcon", &IconReceiver::resizeTouchSizeIcon)
        .method("resizeIconInterSpace", &IconReceiver::resizeIconInterSpace)
        .method("numberOfIcons", &IconReceiver::numberOfIcons);
  }
  void resizeIcon(Rect r) { heard.push_back("icon " + rectText(r)); }
  void resizeTouchSizeIcon(Rect r) { heard.push_back("touch " + rectText(r)); }
  void resizeIconInterSpace(float space) { heard.push_back("space " + number(space)); }
  void numberOfIcons(float n) { heard.push_back("icons " + number(n)); }
  std::vector<std::string> heard;
};

class SetupGUITest : public controlstest::ControlsTest {
 protected:
  void registerTestTypes(Registry& r) override {
    ControlsTest::registerTestTypes(r);
    r.add<IconReceiver>("IconReceiver");
  }
  void load(int screenHeight) {
    world().app().screenHeight = screenHeight;
    loadScene(R"({"objects": [{"name": "GUI", "components": [{"type": "SetupGUI"}, {"type": "Probe"}], "children": [
      {"name": "Bar", "components": [{"type": "IconReceiver"}, {"type": "Probe"}], "children": [
        {"name": "Extra", "components": [{"type": "Probe"}]}]}]}]})");
    setup = world().find("GUI")->getComponent<SetupGUI>();
    bar = world().find("GUI/Bar")->getComponent<IconReceiver>();
    // A failed ASSERT leaves only load(), not the test that called it.
    ASSERT_TRUE(setup && bar);
  }
  SetupGUI* setup = nullptr;
  IconReceiver* bar = nullptr;
};

TEST_F(SetupGUITest, sizesTheIconsFromTheScreenHeightWithWholeHalvesRoundedUp) {
  load(1080);
  // 0.7 x 1080 / 5 = 151.2, half 75.6 -> 76, so the side is 152. A tenth of that is 15.2, half 7.6
  // -> 8, which widens the touch half to 84. The side is above the 128 clamp, so withoutMaxSize is
  // on by default.
  EXPECT_THAT(bar->heard, ElementsAre("icon -76 -76 152 152", "touch -84 -84 168 168", "space 64",
                                      "icons 5"));  // at creation

  struct Case {
    int height;
    bool withoutMaxSize;
    float iconNumber;
    std::vector<std::string> heard;
  };
  // The space is the height per icon less the rounded side: 1920 / 5 - 270 = 114, and 100 / 5 - 32
  // = -12.
  const Case cases[] = {
      // 0.7 x 1920 / 5 = 268.8: half 134.4 -> 135; the touch margin 27 / 2 = 13.5 -> 14.
      {1920, true, 5, {"icon -135 -135 270 270", "touch -149 -149 298 298", "space 114", "icons 5"}},
      // 268.8 clamped to 128.
      {1920, false, 5, {"icon -64 -64 128 128", "touch -71 -71 142 142", "space 256", "icons 5"}},
      // 112: the half is whole already; margin 11.2 / 2 -> 6.
      {800, true, 5, {"icon -56 -56 112 112", "touch -62 -62 124 124", "space 48", "icons 5"}},
      // 14 raised to the minimum of 32; the space between icons goes negative.
      {100, true, 5, {"icon -16 -16 32 32", "touch -18 -18 36 36", "space -12", "icons 5"}},
      // 0.7 x 1000 / 7 = 100: half 50.
      {1000, true, 7, {"icon -50 -50 100 100", "touch -55 -55 110 110", "space 42.8571", "icons 7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    world().app().screenHeight = c.height;
    setup->withoutMaxSize = c.withoutMaxSize;
    setup->iconNumber = c.iconNumber;
    // Drops the sizes sent at creation or by the case before.
    bar->heard.clear();
    world().sendUpwards(world().find("GUI/Bar/Extra"), "resendGuiSetup");  // as an extra bar button asks
    EXPECT_THAT(bar->heard, ElementsAreArray(c.heard));
  }
}

TEST_F(SetupGUITest, noIconsPerScreenIsReportedAndTheSizesStay) {
  load(1080);
  bar->heard.clear();
  // The count divides the screen height, so 0 has no usable size.
  setup->iconNumber = 0;
  setup->resendGuiSetup();
  EXPECT_THAT(bar->heard, ElementsAre());
  EXPECT_EQ(errorLines(), "SetupGUI on \"GUI\": iconNumber must be above 0, not 0: the icons keep their sizes\n");
}

TEST_F(SetupGUITest, updateResynchronisesTheControlsBelowOnRequestOnly) {
  load(1080);
  steps(3);
  EXPECT_THAT(takeHeard(), ElementsAre());  // frames alone send nothing
  world().sendUpwards(world().find("GUI/Bar/Extra"), "update");
  // The broadcast includes the root itself and reaches a parent before its child.
  EXPECT_THAT(takeHeard(), ElementsAre("GUI:updateSync", "Bar:updateSync", "Extra:updateSync"));
}

}  // namespace
