// The message box: made under the scene root from its resource, answering the pressed button once.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "controls/box.h"
#include "controls_fixture.h"
#include "engine/device/input.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "scene/back_stack.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"

using namespace engine;
using game::Box;

namespace {

// Shows message boxes through Box::Show in a small scene and answers them by clicking their
// buttons or pressing the back key. A shown box is found by its resource name under Root, the
// object that carries SwapScene. The outcome is then read from what the callback recorded, from
// the back stack and input stack reached through SwapScene, or from the log. Every test relies on
// SetUp having provided the shipped resources before its first Show.
class BoxTest : public controlstest::ControlsTest {
 protected:
  void SetUp() override {
    for (const char* name :
         {"BoxPlain", "BoxYesNo", "Box/boy", "Box/girl", "Box/boyTexture", "Box/girlTexture", "data", "backStack"})
      useShippedResource(name);
    useShippedFile("Box/boy.png");
    useShippedFile("Box/girl.png");
    // Other stands before Root, so a box put under the first top-level object would not be found
    // by boxObject, which searches from Root.
    loadScene(R"({"objects": [{"name": "Other"}, {"name": "Root", "components": [{"type": "SwapScene"}],
                   "children": [{"name": "Inputs", "components": [{"type": "InputStack"}]},
                                {"name": "Panel", "components": [{"type": "InputObject"}]},
                                {"name": "Dialog", "components": [{"type": "InputObject"}]}]}]})");
    sceneRoot = world().find("Root");
  }
  Object* boxObject(const std::string& name) { return sceneRoot->findByName(name); }
  void press(Object* box, const std::string& button) {
    box->findByName(button)->getComponent<engine::Button>()->click();
  }
  Object* sceneRoot = nullptr;
};

TEST_F(BoxTest, showsUnderTheSceneRootAndAnswersThePressedButtonOnce) {
  // A list rather than a flag, so that a second call of the callback would show as an extra entry.
  std::vector<Box::YesNo> answers;
  Box::Show<Box::YesNo>("Leave the game?", false, [&](Box::YesNo a) { answers.push_back(a); });
  Object* box = boxObject("BoxYesNo");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parent(), sceneRoot);
  Box* component = box->getComponent<Box>();
  EXPECT_EQ(component->text->text, "Leave the game?");
  EXPECT_EQ(component->background->overrideSprite, nullptr);  // the resource's own background stays
  // The Ref reads false once the object is destroyed, which the raw pointer cannot tell.
  Ref<Object> alive(box);
  // Fetched before the press because it is clicked after it, within the same frame, when the box
  // has already been answered.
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
  // Shown second, so this box is on top: the first back key must give Exit and leave the question
  // standing, and the next one gives No.
  Box::Show<Box::Plain>("Saved", false, [&](Box::Plain) { answers.push_back("Exit"); });
  game::BackStack* back = sceneRoot->getComponent<game::SwapScene>()->backStack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->stack.size(), 2u);
  back->blockForSync = false;
  auto pressBack = [&] {
    world().service<engine::Input>().pressKey(engine::KeyCode::Escape);
    // Two frames after the key, both the answer and the removal of the box can be checked.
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
  // An answer by button must remove the box's entry too; otherwise the next back key would add a
  // No after the Yes.
  EXPECT_TRUE(back->stack.empty());
  pressBack();  // nothing left to answer
  EXPECT_EQ(answers, std::vector<std::string>{"Yes"});
}

// A tap on a box's button must not also press the game control under it: the box holds the scene's touch
// inputs while it is shown and gives them back as they were, after the finger is lifted.
TEST_F(BoxTest, whileShownTheScenesTouchInputsAreOffAndComeBackAsTheyWere) {
  auto* stack = sceneRoot->getComponent<game::SwapScene>()->inputStack();
  ASSERT_NE(stack, nullptr);
  game::BackStack* back = sceneRoot->getComponent<game::SwapScene>()->backStack();
  Ref<game::InputObject> panel(sceneRoot->findByName("Panel")->getComponent<game::InputObject>());
  Ref<game::InputObject> dialog(sceneRoot->findByName("Dialog")->getComponent<game::InputObject>());
  struct Case {
    const char* name;
    bool exclusiveBefore;    // a panel served alone before the box
    bool answerTakesInputs;  // the answer opens something serving the dialog alone
    bool exclusiveAfter;
    std::vector<Ref<game::InputObject>> servedAfter;
  };
  const std::vector<Case> cases = {
      {"every input before", false, false, false, {}},
      {"a panel alone before", true, false, true, {panel}},
      {"the answer takes the inputs", false, true, true, {dialog}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The state before the box has to be set before Show. The second case ends with the panel
    // still served alone, so the third needs enableInputs to start from a clean state.
    if (c.exclusiveBefore) stack->disableInputs({panel}, true, false);
    else stack->enableInputs();
    Box::Show<Box::YesNo>("Erase?", false, [&](Box::YesNo) {
      // Runs as part of the answer, so the dialog's claim meets the box's own giving back of the
      // inputs; the claim must win.
      if (c.answerTakesInputs) stack->disableInputs({dialog}, true, false);
    });
    // Exclusive mode with an empty list means that no touch input of the scene is served.
    EXPECT_TRUE(stack->exclusiveMode);
    EXPECT_TRUE(stack->exclusiveObjects.empty());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->backWithBack);  // the back key answers the box
    press(boxObject("BoxYesNo"), "Yes");
    // The inputs come back only after the finger is lifted, so a few frames pass before the state
    // is read.
    steps(5);
    EXPECT_EQ(stack->exclusiveMode, c.exclusiveAfter);
    if (c.exclusiveAfter) {
      EXPECT_EQ(stack->exclusiveObjects, c.servedAfter);
    }
    // True in the first case only. With the panel, the box must restore the false it found; with
    // the dialog, it must not overwrite the false set during its answer.
    EXPECT_EQ(back->backWithBack, !c.exclusiveBefore && !c.answerTakesInputs);
  }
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
    // Without this check the comparison above would also pass if the override and the expected
    // sprite were both null.
    ASSERT_NE(b->background->overrideSprite, nullptr);
    press(box, "Exit");  // no callback: the box just goes
    world().step();
  }
  EXPECT_EQ(boxObject("BoxPlain"), nullptr);
}

TEST_F(BoxTest, aButtonOutsideTheSetIsReportedAndTheBoxStillCloses) {
  // Replaces the shipped resource, so it has to be written before Show. Its only button is named
  // Close, which matches no answer of Box::Plain.
  writeResource("BoxPlain", R"({"object": {"name": "BoxPlain", "components": [{"type": "Box"}], "children": [
    {"name": "Close", "components": [{"type": "Button"}, {"type": "BoxButton"}]}]}})");
  bool called = false;
  Box::Show<Box::Plain>("x", false, [&](Box::Plain) { called = true; });
  Object* box = boxObject("BoxPlain");
  ASSERT_NE(box, nullptr);
  Ref<Object> alive(box);
  press(box, "Close");
  // With no answer to pass on, the callback is skipped, yet the box must go, or the player would
  // be left with one that cannot be closed.
  EXPECT_FALSE(called);
  EXPECT_FALSE(alive);
  EXPECT_EQ(log.count(LogLevel::Error, "\"Close\" is not a member"), 1);
}

TEST_F(BoxTest, aMissingResourceIsAnErrorNamingIt) {
  // SetUp has provided this resource, so it is taken away here before Show looks for it.
  std::filesystem::remove(root / "resources" / "BoxYesNo.json");
  Box::Show<Box::YesNo>("x", false, [](Box::YesNo) {});
  EXPECT_EQ(log.count(LogLevel::Error, "\"BoxYesNo\" is missing"), 1);
}

}  // namespace
