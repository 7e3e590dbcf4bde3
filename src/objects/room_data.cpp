#include "objects/room_data.h"

#include "objects/object_owner_collection.h"

namespace game {

void RoomData::dataStream() {
  dataStringDictionary(dict, "objects");
  dataBool(quiltExpanded, "quilt");
  dataInt(quiltNumber, "quiltNumber");
}

void RoomData::loadOwners(const std::vector<ObjectOwnerCollection*>& collections) {
  loadingOwners = true;
  {
    SaveHold hold(*this);
    // A collection's load may place items; the table it reads is the one loaded, not one its own
    // placements change on the way.
    const StringDictionary saved = dict;
    for (ObjectOwnerCollection* c : collections)
      if (c) c->load(saved);
  }
  loadingOwners = false;
}

void RoomData::changedOwners(const std::vector<ObjectOwnerCollection*>& collections) {
  if (loadingOwners) return;
  for (ObjectOwnerCollection* c : collections)
    if (c) c->clear(dict);
  for (ObjectOwnerCollection* c : collections)
    if (c) c->save(dict);
  change();
}

void RoomData::reset() {
  dict.clear();
  quiltExpanded = true;
  quiltNumber = 0;
}

void RoomData::Reset() {
  reset();
  change();
}

}  // namespace game
