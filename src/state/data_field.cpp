/*
 * Turns a section's type into a concrete record and moves that record between the section and the
 * save text. The record is created by whichever of data(), init() or read() needs it first, and
 * each path that installs one also points its dataField back at the section. Binding to a store is
 * a separate step: change() before the binding only leaves a flag, which initialize() replays once
 * it is given a store.
 */
#include "state/data_field.h"

#include "baby/character_manage_dresses.h"
#include "care/objective_manager.h"
#include "engine/log.h"
#include "objects/room_data.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/data_sync.h"
#include "state/game_data.h"
#include "state/objects_data.h"
#include "state/play_games.h"
#include "state/save_text.h"
#include "text/language.h"

namespace game {

void DataField::describe(engine::TypeBuilder<DataField>& b) {
  // "type" names the component's class in scene data, so the section type is set as "fieldType".
  b.field("fieldName", &DataField::fieldName).field("fieldType", &DataField::type);
}

std::unique_ptr<BaseData> DataField::makeRecord(Type type) {
  switch (type) {
    case Type::RoomData: return std::make_unique<RoomData>();
    case Type::BabyData: return std::make_unique<BabyData>();
    case Type::LanguageData: return std::make_unique<Language::LanguageData>();
    case Type::GameData: return std::make_unique<GameData>();
    case Type::ObjectiveData: return std::make_unique<ObjectiveManager::ObjectiveData>();
    case Type::BabyStatusData: return std::make_unique<BabyStatusData>();
    case Type::ObjectsData: return std::make_unique<ObjectsData>();
    case Type::PlayGamesData: return std::make_unique<PlayGames::PlayGamesData>();
    case Type::DressingData: return std::make_unique<CharacterManageDresses::DressingData>();
    case Type::DataSync: {
      auto record = std::make_unique<DataSync::DataSyncData>();
      // A negative counter sends DataSync::lateLoad() into its never-synced branch.
      record->sync = -1;
      return record;
    }
    case Type::Unknown:
    case Type::SocialData: return nullptr;
  }
  return nullptr;
}

BaseData* DataField::data() {
  initialize(nullptr, false);
  init();
  if (obj) obj->dataField = this;
  return obj.get();
}

void DataField::setData(std::unique_ptr<BaseData> record) {
  initialize(nullptr, false);
  obj = std::move(record);
  if (obj) obj->dataField = this;
}

void DataField::init() {
  if (obj) return;
  obj = makeRecord(type);
  if (obj) obj->dataField = this;
}

void DataField::initialize(Data* store, bool) {
  if (initialized) return;
  // Without a store only onInit() runs and initialized stays false, so a later call can still
  // bind. Until then onInit() runs again on each data() or setData().
  if (store) {
    _data = store;
    // Has to be set before change(), which tests it; otherwise the pending change would merely be
    // noted again.
    initialized = true;
    if (changed) change();
  }
  onInit();
}

void DataField::change() {
  if (initialized && _data) {
    changed = false;
    _data->sectionChanged(this);
  } else {
    changed = true;
  }
}

void DataField::read(engine::Json& root) {
  init();
  if (!obj) return;
  auto member = root.find(fieldName);
  if (member == root.end()) return;
  if (!member->is_object()) {
    engine::Log::warning("Save section \"" + fieldName + "\" is not a JSON object; the record keeps its values");
    return;
  }
  try {
    // The member is moved out of root, so the same root cannot supply this section twice. An
    // exception ends here, so one bad section does not stop the caller.
    obj->load(std::make_shared<engine::Json>(std::move(*member)));
  } catch (const std::exception& e) {
    engine::Log::error("Save section \"" + fieldName + "\" could not be loaded: " + e.what());
  }
}

void DataField::write(SaveSections& root) {
  if (!obj) return;
  root.set(fieldName, obj->saveSection());
}

bool DataField::changeSync() { return obj ? obj->changeSync() : false; }

void DataField::discardChanges() {
  if (obj) obj->discardChanges();
}

}  // namespace game
