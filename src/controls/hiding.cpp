/*
 * Switches components and canvas groups off and on as the owning component is enabled, disabled,
 * updated or sent a message. HideBaby lists what it turned off, so that disabling it can undo the
 * enabling; the other classes keep no such record and set the state outright. References that no
 * longer resolve are skipped.
 */
#include "controls/hiding.h"

#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace game {

namespace {
template <class T>
void hideAll(engine::Object& root, std::vector<engine::Ref<T>>& hidden) {
  for (T* c : root.getComponentsInChildren<T>(false))
    if (c->enabled()) {
      hidden.emplace_back(c);
      c->setEnabled(false);
    }
}
template <class T>
void restoreAll(std::vector<engine::Ref<T>>& hidden) {
  for (auto& r : hidden)
    if (T* c = r.get()) c->setEnabled(true);
  // Emptied so that the next round does not switch on components listed in an earlier one.
  hidden.clear();
}
}  // namespace

void HideBaby::onEnable() {
  hideAll(object(), renderers);
  hideAll(object(), audioSources);
  hideAll(object(), dropAreas);
  hideAll(object(), colliders);
}

void HideBaby::onDisable() {
  restoreAll(renderers);
  restoreAll(audioSources);
  restoreAll(dropAreas);
  restoreAll(colliders);
}

// The tag is searched on each call, and objects without a canvas group are passed over.
void DisableMainGUI::setInteractable(bool on) {
  for (engine::Object* o : world().findObjectsWithTag("mainGUI"))
    if (auto* group = o->getComponent<engine::CanvasGroup>()) group->interactable = on;
}

void ActivateInBook::describe(engine::TypeBuilder<ActivateInBook>& b) {
  b.field("dragAnimation", &ActivateInBook::dragAnimation)
      .field("requireExpansion", &ActivateInBook::requireExpansion)
      .field("behaviours", &ActivateInBook::behaviours)
      .method("draggedExpansion", &ActivateInBook::draggedExpansion)
      .method("changeExpansion", &ActivateInBook::changeExpansion);
}

// A missing book counts as closed: the behaviours then go on with requireExpansion false and stay
// off with true.
bool ActivateInBook::actived() const {
  const DragAnimation* book = dragAnimation.get();
  return requireExpansion == (book && book->expanded);
}

void ActivateInBook::setup(bool enable) {
  for (auto& r : behaviours)
    if (engine::Behaviour* b = r.get()) b->setEnabled(enable);
}

void DisableWhenWithText::describe(engine::TypeBuilder<DisableWhenWithText>& b) {
  b.field("disable", &DisableWhenWithText::disable);
}

void DisableWhenWithText::start() { text = getComponent<engine::RichText>(); }

void DisableWhenWithText::update() {
  const engine::RichText* t = text.get();
  // Without a text component the behaviour is enabled, as for an empty text.
  if (engine::Behaviour* b = disable.get()) b->setEnabled(!t || t->text.empty());
}

}  // namespace game
