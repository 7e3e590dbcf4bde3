#pragma once
// Base of the interface components, with the interface's layout hooks. Each hook is a virtual call on the
// behaviours of one object that are enabled on an active object (UIBehaviour subclasses only; game components
// that need a hook derive from UIBehaviour):
//   onRectTransformDimensionsChange  this object's rectangle changed size or pivot (at once, inside the change)
//   onTransformParentChanged         this object was moved under another parent (noticed at the next read of its
//                                    RectTransform or at the interface pass after late update, whichever is first)
//   onCanvasGroupChanged             a CanvasGroup on this object or an ancestor changed a value or its enabled
//                                    flag (noticed at the interface pass after late update)
//   onCanvasHierarchyChanged         a Canvas on this object or an ancestor was enabled or disabled, or the object
//                                    was moved under another parent
#include "engine/component.h"

namespace engine {

class UiSystem;

class UIBehaviour : public Behaviour {
 public:
  using Base = Behaviour;
  ~UIBehaviour() override;
  virtual void onRectTransformDimensionsChange() {}
  virtual void onTransformParentChanged() {}
  virtual void onCanvasGroupChanged() {}
  virtual void onCanvasHierarchyChanged() {}
  // Engine side: called at every interface pass (after late update) while watching, to notice changed values.
  virtual void pollChanges() {}

 protected:
  // Starts or stops the calls of pollChanges.
  void watchChanges(bool on);

 private:
  UiSystem* watchedBy_ = nullptr;
};

namespace ui {
using UiHook = void (UIBehaviour::*)();
// Calls the hook on the running UIBehaviours of `object` (and, when asked, of its active descendants).
void notify(Object& object, UiHook hook, const char* name, bool descendants = false);
}  // namespace ui

}  // namespace engine
