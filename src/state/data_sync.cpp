#include "state/data_sync.h"

namespace game {

void DataSync::DataSyncData::dataStream() {
  dataBool(updated, "updated", false);
  dataInt64(sync, "sync");
  dataInt(seed, "seed");
}

std::string DataSync::DataSyncData::ToString() const {
  return std::string("(") + (updated ? "True" : "False") + ", " + std::to_string(sync) + ", " + std::to_string(seed) +
         ")";
}

void DataSync::describe(engine::TypeBuilder<DataSync>& b) {
  b.field("dataSyncString", &DataSync::dataSyncString)
      .field("gameDataString", &DataSync::gameDataString)
      .field("languageDataString", &DataSync::languageDataString)
      .field("objectsDataString", &DataSync::objectsDataString)
      .field("snapshotNameAndroid", &DataSync::snapshotNameAndroid)
      .field("snapshotDescriptionAndroid", &DataSync::snapshotDescriptionAndroid)
      .field("pollingSeconds", &DataSync::pollingSeconds)
      .field("rescanStartAndroid", &DataSync::rescanStartAndroid)
      .field("alwaysSync", &DataSync::alwaysSync);
}

}  // namespace game
