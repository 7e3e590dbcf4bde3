#pragma once
// The script runner of a scene: each child object of the runner is one stage, the `SequenceAction`
// components on it are its steps. While the runner is in tutorial mode (`tutorial`), the interface controls
// stand aside; components that may run before the runner settle the mode first with `updateTutorial()`.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/back_stack.h"

namespace game {

class GameData;
class GenerateChildren;
class HelpAction;
class SetupGUI;
class SwapScene;

// One step of a script: a multi-frame routine run with the scene root.
class SequenceAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SequenceAction>& b);

  float order = 0;        // position among the steps of one stage, ascending
  bool tutorial = false;  // run only in tutorial mode; on the runner, the runner's tutorial mode
  bool skip = false;      // never run in a script run

  // The step; the base waits one frame.
  virtual engine::Routine act(SwapScene* scene);
};

// The runner. Enabled, it runs its script: after `firstWait` it settles tutorial mode, then runs the stages
// (its direct children, in the culture's name order) one after another, and the steps of each stage in
// ascending `order`, each step only when it is not skipped, belongs to the current mode and is enabled on an
// active object; every step starts only once the previous one has ended. The same runner plays help
// executions, which the back key can abort.
class Sequence : public SequenceAction, public IBackStack {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<Sequence>& b);

  engine::Ref<SwapScene> scene;
  float firstWait = 2;  // seconds before the first step; negative: no wait
  std::string gameDataString = "game";
  bool tutorialOff = false;    // after the last step, end the tutorial and save it
  bool doTutorial = false;     // force tutorial mode and save the game as being in the tutorial
  bool permitTutorial = true;  // the saved tutorial flag may put this scene into tutorial mode
  engine::Ref<GenerateChildren> generateChildren;
  engine::Ref<SetupGUI> gui;
  bool withBack = false;     // the next help execution goes on the back stack
  bool inExecution = false;  // a help execution runs
  engine::Ref<SequenceAction> currentAction;
  bool tutorialUpdated = false;

  // Settles tutorial mode once: forced by `doTutorial`, else the saved game's tutorial flag when
  // `permitTutorial` allows it.
  void updateTutorial();
  // The whole script run (started when the runner is enabled; a nested runner is also a step of its parent).
  engine::Routine act(SwapScene* scene) override;
  // Plays the given steps in order, with no filter, as a help execution; ignored while one runs. The help
  // action, when given, is told when the execution ends or is aborted.
  void executeActions(std::vector<engine::Ref<SequenceAction>> actions, HelpAction* helpAction);
  // The back key during a help execution: aborts it and answers true; false when none runs.
  bool back() override;

  // What the script run is doing now (for the transcript): the stage and step, none between runs.
  engine::Object* runningStage() const { return runningStage_.get(); }
  SequenceAction* runningStep() const { return runningStep_.get(); }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  // Runs one step as a routine of its own component (so a step destroyed with its stage cannot outlive it)
  // and waits for its end; a step that ends at once lets the caller go on in the same frame.
  engine::Routine runStep(SequenceAction* step, engine::RoutineHandle* running);
  engine::Routine execution(std::vector<engine::Ref<SequenceAction>> actions);
  // The saved game settings in the store of `root` (the current scene's without one).
  GameData* gameData(SwapScene* root) const;
  void endTutorial(SwapScene* root);
  void cleanMemory();
  void stopStep(engine::RoutineHandle& step);

  engine::Ref<HelpAction> helpAction_;
  engine::RoutineHandle execution_, executionStep_, scriptStep_;
  engine::Ref<engine::Object> runningStage_;
  engine::Ref<SequenceAction> runningStep_;
};

}  // namespace game
