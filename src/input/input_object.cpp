/*
 * Links a scene object's gesture handlers to the scene's input stack. prepare finds the stack and
 * the handlers and is repeated by the methods that need them, so the handler lists can be asked
 * for before awake has run. The first enabling that finds a stack registers the object, and
 * disabling does not undo this, so a disabled object stays registered until it is destroyed.
 */
#include "input/input_object.h"

#include <algorithm>

#include "engine/component_log.h"
#include "input/input_specialization.h"
#include "input/input_stack.h"
#include "scene/swap_scene.h"

namespace game {

void InputObject::describe(engine::TypeBuilder<InputObject>& b) {
  b.field("priority", &InputObject::priority)
      .field("skipNextEnabling", &InputObject::skipNextEnabling)
      .field("skipAutoEnabling", &InputObject::skipAutoEnabling)
      .field("skipAllEnabling", &InputObject::skipAllEnabling)
      .field("rescanInEnabling", &InputObject::rescanInEnabling)
      .field("locked", &InputObject::locked)
      .field("specializations", &InputObject::specializations)
      .field("reorderSpecializations", &InputObject::reorderSpecializations)
      .field("autoIncludeBack", &InputObject::autoIncludeBack);
}

namespace {
// Higher priority first; equal ones keep their order, and an empty reference counts as 0.
void sortByPriority(std::vector<engine::Ref<InputSpecialization>>& list) {
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    float pa = a ? a->priority() : 0, pb = b ? b->priority() : 0;
    return pa > pb;
  });
}
}  // namespace

void InputObject::prepare() {
  if (!inputStack)
    if (SwapScene* scene = SwapScene::GetScene(&transform())) inputStack = scene->inputStack();
  if (specializations.empty()) {
    for (InputSpecialization* s : object().getComponents<InputSpecialization>()) specializations.emplace_back(s);
    sortByPriority(specializations);
  } else if (reorderSpecializations) {
    // Sorted again on each call, so a priority changed at run time takes effect.
    sortByPriority(specializations);
  }
}

std::vector<InputSpecialization*> InputObject::getAllTheElements() {
  prepare();
  std::vector<InputSpecialization*> out;
  for (auto& s : specializations)
    if (s) out.push_back(s.get());
  return out;
}

std::vector<InputSpecialization*> InputObject::elements() {
  prepare();
  std::vector<InputSpecialization*> out;
  auto offer = [&](InputSpecialization* s) {
    // A locked object's handlers need only be alive, and that includes the stack's back handlers
    // offered below.
    if (s && (locked ? s->isAlive() : s->askable())) out.push_back(s);
  };
  if (autoIncludeBack && inputStack)
    for (auto& s : inputStack->backSpecializations) offer(s.get());
  for (auto& s : specializations) offer(s.get());
  return out;
}

void InputObject::awake() { prepare(); }

void InputObject::onEnable() {
  prepare();
  if (!added) {
    if (inputStack) {
      inputStack->addInput(this);
      added = true;
    } else {
      // added stays false, so the next enabling tries again.
      engine::logWarning(*this, "the scene has no input stack to register with");
    }
  }
  if (rescanInEnabling) sendMessageUpwards("rescanInputStack");
  // skipNextEnabling works once and is then cleared: with its default of true, the first enabling
  // leaves the handlers alone and the second turns them on, unless skipAllEnabling is set.
  if (skipNextEnabling || skipAllEnabling) {
    skipNextEnabling = false;
    return;
  }
  for (auto& s : specializations)
    if (s) s->setEnabled(true);
}

void InputObject::onDisable() {
  prepare();
  if (skipAllEnabling) return;
  for (auto& s : specializations)
    if (s) s->setEnabled(false);
}

void InputObject::onDestroy() {
  if (inputStack) inputStack->removeInput(this);
}

}  // namespace game
