#pragma once
// Switching configured lists of behaviours and scene objects on and off; entries that no longer exist are
// skipped.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace game {

// Behaviours of any kind (renderers, input objects...).
template <class T>
void switchBehaviours(const std::vector<engine::Ref<T>>& list, bool on) {
  for (const auto& r : list)
    if (engine::Behaviour* b = r.get()) b->setEnabled(on);
}

inline void switchObjects(const std::vector<engine::Ref<engine::Object>>& list, bool active) {
  for (const auto& r : list)
    if (engine::Object* o = r.get()) o->setActive(active);
}

}  // namespace game
