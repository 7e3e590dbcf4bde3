// Dialogs: the fade that takes the input stack into exclusive mode, and the stack that shows queued dialogs
// one after another.
#include <gtest/gtest.h>

#include "controls/dialog.h"
#include "controls_fixture.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "scene/back_stack.h"
#include "scene/swap_scene.h"

using namespace engine;
using game::Dialog;
using game::DialogStack;

namespace {

// Two dialogs of 1 s fades beside a scene root with its input stack; each has a renderer, a behaviour shown
// with it and its own input object.
class DialogTest : public controlstest::ControlsTest {
 protected:
  // Loads the scene, keeps pointers to its parts, and runs one frame so that the tests begin after
  // start-up.
  void SetUp() override {
    useShippedResource("backStack");
    // The name is used for the object and for its own renderer, behaviour and input entries, so
    // each dialog fades, shows and serves just its own parts. The Probe starts disabled, which
    // lets shows() tell whether the dialog has switched it on.
    auto dialog = [](const std::string& name) {
      return R"({"name": ")" + name + R"(", "components": [{"type": "MeshRenderer"}, {"type": "InputObject"},
          {"type": "Probe", "enabled": false},
          {"type": "Dialog", "renderers": [")" +
             name + R"("], "behaviours": [{"object": ")" + name + R"(", "component": "Probe"}], "inputs": [")" + name +
             R"("]}]})";
    };
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene"}], "children": [
        {"name": "Inputs", "components": [{"type": "InputStack"}]},
        {"name": "Dialogs", "components": [{"type": "DialogStack"}]}]}, )" +
              dialog("First") + ", " + dialog("Second") + "]}");
    // An assertion, because the lookups below would dereference null if the scene had not loaded
    // properly.
    ASSERT_EQ(errorLines({"Scene \"\": the service resource"}), "");
    inputs = world().find("Root/Inputs")->getComponent<game::InputStack>();
    stack = world().find("Root/Dialogs")->getComponent<DialogStack>();
    first = world().find("First")->getComponent<Dialog>();
    second = world().find("Second")->getComponent<Dialog>();
    frames(1);
  }
  void frames(int n) {
    // Steps of a quarter second: four frames make up one full fade of 1 s.
    for (int i = 0; i < n; ++i) world().step(0.25);
  }
  float alpha(Dialog* d) { return d->renderers[0]->material()->color().a; }
  bool shows(Dialog* d) { return d->getComponent<controlstest::Probe>()->enabled(); }
  // The objects that may receive input in exclusive mode, in list order and as plain pointers for
  // comparison.
  std::vector<game::InputObject*> served() {
    std::vector<game::InputObject*> out;
    for (auto& r : inputs->exclusiveObjects) out.push_back(r.get());
    return out;
  }
  game::InputStack* inputs = nullptr;
  DialogStack* stack = nullptr;
  Dialog* first = nullptr;
  Dialog* second = nullptr;
};

TEST_F(DialogTest, aDialogFadesInServingOnlyItsInputsAndFadesOutGivingTheInputsBack) {
  first->startDialog();
  EXPECT_TRUE(shows(first));
  EXPECT_TRUE(inputs->exclusiveMode);
  EXPECT_EQ(served(), std::vector<game::InputObject*>{first->getComponent<game::InputObject>()});
  game::BackStack* back = world().find("Root")->getComponent<game::SwapScene>()->backStack();
  // The back key is taken from the scene while a dialog is up, and given back when the fade out
  // ends.
  EXPECT_FALSE(back->backWithBack);
  frames(2);
  EXPECT_FLOAT_EQ(first->t, 0.5f);
  // Halfway through the fade t is 0.5 and the opacity 0.25, because full strength is 0.5.
  EXPECT_FLOAT_EQ(alpha(first), 0.25f);
  frames(4);
  EXPECT_FLOAT_EQ(alpha(first), 0.5f);  // held, shown at full strength

  first->stop();
  EXPECT_TRUE(inputs->exclusiveMode);
  EXPECT_TRUE(served().empty()) << "nothing is served while it fades out";
  // Three frames bring t from 1 down to 0.25, still visible. The fourth reaches 0, and only then
  // are the behaviour hidden and exclusive mode left.
  frames(3);
  EXPECT_TRUE(shows(first));
  frames(1);
  EXPECT_FLOAT_EQ(first->t, 0);
  EXPECT_FALSE(shows(first));
  EXPECT_FALSE(inputs->exclusiveMode);
  EXPECT_TRUE(back->backWithBack);
}

TEST_F(DialogTest, queuedDialogsShowOneAfterAnother) {
  EXPECT_FALSE(shows(first));
  EXPECT_FALSE(shows(second));
  stack->addDialog(first);
  stack->addDialog(second);
  EXPECT_TRUE(shows(first));
  EXPECT_FALSE(shows(second));
  frames(4);
  first->stop();
  // Two of the four frames of the fade out, so the first dialog is still half visible and keeps
  // the second waiting.
  frames(2);
  EXPECT_FALSE(shows(second)) << "the second waits until the first has faded out";
  frames(2);
  EXPECT_TRUE(shows(second));
  EXPECT_EQ(served(), std::vector<game::InputObject*>{second->getComponent<game::InputObject>()});
  // A dialog stays in the queue while it is shown, so the second is still counted here and leaves
  // after its own fade out.
  ASSERT_EQ(stack->queue.size(), 1u);
  second->stop();
  frames(4);
  EXPECT_TRUE(stack->queue.empty());
  EXPECT_FALSE(inputs->exclusiveMode);
}

TEST_F(DialogTest, aQueuedDialogStoppedBeforeItsTurnLeavesTheQueueAndTheShownOneStays) {
  stack->addDialog(first);
  stack->addDialog(second);
  frames(4);
  // The second was never started. Stopping it has to remove that entry and not the front one, and
  // must not touch the inputs served for the shown dialog.
  second->stop();
  frames(2);
  EXPECT_TRUE(shows(first));
  EXPECT_FALSE(shows(second));
  ASSERT_EQ(stack->queue.size(), 1u);
  EXPECT_EQ(stack->queue.front().get(), first);
  EXPECT_EQ(served(), std::vector<game::InputObject*>{first->getComponent<game::InputObject>()});
  first->stop();
  frames(4);
  EXPECT_TRUE(stack->queue.empty());
  // Once the first has faded out, the dialog that was stopped early must not come up after all.
  EXPECT_FALSE(shows(second));
  EXPECT_FALSE(inputs->exclusiveMode);
}

TEST_F(DialogTest, removingFromAnEmptyQueueDoesNothing) {
  stack->removeDialog();
  EXPECT_TRUE(stack->queue.empty());
  stack->addDialog(first);
  stack->removeDialog();
  // One removal more than there are dialogs. It must leave the queue in a state from which the
  // next dialog still starts.
  stack->removeDialog();
  EXPECT_TRUE(stack->queue.empty());
  stack->addDialog(second);
  EXPECT_TRUE(shows(second)) << "a dialog added to an emptied queue starts at once";
}

}  // namespace
