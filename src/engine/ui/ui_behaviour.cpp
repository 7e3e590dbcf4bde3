/*
 * Ties a behaviour to the world's UiSystem while it watches for changes, and delivers layout hooks
 * to an object's running behaviours.
 */
#include "engine/ui/ui_behaviour.h"

#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace engine {

UIBehaviour::~UIBehaviour() {
  if (watchedBy_) watchedBy_->unwatch(this);
}

void UIBehaviour::watchChanges(bool on) {
  if (on && !watchedBy_) {
    watchedBy_ = &world().service<UiSystem>();
    watchedBy_->watch(this);
  } else if (!on && watchedBy_) {
    watchedBy_->unwatch(this);
    watchedBy_ = nullptr;
  }
}

namespace ui {
void notify(Object& object, UiHook hook, const char* name, bool descendants) {
  if (!object.activeInHierarchy()) return;
  // Collected as refs before any hook runs: a hook may destroy a later target, whose ref then
  // gives null and is passed over.
  std::vector<Ref<UIBehaviour>> targets;
  if (descendants) {
    for (UIBehaviour* b : object.getComponentsInChildren<UIBehaviour>()) targets.emplace_back(b);
  } else {
    for (UIBehaviour* b : object.getComponents<UIBehaviour>()) targets.emplace_back(b);
  }
  for (auto& r : targets)
    if (UIBehaviour* b = r.get(); b && b->isActiveAndEnabled()) b->world().guardedCall(b, name, [&] { (b->*hook)(); });
}
}  // namespace ui

}  // namespace engine
