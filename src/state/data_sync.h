#pragma once
// DataSync: the cloud copy of the save. Only its saved record is here so far.
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/registry.h"
#include "state/base_data.h"

namespace game {

class DataSync : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The saved record, section "sync", in the local store and in the mirror.
  class DataSyncData : public BaseData {
   public:
    bool updated = false;  // the local copy has changes the cloud copy lacks (never marks the record)
    int64_t sync = -1;     // sync counter; -1 never synced
    int seed = 0;          // lineage of the save; 0 none yet
    void dataStream() override;
    // "(updated, sync, seed)" with updated as True or False.
    std::string ToString() const override;
  };

  static void describe(engine::TypeBuilder<DataSync>& b);

  std::string dataSyncString = "sync";
  std::string gameDataString = "game";
  std::string languageDataString = "language";
  std::string objectsDataString = "objects";
  std::string snapshotNameAndroid = "default";
  std::string snapshotDescriptionAndroid = "default save";
  // Set once any cloud load has finished since launch, successfully or not; not saved.
  static inline bool atLeastOneLoad = false;

  float pollingSeconds = 600;
  float rescanStartAndroid = 1;
  bool alwaysSync = true;

  // Requests that the cloud work acts on; the transfers come with the cloud copy itself.
  int forcedUpdates = 0;  // forceUpdate(true) calls not yet served
  int syncRequests = 0;   // startDataSync calls not yet served
  void forceUpdate(bool force) {
    if (force) ++forcedUpdates;
  }
  void startDataSync(bool force) { ++syncRequests; }
  // Raised with the outcome when a load of the cloud copy has finished; listeners add and remove themselves.
  engine::Event<bool> loaded;
};

}  // namespace game
