#pragma once
// One touchable thing of a scene: the unit the input stack registers, orders and switches. It gathers the
// gesture handlers of its object and registers with the scene's stack at its first enabling; from then on its
// enabled state drives its handlers' (unless told to leave them alone).
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"

namespace game {

class InputSpecialization;
class InputStack;

class InputObject : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<InputObject>& b);

  // Configured.
  float priority = 0;             // order in the stack, higher first
  bool skipNextEnabling = true;   // the next enabling leaves the handlers' enabled states alone
  bool skipAllEnabling = false;   // enabling and disabling never touch the handlers
  bool rescanInEnabling = false;  // enabling sends "rescanInputStack" upwards
  bool locked = false;            // served, with all its handlers, even while inactive or disabled
  std::vector<engine::Ref<InputSpecialization>> specializations;  // asked in this order; empty: found on the object
  bool reorderSpecializations = false;  // sort a configured list by descending handler priority
  bool autoIncludeBack = false;         // the stack's back handlers are asked before the object's own
  bool skipAutoEnabling = false;        // panels that switch input objects on and off leave this one alone

  // Run time.
  engine::Ref<InputStack> inputStack;
  bool added = false;

  // Every handler, in list order, whatever its state.
  std::vector<InputSpecialization*> getAllTheElements();
  // The handlers to ask: the back handlers (with autoIncludeBack), then the object's own; each only while
  // enabled on an active object, or locked, or while the object is locked.
  std::vector<InputSpecialization*> elements();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void prepare();
};

}  // namespace game
