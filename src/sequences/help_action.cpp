/*
 * Chooses a help element, starts it, and keeps the button, the interface context and the hidden
 * objects in step with it. ShowElement() clears `executed` and passes this object to the element,
 * so that terminated() can undo what beginHelp() did. The choice relies on the priority groups,
 * which buildPriorities() must have filled first.
 */
#include "sequences/help_action.h"

#include <algorithm>
#include <functional>

#include "controls/button_input.h"
#include "controls/gui_info.h"
#include "controls/my_button.h"
#include "engine/object.h"
#include "scene/swap_scene.h"
#include "sequences/help_element.h"
#include "state/data.h"
#include "state/game_data.h"

namespace game {

void HelpAction::describe(engine::TypeBuilder<HelpAction>& b) {
  b.field("elements", &HelpAction::elements)
      .field("executed", &HelpAction::executed)
      .field("gameDataString", &HelpAction::gameDataString)
      .field("actived", &HelpAction::actived)
      .field("disableDuringHelp", &HelpAction::disableDuringHelp)
      .method("ButtonClicked", &HelpAction::ButtonClicked)
      .method("ShowElement", &HelpAction::ShowElement)
      .method("startHelpElement", &HelpAction::startHelpElement)
      .method("terminated", &HelpAction::terminated);
}

void HelpAction::awake() { buildPriorities(); }

// Priorities are read only here, so a later change to an element's priority has no effect until
// the next call. Elements with priorities 1, 5 and 5 give two groups and the keys 5, 1.
void HelpAction::buildPriorities() {
  prioritizedElements.clear();
  orderedKeys.clear();
  for (const auto& e : elements)
    if (HelpElement* element = e.get()) prioritizedElements[element->priority].push_back(e);
  for (const auto& [priority, list] : prioritizedElements) orderedKeys.push_back(priority);
  std::sort(orderedKeys.begin(), orderedKeys.end(), std::greater<>());
}

GUIInfo* HelpAction::getInfo() { return SwapScene::FindInCurrent<GUIInfo>(); }

GUIInfo* HelpAction::info() {
  // A failed search is not remembered: while the reference is null, each call searches again.
  if (!guiInfo.get()) guiInfo = getInfo();
  return guiInfo.get();
}

GameData* HelpAction::gameData() {
  SwapScene* root = object().getComponentInParent<SwapScene>(true);
  Data* store = SwapScene::DataOf(root);
  return store ? store->getData<GameData>(gameDataString) : nullptr;
}

void HelpAction::beginHelp() {
  if (GUIInfo* gui = info()) {
    gui->drNidora = true;
    gui->change();
  }
  for (const auto& o : disableDuringHelp)
    if (engine::Object* hidden = o.get()) hidden->setActive(false);
}

// Lower groups are looked at only when every higher one yields nothing. If no element of priority
// 5 qualifies and two of priority 1 do, those two are returned.
std::vector<HelpElement*> HelpAction::candidates() {
  for (int priority : orderedKeys) {
    std::vector<HelpElement*> found;
    for (const auto& e : prioritizedElements[priority]) {
      HelpElement* element = e.get();
      if (element && element->enabled() && element->object().activeSelf() && element->actived())
        found.push_back(element);
    }
    if (!found.empty()) return found;
  }
  return {};
}

// An element passed in is started without asking its actived(); only the random choice applies
// that test.
void HelpAction::ShowElement(HelpElement* element) {
  if (!actived || !executed) return;
  if (GameData* game = gameData(); game && game->withTutorial) return;
  beginHelp();
  if (!element) {
    const std::vector<HelpElement*> found = candidates();
    if (found.empty()) {
      // Nothing to say: the doctor does not stay on screen and the hidden objects come back.
      terminated();
      return;
    }
    element = found[static_cast<size_t>(r.next(static_cast<int>(found.size())))];
  }
  // Must come before execute(): an element without a runner calls terminated() from inside it, and
  // clearing the flag afterwards would leave the button refusing presses.
  executed = false;
  element->execute(this);
}

void HelpAction::startHelpElement(HelpElement* element) {
  if (!executed || !element) return;
  if (GameData* game = gameData(); game && game->withTutorial) return;
  beginHelp();
  element->execute(this);
}

// Activates every listed object whatever its state before the help, so the list suits objects that
// are normally active.
void HelpAction::terminated() {
  executed = true;
  if (GUIInfo* gui = info()) {
    gui->drNidora = false;
    gui->change();
  }
  for (const auto& o : disableDuringHelp)
    if (engine::Object* hidden = o.get()) hidden->setActive(true);
  if (MyButton* button = getComponent<MyButton>()) button->pressIcon(false);
  if (ButtonInput* input = getComponent<ButtonInput>()) input->clicked = false;
}

}  // namespace game
