// The script runner: the order of stages and steps, the filters, the first wait, tutorial mode and its
// saving across a restart, help executions and the back key, and a scene change in the middle of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/format.h"
#include "engine/object.h"
#include "input/input_stack.h"
#include "scene/back_stack.h"
#include "scene/scene_fixture.h"
#include "scene/swap_scene.h"
#include "sequences/help_action.h"
#include "sequences/sequence.h"
#include "state/data.h"
#include "state/game_data.h"

namespace {

using scenetest::journal;

// A step that notes its start, its end and a "back" with the frame, and lasts `frames` frames (0: ends at
// once; negative: for ever). With `exclusive` it holds the scene's input stack in exclusive mode, the back key off.
class Probe : public game::SequenceAction {
 public:
  using Base = game::SequenceAction;
  static void describe(engine::TypeBuilder<Probe>& b) {
    b.field("label", &Probe::label)
        .field("frames", &Probe::frames)
        .field("exclusive", &Probe::exclusive)
        .method("back", &Probe::back);
  }
  std::string label;
  int frames = 0;
  bool exclusive = false;

  void note(const std::string& what) { journal.push_back({world().frame(), label + " " + what}); }
  void back() { note("back"); }
  engine::Routine act(game::SwapScene* scene) override {
    note("start");
    for (int i = 0; frames < 0 || i < frames; ++i) {
      if (exclusive && scene && scene->inputStack()) scene->inputStack()->stopInputs(false);
      co_yield nullptr;
    }
    note("end");
  }
};

// A probe that switches another stage on as its effect, before the runner reaches that stage.
class Activator : public Probe {
 public:
  using Base = Probe;
  static void describe(engine::TypeBuilder<Activator>& b) { b.field("target", &Activator::target); }
  engine::Ref<engine::Object> target;
  engine::Routine act(game::SwapScene*) override {
    note("start");
    if (engine::Object* t = target.get()) t->setActive(true);
    co_return;
  }
};

std::string probe(const std::string& label, float order = 0, int frames = 0, const std::string& extra = "") {
  return R"({"type": "Probe", "label": ")" + label + R"(", "order": )" + std::to_string(order) + R"(, "frames": )" +
         std::to_string(frames) + extra + "}";
}
std::string stage(const std::string& name, const std::string& steps, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(")" + extra + R"(, "components": [)" + steps + "]}";
}

class Runner : public scenetest::SceneTest {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    SceneTest::registerTestTypes(r);
    r.add<Probe>("Probe");
    r.add<Activator>("Activator");
  }
  // The room root with its input stack, a help button and the runner holding `stages`.
  void load(const std::string& runnerFields, const std::string& stages, const std::string& scene = "Room",
            const std::string& helpSteps = "") {
    writeRootScene(scene, "",
                   inputStackChild() + R"(,
        {"name": "Help", "components": [{"type": "HelpAction"})" +
                       helpSteps + R"(]},
        {"name": "Script", "components": [{"type": "Sequence", "scene": ")" +
                       scene + R"(", "firstWait": -1)" + runnerFields + R"(}], "children": [)" + stages + "]}");
    ASSERT_TRUE(world().loadScene(scene));
  }
  game::Sequence* runner() { return world().find("Room/Script")->getComponent<game::Sequence>(); }
  game::GameData* game() { return game::SwapScene::GetData()->getData<game::GameData>("game"); }
  // The events since the test began, with their frames relative to the first.
  std::vector<std::string> timeline() {
    std::vector<std::string> out;
    for (auto& e : journal) out.push_back(e.what + " @" + std::to_string(e.frame - journal.front().frame));
    return out;
  }
};

TEST(CultureOrder, alphabeticalWithCaseOnlyBreakingTies) {
  struct Case {
    const char *a, *b;
    int sign;
  } cases[] = {{"apple", "Banana", -1}, {"Banana", "apple", 1},      {"a", "A", -1}, {"A", "a", 1}, {"abc", "abd", -1},
               {"ab", "abc", -1},       {"Stage 10", "stage 2", -1}, {"x", "x", 0}};
  for (const Case& c : cases) {
    const int r = engine::cultureCompare(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST_F(Runner, stagesByNameAndStepsByOrderEachStartingWhenThePreviousEnded) {
  load("", stage("cherry", probe("c", 0, 0)) + "," + stage("apple", probe("a2", 2, 1) + "," + probe("a1", 1, 2)) + "," +
               stage("Banana", probe("b", 0, 3)));
  steps(12);
  EXPECT_EQ(timeline(), (std::vector<std::string>{"a1 start @0", "a1 end @2", "a2 start @2", "a2 end @3", "b start @3",
                                                  "b end @6", "c start @6", "c end @6"}));
}

TEST_F(Runner, stepsArePassedOverUnlessTheyQualifyWhenTheRunnerReachesThem) {
  load("", stage("A", probe("skipped", 0, 0, R"(, "skip": true)") + "," +
                          probe("tutorialOnly", 1, 0, R"(, "tutorial": true)") + "," +
                          probe("disabled", 2, 0, R"(, "enabled": false)") + "," +
                          R"({"type": "Activator", "label": "activator", "order": 3, "target": "Room/Script/C"})") +
               "," + stage("B", probe("onInactive"), R"(, "active": false)") + "," +
               stage("C", probe("switchedOn"), R"(, "active": false)"));
  steps(3);
  EXPECT_EQ(scenetest::events(), (std::vector<std::string>{"activator start", "switchedOn start", "switchedOn end"}));
}

TEST_F(Runner, theFirstWaitSkippedWhenNegativeAndAFrameAtLeastOtherwise) {
  for (float wait : {-1.0f, 0.0f}) {
    SCOPED_TRACE(wait);
    journal.clear();
    load(R"(, "firstWait": )" + std::to_string(wait) + " ", stage("A", probe("first")), "Room");
    const long loaded = world().frame();
    steps(3);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front().frame - loaded, wait < 0 ? 0 : 1);
  }
}

TEST_F(Runner, forcedTutorialRunsTutorialStepsAndSavesTheFlagAndTheTutorialEndsOnceAtTheEnd) {
  load(R"(, "doTutorial": true, "tutorialOff": true)",
       stage("A", probe("lesson", 0, 2, R"(, "tutorial": true)")) + "," + stage("B", probe("last", 0, 1)));
  EXPECT_TRUE(game()->withTutorial);  // settled and saved at once
  EXPECT_TRUE(runner()->tutorial);
  steps(2);
  EXPECT_TRUE(runner()->tutorial);
  EXPECT_FALSE(game()->withAccount);
  steps(3);
  EXPECT_EQ(scenetest::events(), (std::vector<std::string>{"lesson start", "lesson end", "last start", "last end"}));
  EXPECT_FALSE(runner()->tutorial);
  EXPECT_FALSE(game()->withTutorial);
  EXPECT_TRUE(game()->withAccount);
}

// A restart in the middle of the tutorial finds the saved flag still on and runs the tutorial again from its
// first stage; once a run has ended it, the next start runs no tutorial step.
TEST_F(Runner, aRestartResumesTheTutorialUntilARunHasEndedIt) {
  const std::string stages =
      stage("A", probe("lesson", 0, 5, R"(, "tutorial": true)")) + "," + stage("B", probe("always", 0, 0));
  game::GameData* g = nullptr;
  load(R"(, "tutorialOff": true)", stages);
  g = game();
  g->withTutorial = true;  // a new game: the set-up screens leave the tutorial on
  g->change();
  ASSERT_TRUE(game::SwapScene::GetData()->save());
  restartWorld();

  journal.clear();
  load(R"(, "tutorialOff": true)", stages);
  steps(2);
  EXPECT_TRUE(runner()->tutorial);
  restartWorld();  // closed in the middle of the lesson

  journal.clear();
  load(R"(, "tutorialOff": true)", stages);
  EXPECT_TRUE(game()->withTutorial);
  steps(8);
  EXPECT_EQ(scenetest::events(),
            (std::vector<std::string>{"lesson start", "lesson end", "always start", "always end"}));
  EXPECT_FALSE(game()->withTutorial);
  ASSERT_TRUE(game::SwapScene::GetData()->save());
  restartWorld();

  journal.clear();
  load(R"(, "tutorialOff": true)", stages);
  steps(8);
  EXPECT_FALSE(runner()->tutorial);
  EXPECT_EQ(scenetest::events(), (std::vector<std::string>{"always start", "always end"}));
}

class Help : public Runner {
 protected:
  void SetUp() override {
    Runner::SetUp();
    // The scene's script runs a long step of its own while the help plays on the same runner.
    // The help's steps sit beside the help button, out of the script; the second is disabled and skipped,
    // which a help execution does not look at.
    load("", stage("Script stage", probe("script", 0, 20)), "Room",
         "," + probe("h1", 0, 2) + "," + probe("h2", 1, -1, R"(, "enabled": false, "skip": true)"));
    help = world().find("Room/Help")->getComponent<game::HelpAction>();
    for (Probe* p : help->object().getComponents<Probe>()) actions.emplace_back(p);
    steps(1);
    journal.clear();
  }
  void play(bool withBack) {
    help->executed = false;
    runner()->withBack = withBack;
    runner()->executeActions(actions, help);
  }
  bool onStack() {
    auto& s = game::SwapScene::GetScene()->backStack()->stack;
    return std::any_of(s.begin(), s.end(), [&](auto& e) { return e.get() == runner(); });
  }
  game::HelpAction* help = nullptr;
  std::vector<engine::Ref<game::SequenceAction>> actions;
};

TEST_F(Help, stepsRunInTheirOrderWhateverTheirStateAndASecondExecutionIsIgnored) {
  play(false);
  EXPECT_TRUE(runner()->inExecution);
  EXPECT_FALSE(onStack());
  runner()->executeActions({actions[1]}, nullptr);  // ignored
  steps(3);
  EXPECT_EQ(scenetest::events(), (std::vector<std::string>{"h1 start", "h1 end", "h2 start"}));
  EXPECT_EQ(runner()->currentAction.get(), actions[1].get());
}

TEST_F(Help, theBackKeyAbortsOnlyTheHelpTellsItsStepAndFreesTheHelpButton) {
  play(true);
  EXPECT_TRUE(onStack());
  steps(3);  // h2 runs for ever
  game::SwapScene::GetScene()->backStack()->goBack();
  EXPECT_FALSE(runner()->inExecution);
  EXPECT_FALSE(onStack());
  EXPECT_TRUE(help->executed);
  steps(25);
  // The current step's object heard "back" (both probes sit on it) and the step never ended; the scene's own
  // script went on to its end.
  EXPECT_EQ(scenetest::events(),
            (std::vector<std::string>{"h1 start", "h1 end", "h2 start", "h1 back", "h2 back", "script end"}));
  // The help can be given again.
  journal.clear();
  play(false);
  steps(1);
  EXPECT_EQ(scenetest::events().front(), "h1 start");
}

TEST_F(Help, anExecutionThatEndsTellsTheHelpAndLeavesTheBackStack) {
  actions.pop_back();
  play(true);
  steps(3);
  EXPECT_FALSE(runner()->inExecution);
  EXPECT_FALSE(onStack());
  EXPECT_TRUE(help->executed);
  EXPECT_FALSE(runner()->back());  // nothing to abort
}

// A scene change in the middle of a step that holds the input stack exclusive: the step goes with its scene,
// and the next scene's input and back key are free.
TEST_F(Runner, aSceneChangeInTheMiddleOfARunLeavesNothingLockedBehind) {
  writeLoader();
  start();
  writeRootScene("Other", "", inputStackChild());
  writeRootScene("Room", "",
                 inputStackChild() + R"(,
      {"name": "Script", "components": [{"type": "Sequence", "scene": "Room", "firstWait": -1}], "children": [)" +
                     stage("A", probe("holding", 0, -1, R"(, "exclusive": true)")) + "]}");
  changeTo("Room");
  steps(2);
  ASSERT_EQ(scenetest::countOf("holding start"), 1);
  ASSERT_TRUE(current()->inputStack()->exclusiveMode);
  changeTo("Other");
  steps(3);
  EXPECT_EQ(current()->sceneName, "Other");
  EXPECT_FALSE(current()->inputStack()->exclusiveMode);
  EXPECT_TRUE(current()->backStack()->stack.empty());
  EXPECT_EQ(world().findObjectOfType<game::Sequence>(), nullptr);
  changeTo("Room");  // back again: a new run starts from its first stage, on a free input stack
  steps(1);
  EXPECT_EQ(scenetest::countOf("holding start"), 2);
  EXPECT_EQ(errorLines(), "");
}

}  // namespace
