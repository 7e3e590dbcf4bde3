#pragma once
// IncrementDaysObject: beside an item descriptor, it stops the item from being sold once the baby is old
// enough: the game-day number of the "objectives" record plus the baby's extra days of "babyStatus" has
// reached maximumDaysToBuy. Scene data binds SetupObject to the descriptor's beforeBuyable; a purchase
// (whenBought) checks again and has the viewer redraw the item when it is now barred.
#include "engine/ref.h"
#include "engine/registry.h"
#include "scene/extended_behaviour.h"

namespace game {

class ObjectViewer;
class ObjectViewerInfo;

class IncrementDaysObject : public ExtendedBehaviour {
 public:
  using Base = ExtendedBehaviour;
  static void describe(engine::TypeBuilder<IncrementDaysObject>& b);

  engine::Ref<ObjectViewer> viewer;  // the viewer showing the item
  int maximumDaysToBuy = 0;
  engine::Ref<ObjectViewerInfo> info;  // run time: the descriptor on the same object
  bool setup = false;                  // run time

  // The game day plus the baby's extra days. A store without either record throws std::runtime_error.
  int Days();
  // Once: finds the descriptor and listens to its purchases.
  void Setup();
  // Setup(), then bars the item from sale once Days() has reached maximumDaysToBuy. A missing record is an
  // error line and leaves the item as it is.
  void SetupObject();
  // After a purchase: SetupObject(), and the viewer redraws the item when it is now barred.
  void BuyAction();
  bool IsTimeElapsed() { return Days() >= maximumDaysToBuy; }

  void onDestroy() override;

 private:
  int listener_ = -1;
};

}  // namespace game
