#pragma once
// The script runner of a scene: each child object of the runner is one stage, the `SequenceAction`
// components on it are its steps. While the runner is in tutorial mode (`tutorial`), the interface controls
// stand aside; components that may run before the runner settle the mode first with `updateTutorial()`.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/back_stack.h"

namespace game {

class GenerateChildren;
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

class Sequence : public SequenceAction, public IBackStack {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<Sequence>& b);

  engine::Ref<SwapScene> scene;
  float firstWait = 2;  // seconds before the first step; negative: no wait
  std::string gameDataString = "game";
  bool tutorialOff = false;
  bool doTutorial = false;     // force tutorial mode
  bool permitTutorial = true;  // the saved tutorial flag may put this scene into tutorial mode
  engine::Ref<GenerateChildren> generateChildren;
  engine::Ref<SetupGUI> gui;
  bool withBack = false;
  bool inExecution = false;  // a help execution runs
  engine::Ref<SequenceAction> currentAction;
  bool tutorialUpdated = false;

  // Settles tutorial mode once: forced by `doTutorial`, else the saved game's tutorial flag when
  // `permitTutorial` allows it.
  void updateTutorial();
  // The back key during a help execution; false when none runs.
  bool back() override;
};

}  // namespace game
