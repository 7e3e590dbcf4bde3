#pragma once
// Changing the diaper. DiaperCheck (an observing action on the baby) asks the chain of diaper objectives
// which link answers and opens the diaper viewer on the dirty diaper with the clean ones beside it, or on
// the clean diaper alone. DiaperConfigurator, on the viewer, makes the same choice at every opening and,
// when the viewer closes on another diaper than the dirty one, completes the due objective. DiaperHide
// hides the diaper model and puts it back as it was. EnableDiaperHelp points at the baby a few seconds
// after the room opens while a change is due and the diaper help was never done.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "objects/area_action_base.h"

namespace game {

class HelpAction;
class HelpElement;
class MoveHandBase;
class ObjectiveDiaper;
class ObjectViewer;
class ObjectViewerInput;

// Item 0 of the diaper viewer is the dirty diaper, items 1 and up the clean ones.
class DiaperCheck : public AreaActionBase {
 public:
  using Base = AreaActionBase;
  static void describe(engine::TypeBuilder<DiaperCheck>& b);

  bool dirty = false;                      // a change is due
  engine::Ref<ObjectiveDiaper> objective;  // the link of the chain to ask
  // Taken once from the object that the Reference on this object points to.
  engine::Ref<ObjectViewer> viewer;
  engine::Ref<ObjectViewerInput> input;

  DraggingType type() const override { return DraggingType::Observe; }
  // Asks the objectives, sets the viewer on the dirty or the clean diaper and opens it.
  void act() override;

 private:
  void takeViewer();
  bool taken_ = false;
};

class DiaperConfigurator : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DiaperConfigurator>& b);

  std::vector<engine::Ref<ObjectiveDiaper>> objectives;
  engine::Ref<ObjectViewer> viewer;  // the one on this object when unset
  engine::Ref<ObjectViewerInput> input;
  engine::Ref<ObjectiveDiaper> currentObjective;  // the due objective found at the last set-up, or none

  // The set-up: with a due objective the viewer shows the dirty diaper among the clean ones and swipes;
  // without one it shows the clean diaper alone.
  void act();

  void awake() override;
  void onEnable() override;
  // The viewer closes: a clean diaper chosen completes the due objective.
  void onDisable() override;

 private:
  void takeViewer();
};

class DiaperHide : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<DiaperHide>& b);

  engine::Ref<engine::Object> diaper;  // the diaper model
  bool diaperHidden = true;            // whether the diaper was active when it was last hidden

  // Hiding remembers whether the diaper was shown; showing restores that, so a diaper already hidden
  // stays hidden.
  void showDiaper(bool show);
};

class EnableDiaperHelp : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<EnableDiaperHelp>& b);

  engine::Ref<HelpAction> helpAction;
  engine::Ref<HelpElement> helpElement;
  std::vector<engine::Ref<ObjectiveDiaper>> objectives;
  float enableAfterSeconds = 3;
  engine::Ref<MoveHandBase> hand;  // the pointing hand on this object, found when first needed

  // With a change due and the diaper help never done: the hand and the help element show.
  void Setup();

  void onEnable() override;
  // The hand and the help end; a Setup already pending still runs.
  void onDisable() override;

 private:
  bool helpDone();
};

}  // namespace game
