// The message box: made under the scene root from its resource, answering the pressed button once.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "controls/box.h"
#include "controls_fixture.h"
#include "engine/device/input.h"
#include "scene/back_stack.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"

using namespace engine;
using game::Box;

namespace {

class BoxTest : public controlstest::ControlsTest {
 protected:
  void SetUp() override {
    for (const char* name :
         {"BoxPlain", "BoxYesNo", "Box/boy", "Box/girl", "Box/boyTexture", "Box/girlTexture", "data", "backStack"})
      useShippedResource(name);
    useShippedFile("Box/boy.png");
    useShippedFile("Box/girl.png");
    loadScene(R"({"objects": [{"name": "Other"}, {"name": "Root", "components": [{"type": "SwapScene"}]}]})");
    sceneRoot = world().find("Root");
  }
  Object* boxObject(const std::string& name) { return sceneRoot->findByName(name); }
  void press(Object* box, const std::string& button) {
    box->findByName(button)->getComponent<engine::Button>()->click();
  }
  Object* sceneRoot = nullptr;
};

TEST_F(BoxTest, showsUnderTheSceneRootAndAnswersThePressedButtonOnce) {
  std::vector<Box::YesNo> answers;
  Box::Show<Box::YesNo>("Leave the game?", false, [&](Box::YesNo a) { answers.push_back(a); });
  Object* box = boxObject("BoxYesNo");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parent(), sceneRoot);
  Box* component = box->getComponent<Box>();
  EXPECT_EQ(component->text->text, "Leave the game?");
  EXPECT_EQ(component->background->overrideSprite, nullptr);  // the resource's own background stays
  Ref<Object> alive(box);
  auto* yes = box->findByName("Yes")->getComponent<engine::Button>();
  press(box, "No");
  yes->click();  // a second button in the same frame: the box is already answered
  EXPECT_EQ(answers, std::vector<Box::YesNo>{Box::YesNo::No});
  EXPECT_FALSE(alive);
}

TEST_F(BoxTest, theBackKeyAnswersTheTopBoxAsItsRefusalAndAnAnsweredBoxLeavesTheBackStack) {
  std::vector<std::string> answers;
  Box::Show<Box::YesNo>("Leave the game?", false,
                        [&](Box::YesNo a) { answers.push_back(a == Box::YesNo::No ? "No" : "Yes"); });
  Box::Show<Box::Plain>("Saved", false, [&](Box::Plain) { answers.push_back("Exit"); });
  game::BackStack* back = sceneRoot->getComponent<game::SwapScene>()->backStack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->stack.size(), 2u);
  back->blockForSync = false;
  auto pressBack = [&] {
    world().service<engine::Input>().pressKey(engine::KeyCode::Escape);
    steps(2);
  };
  pressBack();
  EXPECT_EQ(answers, std::vector<std::string>{"Exit"});
  EXPECT_EQ(boxObject("BoxPlain"), nullptr);
  ASSERT_NE(boxObject("BoxYesNo"), nullptr);
  pressBack();
  EXPECT_EQ(answers, (std::vector<std::string>{"Exit", "No"}));
  EXPECT_EQ(boxObject("BoxYesNo"), nullptr);

  answers.clear();
  Box::Show<Box::YesNo>("Leave the game?", false,
                        [&](Box::YesNo a) { answers.push_back(a == Box::YesNo::No ? "No" : "Yes"); });
  press(boxObject("BoxYesNo"), "Yes");
  EXPECT_TRUE(back->stack.empty());
  pressBack();  // nothing left to answer
  EXPECT_EQ(answers, std::vector<std::string>{"Yes"});
}

TEST_F(BoxTest, withSexShowsTheBackgroundOfTheBabysSex) {
  auto* baby = sceneRoot->getComponent<game::SwapScene>()->data()->getData<game::BabyData>("baby");
  for (bool male : {true, false}) {
    baby->male = male;
    Box::Show<Box::Plain>("Saved", true);
    Object* box = boxObject("BoxPlain");
    ASSERT_NE(box, nullptr);
    Box* b = box->getComponent<Box>();
    EXPECT_EQ(b->background->overrideSprite, male ? b->maleSprite : b->femaleSprite);
    ASSERT_NE(b->background->overrideSprite, nullptr);
    press(box, "Exit");  // no callback: the box just goes
    world().step();
  }
  EXPECT_EQ(boxObject("BoxPlain"), nullptr);
}

TEST_F(BoxTest, aButtonOutsideTheSetIsReportedAndTheBoxStillCloses) {
  writeResource("BoxPlain", R"({"object": {"name": "BoxPlain", "components": [{"type": "Box"}], "children": [
    {"name": "Close", "components": [{"type": "Button"}, {"type": "BoxButton"}]}]}})");
  bool called = false;
  Box::Show<Box::Plain>("x", false, [&](Box::Plain) { called = true; });
  Object* box = boxObject("BoxPlain");
  ASSERT_NE(box, nullptr);
  Ref<Object> alive(box);
  press(box, "Close");
  EXPECT_FALSE(called);
  EXPECT_FALSE(alive);
  EXPECT_EQ(log.count(LogLevel::Error, "\"Close\" is not a member"), 1);
}

TEST_F(BoxTest, aMissingResourceIsAnErrorNamingIt) {
  std::filesystem::remove(root / "resources" / "BoxYesNo.json");
  Box::Show<Box::YesNo>("x", false, [](Box::YesNo) {});
  EXPECT_EQ(log.count(LogLevel::Error, "\"BoxYesNo\" is missing"), 1);
}

}  // namespace
