#pragma once
// RoomData: the saved room, section "room": which item is placed in each room slot, whether the cot quilt
// is folded back and which quilt is in use.
#include <string>
#include <vector>

#include "state/base_data.h"

namespace game {

class ObjectOwnerCollection;

class RoomData : public BaseData {
 public:
  StringDictionary dict;       // "objects": slot owner key -> item key of the object placed there
  bool quiltExpanded = true;   // "quilt": the quilt is folded back (the baby is not covered)
  int quiltNumber = 0;         // "quiltNumber": the quilt in use
  bool loadingOwners = false;  // not saved: placements are being restored

  void dataStream() override;
  std::string ToString() const override { return "RoomData"; }
  // Restores the placements of each collection in order; nothing is saved meanwhile.
  void loadOwners(const std::vector<ObjectOwnerCollection*>& collections);
  // Writes the current placements of the given collections and saves the store; ignored while restoring.
  // The entries of other collections that share the record are kept.
  void changedOwners(const std::vector<ObjectOwnerCollection*>& collections);
  // Empty table, quilt folded back, quilt 0; does not save. Reset() also saves.
  void reset();
  void Reset();
};

}  // namespace game
