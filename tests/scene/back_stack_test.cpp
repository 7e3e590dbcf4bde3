// The back key on the scene's back stack: it closes the top element, or opens the fallback box when the
// stack is empty; an open box takes the stack's place until it closes.
#include "engine/device/input.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "scene/back_stack.h"
#include "scene_fixture.h"

using namespace scenetest;

namespace {

// An element that closes when asked, or refuses.
class Panel : public engine::Behaviour, public game::IBackStack {
 public:
  static void describe(engine::TypeBuilder<Panel>& b) { b.field("closes", &Panel::closes); }
  bool closes = true;
  int asked = 0;
  bool back() override {
    ++asked;
    return closes;
  }
};

class BackKey : public SceneTest {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    SceneTest::registerTestTypes(r);
    r.add<Panel, engine::Behaviour>("Panel");
  }
  void SetUp() override {
    SceneTest::SetUp();
    writeLoader();
    writeRootScene("S", "", inputStackChild() + R"(,
        {"name": "Box", "components": [{"type": "InputObject"},
            {"type": "TextBoxShower", "input": "S/Box", "texts": ["S/Box/Yes"]}],
         "children": [{"name": "Yes", "components": [{"type": "InputObject"}, {"type": "SelectableText"}]}]},
        {"name": "Other", "components": [{"type": "InputObject"}]},
        {"name": "P1", "components": [{"type": "Panel"}]}, {"name": "P2", "components": [{"type": "Panel"}]})",
                   R"(, "boxFallback": "S/Box")");
    start();
    changeTo("S");
    stack = current()->backStack();
  }
  void pressBack() {
    world().service<engine::Input>().pressKey(engine::KeyCode::Escape);
    steps(2);
  }
  Panel* panel(const char* path) { return world().find(path)->getComponent<Panel>(); }
  game::BackStack* stack = nullptr;
};

TEST_F(BackKey, closesTheTopElementOnlyAndOpensTheFallbackBoxOnAnEmptyStack) {
  stack->addToStack(panel("S/P1"));
  stack->addToStack(panel("S/P2"));
  pressBack();
  EXPECT_EQ(panel("S/P2")->asked, 1);
  EXPECT_EQ(panel("S/P1")->asked, 0);
  ASSERT_EQ(stack->stack.size(), 1u);
  panel("S/P1")->closes = false;  // a refusing element stays
  pressBack();
  EXPECT_EQ(stack->stack.size(), 1u);
  panel("S/P1")->closes = true;
  pressBack();
  EXPECT_TRUE(stack->stack.empty());
  EXPECT_FALSE(game::TextBoxShower::inShow);
  pressBack();
  EXPECT_TRUE(game::TextBoxShower::inShow);  // the fallback box, now on the stack
  ASSERT_EQ(stack->stack.size(), 1u);
  pressBack();  // the open box has switched the key off: only a tap closes it
  EXPECT_TRUE(game::TextBoxShower::inShow);
  world().find("S/Box")->getComponent<game::TextBoxShower>()->act();
  EXPECT_FALSE(game::TextBoxShower::inShow);
  EXPECT_TRUE(stack->stack.empty());
}

TEST_F(BackKey, isIgnoredWhileSwitchedOffOrBlockedAndLockingKeepsElementsOpen) {
  stack->addToStack(panel("S/P1"));
  stack->backWithBack = false;
  pressBack();
  stack->backWithBack = true;
  stack->blockForSync = true;
  pressBack();
  stack->blockForSync = false;
  stack->setLocked(true);
  pressBack();
  EXPECT_EQ(panel("S/P1")->asked, 0);
  EXPECT_EQ(stack->stack.size(), 1u);
}

TEST_F(BackKey, anOpenBoxLetsOnlyItsOwnInputsWorkAndRestoresTheNextInputsWhenClosed) {
  auto* box = world().find("S/Box")->getComponent<game::TextBoxShower>();
  game::InputStack* inputs = current()->inputStack();
  engine::Ref<game::InputObject> own = world().find("S/Box")->getComponent<game::InputObject>();
  engine::Ref<game::InputObject> yes = world().find("S/Box/Yes")->getComponent<game::InputObject>();
  engine::Ref<game::InputObject> other = world().find("S/Other")->getComponent<game::InputObject>();
  box->show();
  EXPECT_TRUE(inputs->exclusiveMode);
  EXPECT_EQ(inputs->exclusiveObjects, (std::vector<engine::Ref<game::InputObject>>{yes, own}));
  EXPECT_FALSE(stack->backWithBack);  // only a tap closes it
  box->show();                        // one box at a time
  EXPECT_EQ(stack->stack.size(), 1u);
  box->nextInputs = {other};
  box->act();
  EXPECT_FALSE(game::TextBoxShower::inShow);
  EXPECT_TRUE(stack->stack.empty());
  EXPECT_EQ(inputs->exclusiveObjects, (std::vector<engine::Ref<game::InputObject>>{other}));
  EXPECT_TRUE(box->nextInputs.empty());
  EXPECT_FALSE(yes->enabled());
  box->show();
  box->act();
  EXPECT_FALSE(inputs->exclusiveMode);
  EXPECT_TRUE(stack->backWithBack);
}

TEST_F(BackKey, aBoxOffTheStackBlocksTheBackKeyUntilTheNextSceneChange) {
  auto* box = world().find("S/Box")->getComponent<game::TextBoxShower>();
  box->blockForSync = false;
  box->show();
  EXPECT_TRUE(stack->stack.empty());
  box->act();
  stack->addToStack(panel("S/P1"));
  pressBack();
  EXPECT_EQ(panel("S/P1")->asked, 0);
  stack->changeScene(current());
  EXPECT_FALSE(stack->blockForSync);
}

}  // namespace
