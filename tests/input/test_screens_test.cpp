// The input framework's test screens: the logging controller of the typed events, the screen picture element
// and the three automata demonstrations run to their states under scripted touches.
#include <gmock/gmock.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/device/input.h"
#include "engine/render/screen_picture.h"
#include "engine/render/texture.h"
#include "input/input_test.h"
#include "input/test_automata.h"
#include "support/world_fixture.h"

namespace {

using testing::ElementsAre;

class TestScreens : public testing_support::WorldFixture {
 protected:
  engine::Input& device() { return world().service<engine::Input>(); }
  // The info lines logged since the last call.
  std::vector<std::string> logged() {
    std::vector<std::string> out;
    for (size_t i = seen_; i < log.lines().size(); ++i)
      if (log.lines()[i].level == engine::LogLevel::Info) out.push_back(log.lines()[i].text);
    seen_ = log.lines().size();
    return out;
  }
  // The lines of `lines` that are one of the given texts, in order.
  static std::vector<std::string> only(const std::vector<std::string>& lines, std::set<std::string> texts) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (texts.count(l)) out.push_back(l);
    return out;
  }
  void tapAt(float x, float y) {
    device().touchDown(0, {x, y});
    world().step();
    device().touchUp(0);
    world().step();
  }

 private:
  size_t seen_ = 0;
};

TEST_F(TestScreens, theLoggingControllerWritesEachKindOfEventItReceives) {
  loadScene(R"({"objects": [{"name": "Pipeline", "components": [
      {"type": "InputGeneratorChain", "generators": ["Pipeline"]}, {"type": "InputGenerator"},
      {"type": "InputDispatcher"}], "children": [{"name": "Test", "components": [{"type": "InputTest"}]}]}]})");
  device().setAcceleration({0, 0.5f, -1});
  world().step();
  device().setAcceleration(engine::Vec3(0));
  EXPECT_THAT(only(logged(), {"Acceleration (0.0, -0.5, 1.0)"}), ElementsAre("Acceleration (0.0, -0.5, 1.0)"));

  tapAt(500, 500);
  world().advance(0.6);
  device().touchDown(0, {500, 500});
  world().step();
  device().touchMove(0, {600, 500});
  world().step();
  device().touchUp(0);
  world().step();
  device().touchDown(0, {400, 1000});
  device().touchDown(1, {600, 1000});
  world().step();
  device().touchMove(1, {800, 1000});
  world().step();
  const std::vector<std::string> lines = logged();
  EXPECT_THAT(only(lines, {"PartialTouch 1 true", "Drag", "Scale", "Rotation", "Translation"}),
              ElementsAre("PartialTouch 1 true", "Drag", "Drag", "Rotation", "Scale"));
  // The first two-finger frame has no strength yet: the ranking keeps its order, rotation first.
  // The raw touches of each frame, one line a touch.
  EXPECT_THAT(lines, testing::Contains("0 Began (500.0, 500.0) 1 0.000"));
}

TEST_F(TestScreens, aScreenElementIsAPictureSizedInPixelsAndPlacedInScreenFractions) {
  loadScene(R"({"objects": [{"name": "Screen"}]})");
  engine::Object* screen = world().find("Screen");
  game::GuiElement element(world(), &screen->transform(), {}, false);
  ASSERT_NE(element.object(), nullptr);
  EXPECT_EQ(element.object()->parent(), screen);
  EXPECT_EQ(element.object()->transform().localScale(), engine::Vec3(0, 0, 1));
  engine::ScreenPicture* picture = element.guitex.get();
  EXPECT_FALSE(picture->enabled());
  element.setVisibility(true);
  EXPECT_TRUE(picture->enabled());
  element.setTexture(std::make_shared<engine::Texture2D>(60, 40));
  EXPECT_EQ(picture->pixelInset, (engine::Rect{-30, -20, 60, 40}));
  element.setLayer(-2);
  element.setPosition({0.25f, 0.75f});
  EXPECT_EQ(element.object()->transform().position(), engine::Vec3(0.25f, 0.75f, -2));
  // Drawn centred on its position, at its pixel size.
  EXPECT_EQ(picture->screenRect(engine::Rect{0, 0, 1000, 2000}), (engine::Rect{220, 1480, 60, 40}));
}

TEST_F(TestScreens, theMachineWithoutInputLogsItsThreeStatesInOrderAndQuits) {
  loadScene(R"({"objects": [{"name": "Demo", "components": [{"type": "testAutomata"}]}]})");
  EXPECT_THAT(logged(), ElementsAre("s1", "s2", "s3"));
  auto* demo = world().find("Demo")->getComponent<game::testAutomata>();
  auto* last = dynamic_cast<game::testAutomata::TestAutomata::State*>(demo->automata->currentState);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->messaggio, "s3");
  EXPECT_FALSE(last->registered);  // sent to no state: the machine has quit
  // Enabled again, it is not built again.
  demo->setEnabled(false);
  demo->setEnabled(true);
  EXPECT_THAT(logged(), testing::IsEmpty());
}

TEST_F(TestScreens, theTouchMachineAlternatesAsAFingerGoesDownAndUp) {
  loadScene(R"({"objects": [{"name": "Demo", "components": [{"type": "AutomataBankBasicTouches"},
      {"type": "testAutomataInput"}]}]})");
  world().step();
  tapAt(100, 100);
  device().touchDown(3, {200, 200});
  world().step();
  device().touchMove(3, {250, 200});
  world().step();  // moving raises nothing this machine listens to
  device().touchCancel(3);
  world().step();
  EXPECT_THAT(logged(), ElementsAre("not touched", "touched", "not touched", "touched", "not touched"));
}

class MenuScreen : public TestScreens {
 protected:
  using Gui = game::testAutomataGUI;
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "Menu", "active": false, "components": [{"type": "AutomataBankBasicTouches"},
        {"type": "AutomataBankBasicEvents"}, {"type": "testAutomataGUI"}]}]})");
    engine::Object* menu = world().rootObjects().front();  // inactive, so not found by name
    gui = menu->getComponent<Gui>();
    for (int i = 0; i < 3; ++i) {
      gui->buttons.push_back(std::make_shared<engine::Texture2D>(100, 100));
      gui->clicked.push_back(std::make_shared<engine::Texture2D>(120, 120));
    }
    menu->setActive(true);
    world().step();
  }
  template <class S>
  bool in() const {
    return dynamic_cast<S*>(gui->automata->currentState) != nullptr;
  }
  engine::Vec3 at(const std::unique_ptr<Gui::RoundButton>& b) const { return b->object()->transform().position(); }
  static bool shown(const std::unique_ptr<Gui::RoundButton>& b) { return b->guitex.get()->enabled(); }
  // Screen fractions to pixels of the 1080 x 1920 screen.
  void tapFraction(float x, float y) { tapAt(x * 1080, y * 1920); }
  Gui* gui = nullptr;
};

TEST_F(MenuScreen, aTapOnTheMainButtonOpensTheMenuAlongTheCurveAndASecondTapClosesIt) {
  auto& m = *gui->automata;
  EXPECT_TRUE(in<Gui::Compressed>());
  EXPECT_EQ(at(m.button), engine::Vec3(0.1f, 0.8f, 0));
  EXPECT_FALSE(shown(m.sb1));
  EXPECT_EQ(at(m.sb2).z, -2);

  device().touchDown(0, {108 + 60, 1536});  // within the radius of 100 pixels
  world().step();
  EXPECT_EQ(m.button->guitex.get()->pixelInset.width, 120);  // pressed
  EXPECT_TRUE(in<Gui::Expansion>());
  device().touchUp(0);
  world().step();
  EXPECT_EQ(m.button->guitex.get()->pixelInset.width, 100);  // released
  EXPECT_TRUE(shown(m.sb1));
  EXPECT_LT(at(m.sb1).x, 0.1f);  // the curve backs off a little at first

  tapFraction(0.1f, 0.8f);  // during the movement: the clickables are off
  world().advance(0.3);
  EXPECT_TRUE(in<Gui::Expanded>());
  EXPECT_EQ(at(m.sb1), engine::Vec3(0.3f, 0.8f, -1));
  EXPECT_EQ(at(m.sb2), engine::Vec3(0.5f, 0.8f, -2));

  tapFraction(0.3f, 0.8f);  // a secondary button: its message is not acted on
  EXPECT_TRUE(in<Gui::Expanded>());
  tapFraction(0.1f, 0.8f);
  EXPECT_TRUE(in<Gui::Compression>());
  world().advance(0.35);
  EXPECT_TRUE(in<Gui::Compressed>());
  EXPECT_FALSE(shown(m.sb1));
  EXPECT_FALSE(shown(m.sb2));
  EXPECT_NEAR(at(m.sb1).x, 0.1f, 0.01f);  // back where they came out
}

TEST_F(MenuScreen, aTapBesideTheMainButtonDoesNothing) {
  tapAt(108 + 120, 1536);
  world().advance(0.4);
  EXPECT_TRUE(in<Gui::Compressed>());
}

TEST_F(TestScreens, aMenuWithoutItsPicturesIsReportedAndNotBuilt) {
  loadScene(R"({"objects": [{"name": "Menu", "components": [{"type": "testAutomataGUI"}]}]})");
  EXPECT_THAT(errorLines(), testing::HasSubstr("Menu: testAutomataGUI.buttons: expected three pictures, found 0"));
  EXPECT_EQ(world().find("Menu")->getComponent<game::testAutomataGUI>()->automata, nullptr);
}

// The bundled test screens, as a person opens them with the console's load.
class BundledTestScreens : public TestScreens {
 protected:
  void open(const std::string& scene) {
    useShippedScene(scene);
    ASSERT_TRUE(world().loadScene(scene));
    device().setAcceleration(engine::Vec3(0));
    world().step();
    world().step();
  }
};

TEST_F(BundledTestScreens, eachScreenLoadsCleanlyAndAnswersItsTouches) {
  open("InputTest");
  tapAt(540, 960);
  world().advance(0.6);
  EXPECT_THAT(only(logged(), {"PartialTouch 1 true"}), ElementsAre("PartialTouch 1 true"));

  open("testAutomata");
  EXPECT_THAT(only(logged(), {"s1", "s2", "s3"}), ElementsAre("s1", "s2", "s3"));

  open("testAutomataInput");
  tapAt(540, 960);
  EXPECT_THAT(only(logged(), {"touched", "not touched"}), ElementsAre("not touched", "touched", "not touched"));

  open("testAutomataGUI");
  auto* gui = world().find("testAutomataGUI/Menu")->getComponent<game::testAutomataGUI>();
  ASSERT_NE(gui->automata, nullptr);
  tapAt(0.1f * 1080, 0.8f * 1920);
  world().advance(0.4);
  EXPECT_NE(dynamic_cast<game::testAutomataGUI::Expanded*>(gui->automata->currentState), nullptr);
  EXPECT_EQ(errorLines(), "");
}

}  // namespace
