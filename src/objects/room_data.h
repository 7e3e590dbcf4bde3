#pragma once
// RoomData: the saved room, section "room": which item is placed in each room slot, whether the cot quilt
// is folded back and which quilt is in use.
#include <functional>
#include <string>

#include "state/base_data.h"

namespace game {

class RoomData : public BaseData {
 public:
  StringDictionary dict;      // "objects": slot owner key -> item key of the object placed there
  bool quiltExpanded = true;  // "quilt": the quilt is folded back (the baby is not covered)
  int quiltNumber = 0;        // "quiltNumber": the quilt in use

  void dataStream() override;
  std::string ToString() const override { return "RoomData"; }
  // Restores the placed objects of the room's slot collections (`restore` does it for all of them);
  // the record saves nothing while it runs.
  void loadOwners(const std::function<void(RoomData&)>& restore);
  // Empty table, quilt folded back, quilt 0; does not save.
  void reset();
};

}  // namespace game
