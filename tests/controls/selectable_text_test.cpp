// Option texts in a radio group: selection cross-fades the colours, the rest of the group deselects.
#include <gtest/gtest.h>

#include "controls/selectable_text.h"
#include "controls_fixture.h"

using namespace engine;
using game::SelectableText;

namespace {

// Each option lists the other two in disableTexts, so one press is enough to deselect whichever
// was selected before. B starts activated, which gives the tests a selected option to fade out and
// a white text to compare with the grey ones.
class Options : public controlstest::ControlsTest {
 protected:
  void SetUp() override {
    std::string option = R"({"type": "RichText"}, {"type": "SelectableText", "disableTexts": )";
    loadScene(R"({"objects": [
      {"name": "A", "components": [)" +
              option + R"(["B", "C"]}]},
      {"name": "B", "components": [)" +
              option + R"(["A", "C"], "activated": true}]},
      {"name": "C", "components": [)" +
              option + R"(["A", "B"]}]}]})");
  }
  SelectableText* opt(const char* n) { return world().find(n)->getComponent<SelectableText>(); }
  float grey(const char* n) { return world().find(n)->getComponent<RichText>()->color.r; }  // 1 white, 0.5 grey
};

TEST_F(Options, pressingAnOptionFadesItInAndTheSelectedOneOut) {
  EXPECT_FLOAT_EQ(grey("A"), 0.5f);
  EXPECT_FLOAT_EQ(grey("B"), 1.0f);
  world().send(&opt("A")->object(), "ActionSelected");
  EXPECT_TRUE(opt("A")->activated);
  EXPECT_FALSE(opt("B")->activated);
  // The fade is caught partway at 0.5 seconds and checked again after 1.1 in total, when it must
  // have ended. The loose bounds, 0.55 to 0.95, only require that the colour has left one end and
  // not reached the other.
  world().advance(0.5);
  EXPECT_GT(grey("A"), 0.55f);
  EXPECT_LT(grey("A"), 0.95f);
  EXPECT_LT(grey("B"), 0.95f);
  EXPECT_FLOAT_EQ(grey("C"), 0.5f);
  world().advance(0.6);
  EXPECT_FLOAT_EQ(grey("A"), 1.0f);
  EXPECT_FLOAT_EQ(grey("B"), 0.5f);
}

TEST_F(Options, skipNextIgnoresOnePressAndSelectFastIsImmediate) {
  // The flag lasts for one press: the press is swallowed and clears it.
  opt("C")->skipNext = true;
  world().send(&opt("C")->object(), "ActionSelected");
  EXPECT_FALSE(opt("C")->activated);
  EXPECT_FALSE(opt("C")->skipNext);
  // No time is advanced before the colours are read, so the call itself must set both C and the
  // deselected B.
  opt("C")->selectFast(true);
  EXPECT_FLOAT_EQ(grey("C"), 1.0f);
  EXPECT_FLOAT_EQ(grey("B"), 0.5f);
  EXPECT_TRUE(opt("C")->activated);
}

}  // namespace
