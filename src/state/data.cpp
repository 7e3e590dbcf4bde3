#include "state/data.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/configured_check.h"
#include "engine/files.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "state/data_sync.h"
#include "state/game_data.h"
#include "state/save_text.h"

namespace game {
namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A save whose own streaming keeps changing records that were already written is repeated at most this
// often; the records' side effects settle after one repetition.
constexpr int kMaxSaveRuns = 4;
// Each rolling slot is a whole copy of the save, and the load looks at every slot.
constexpr int kMaxProgressiveSaves = 1000;  // as data.h says

// One frame of a retry countdown (a failed full or rolling save): true when the attempt is due, after
// `step` frames or once `cap` seconds have passed; the step doubles when the frame count triggers it.
bool retryDue(int& framesLeft, float& elapsed, int& step, float frameSeconds, float cap) {
  framesLeft = std::max(framesLeft - 1, 0);
  elapsed = std::min(elapsed + frameSeconds, cap);
  if (framesLeft == 0) {
    if (step < INT_MAX / 2) step *= 2;
    return true;
  }
  return elapsed >= cap;
}

}  // namespace

// The store's writer thread: it writes the saves handed to it, one at a time, in the order of their
// hand-off; a save handed over while another waits replaces it. Only this class's own state is shared
// with the frame, under its mutex; a save's bytes and paths are copies, and its file system is one that
// allows use from two threads (FileSystem::threadSafe).
class Data::Writer {
 public:
  struct Outcome {
    long number;
    std::string error;  // empty: written
  };
  // Writes the save still waiting, then ends the thread.
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    work_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  void hand(SlotWrite save) {
    {
      std::lock_guard lock(mutex_);
      waiting_ = std::move(save);
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    work_.notify_one();
  }
  // Until nothing waits or is being written.
  void wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !waiting_ && !busy_; });
  }
  // Drops the save waiting, waits for the one being written and forgets every outcome.
  void discard() {
    std::unique_lock lock(mutex_);
    waiting_.reset();
    idle_.wait(lock, [&] { return !busy_; });
    outcomes_.clear();
  }
  std::vector<Outcome> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
  }
  bool pending() {
    std::lock_guard lock(mutex_);
    return waiting_ || busy_ || !outcomes_.empty();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return waiting_ || stop_; });
      if (!waiting_) return;
      SlotWrite save = std::move(*waiting_);
      waiting_.reset();
      busy_ = true;
      lock.unlock();
      Outcome outcome{save.number, {}};
      try {
        save.run();
      } catch (const std::exception& e) {
        outcome.error = e.what();
        if (outcome.error.empty()) outcome.error = "unknown error";
      } catch (...) {
        outcome.error = "unknown error";
      }
      lock.lock();
      busy_ = false;
      outcomes_.push_back(std::move(outcome));
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_, idle_;
  std::optional<SlotWrite> waiting_;
  bool busy_ = false;
  bool stop_ = false;
  std::vector<Outcome> outcomes_;
  std::thread thread_;  // started by the first hand-off
};

// What reading a save file gave. Unreadable (an I/O error) files may be good and are never deleted or
// overwritten by a load; damaged ones (empty, incomplete, failing the MD5 check, not JSON) are not good.
enum class Data::ReadResult { Ok, Missing, Unreadable, Damaged };

void Data::describe(engine::TypeBuilder<Data>& b) {
  b.field("fields", &Data::fields)
      .field("skipSaving", &Data::skipSaving)
      .field("version", &Data::version)
      .field("maxTimeToSave", &Data::maxTimeToSave)
      .field("saveString", &Data::saveString)
      .field("backup1String", &Data::backup1String)
      .field("backup2String", &Data::backup2String)
      .field("progressiveSaves", &Data::progressiveSaves)
      .field("timeBetweenProgressiveSaves", &Data::timeBetweenProgressiveSaves)
      .field("numberOfProgressiveSaves", &Data::numberOfProgressiveSaves)
      .field("dataSync", &Data::dataSync)
      .field("gameData", &Data::gameData)
      .field("instantiateBackups", &Data::instantiateBackups)
      .field("minimumSecondsForBackup", &Data::minimumSecondsForBackup)
      .field("secondsForEachBackup", &Data::secondsForEachBackup)
      .field("incrementalFramesToSave", &Data::incrementalFramesToSave)
      .method("deleteSave", &Data::deleteSave)
      .method("failedSave", &Data::failedSave)
      .method("tryNewBackup", &Data::tryNewBackup);
}

namespace {
// Every store alive: a store that loads first lets the others finish writing, since the store of a scene
// being left may still be writing the files that the next scene's store is about to read.
std::vector<Data*>& liveStores() {
  static std::vector<Data*> stores;
  return stores;
}
}  // namespace

Data::Data() { liveStores().push_back(this); }

Data::~Data() { std::erase(liveStores(), this); }

engine::FileSystem& Data::files() const { return files_ ? *files_ : world().files(); }

void Data::setFileSystem(engine::FileSystem* fs) {
  if (writer_) waitForWrites();
  files_ = fs;
}

// ---- engine hooks ----

void Data::awake() { isEmpty_ = true; }

void Data::onEnable() {
  if (routineStarted_ || !instantiateBackups || isBackupStore_) return;
  routineStarted_ = true;
  startRoutine("backupRoutine", backupRoutine());
}

void Data::update() {
  if (writer_) takeWriterOutcomes();
  if (!pendingSave) return;
  if (retryDue(currentFramesToSave, currentElapsedTimeToSave, incrementalFramesToSave,
               static_cast<float>(world().deltaTime()), maxTimeToSave))
    requestSave();
}

// ---- sections ----

DataField* Data::operator[](std::string_view fieldName) {
  initialize(false);
  for (auto& f : fields)
    if (f && f->fieldName == fieldName) return f.get();
  return nullptr;
}

void Data::bindSections() {
  for (auto& f : fields)
    if (f) f->initialize(this, false);
}

// ---- set-up ----

void Data::initialize(bool) {
  if (initialized) return;
  checkSettings();
  if (instantiateBackups && !progressiveSaves.empty()) setupCurrentProgressiveSave();
  initialized = true;
  bindSections();
  if (instantiateBackups) makeBackupStores();
  load();
  if (deferredSave_) {
    deferredSave_ = false;
    save();
  }
}

void Data::checkSettings() {
  // A value out of range is an error line naming the store's object and the field; its default is used.
  engine::checkPeriod(*this, "maxTimeToSave", maxTimeToSave, kDefaultMaxTimeToSave);
  engine::checkConfigured(*this, "incrementalFramesToSave", incrementalFramesToSave, 1, 1);
  engine::checkPeriod(*this, "timeBetweenProgressiveSaves", timeBetweenProgressiveSaves,
                      kDefaultTimeBetweenProgressiveSaves);
  engine::checkConfigured(*this, "numberOfProgressiveSaves", numberOfProgressiveSaves, kDefaultNumberOfProgressiveSaves,
                          1, kMaxProgressiveSaves);
  engine::checkPeriod(*this, "secondsForEachBackup", secondsForEachBackup, kDefaultSecondsForEachBackup);
}

void Data::makeBackupStores() {
  // Both copies are made before either is parented here, so neither holds the other; with
  // instantiateBackups off while copying, the copies never start the backup routine.
  engine::Object* parent = object().parent();
  bool keep = instantiateBackups;
  instantiateBackups = false;
  engine::Object* copies[2] = {world().instantiate(object(), parent), world().instantiate(object(), parent)};
  instantiateBackups = keep;
  const std::string* stems[2] = {&backup1String, &backup2String};
  Data* stores[2] = {nullptr, nullptr};
  for (int k = 0; k < 2; ++k) {
    if (!copies[k]) continue;
    stores[k] = copies[k]->getComponent<Data>();
    copies[k]->setName(*stems[k]);
    copies[k]->setParent(&object(), false);
    if (!stores[k]) continue;
    stores[k]->saveString = *stems[k];
    stores[k]->instantiateBackups = false;
    stores[k]->progressiveSaves.clear();
    stores[k]->isBackupStore_ = true;
    stores[k]->files_ = files_;
  }
  backup1 = stores[0];
  backup2 = stores[1];
  for (Data* store : stores)
    if (store) store->initialize(false);
}

Data* Data::backup(int index) const { return index == 0 ? backup1.get() : index == 1 ? backup2.get() : nullptr; }

// ---- saving ----

void Data::sectionChanged(DataField* section) {
  if (saving_) {
    if (!skipSaving && !coveredByRunningSave(section)) saveAgain_ = true;
    return;
  }
  save();
}

bool Data::coveredByRunningSave(DataField* section) const {
  // Slot 0's text is built after the commit copy's, so a change made before or while the commit copy's
  // text is built is in it; while slot 0's text is built, so is a change of a section not yet written.
  if (saveStage_ <= 1) return true;
  if (saveStage_ == 2 && textDepth_ > 0 && section) {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.get() == section; });
    return it != fields.end() && static_cast<int>(it - fields.begin()) > streamIndex_;
  }
  return false;
}

bool Data::save() {
  if (skipSaving) return false;
  // After a failure the retry writes the newest content on its schedule; asking again does not hasten it.
  if (pendingSave && !saving_ && loaded_) return false;
  return requestSave();
}

bool Data::requestSave() {
  if (skipSaving) return false;
  if (saving_) {
    saveAgain_ = true;
    return false;
  }
  if (textDepth_ > 0) {
    saveAfterText_ = true;
    return false;
  }
  initialize(false);
  if (!loaded_) {
    deferredSave_ = true;
    return false;
  }
  if (deferToEndOfFrame()) return false;
  return writeSave();
}

bool Data::deferToEndOfFrame() {
  // Within a frame, before its end-of-frame phase, saves merge into one at that phase; later in the frame
  // (and between frames) a save is written at once, as nothing of the frame would run after it.
  using engine::Stage;
  Stage stage = world().stage();
  if (stage == Stage::Idle || stage == Stage::EndOfFrame || stage == Stage::Destruction ||
      stage == Stage::AsyncOperations || !object().activeInHierarchy())
    return false;
  if (!frameSave_.isRunning()) frameSave_ = startRoutine("saveAtEndOfFrame", saveAtEndOfFrame());
  return true;
}

engine::Routine Data::saveAtEndOfFrame() {
  co_yield engine::WaitEndOfFrame{};
  requestSave();
}

bool Data::writeSave() {
  struct Running {
    Data& d;
    ~Running() {
      d.saving_ = false;
      d.saveStage_ = 0;
    }
  } running{*this};
  saving_ = true;
  const bool background = writesInBackground();
  bool ok = false;
  int runs = 0;
  do {
    saveAgain_ = false;
    ok = saveSteps(background);
  } while (ok && saveAgain_ && ++runs < kMaxSaveRuns);
  if (ok && saveAgain_)
    engine::Log::error("Save store \"" + saveString + "\": records keep changing while they are saved");
  return ok && !background;
}

void Data::SlotWrite::run() const {
  // Only the two copies are flushed, each before the step that relies on it: the commit copy before slot 0
  // goes, slot 0 before the commit copy goes. The load checks both copies' MD5 lines, so a marker or a
  // removal that a crash lost never makes it take a bad copy.
  files->writeUnsynced(paths[2], {});
  files->removeUnsynced(paths[1]);
  files->write(paths[1], commitCopy);
  files->removeUnsynced(paths[2]);
  files->removeUnsynced(paths[0]);
  files->write(paths[0], slot);
  files->removeUnsynced(paths[1]);
}

bool Data::saveSteps(bool background) {
  try {
    // Slot 0's text is built after the commit copy's, so that what streaming the records changed in the
    // first text is in the second (coveredByRunningSave).
    SlotWrite save{&files(), {getPath(0), getPath(1), getPath(2)}, {}, {}, 0};
    pendingSave = false;
    saveStage_ = 1;
    save.commitCopy = fileBytes(writeString());
    saveStage_ = 2;
    save.slot = fileBytes(writeString());
    saveStage_ = 3;
    if (background) {
      save.number = ++handedSaves_;
      if (!writer_) writer_ = std::make_unique<Writer>();
      writer_->hand(std::move(save));
      return true;
    }
    save.run();
    isEmpty_ = false;
    return true;
  } catch (const std::exception& e) {
    saveFailed(e.what());
    return false;
  }
}

bool Data::writesInBackground() const {
  if (!world().service<SaveWriting>().onThread) return false;
  try {
    return files().threadSafe();
  } catch (const std::exception&) {
    return false;  // no file system to be had: the save itself fails and says why
  }
}

void Data::saveFailed(const std::string& cause) {
  engine::Log::error("Save store \"" + saveString + "\": the save failed and will be retried: " + cause);
  failedSave();
}

void Data::takeWriterOutcomes() {
  for (Writer::Outcome& outcome : writer_->take()) {
    if (outcome.error.empty()) {
      isEmpty_ = false;
    } else if (outcome.number == handedSaves_) {
      saveFailed(outcome.error);
    } else {
      engine::Log::error("Save store \"" + saveString + "\": a save failed, a newer one follows it: " + outcome.error);
    }
  }
}

bool Data::writing() const { return writer_ && writer_->pending(); }

void Data::settleWriter() {
  if (writer_) writer_->wait();
}

void Data::waitForWrites() {
  settleWriter();
  if (writer_) takeWriterOutcomes();
}

void Data::failedSave() {
  pendingSave = true;
  currentElapsedTimeToSave = 0;
  currentFramesToSave = incrementalFramesToSave;
}

void Data::write(int i) {
  settleWriter();
  pendingSave = false;
  files().write(getPath(i), fileBytes(writeString()));
}

std::string Data::fileBytes(std::string json) {
  // A save writes the same text twice (and often the text of the save before): one digest serves.
  bool same = !lastMd5_.empty() && json == lastJson_;
  if (!same) lastMd5_ = md5(json);
  std::string bytes;
  bytes.reserve(kByteOrderMark.size() + lastMd5_.size() + 1 + json.size());
  bytes += kByteOrderMark;
  bytes += lastMd5_;
  bytes += '\n';
  bytes += json;
  if (!same) lastJson_ = std::move(json);
  return bytes;
}

std::string Data::writeString(int) {
  std::string text;
  ++textDepth_;
  try {
    SaveSections root;
    for (size_t k = 0; k < fields.size(); ++k) {
      streamIndex_ = static_cast<int>(k);
      if (DataField* f = fields[k].get()) f->write(root);
    }
    streamIndex_ = static_cast<int>(fields.size());
    auto* sync = dataSync ? dynamic_cast<DataSync::DataSyncData*>(dataSync->obj.get()) : nullptr;
    if (sync && !sync->updated) {
      // Taking the change marks in section order, up to the first one raised.
      for (auto& f : fields) {
        if (!f || !f->obj || !f->changeSync()) continue;
        if (canChangeSaving) {
          sync->updated = true;
          dataSync->write(root);
          dataSync->discardChanges();
        }
        break;
      }
    }
    text = save_text::compose(root, version, world().clock().utcNow(), &sectionTexts_);
  } catch (...) {
    --textDepth_;
    streamIndex_ = -1;
    throw;
  }
  --textDepth_;
  streamIndex_ = -1;
  if (textDepth_ == 0 && !saving_ && saveAfterText_) {
    saveAfterText_ = false;
    save();
  }
  return text;
}

// ---- reading ----

bool Data::readString(const std::string& str, bool checkEmpties) {
  if (checkEmpties && str.empty()) isEmpty_ = true;
  auto root = save_text::parseObject(str);
  if (!root) return false;
  if (checkEmpties) isEmpty_ = false;
  for (auto& f : fields)
    if (f) f->read(*root);
  return true;
}

Data::ReadResult Data::readChecked(const std::string& path, std::string& json) {
  std::string text;
  try {
    text = files().readText(path);
  } catch (const engine::FileError& e) {
    engine::Log::error("Save file \"" + path + "\" cannot be read: " + e.what());
    return ReadResult::Unreadable;
  }
  if (text.empty()) {
    engine::Log::error("Save file \"" + path + "\" is empty");
    return ReadResult::Damaged;
  }
  auto line = getMD5(text);
  json = getData(text);
  if (line && *line != md5(json)) {
    engine::Log::error("Save file \"" + path + "\" fails its MD5 check (damaged or incomplete)");
    return ReadResult::Damaged;
  }
  return ReadResult::Ok;
}

Data::ReadResult Data::readSlot(int i) {
  std::string path = getPath(i);
  std::string json;
  ReadResult r = readChecked(path, json);
  if (r != ReadResult::Ok) return r;
  if (!readString(json, i == 0)) {
    engine::Log::error("Save file \"" + path + "\" does not hold a JSON object");
    return ReadResult::Damaged;
  }
  return ReadResult::Ok;
}

bool Data::read(int i) {
  settleWriter();
  return readSlot(i) == ReadResult::Ok;
}

void Data::load() {
  if (loaded_) return;
  initialize(false);
  if (loaded_) return;  // initialize ran the load
  for (Data* other : liveStores())
    if (other != this) other->settleWriter();
  bool keepSkipping = skipSaving;
  skipSaving = true;
  bool slot0 = exists(0), slot1 = exists(1), marker = exists(2);
  isEmpty_ = true;
  bool ok;
  if (marker) ok = recoverFromMarker(slot0, slot1);
  else if (slot1) ok = recoverFromCommitCopy(slot0);
  else ok = slot0 && readSlot(0) == ReadResult::Ok;
  if (!ok) fallBack();
  bindSections();
  skipSaving = keepSkipping;
  loaded_ = true;
}

bool Data::recoverFromMarker(bool slot0, bool slot1) {
  // A save stopped while it wrote the commit copy: slot 0 is the previous save.
  ReadResult r0 = slot0 ? readSlot(0) : ReadResult::Missing;
  if (r0 == ReadResult::Ok) {
    if (slot1) removeQuietly(1);
    removeQuietly(2);
    return true;
  }
  // Slot 0 is gone or bad: a commit copy that passes its check is complete, and newer.
  ReadResult r1 = slot1 ? readSlot(1) : ReadResult::Missing;
  if (r1 == ReadResult::Ok) {
    engine::Log::warning("Save store \"" + saveString + "\": slot 0 unusable, loaded the commit copy \"" + getPath(1) +
                         "\"");
    loadedGame_ = true;
    if (commitCopy()) removeQuietly(2);
    return true;
  }
  if (r0 == ReadResult::Missing) {
    // No save of this store survived: what is left of it goes, and the fallbacks are tried as for a
    // missing save.
    if (r1 == ReadResult::Damaged) removeQuietly(1);
    if (r1 != ReadResult::Unreadable) removeQuietly(2);
  }
  return false;  // slot 0 is there but cannot be used: fall back, touching no file
}

bool Data::recoverFromCommitCopy(bool slot0) {
  // A save stopped after the commit copy was complete: it is the newest save.
  if (readSlot(1) == ReadResult::Ok) {
    loadedGame_ = true;
    commitCopy();
    return true;
  }
  // A commit copy that cannot be used never replaces slot 0; the next save replaces it.
  return slot0 && readSlot(0) == ReadResult::Ok;
}

bool Data::commitCopy() {
  try {
    write(0);
    files().remove(getPath(1));
    return true;
  } catch (const std::exception& e) {
    engine::Log::error("Save store \"" + saveString + "\": cannot commit the copy \"" + getPath(1) + "\": " + e.what());
    return false;
  }
}

void Data::fallBack() {
  if (loadProgressive()) return;
  isEmpty_ = true;
  if (!instantiateBackups) return;
  for (int k = 0; k < 2; ++k)
    if (backupReady(k)) {
      engine::Log::warning("Save store \"" + saveString + "\": loaded backup store \"" + backup(k)->saveString + "\"");
      loadBackup(k);
      isEmpty_ = false;
      return;
    }
}

// ---- slot files ----

std::string Data::getPath(int i) const { return saveString + std::to_string(i); }

bool Data::exists(int i) {
  try {
    // A folder, a link or a device in a slot's place is counted as present, so that the load's read names it
    // instead of taking the slot for empty and starting over without a word.
    return files().exists(getPath(i)) || files().occupied(getPath(i));
  } catch (const engine::FileError& e) {
    // Counted as present, so that the load tries it and never takes it for absent.
    engine::Log::error("Save file \"" + getPath(i) + "\" cannot be looked up: " + e.what());
    return true;
  }
}

void Data::remove(int i) {
  settleWriter();
  files().remove(getPath(i));
}

void Data::removeQuietly(int i) {
  try {
    remove(i);
  } catch (const engine::FileError& e) {
    engine::Log::error("Save file \"" + getPath(i) + "\" cannot be removed: " + e.what());
  }
}

void Data::create(int i) {
  settleWriter();
  files().createEmpty(getPath(i));
}

void Data::deleteSave() {
  isEmpty_ = true;
  loadedGame_ = false;
  // A save asked for earlier in this frame would bring the deleted files back at its end, and so would one
  // waiting for the writer thread.
  if (frameSave_.isRunning()) stopRoutine(frameSave_);
  if (writer_) writer_->discard();
  // The commit copy and the marker first, so that no crash in between brings the save back.
  for (int i : {1, 2, 0}) removeQuietly(i);
}

// ---- backups ----

void Data::loadBackup(int index) {
  Data* store = backup(index);
  if (!store) return;
  readString(store->writeString(), false);
  save();
}

bool Data::backupIsEmpty(int index) {
  initialize(false);
  Data* store = backup(index);
  return store ? store->isEmpty() : true;
}

bool Data::backupReady(int index) {
  initialize(false);
  Data* store = backup(index);
  if (!store || !store->holdsGame()) return false;
  auto* game = store->gameData ? store->gameData->dataAs<GameData>() : nullptr;
  return game && game->withAccount;
}

void Data::tryNewBackup() {
  try {
    initialize(false);
    Data* first = backup1.get();
    if (!first || isEmpty_) return;
    auto* game = gameData ? gameData->dataAs<GameData>() : nullptr;
    if (!game) return;
    first->initialize(false);
    engine::DateTime now = world().clock().localNow();
    bool due = (now - game->lastBackup).totalSeconds() >= minimumSecondsForBackup || !first->holdsGame();
    if (!due || !game->withAccount) return;
    auto* firstGame = first->gameData ? first->gameData->dataAs<GameData>() : nullptr;
    if (firstGame) firstGame->lastBackup = now;
    if (Data* second = backup2.get(); second && first->holdsGame() && firstGame && firstGame->withAccount) {
      second->initialize(false);
      second->readString(first->writeString(), false);
      second->save();
    }
    game->lastBackup = now;
    first->readString(writeString(), false);
    first->save();
    save();
  } catch (const std::exception& e) {
    engine::Log::error("Save store \"" + saveString + "\": the daily backup failed: " + e.what());
  }
}

engine::Routine Data::backupRoutine() {
  co_yield nullptr;
  startRoutine("progressiveRoutine", progressiveRoutine());
  for (;;) {
    tryNewBackup();
    co_yield engine::WaitSeconds{secondsForEachBackup};
  }
}

// ---- rolling saves ----

std::string Data::progressivePath(int slot) const { return engine::format(progressiveSaves, slot); }

void Data::deleteProgressiveSaves() {
  if (progressiveSaves.empty()) return;
  settleWriter();
  for (int slot = 0; slot < numberOfProgressiveSaves; ++slot) {
    const std::string path = progressivePath(slot);
    try {
      if (files().exists(path)) files().remove(path);
    } catch (const engine::FileError& e) {
      engine::Log::error("Save store \"" + saveString + "\": the rolling save \"" + path +
                         "\" could not be deleted: " + e.what());
    }
  }
  currentProgressiveSave = -1;
}

void Data::setupCurrentProgressiveSave() {
  currentProgressiveSave = -1;
  if (progressiveSaves.empty()) return;
  for (int slot = 0; slot < numberOfProgressiveSaves; ++slot) {
    try {
      std::string path = progressivePath(slot);
      if (!files().exists(path)) continue;
      std::string text = files().readText(path);
      size_t lf = text.find('\n');
      if (lf == std::string::npos) continue;
      std::string_view line(text.data(), lf);
      std::string_view rest = std::string_view(text).substr(lf + 1);
      if (rest.empty() || md5(rest) != line) continue;
      auto root = save_text::parseObject(rest);
      if (!root) continue;
      auto date = root->find("date");
      if (date == root->end() || !date->is_string() || date->get_ref<const std::string&>().empty()) continue;
      auto when = engine::parseUniversalSortable(date->get_ref<const std::string&>());
      if (!when) continue;
      if (currentProgressiveSave == -1 || *when > currentProgressiveTime) {
        currentProgressiveSave = slot;
        currentProgressiveTime = *when;
      }
    } catch (const std::exception&) {
      // A rolling slot that cannot be read is skipped.
    }
  }
}

void Data::saveProgressive() {
  if (progressiveSaves.empty() || numberOfProgressiveSaves <= 0) return;
  int next = (std::max(currentProgressiveSave, -1) + 1) % numberOfProgressiveSaves;
  try {
    // A rolling save is a fallback of its own: it needs no ordering against other files.
    files().writeUnsynced(progressivePath(next), fileBytes(writeString()));
    currentProgressiveSave = next;
    currentProgressiveTime = world().clock().utcNow();
    progressiveRetry_ = false;
  } catch (const std::exception& e) {
    engine::Log::error("Save store \"" + saveString + "\": the rolling save " + std::to_string(next) +
                       " failed and will be retried: " + e.what());
    progressiveRetry_ = true;
    progressiveFramesLeft_ = progressiveFramesStep_;
    progressiveElapsed_ = 0;
  }
}

bool Data::loadProgressive() {
  if (currentProgressiveSave == -1 || progressiveSaves.empty()) return false;
  std::string path = progressivePath(currentProgressiveSave);
  std::string json;
  if (readChecked(path, json) != ReadResult::Ok) return false;
  if (!readString(json, false)) {
    engine::Log::error("Save file \"" + path + "\" does not hold a JSON object");
    return false;
  }
  loadedGame_ = true;
  engine::Log::warning("Save store \"" + saveString + "\": loaded the rolling save \"" + path + "\"");
  return true;
}

engine::Routine Data::progressiveRoutine() {
  for (;;) {
    co_yield nullptr;
    if (progressiveSaves.empty()) continue;
    if (progressiveRetry_) {
      if (retryDue(progressiveFramesLeft_, progressiveElapsed_, progressiveFramesStep_,
                   static_cast<float>(world().deltaTime()), maxTimeToSave))
        saveProgressive();
    } else if (currentProgressiveSave == -1) {
      if (!isEmpty_) saveProgressive();
    } else if ((world().clock().utcNow() - currentProgressiveTime).totalSeconds() >= timeBetweenProgressiveSaves) {
      saveProgressive();
    }
  }
}

// ---- save texts ----

std::string Data::md5(std::string_view str) { return save_text::md5Hex(str); }

std::string Data::composeData(std::string_view str) {
  std::string out = md5(str);
  out += '\n';
  out += str;
  return out;
}

std::optional<std::string> Data::getMD5(std::string_view str) {
  if (str.empty() || str.front() == '{') return std::nullopt;
  size_t lf = str.find('\n');
  if (lf == std::string_view::npos) return std::nullopt;
  return std::string(str.substr(0, lf));
}

std::string Data::getData(std::string_view str) {
  if (str.empty()) throw std::invalid_argument("an empty save text has no data");
  if (str.front() == '{') return std::string(str);
  size_t lf = str.find('\n');
  return std::string(lf == std::string_view::npos ? str : str.substr(lf + 1));
}

Data* currentStore() { return SwapScene::GetData(); }

}  // namespace game
