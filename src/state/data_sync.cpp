/*
 * Keeps the local store and one cloud saved game in step through an in-memory mirror store. A load
 * runs from cloudRead() through the static onSnapshotLoaded event to snapshotLoaded() and
 * lateLoad(), which compares the two sync records and then takes the cloud copy, uploads the local
 * one or marks a conflict. An upload runs the other way: refreshMirrorFromLocal() copies the local
 * text into the mirror and cloudWrite() sends the mirror's text. The stores have to be bound by
 * start() before either direction can finish its work.
 */
#include "state/data_sync.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/services/game_services.h"
#include "engine/world.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/data_field.h"
#include "state/game_data.h"
#include "state/objects_data.h"
#include "state/play_games.h"
#include "text/language.h"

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
  b.field("syncData", &DataSync::syncData)
      .field("dataSyncString", &DataSync::dataSyncString)
      .field("gameDataString", &DataSync::gameDataString)
      .field("languageDataString", &DataSync::languageDataString)
      .field("objectsDataString", &DataSync::objectsDataString)
      .field("snapshotNameAndroid", &DataSync::snapshotNameAndroid)
      .field("snapshotDescriptionAndroid", &DataSync::snapshotDescriptionAndroid)
      .field("startScene", &DataSync::startScene)
      .field("pollingSeconds", &DataSync::pollingSeconds)
      .field("rescanStartAndroid", &DataSync::rescanStartAndroid)
      .field("alwaysSync", &DataSync::alwaysSync)
      .method("startDataSync", &DataSync::startDataSync)
      .method("stopDataSync", &DataSync::stopDataSync)
      .method("loadNow", &DataSync::loadNow)
      .method("updateData", &DataSync::updateData)
      .method("forceUpdate", &DataSync::forceUpdate)
      .method("discardUpdate", &DataSync::discardUpdate)
      .method("SaveOnCloud", &DataSync::SaveOnCloud)
      .method("manageConflict", &DataSync::manageConflict);
}

DataSync::DataSync() = default;
DataSync::~DataSync() = default;

void DataSync::resetStatics() {
  onSnapshotLoaded.clear();
  onSnapshotSaved.clear();
  atLeastOneLoad = false;
}

// ---- set-up ----

void DataSync::setup() {
  // Loads and saves call this as well as awake(). Without the flag the listeners would be added
  // again and one cloud result would be handled several times.
  if (setupDone) return;
  setupDone = true;
  loadedListener_ = loaded.add([](bool) { atLeastOneLoad = true; });
  onSnapshotLoaded.add(this, &DataSync::snapshotLoaded);
  onSnapshotSaved.add(this, &DataSync::snapshotSaved);
}

void DataSync::awake() { setup(); }

void DataSync::onDestroy() {
  if (!setupDone) return;
  // The events are static and outlive this object, so its listeners have to leave them here.
  onSnapshotLoaded.remove(this, &DataSync::snapshotLoaded);
  onSnapshotSaved.remove(this, &DataSync::snapshotSaved);
}

void DataSync::start() {
  if (!bindStores()) return;
  GameData* game = data->getData<GameData>(gameDataString);
  if ((game && game->autoSync) || alwaysSync) startRoutine(std::string("startLate"), startLate());
}

bool DataSync::bindStores() {
  // A configured scene root wins over the current one. The reference is needed only for this
  // binding and is dropped afterwards.
  SwapScene* root = startScene ? startScene.get() : SwapScene::GetScene();
  if (root) {
    data = root->data();
    playGames = root->playGames();
  }
  startScene.reset();
  if (!data) {
    engine::Log::error("DataSync on \"" + object().name() + "\" found no save store to mirror; the cloud copy is off");
    return false;
  }
  makeMirror();
  return true;
}

// The mirror has the local store's sections and never writes: saving is off and its files are in memory.
void DataSync::makeMirror() {
  // A configured mirror skips the building but still gets the settings below, so it does not write
  // to the real files either.
  if (!syncData) {
    // One level down, so that the scene roots' look-up of the save store among the manager's children
    // never takes the mirror.
    engine::Object* holder = world().createObject("cloud copy", &object());
    engine::Object* o = world().createObject("mirror", holder);
    auto* mirror = o->addComponent<Data>();
    for (auto& f : data->fields) {
      if (!f) continue;
      engine::Object* section = world().createObject(f->fieldName, o);
      auto* copy = section->addComponent<DataField>();
      copy->fieldName = f->fieldName;
      copy->type = f->type;
      mirror->fields.emplace_back(copy);
      // The store's direct references are matched by identity, so the mirror's point at its own
      // copies and not at the local sections.
      if (f == data->dataSync) mirror->dataSync = copy;
      if (f == data->gameData) mirror->gameData = copy;
    }
    syncData = mirror;
  }
  Data* mirror = syncData.get();
  mirror->skipSaving = true;
  mirror->instantiateBackups = false;
  mirror->progressiveSaves.clear();
  mirrorFiles_ = std::make_unique<engine::MemoryFileSystem>();
  // The store is handed a raw pointer, so mirrorFiles_ has to live as long as the mirror uses it.
  mirror->setFileSystem(mirrorFiles_.get());
}

DataSync::DataSyncData* DataSync::dataSyncLocal() const {
  return data ? data->getData<DataSyncData>(dataSyncString) : nullptr;
}
DataSync::DataSyncData* DataSync::dataSyncRemote() const {
  return syncData ? syncData->getData<DataSyncData>(dataSyncString) : nullptr;
}

bool DataSync::signedIn() { return PlayGames::PlayGamesIsSignedIn(world()); }
bool DataSync::connected() { return playGames && playGames->isConnected(); }
void DataSync::sendPoints() {
  if (playGames) playGames->SendPoints(false);
}

// ---- polling ----

engine::Routine DataSync::startLate() {
  for (;;) {
    if (connected()) {
      // startDataSync() stops this very routine by name, so nothing but the return may follow it.
      startDataSync(false);
      co_return;
    }
    co_yield engine::WaitSeconds{rescanStartAndroid};
  }
}

void DataSync::startDataSync(bool) {
  // Stopping first leaves at most one polling loop, and also ends a startLate() that is still
  // waiting for the connection.
  stopDataSync();
  inUpdating = true;
  GameData* game = data ? data->getData<GameData>(gameDataString) : nullptr;
  if ((game && game->autoSync) || alwaysSync) startRoutine(std::string("dataSyncCoroutine"), dataSyncCoroutine());
}

engine::Routine DataSync::dataSyncCoroutine() {
  for (;;) {
    GameData* game = data ? data->getData<GameData>(gameDataString) : nullptr;
    // The setting is read anew on each pass, so switching autoSync off takes effect at the next
    // one. With alwaysSync alone the loop keeps running but loads nothing. A pass is skipped while
    // a counted load is in flight.
    if (game && game->autoSync && currentLoadings <= 0) load();
    co_yield engine::WaitSeconds{pollingSeconds};
  }
}

void DataSync::stopDataSync() {
  stopRoutine("startLate");
  stopRoutine("dataSyncCoroutine");
  inUpdating = false;
}

void DataSync::loadNow() {
  if (currentLoadings <= 0) load();
}

void DataSync::updateData() {
  if (currentLoadings <= 0) load();
}

void DataSync::load() {
  setup();
  // Counted before the sign-in check because snapshotLoaded() lowers the count for failures too: a
  // signed-out call goes from 0 to 1 and back to 0.
  currentLoadings += 1;
  if (signedIn()) cloudRead();
  else onSnapshotLoaded.raise(false, "Failure in requesting game data: not signed in");
}

void DataSync::Load() {
  setup();
  if (signedIn()) cloudRead();
  else onSnapshotLoaded.raise(false, "Failure in requesting game data: not signed in");
}

// ---- the cloud's saved game ----

namespace {
const char* statusName(engine::ServiceStatus s) {
  switch (s) {
    case engine::ServiceStatus::Ok: return "ok";
    case engine::ServiceStatus::NotSetUp: return "not set up";
    case engine::ServiceStatus::NotSignedIn: return "not signed in";
    case engine::ServiceStatus::Offline: return "offline";
    case engine::ServiceStatus::Cancelled: return "cancelled";
    case engine::ServiceStatus::NotFound: return "not found";
    case engine::ServiceStatus::Failed: return "failed";
  }
  return "failed";
}
}  // namespace

void DataSync::cloudRead() {
  auto* client = &world().service<engine::GameServices>();
  // The callbacks hold the client but not this object. Results travel through the static events,
  // so an answer arriving after this object is destroyed does not touch it.
  client->open(snapshotNameAndroid, [client](engine::ServiceStatus status, engine::SavedGameHandle handle) {
    if (status != engine::ServiceStatus::Ok || !handle.valid) {
      onSnapshotLoaded.raise(false, std::string("Failure in requesting game data: ") + statusName(status));
      return;
    }
    client->read(handle, [](std::string bytes) { onSnapshotLoaded.raise(true, decodeUtf16(bytes)); });
  });
}

void DataSync::cloudWrite() {
  Data* mirror = syncData.get();
  if (!mirror) {
    onSnapshotSaved.raise(false, "Failure in requesting game data while saving: no cloud copy");
    return;
  }
  // The text is fixed before the saved game is opened, so changes made to the mirror while the
  // open is pending do not get into this upload.
  const std::string bytes = encodeUtf16(Data::composeData(mirror->writeString()));
  auto* client = &world().service<engine::GameServices>();
  client->open(snapshotNameAndroid, [client, bytes, description = snapshotDescriptionAndroid](
                                        engine::ServiceStatus status, engine::SavedGameHandle handle) {
    if (status != engine::ServiceStatus::Ok || !handle.valid) {
      onSnapshotSaved.raise(false, std::string("Failure in requesting game data while saving: ") + statusName(status));
      return;
    }
    client->commit(handle, bytes, description, [](bool ok) {
      if (ok) onSnapshotSaved.raise(true, "");
      else onSnapshotSaved.raise(false, "Failure in writing game data: failed");
    });
  });
}

void DataSync::snapshotLoaded(bool ok, std::string text) {
  // Results of the uncounted Load() arrive here too; the floor keeps the count from going below 0.
  currentLoadings = std::max(0, currentLoadings - 1);
  if (ok) {
    lateLoad(std::move(text), false);
  } else {
    engine::Log::info("cloud: " + text);
    loaded.raise(false);
  }
}

void DataSync::snapshotSaved(bool ok, std::string text) {
  if (!ok) engine::Log::info("cloud: " + text);
  saved.raise(ok);
}

std::string DataSync::encodeUtf16(const std::string& utf8) {
  std::u16string units;
  // The unchecked conversion below requires well-formed UTF-8, so malformed sequences are replaced
  // first.
  const std::string valid = utf8::replace_invalid(utf8);
  utf8::unchecked::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    // Low byte first: U+1F600 becomes the units D83D DE00 and the bytes 3D D8 00 DE.
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  return bytes;
}

std::string DataSync::decodeUtf16(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() / 2);
  auto unit = [&](size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  };
  // Rounded down to even so that unit() never reads past the end: 5 bytes give 4 here, and the
  // fifth is handled after the loop.
  const size_t n = bytes.size() / 2 * 2;
  for (size_t i = 0; i < n; i += 2) {
    uint32_t c = unit(i);
    // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step skips
    // the second unit, which would otherwise count as unpaired.
    if (c >= 0xD800 && c < 0xDC00 && i + 2 < n && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    utf8::unchecked::append(c, std::back_inserter(out));
  }
  if (bytes.size() % 2 != 0) utf8::unchecked::append(0xFFFDu, std::back_inserter(out));
  return out;
}

// ---- reconciliation ----

bool DataSync::readIntoMirror(const std::string& snapshot) {
  // Empty text counts as not read, which lateLoad() answers by uploading the local copy unless a
  // conflict is waiting.
  if (snapshot.empty() || !syncData) return false;
  try {
    const std::string json = Data::getData(snapshot);
    // Compared before readString(), so a text with a wrong checksum leaves the mirror as it was.
    if (auto line = Data::getMD5(snapshot); line && *line != Data::md5(json)) return false;
    if (!syncData->readString(json, false)) return false;
  } catch (const std::exception&) {
    return false;
  }
  mirrorFilled_ = true;
  return true;
}

void DataSync::lateLoad(std::optional<std::string> snapshot, bool force) {
  if (!connected() && !force) {
    loaded.raise(false);
    return;
  }
  const bool read = snapshot ? readIntoMirror(*snapshot) : true;
  // The mirror has already taken the newer text, so a later choice of the cloud copy gets the
  // latest one read. The question itself stays open until forceUpdate() or discardUpdate() clears
  // it.
  if (conflicting) {
    loaded.raise(false);
    return;
  }
  DataSyncData* L = dataSyncLocal();
  DataSyncData* R = dataSyncRemote();
  if (!L || !R) {
    engine::Log::error("DataSync: no \"" + dataSyncString + "\" record to reconcile the cloud copy with");
    loaded.raise(false);
    return;
  }
  // At least one side has no usable counter. With local -1 and cloud 5, an unchanged local copy is
  // replaced and a changed one is a conflict; with local 3 and cloud -1, or an unread text, the
  // local copy is uploaded.
  if (L->sync < 0 || R->sync < 0 || !read) {
    if (L->updated && R->sync >= 0 && read) {
      manageConflict();
    } else if (R->sync >= 0 && read) {
      forceUpdate(true);
    } else {
      discardUpdate(true);
    }
    loaded.raise(read);
    return;
  }
  // Counters compare only within one lineage, so this test comes before them: local 9 against
  // cloud 4 says nothing when the seeds differ, and even an unchanged local copy becomes a
  // conflict.
  if (L->seed != R->seed) {
    manageConflict();
    loaded.raise(read);
    return;
  }
  // Equality counts as local being current: 7 against 7 uploads the local copy as 8.
  if (L->sync >= R->sync) {
    loaded.raise(read);
    discardUpdate(true);
    sendPoints();
    return;
  }
  // The cloud is ahead, say 8 against 7. Without local changes nothing is lost by taking it; with
  // them, the player has to choose.
  if (!L->updated) {
    forceUpdate(true);
    loaded.raise(read);
    return;
  }
  manageConflict();
  loaded.raise(read);
}

void DataSync::forceUpdate(bool canSendPoints) {
  Data* mirror = syncData.get();
  if (!data || !mirror || !mirrorFilled_) {
    engine::Log::error("DataSync: the cloud copy was to be taken, but none has been read; the local copy stays");
    return;
  }
  const bool wasConflicting = conflicting;
  conflicting = false;
  // The device's own settings stay.
  if (auto* local = data->getData<GameData>(gameDataString), *remote = mirror->getData<GameData>(gameDataString);
      local && remote) {
    // Device settings are written into the mirror first, so the whole text can then be copied over
    // in one step without losing them.
    remote->withMusic = local->withMusic;
    remote->autoSync = local->autoSync;
    remote->backup1 = local->backup1;
    remote->backup2 = local->backup2;
    remote->lastBackup = local->lastBackup;
  }
  if (auto* local = data->getData<Language::LanguageData>(languageDataString),
      *remote = mirror->getData<Language::LanguageData>(languageDataString);
      local && remote)
    remote->lang = local->lang;
  if (auto* local = data->getData<ObjectsData>(objectsDataString),
      *remote = mirror->getData<ObjectsData>(objectsDataString);
      local && remote) {
    remote->helpSlidesDone = local->helpSlidesDone;
    remote->helpCrawlDone = local->helpCrawlDone;
  }
  data->readString(mirror->writeString(), false);
  settleChangeMarks();
  // The text just taken may carry the mark from the side that uploaded it. It is cleared before
  // the save so that the stored copy counts as unchanged.
  if (DataSyncData* L = dataSyncLocal()) L->updated = false;
  data->save();
  // A cloud copy without a lineage passes the seed comparison when the local seed is 0 as well.
  // Uploading at once draws a seed and gives it to both sides.
  if (DataSyncData* L = dataSyncLocal(); L && L->seed == 0) discardUpdate(true);
  // lateLoad() passes true, so points go out here only when a waiting conflict is settled by a
  // caller that passes false. The nested discardUpdate() sends none, as conflicting is already
  // cleared.
  if (wasConflicting && !canSendPoints) sendPoints();
}

// What the local store holds now is what the cloud gets (or gave): the sections' change marks are taken, so
// that the save that follows does not mark the local copy as changed again.
void DataSync::settleChangeMarks() {
  (void)data->writeString();
  for (auto& f : data->fields)
    if (f && f->obj) (void)f->changeSync();
}

void DataSync::refreshMirrorFromLocal() {
  DataSyncData* L = dataSyncLocal();
  DataSyncData* R = dataSyncRemote();
  if (!L || !R || !syncData) return;
  // One above both sides, so the kept copy outranks either: 4 and 9 give 10, and -1 and -1 give 0.
  L->sync = std::max(L->sync, R->sync) + 1;
  // Drawing repeats until the seed is not 0, since 0 stands for no lineage. An existing seed is
  // kept.
  if (!r) r = engine::Random::fromClock();
  while (L->seed == 0) L->seed = r->next();
  // Taken after the counter and seed are set, so the mirror and the upload carry them.
  const std::string text = data->writeString();
  settleChangeMarks();
  syncData->readString(text, false);
  mirrorFilled_ = true;
  L->updated = false;
  R->seed = L->seed;
  data->save();
}

void DataSync::discardUpdate(bool canSendPoints) {
  if (!data || !syncData) {
    engine::Log::error("DataSync: the local copy was to be uploaded before the stores were bound");
    return;
  }
  const bool wasConflicting = conflicting;
  conflicting = false;
  refreshMirrorFromLocal();
  // The local store is already saved with the raised counter. If this upload fails, local 8 stays
  // ahead of cloud 7, and the next successful read with equal seeds uploads again.
  save();
  if (wasConflicting && !canSendPoints) sendPoints();
}

void DataSync::save() {
  setup();
  if (signedIn()) cloudWrite();
  else saved.raise(false);
}

void DataSync::SaveOnCloud() {
  setup();
  if (!data || !syncData) {
    onSnapshotSaved.raise(false, "Failure in requesting game data while saving: the save store is not bound");
    return;
  }
  // Checked before the refresh, which would overwrite the cloud text in the mirror that the player
  // may still choose.
  if (conflicting) {
    onSnapshotSaved.raise(false, "Failure in requesting game data while saving: a conflict waits for a choice");
    return;
  }
  refreshMirrorFromLocal();
  cloudWrite();
}

}  // namespace game
