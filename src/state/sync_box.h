#pragma once
// The player's side of the cloud copy: the transition step that restarts the polling when a scene fades in,
// the synchroniser that shows the conflict box at a scene's start, and the box's two buttons (keep the
// device's copy, or take the cloud copy by reloading the scene). When no conflict waits, the synchroniser
// runs the rating reminder instead: once a reminder period of waitRateForDays has passed without a rating of
// this version, every start asks the phone's review flow.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/swap_scene_action.h"

namespace game {

class DataSync;
class SwapScene;
class TextBoxShower;
class TextBoxShowerSync;

class StartStopAutoSyncInFade : public SwapSceneAction {
 public:
  using Base = SwapSceneAction;
  static void describe(engine::TypeBuilder<StartStopAutoSyncInFade>& b);
  bool force = true;
  // Asks for "startDataSync" upwards, else of the scene manager; ends on the next step.
  engine::Routine fadeIn() override;
};

class TextBoxShowerSyncronizer : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<TextBoxShowerSyncronizer>& b);
  engine::Ref<TextBoxShowerSync> box;
  bool blocked = false;
  bool running = false;            // the box is up
  int waitRateForDays = 1;         // days of a reminder period
  engine::Ref<DataSync> dataSync;  // run time
  engine::Ref<SwapScene> scene;    // run time

  void awake() override;
  // A waiting conflict: the box is shown and every other input of the scene is off. Otherwise the rating
  // reminder.
  void start() override;
};

class SyncBoxAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<SyncBoxAction>& b);
  engine::Ref<TextBoxShowerSyncronizer> syncronizer;
  engine::Ref<TextBoxShower> box;
  bool remote = false;  // true: take the cloud copy
  void ActionSelected();
};

}  // namespace game
