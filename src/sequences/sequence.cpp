/*
 * Runs scripted steps one after another, in two separate ways. act(), started on enabling, walks
 * the child objects as stages and filters the steps on each; execution(), started by
 * executeActions(), plays a given list unfiltered and can be aborted by back(). Both pass their
 * steps to runStep(), but each with its own handle, scriptStep_ or executionStep_, so that one can
 * be stopped without the other. The saved game settings help decide tutorial mode and are changed
 * when a tutorial is forced or ended.
 */
#include "sequences/sequence.h"

#include <algorithm>

#include "baby/generate_children.h"
#include "controls/setup_gui.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/world.h"
#include "scene/back_stack.h"
#include "scene/destroyer.h"
#include "scene/swap_scene.h"
#include "sequences/help_action.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

void SequenceAction::describe(engine::TypeBuilder<SequenceAction>& b) {
  b.field("order", &SequenceAction::order)
      .field("tutorial", &SequenceAction::tutorial)
      .field("skip", &SequenceAction::skip);
}

engine::Routine SequenceAction::act(SwapScene* /*scene*/) { co_yield nullptr; }

void Sequence::describe(engine::TypeBuilder<Sequence>& b) {
  b.field("scene", &Sequence::scene)
      .field("firstWait", &Sequence::firstWait)
      .field("gameDataString", &Sequence::gameDataString)
      .field("tutorialOff", &Sequence::tutorialOff)
      .field("doTutorial", &Sequence::doTutorial)
      .field("permitTutorial", &Sequence::permitTutorial)
      .field("generateChildren", &Sequence::generateChildren)
      .field("gui", &Sequence::gui)
      .field("withBack", &Sequence::withBack)
      .field("inExecution", &Sequence::inExecution)
      .field("tutorialUpdated", &Sequence::tutorialUpdated)
      .method("updateTutorial", &Sequence::updateTutorial);
}

// Reads the saved flag but writes nothing back. act() works the mode out again after its wait,
// whatever tutorialUpdated says.
void Sequence::updateTutorial() {
  if (tutorialUpdated) return;
  if (doTutorial) {
    tutorial = true;
  } else {
    GameData* game = gameData(scene.get());
    tutorial = game && game->withTutorial && permitTutorial;
  }
  tutorialUpdated = true;
}

void Sequence::onEnable() {
  SwapScene* root = scene.get();
  startRoutine(act(root));
}

void Sequence::onDisable() {
  // Disabling leaves the run going; deactivation and destruction end the runner's routines, and with them
  // the steps it runs on their own components.
  if (object().activeInHierarchy() && object().isAlive() && isAlive()) return;
  stopStep(scriptStep_);
  stopStep(executionStep_);
}

void Sequence::onDestroy() {
  stopStep(scriptStep_);
  stopStep(executionStep_);
}

void Sequence::stopStep(engine::RoutineHandle& step) {
  stopRoutine(step);
  step = {};
}

void Sequence::cleanMemory() {
  if (SwapScene* root = scene.get())
    if (Destroyer* d = root->destroyer()) d->cleanMemory();
}

// `running` points to a member handle that is filled while the step runs, which lets onDisable(),
// onDestroy() and back() stop the step from outside.
engine::Routine Sequence::runStep(SequenceAction* step, engine::RoutineHandle* running) {
  // A help step may sit on an inactive object, where no routine of its own can run: the runner runs it.
  if (!step->object().activeInHierarchy()) {
    co_yield step->act(scene.get());
    co_return;
  }
  *running = step->startRoutine(step->act(scene.get()));
  if (running->isRunning()) co_yield *running;
  *running = {};
}

engine::Routine Sequence::act(SwapScene* root) {
  updateTutorial();
  if (firstWait >= 0) co_yield engine::WaitSeconds{firstWait};
  cleanMemory();

  GameData* game = gameData(root);
  if (doTutorial) {
    if (game) {
      game->withTutorial = true;
      game->change();
    }
    tutorial = true;
  } else {
    tutorial = game && game->withTutorial && permitTutorial;
  }

  std::vector<engine::Object*> children = object().children();
  std::sort(children.begin(), children.end(),
            [](engine::Object* a, engine::Object* b) { return engine::cultureCompare(a->name(), b->name()) < 0; });
  // A step may destroy a stage, so the list holds references that are tested again on each turn.
  // It is fixed here: a child added later does not run.
  std::vector<engine::Ref<engine::Object>> stages(children.begin(), children.end());
  for (auto& stageRef : stages) {
    engine::Object* stage = stageRef.get();
    if (!stage) continue;
    // Steps are collected when their stage is reached, so those added by an earlier stage count.
    // Orders 2, 0.5 and 1 run as 0.5, 1, 2; equal orders have no guaranteed sequence, since
    // std::sort is not stable.
    std::vector<SequenceAction*> found = stage->getComponents<SequenceAction>();
    std::sort(found.begin(), found.end(), [](SequenceAction* a, SequenceAction* b) { return a->order < b->order; });
    std::vector<engine::Ref<SequenceAction>> steps(found.begin(), found.end());
    runningStage_ = stage;
    for (auto& stepRef : steps) {
      SequenceAction* step = stepRef.get();
      if (!step || step->skip) continue;
      if (step->tutorial && !tutorial && !doTutorial) continue;
      // Tested right before each step, so an earlier step can switch a later one on or off.
      if (!step->enabled() || !step->object().activeInHierarchy()) continue;
      runningStep_ = step;
      co_yield runStep(step, &scriptStep_);
    }
    runningStep_ = nullptr;
  }
  runningStage_ = nullptr;

  if (tutorialOff) endTutorial(root);
  cleanMemory();
  co_yield nullptr;
}

GameData* Sequence::gameData(SwapScene* root) const {
  Data* store = SwapScene::DataOf(root);
  return store ? store->getData<GameData>(gameDataString) : nullptr;
}

void Sequence::endTutorial(SwapScene* root) {
  if (GameData* game = gameData(root)) {
    game->withTutorial = false;
    game->withAccount = true;
    game->change();
  }
  if (GenerateChildren* g = generateChildren.get()) g->generate();
  tutorial = false;
  // Comes after `tutorial` is cleared, because the interface controls stand aside while it is set.
  if (SetupGUI* g = gui.get()) g->update();
}

void Sequence::executeActions(std::vector<engine::Ref<SequenceAction>> actions, HelpAction* help) {
  if (inExecution) return;
  // Set before the start, since execution() reads it at its end and may have nothing to wait for.
  helpAction_ = help;
  execution_ = startRoutine(execution(std::move(actions)));
}

engine::Routine Sequence::execution(std::vector<engine::Ref<SequenceAction>> actions) {
  // withBack counts for one execution and is cleared below; the copy still tells at the end
  // whether there is an entry to remove.
  const bool pushed = withBack;
  inExecution = true;
  SwapScene* root = scene.get();
  BackStack* stack = root ? root->backStack() : nullptr;
  if (pushed && stack) stack->addToStack(this);
  withBack = false;
  for (auto& stepRef : actions) {
    SequenceAction* step = stepRef.get();
    if (!step) continue;
    currentAction = step;
    co_yield runStep(step, &executionStep_);
  }
  if (pushed && stack) stack->removeElement(this);
  if (HelpAction* h = helpAction_.get()) h->terminated();
  helpAction_ = nullptr;
  inExecution = false;
}

bool Sequence::back() {
  if (!inExecution) return false;
  // The execution is stopped before its step, so that it cannot take the end of that step as its
  // cue for the next one. It then never reaches its own closing lines, so inExecution is cleared
  // and the help action told here.
  inExecution = false;
  // Only the help and its current step stop: the scene's own script goes on.
  stopRoutine(execution_);
  execution_ = {};
  stopStep(executionStep_);
  if (SequenceAction* current = currentAction.get()) world().send(&current->object(), "back");
  // The aborted help has ended too: the help button takes presses again.
  if (HelpAction* h = helpAction_.get()) h->terminated();
  helpAction_ = nullptr;
  return true;
}

}  // namespace game
