/*
 * Bars an item from sale by comparing the baby's age in days with a limit. The result goes into
 * the descriptor's forceAvoidBuy, and a purchase triggers the same check followed by a redraw
 * through the viewer.
 */
#include "state/increment_days_object.h"

#include <stdexcept>

#include "care/objective_manager.h"
#include "engine/component_log.h"
#include "objects/object_viewer.h"
#include "state/baby_status_data.h"
#include "state/object_viewer_info.h"

namespace game {

void IncrementDaysObject::describe(engine::TypeBuilder<IncrementDaysObject>& b) {
  b.field("viewer", &IncrementDaysObject::viewer)
      .field("maximumDaysToBuy", &IncrementDaysObject::maximumDaysToBuy)
      .method("Setup", &IncrementDaysObject::Setup)
      .method("SetupObject", &IncrementDaysObject::SetupObject)
      .method("BuyAction", &IncrementDaysObject::BuyAction);
}

int IncrementDaysObject::Days() {
  auto* objectives = DataType<ObjectiveManager::ObjectiveData>();
  auto* status = DataType<BabyStatusData>();
  if (!objectives || !status) throw std::runtime_error("no save store");
  // Added in 64 bits, so two large day counts cannot overflow before the result is brought back to
  // int.
  return saturatedInt(int64_t{objectives->daysNumber()} + status->extraDays);
}

void IncrementDaysObject::Setup() {
  if (setup) return;
  // Set before the lookup, so a missing descriptor is reported once and not on each check.
  setup = true;
  info = getComponent<ObjectViewerInfo>();
  if (ObjectViewerInfo* i = info.get()) listener_ = i->whenBought.listeners.add([this] { BuyAction(); });
  else engine::logError(*this, "no ObjectViewerInfo on this object: nothing to bar from sale");
}

void IncrementDaysObject::SetupObject() {
  Setup();
  ObjectViewerInfo* i = info.get();
  if (!i) return;
  try {
    // With a limit of 30, day 28 plus 2 extra days bars the item. If Days() throws, the assignment
    // does not happen and the old flag stays.
    i->forceAvoidBuy = IsTimeElapsed();
  } catch (const std::exception& e) {
    engine::logError(*this, std::string("the item's age limit is not checked: ") + e.what());
  }
}

void IncrementDaysObject::BuyAction() {
  SetupObject();
  ObjectViewerInfo* i = info.get();
  ObjectViewer* v = viewer.get();
  if (!i || !v || !i->forceAvoidBuy) return;
  v->applyItemLook(i->object(), {i->buyed(), i->consumable, i->draggable, i->forceAvoidBuy});
}

void IncrementDaysObject::onDestroy() {
  // The descriptor may already be gone, and listener_ is still -1 if no listener was added.
  if (ObjectViewerInfo* i = info.get(); i && listener_ >= 0) i->whenBought.listeners.remove(listener_);
}

}  // namespace game
