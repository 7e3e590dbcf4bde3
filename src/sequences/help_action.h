#pragma once
// The room's help button action. A press asks for the advice that fits the moment: among the help elements,
// grouped by priority, the highest priority with at least one element worth giving now, and one of those at
// random. While `actived` is false (an activity or a mini-game holds the screen) the button gives no help,
// and while `executed` is false a help plays and the button refuses further presses.
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class GameData;
class GUIInfo;
class HelpElement;

class HelpAction : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HelpAction>& b);

  std::vector<engine::Ref<HelpElement>> elements;              // the scene's help elements
  bool executed = true;                                        // no help plays: the button accepts a press
  std::string gameDataString = "game";                         // save section of the game settings
  bool actived = true;                                         // the button may give help now
  std::vector<engine::Ref<engine::Object>> disableDuringHelp;  // deactivated while a help plays

  // Built at creation from `elements`: the elements by priority (each list in the order of `elements`) and
  // the distinct priorities, highest first.
  std::map<int, std::vector<engine::Ref<HelpElement>>> prioritizedElements;
  std::vector<int> orderedKeys;
  engine::Random r = engine::Random::fromClock();  // picks among elements of equal priority
  engine::Ref<GUIInfo> guiInfo;                    // found when first needed

  // "ButtonClicked" from the help button: a help chosen by priority and chance.
  void ButtonClicked() { ShowElement(nullptr); }
  // Starts a help: `element`, or when none one chosen among those worth giving now. Refused during the
  // tutorial, while a help plays or while the button is switched off.
  void ShowElement(HelpElement* element);
  // Starts `element` whatever `actived` says, without marking a help as playing.
  void startHelpElement(HelpElement* element);
  // The help that played has ended (or was aborted): the doctor stops speaking, the hidden objects come
  // back, the button is released and accepts the next press. Safe to call twice.
  virtual void terminated();
  // The interface context among the children of the current scene root; null without a scene root.
  GUIInfo* getInfo();
  // The saved game settings of the scene root; null without a store.
  GameData* gameData();
  // Groups `elements` by priority (done at creation; again after the elements change).
  void buildPriorities();

  void awake() override;

 private:
  GUIInfo* info();
  // The doctor speaks and the objects of `disableDuringHelp` are hidden.
  void beginHelp();
  // The elements of the highest priority that has at least one worth giving now; empty when none has.
  std::vector<HelpElement*> candidates();
};

}  // namespace game
