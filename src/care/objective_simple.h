#pragma once
// Objectives completed by one event. ObjectiveSimple: an action completes it; its parameter text is "0" or
// "1". ObjectiveStore: done once every one of its object viewers is empty (the flag is set at every read of
// done, without payment). ObjectivePlaceObject: the day draws one of its candidate items that suits the baby
// and links the item to it; the room slot that receives the item completes it. Its text is the item's index,
// a blank and "0" or "1".
#include <string>
#include <vector>

#include "care/objective.h"
#include "engine/random.h"

namespace game {

class ObjectViewer;
class ObjectViewerInfo;

class ObjectiveSimple : public Objective {
 public:
  using Base = Objective;
  static void describe(engine::TypeBuilder<ObjectiveSimple>& b) {}

  void reset(int numDays) override;
  void parameterSet() override;
  void doneTrigger() override;
};

class ObjectiveStore : public ObjectiveSimple {
 public:
  using Base = ObjectiveSimple;
  static void describe(engine::TypeBuilder<ObjectiveStore>& b);

  std::vector<engine::Ref<ObjectViewer>> viewers;

  void testGoDone() override;
};

class ObjectivePlaceObject : public ObjectiveSimple {
 public:
  using Base = ObjectiveSimple;
  static void describe(engine::TypeBuilder<ObjectivePlaceObject>& b);
  ObjectivePlaceObject();

  std::vector<engine::Ref<ObjectViewerInfo>> objects;  // the candidate items
  std::string basePlace = "objective_place_";
  std::string baseObject = "objective_obj_";

  engine::Ref<ObjectViewerInfo> obj;  // the drawn item

  // The number of candidates that suit the baby.
  int weight() override;
  void reset(int numDays) override;
  void parameterSet() override;
  void doneTrigger() override;
  // 0: where the item goes; any other index: what it is; "" without an item.
  std::string ToString(int index) override;

 private:
  // Clears the previous item's link and links `item` (none: no item).
  void link(ObjectViewerInfo* item);
  engine::Random random_;
};

}  // namespace game
