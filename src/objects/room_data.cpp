#include "objects/room_data.h"

namespace game {

void RoomData::dataStream() {
  dataStringDictionary(dict, "objects");
  dataBool(quiltExpanded, "quilt");
  dataInt(quiltNumber, "quiltNumber");
}

void RoomData::loadOwners(const std::function<void(RoomData&)>& restore) {
  SaveHold hold(*this);
  if (restore) restore(*this);
}

void RoomData::reset() {
  dict.clear();
  quiltExpanded = true;
  quiltNumber = 0;
}

}  // namespace game
