// The program people run: options, the default session and interactive commands.
#include <gmock/gmock.h>

#include <sstream>

#include "host/session.h"
#include "support/world_fixture.h"

namespace {

using testing::HasSubstr;

class Host : public testing_support::WorldFixture {
 protected:
  host::Options options() {
    std::string error;
    auto o = host::parseOptions({"--data-root", root.string(), "--data-dir", appData.string(), "--seed", "7"}, error);
    EXPECT_TRUE(o) << error;
    return *o;
  }
  void SetUp() override {
    writeFile("project.json", R"({"firstScene": "Start"})");
    writeScene("Start", R"({"objects": [{"name": "Talker", "components": [{"type": "LifecycleLogger",
        "label": "talker", "heartbeat": 1.0}]}, {"name": "Quiet", "active": false}]})");
  }
};

TEST_F(Host, optionsAreParsedOrRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  } cases[] = {
      {{"--seconds", "3", "--speed", "2", "--interactive"}, ""},
      {{"--help"}, ""},
      {{"--bogus"}, "unknown option: --bogus"},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "-1"}, "--seconds: not a non-negative number: -1"},
      {{"--seed", "x"}, "--seed: not a non-negative integer: x"},
  };
  for (auto& c : cases) {
    std::string error;
    auto o = host::parseOptions(c.args, error);
    EXPECT_EQ(o.has_value(), c.error.empty()) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  auto o = host::parseOptions({"--seconds", "3", "--data-dir", "/x"}, error);
  ASSERT_TRUE(o);
  EXPECT_DOUBLE_EQ(o->seconds, 3);
  EXPECT_EQ(o->dataDir, "/x");
}

TEST_F(Host, defaultSessionPrintsATranscriptAndEnds) {
  auto o = options();
  o.seconds = 3.5;
  std::istringstream in;
  std::ostringstream out;
  EXPECT_EQ(host::run(o, in, out), 0);
  std::string t = out.str();
  EXPECT_THAT(t, HasSubstr("starting scene \"Start\""));
  EXPECT_THAT(t, HasSubstr("talker: awake"));
  EXPECT_THAT(t, HasSubstr("talker: heartbeat 3"));
  EXPECT_THAT(t, HasSubstr("Quiet (inactive)"));
}

TEST_F(Host, interactiveCommands) {
  auto o = options();
  o.interactive = true;
  std::istringstream in("step 2\nwait 1.5\nlook\nfly\nwait x\nquit\n");
  std::ostringstream out;
  EXPECT_EQ(host::run(o, in, out), 0);
  std::string t = out.str();
  EXPECT_THAT(t, HasSubstr("talker: heartbeat 1"));
  EXPECT_THAT(t, HasSubstr("Talker [LifecycleLogger]"));
  EXPECT_THAT(t, HasSubstr("unknown command: fly"));
  EXPECT_THAT(t, HasSubstr("wait needs a number of seconds"));
  EXPECT_THAT(t, HasSubstr("bye"));
}

TEST_F(Host, deviceCommandsGoThroughTheDeviceLayer) {
  writeScene("Touch", R"({"objects": [{"name": "TouchManager", "components": [{"type": "GestureManager"}]},
      {"name": "Hands", "components": [{"type": "GestureLogger", "askName": true}]}]})");
  auto o = options();
  o.scene = "Touch";
  o.interactive = true;
  std::istringstream in(
      "step\ntap 100 200\nswipe right\ndrag 500 500 500 100 0.3\npinch 0.5\ntilt 0 1 0\ntype Leo\nback\n"
      "type again\nswipe sideways\ntap 1\nquit\n");
  std::ostringstream out;
  EXPECT_EQ(host::run(o, in, out), 0);
  std::string t = out.str();
  for (const char* line : {"tap at (100, 200)", "swipe Right: 300 px", "swipe Down: 400 px in 0.3", "pinch: 300 px to 150 px",
                           "tilt (0.00, 1.00, 0.00)", "keyboard: typed \"Leo\"", "back key", "no keyboard is open",
                           "swipe needs left, right, up or down", "tap needs X Y"})
    EXPECT_THAT(t, HasSubstr(line));
}

TEST_F(Host, lookListsInterfaceElementsWithScreenRectanglesAndVisibleTexts) {
  writeScene("Menu", R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Hello", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5],
        "anchorMax": [0.5, 0.5], "sizeDelta": [400, 100]},
        {"type": "RichText", "text": "Hello <b>there</b>", "maxVisibleCharacters": 7}]}]}]})");
  auto o = options();
  o.scene = "Menu";
  o.interactive = true;
  std::istringstream in("look\nquit\n");
  std::ostringstream out;
  EXPECT_EQ(host::run(o, in, out), 0);
  EXPECT_THAT(out.str(), HasSubstr("Canvas [RectTransform, Canvas] screen (0, 0) 1080 x 1920"));
  EXPECT_THAT(out.str(), HasSubstr("Hello [RectTransform, RichText] screen (340, 910) 400 x 100 \"Hello t\""));
}

TEST_F(Host, missingFirstSceneEndsWithAnError) {
  auto o = options();
  o.scene = "Nowhere";
  std::istringstream in;
  std::ostringstream out;
  EXPECT_EQ(host::run(o, in, out), 1);
  EXPECT_THAT(out.str(), HasSubstr("Nowhere.json"));
}

}  // namespace
