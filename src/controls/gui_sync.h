#pragma once
// The control synchroniser: an ordered list of condition sets over the interface context, of which the first
// that holds decides whether the control is on. On every evaluation it fades its picture button in or out,
// makes its bar-button input clickable and draggable or not, and switches its behaviours, area actions, drop
// areas, area selectors, input objects and the draggable flags of items. While the scene's script runs its
// tutorial, or in a scene without a script, the controls keep whatever state they have: the script's steps
// drive them.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "objects/input_highlighter_button.h"

namespace game {

class AreaActionBase;
class AreaSelector;
class ButtonInput;
class DropArea;
class GUIState;
class InputObject;
class MyButton;
class ObjectViewerInfo;
class Sequence;

class GUISync : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  using DraggingType = InputHighlighterButton::DraggingType;
  static void describe(engine::TypeBuilder<GUISync>& b);

  std::vector<engine::Ref<GUIState>> states;               // in priority order
  bool autoUpdateStates = true;                            // empty at set-up: every state on this object, in order
  std::vector<engine::Ref<engine::Behaviour>> behaviours;  // enabled exactly while matched
  engine::Ref<MyButton> button;                            // unset: the one on this object, unless skipButton
  bool skipButton = false;
  engine::Ref<ButtonInput> buttonInput;  // unset: the one on the button's object
  // The input's settings while matched, unless the deciding state replaces them.
  bool clickable = false, draggable = false;
  // Each evaluation clears a selected input: with unclickFast by dropping the selection, else by a tap.
  bool unclick = true, unclickFast = false;
  std::vector<engine::Ref<InputObject>> inputObjects;    // enabled exactly while matched
  bool autoInputObjects = true;                          // empty at set-up: the one on this object, if any
  engine::Ref<ObjectViewerInfo> info;                    // an item whose draggable flag follows the match
  bool autoInfo = false;                                 // take the item on this object at set-up
  bool addAreaActions = false;                           // collect the area actions below this object
  std::vector<engine::Ref<AreaActionBase>> areaActions;  // switched with the match
  std::vector<DraggingType> areaTypes;                   // the kinds of area actions to collect
  bool activeAreaObjects = false;      // switch the actions' activedArea flag instead of enabling them
  bool addCollidersWithAreas = false;  // also collect the drop area beside each collected action
  bool addAreaSelectors = false;       // collect the area selectors below this object

  // Run time.
  engine::Ref<Sequence> sequence;                // the scene's script, looked up once
  std::vector<engine::Ref<DropArea>> colliders;  // collected with the area actions
  std::vector<engine::Ref<AreaSelector>> areaSelectors;

  // The result of the last evaluation.
  bool match() const { return match_; }
  // The evaluation; the receiver of "updateSync".
  void updateSync();
  // (Re)collects the area actions, drop areas and selectors; without `fast` once more a frame later.
  void setupAreaActions() { setupAreaActions(false); }
  void setupAreaActions(bool fast);
  // Starts the recollection a frame later.
  void doLateSetup();

  void awake() override;

 private:
  void setup();
  void lookUpSequence();
  // The part of an evaluation that follows the match: everything but the button and its input.
  void switchParts(bool matched);
  // A selected input is cleared; a tap that re-enters the evaluation does not tap again.
  void unclickInput(ButtonInput& input);
  engine::Routine lateSetup();

  bool match_ = false;
  bool setupDone_ = false;
  bool sequenceLookedUp_ = false;
  bool tapping_ = false;
};

}  // namespace game
