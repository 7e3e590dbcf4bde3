/*
 * Turns the choice of a menu option into its effect, reached through the method name
 * "ActionSelected". The language and settings options also work the other way at start, setting
 * the SelectableText beside them from the stored state. The text panel is a pair of routines
 * sharing the name "panel", so starting the fade in or the fade out replaces the one under way.
 * GoBackShowText closes that panel by calling goBack() on its configured caller.
 */
#include "controls/menu_options.h"

#include "controls/push_button.h"
#include "engine/app.h"
#include "engine/device/input.h"
#include "engine/log.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "scene/swap_scene.h"
#include "scene/switches.h"
#include "scene/text_box_shower.h"
#include "state/data.h"
#include "state/game_data.h"
#include "text/language.h"
#include "text/language_selector.h"
#include "text/syncronize_text.h"

namespace game {

void SelectLanguage::describe(engine::TypeBuilder<SelectLanguage>& b) {
  // Only the language name comes from scene data; the selector, the option and the scene are
  // looked up in start().
  b.field("language", &SelectLanguage::language).method("ActionSelected", &SelectLanguage::ActionSelected);
}

void SelectLanguage::start() {
  scene = SwapScene::GetScene();
  // The cast gives null when the scene's internationalization object is of another type. The
  // option then starts deactivated, and choosing it only logs an error.
  if (SwapScene* root = scene.get()) i18n = dynamic_cast<LanguageSelector*>(root->internationalization());
  selectableText = getComponent<SelectableText>();
  const Language* current = i18n ? i18n->currentLanguage() : nullptr;
  if (SelectableText* option = selectableText.get()) {
    // The flag is decided before setup() runs. The configured name is compared with the name of
    // the current language's object, so the two must match exactly.
    option->activated = current && current->object().name() == language;
    option->setup();
  }
}

void SelectLanguage::ActionSelected() {
  LanguageSelector* selector = i18n.get();
  if (!selector) {
    engine::Log::error("SelectLanguage on \"" + object().name() + "\": the scene has no language selector");
    return;
  }
  // The switch has to precede the loop, because the texts are refreshed for the language that is
  // current at that moment.
  selector->setupLanguage(language);
  for (SyncronizeOverText* text : world().findObjectsOfType<SyncronizeOverText>(true)) {
    if (!text->updated) continue;
    text->updateText();
    // The rectangle is generated again after updateText(), since the new wording can take up a
    // different amount of room.
    if (auto* resize = text->getComponent<resizeText>()) resize->generateRect(true);
  }
  sendMessageUpwards("setupNotifications");
}

void ShowBoxAction::describe(engine::TypeBuilder<ShowBoxAction>& b) {
  b.field("box", &ShowBoxAction::box).method("ActionSelected", &ShowBoxAction::ActionSelected);
}

void ShowBoxAction::ActionSelected() {
  // There is no start() here, so the option is looked up on the first use, and again on later ones
  // as long as none has been found.
  if (!text) text = getComponent<SelectableText>();
  SelectableText* option = text.get();
  if (option && option->activated)
    if (TextBoxShower* b = box.get()) b->show();
}

void SyncronizeOptions::describe(engine::TypeBuilder<SyncronizeOptions>& b) {
  b.field("scene", &SyncronizeOptions::scene)
      .field("gameDataString", &SyncronizeOptions::gameDataString)
      .field("music", &SyncronizeOptions::music)
      .field("noMusic", &SyncronizeOptions::noMusic)
      .field("sync", &SyncronizeOptions::sync)
      .field("noSync", &SyncronizeOptions::noSync);
}

void SyncronizeOptions::start() {
  // A configured scene takes precedence over the one found globally.
  SwapScene* root = scene ? scene.get() : SwapScene::GetScene();
  Data* store = SwapScene::DataOf(root);
  game = store ? store->getData<GameData>(gameDataString) : nullptr;
  selectableText = getComponent<SelectableText>();
  SelectableText* option = selectableText.get();
  if (!game || !option) {
    engine::Log::error("SyncronizeOptions on \"" + object().name() + "\": no \"" + gameDataString +
                       "\" record or no option beside it");
    return;
  }
  // Each pair of flags shows opposite sides of one setting: with withMusic true, the option
  // flagged music is enabled with true and the one flagged noMusic with false.
  if (music) option->enable(game->withMusic, true);
  if (noMusic) option->enable(!game->withMusic, true);
  if (sync) option->enable(game->autoSync, true);
  if (noSync) option->enable(!game->autoSync, true);
}

void ShowTextAction::describe(engine::TypeBuilder<ShowTextAction>& b) {
  b.field("plane", &ShowTextAction::plane)
      .field("objects", &ShowTextAction::objects)
      .field("textObjects", &ShowTextAction::textObjects)
      .field("hiddenObjects", &ShowTextAction::hiddenObjects)
      .field("hiddenObjectsTexts", &ShowTextAction::hiddenObjectsTexts)
      .field("toDisable", &ShowTextAction::toDisable)
      .field("toEnableFirstBehaviours", &ShowTextAction::toEnableFirstBehaviours)
      .field("toEnableFirst", &ShowTextAction::toEnableFirst)
      .field("toEnableInit", &ShowTextAction::toEnableInit)
      .field("toEnableEnd", &ShowTextAction::toEnableEnd)
      .field("planeTransparency", &ShowTextAction::planeTransparency)
      .field("objectsTransparency", &ShowTextAction::objectsTransparency)
      .field("time", &ShowTextAction::time)
      .method("ActionSelected", &ShowTextAction::ActionSelected)
      .method("goBack", &ShowTextAction::goBack);
}

void ShowTextAction::ActionSelected() {
  if (!enabled()) return;
  // Stopping first keeps a fade out that is still running from writing the same alphas as the new
  // fade in.
  stopRoutine("panel");
  startRoutine("panel", showing());
}

void ShowTextAction::goBack() {
  stopRoutine("panel");
  startRoutine("panel", hiding());
}

namespace {
void setAlpha(engine::Renderer* r, float a) {
  if (!r) return;
  // Where a rich text sits on the same object, its own colour carries the alpha and the material
  // is left untouched.
  if (auto* text = r->getComponent<engine::RichText>()) {
    text->color.a = a;
    return;
  }
  auto m = r->material();
  engine::Color c = m->color();
  c.a = a;
  m->setColor(c);
}
void setAlpha(engine::RichText* t, float a) {
  if (t) t->color.a = a;
}
template <class T>
void setAlphas(const std::vector<engine::Ref<T>>& list, float a) {
  // The element type picks the overload, and both overloads skip null references.
  for (auto& r : list) setAlpha(r.get(), a);
}
}  // namespace

void ShowTextAction::setAlphas(float a) {
  // Cross-fade: at a = 0.5 with objectsTransparency 1 and planeTransparency 0.5, the panel's
  // objects get 0.5, the hidden ones 0.5 and the plane 0.25. The game:: prefix is needed because
  // this member hides the free function of the same name.
  game::setAlphas(objects, a * objectsTransparency);
  game::setAlphas(textObjects, a * objectsTransparency);
  game::setAlphas(hiddenObjects, 1 - a);
  game::setAlphas(hiddenObjectsTexts, 1 - a);
  setAlpha(plane.get(), a * planeTransparency);
}

void ShowTextAction::enableInputs(bool on) {
  auto apply = [on](engine::Component* c) {
    if (!c) return;
    // Inputs marked skipAutoEnabling keep whatever state they have.
    for (InputObject* input : c->object().getComponents<InputObject>())
      if (!input->skipAutoEnabling) input->setEnabled(on);
  };
  for (auto& r : objects) apply(r.get());
  for (auto& r : textObjects) apply(r.get());
}

engine::Routine ShowTextAction::showing() {
  // hiding() leaves these at their full alpha, so they are cleared before the switches below make
  // them visible; otherwise they would flash up for a frame.
  game::setAlphas(objects, 0);
  game::setAlphas(textObjects, 0);
  switchObjects(toEnableFirst, true);
  switchBehaviours(toEnableFirstBehaviours, true);
  co_yield nullptr;
  switchBehaviours(toDisable, false);
  switchObjects(toEnableInit, true);
  // With time 1 and frames of 0.25 s this sets 0, 0.25, 0.5 and 0.75; the exact 1 is set after the
  // loop. A time of 0 or less leaves at once.
  for (float elapsed = 0;; elapsed += static_cast<float>(world().deltaTime())) {
    float a = time > 0 ? elapsed / time : 1;
    if (a >= 1) break;
    setAlphas(a);
    co_yield nullptr;
  }
  setAlphas(1);
  switchBehaviours(toEnableEnd, true);
  // Inputs come last, so this routine does not make the panel respond before it is fully shown.
  enableInputs(true);
}

engine::Routine ShowTextAction::hiding() {
  // Inputs go off before the fade, so a press on the fading panel cannot trigger them.
  enableInputs(false);
  co_yield nullptr;
  switchBehaviours(toEnableEnd, false);
  for (float elapsed = 0;; elapsed += static_cast<float>(world().deltaTime())) {
    float a = time > 0 ? 1 - elapsed / time : 0;
    if (a <= 0) break;
    setAlphas(a);
    co_yield nullptr;
  }
  setAlphas(0);
  // The configured alphas are put back for the next use. No yield separates this from the switches
  // below, so both happen within the same frame.
  game::setAlphas(objects, objectsTransparency);
  game::setAlphas(textObjects, objectsTransparency);
  switchBehaviours(toDisable, true);
  switchBehaviours(toEnableFirstBehaviours, false);
  switchObjects(toEnableFirst, false);
  switchObjects(toEnableInit, false);
}

void GoBackShowText::describe(engine::TypeBuilder<GoBackShowText>& b) {
  b.field("caller", &GoBackShowText::caller).method("ActionSelected", &GoBackShowText::ActionSelected);
}

void GoBackShowText::update() {
  // getKey holds true on each frame the key is down, so this can call ActionSelected() many times
  // for one press.
  if (world().service<engine::Input>().getKey(engine::KeyCode::Escape)) ActionSelected();
}

void GoBackShowText::ActionSelected() {
  if (!canGoBack) return;
  // Cleared before the call: without it a held key would restart the fade out on every frame and
  // it would never finish.
  canGoBack = false;
  if (ShowTextAction* c = caller.get()) c->goBack();
}

void GoToLinkText::describe(engine::TypeBuilder<GoToLinkText>& b) {
  b.field("url", &GoToLinkText::url).method("ActionSelected", &GoToLinkText::ActionSelected);
}

void GoToLinkText::ActionSelected() { world().app().openURL(url); }

}  // namespace game
