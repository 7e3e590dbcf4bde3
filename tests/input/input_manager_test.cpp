// The input profiles: a stack of profiles, the one on top in force, each switching behaviours, objects and
// bar buttons on and off; and the manager's switch of the event dispatcher.
#include "input/input_manager.h"

#include <gmock/gmock.h>

#include "controls/bar_drag_info.h"
#include "input/input_dispatcher.h"
#include "support/world_fixture.h"

namespace {

using testing::ElementsAre;

class Profiles : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    const std::string button = R"([{"type": "ScreenPicture"}, {"type": "MyButton"}, {"type": "ButtonDragInput"}])";
    loadScene(R"({"objects": [
      {"name": "Input", "components": [{"type": "InputManager", "dispatcher": "Pipeline"},
        {"type": "InputProfile", "profileType": 1, "behavioursToEnable": ["A"], "behavioursToDisable": ["B"],
         "objectsToDisable": ["Thing"], "barLeft": "Bar", "buttonsToEnableLeft": ["Bar/One"],
         "buttonsToDisableLeft": ["Bar/Two"]},
        {"type": "InputProfile", "profileType": 2, "behavioursToEnable": ["B"]}]},
      {"name": "Pipeline", "components": [{"type": "InputDispatcher"}]},
      {"name": "A", "components": [{"type": "AutomataBankBasicEvents"}]},
      {"name": "B", "components": [{"type": "AutomataBankBasicTouches"}]},
      {"name": "Thing"},
      {"name": "Bar", "components": [{"type": "BarDragInfo"}], "children": [
        {"name": "One", "components": )" +
              button + R"(}, {"name": "Two", "components": )" + button + "}]}]}");
    manager = world().find("Input")->getComponent<game::InputManager>();
    a = world().find("A")->getComponent<engine::Behaviour>();
    b = world().find("B")->getComponent<engine::Behaviour>();
    thing = world().find("Thing");
    bar = world().find("Bar")->getComponent<game::BarDragInfo>();
  }
  std::vector<std::string> disabledButtons() const {
    std::vector<std::string> names;
    for (auto& r : bar->disabledButtons)
      if (r) names.push_back(r->name());
    return names;
  }
  game::InputManager* manager = nullptr;
  engine::Behaviour *a = nullptr, *b = nullptr;
  engine::Object* thing = nullptr;
  game::BarDragInfo* bar = nullptr;
};

TEST_F(Profiles, theProfileOnTopOfTheStackIsInForce) {
  a->setEnabled(false);
  manager->addToStack(1);
  EXPECT_TRUE(a->enabled());
  EXPECT_FALSE(b->enabled());
  EXPECT_FALSE(thing->activeSelf());
  // Only the buttons to disable are shown inactive.
  EXPECT_THAT(disabledButtons(), ElementsAre("Two"));

  manager->addToStack(2);
  EXPECT_TRUE(b->enabled());
  manager->removeLast();  // 2 goes, 1 is in force again
  EXPECT_FALSE(b->enabled());
  EXPECT_TRUE(a->enabled());
  EXPECT_THAT(manager->stack, ElementsAre(1));

  manager->removeLast();  // everything 1 did is undone
  EXPECT_FALSE(a->enabled());
  EXPECT_TRUE(b->enabled());
  EXPECT_TRUE(thing->activeSelf());
  EXPECT_THAT(disabledButtons(), ElementsAre("One"));
  manager->removeLast();  // an empty stack: nothing
  EXPECT_TRUE(manager->stack.empty());

  manager->addToStack(7);  // a key without a profile is kept on the stack all the same
  EXPECT_THAT(manager->stack, ElementsAre(7));
}

TEST_F(Profiles, theManagerSwitchesTheDispatcher) {
  auto* dispatcher = world().find("Pipeline")->getComponent<game::InputDispatcher>();
  EXPECT_TRUE(manager->disabled());  // true: the dispatcher runs
  manager->setDisabled(false);
  EXPECT_FALSE(dispatcher->enabled());
  EXPECT_FALSE(manager->disabled());
}

}  // namespace
