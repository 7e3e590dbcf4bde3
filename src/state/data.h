#pragma once
// Data: the save store. It holds the sections (DataField) in the order in which they are written and read
// and writes all their records as one text, "<MD5 of the JSON>\n<JSON>" with a UTF-8 byte-order mark, to
// the slot files "<saveString>0" (the save), "<saveString>1" (the commit copy) and "<saveString>2" (an empty
// marker present while the commit copy is written) in the app's data folder. Every record change rewrites
// the whole store in an order of file operations that survives a crash at any point:
//   marker created, slot 1 removed, slot 1 written, marker removed, slot 0 removed, slot 0 written,
//   slot 1 removed,
// where each written copy is durable before the next step. A load repairs whatever a crash left: it takes
// slot 0, or the commit copy when that is newer or slot 0 is unusable, checking each copy's MD5 line, and
// never deletes or overwrites a copy it could not use; when neither can be used it falls back on the newest
// rolling save, then on the first backup store that holds a game. A failed save keeps the content in memory and is
// retried after 1, 2, 4, ... frames, at most maxTimeToSave seconds later. The main store (instantiateBackups) also
// keeps two backup stores refreshed once a day and, with a name format in progressiveSaves, a ring of rolling saves.
//
// A save asked for while a save runs (records may change while they stream) does not interleave with it:
// it is remembered and runs once more right after. A save asked for before the first load has finished
// runs after the load, so it never writes defaults over the files it has not read yet. Saves asked for in
// a frame before its end-of-frame phase are written once, in that phase, with the content of that moment;
// later in a frame and between frames a save is written at once. While a failed save waits for its retry,
// further requests wait with it: the retry writes the newest content. A failed rolling save is retried on
// the same schedule. Configured values out of range are refused at the set-up, with an error line.
//
// Where the world asks for it (SaveWriting) and the file system allows it, a save's text is still built in
// the frame but its file operations, in the same order, run on the store's writer thread, so that no frame
// waits for the disk. A save asked for while one is being written replaces the one waiting to be written
// (a burst of changes costs one more write), and a save's outcome reaches the store in a later frame: a
// failure arms the retry as above. Deleting the save, changing the file system and destroying the store
// wait for the writer; loads happen before the first save starts.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/datetime.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "state/data_field.h"
#include "state/save_text.h"

namespace engine {
class FileSystem;
}

namespace engine {
class World;
}

namespace game {

// The world's choice of where its save stores write: on a writer thread of each store (the program turns it
// on), or at once, in the caller (the default, which tests that look at the files right after a save rely on).
struct SaveWriting {
  explicit SaveWriting(engine::World&) {}
  bool onThread = false;
};

class Data : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Data>& b);
  Data();
  ~Data() override;  // waits for the save being written

  // The defaults of the configured values that a store checks at its set-up.
  static constexpr float kDefaultMaxTimeToSave = 300;
  static constexpr float kDefaultTimeBetweenProgressiveSaves = 60;
  static constexpr int kDefaultNumberOfProgressiveSaves = 60;
  static constexpr float kDefaultSecondsForEachBackup = 60;

  // Configured.
  std::vector<engine::Ref<DataField>> fields;   // the sections, in writing and reading order
  bool skipSaving = false;                      // while true save() does nothing
  int version = 1;                              // written as "version"; never read back
  float maxTimeToSave = kDefaultMaxTimeToSave;  // longest wait before a failed save is retried, seconds
  std::string saveString = "save";              // file name stem of the slots
  std::string backup1String = "backup1";
  std::string backup2String = "backup2";
  std::string progressiveSaves;  // name format of the rolling saves ({0} = slot); empty: none
  float timeBetweenProgressiveSaves = kDefaultTimeBetweenProgressiveSaves;  // seconds, above 0
  int numberOfProgressiveSaves = kDefaultNumberOfProgressiveSaves;          // 1 to 1000
  engine::Ref<DataField> dataSync;  // the section of the cloud copy's "sync" record
  engine::Ref<DataField> gameData;  // the section of the "game" record
  bool instantiateBackups = false;  // the main store: backups, rolling saves, fallbacks
  float minimumSecondsForBackup = 86400;
  float secondsForEachBackup = kDefaultSecondsForEachBackup;
  int incrementalFramesToSave = 1;  // current step of the retry schedule, in frames, 1 or more

  // Run time.
  engine::Ref<Data> backup1, backup2;
  bool canChangeSaving = false;  // a tracked change may mark the "sync" record as updated
  bool pendingSave = false;
  int currentFramesToSave = 0;
  float currentElapsedTimeToSave = 0;
  int currentProgressiveSave = -1;
  engine::DateTime currentProgressiveTime;
  bool initialized = false;

  // No loaded or saved game.
  bool isEmpty() const { return isEmpty_; }
  void setIsEmpty(bool value) { isEmpty_ = value; }
  // The store holds a game: saved, or loaded from one of its files. Unlike isEmpty, also true after the
  // load recovered the commit copy or a rolling save, before the next save.
  bool holdsGame() const { return !isEmpty_ || loadedGame_; }

  // The first section with that key (loading the save on first use), or null.
  DataField* operator[](std::string_view fieldName);
  // The record of the section with that key as a T, or null.
  template <class T>
  T* getData(std::string_view fieldName) {
    DataField* f = (*this)[fieldName];
    return f ? f->dataAs<T>() : nullptr;
  }
  // The record of the first section, in section order, whose record is a T (loading the save on first
  // use), or null.
  template <class T>
  T* dataType() {
    initialize(false);
    for (auto& f : fields)
      if (f)
        if (T* t = f->dataAs<T>()) return t;
    return nullptr;
  }

  // The one-time set-up: binds the sections, makes the backup stores, finds the newest rolling save and
  // loads the save.
  void initialize(bool loading);
  // Writes the whole store in the crash-safe order; on failure arms the retry. True when written; false
  // also for a save handed to the writer thread, which reports in a later frame.
  bool save();
  // Reads the save with its fallbacks; run once, by initialize().
  void load();
  // The JSON text of the store (the argument is not used).
  std::string writeString(int i = 0);
  // Loads every section from a JSON text; with checkEmpties, isEmpty becomes whether the text is empty.
  // False when the text is not one JSON object (nothing is loaded then).
  bool readString(const std::string& str, bool checkEmpties);
  // Reads slot i with its MD5 check; false when it is missing, unreadable, fails the check or does not parse.
  bool read(int i);
  // Writes slot i (MD5 line and text), durably; throws engine::FileError.
  void write(int i);
  // The slot file's name in the app's data folder: saveString and the slot number.
  std::string getPath(int i) const;
  bool exists(int i);
  void remove(int i);
  void create(int i);
  // Marks the store empty and deletes its three slot files.
  void deleteSave();
  // Deletes every rolling save file; the next rolling save starts the ring again.
  void deleteProgressiveSaves();
  // Replaces the content with backup store `index` (0 or 1) and saves.
  void loadBackup(int index);
  bool backupIsEmpty(int index);
  bool backup1IsEmpty() { return backupIsEmpty(0); }
  bool backup2IsEmpty() { return backupIsEmpty(1); }
  // The backup store holds a game with an account.
  bool backupReady(int index);
  // Arms the retry as a failed save does.
  void failedSave();

  // Save-text helpers, also used by the cloud copy.
  static std::string md5(std::string_view str);
  // md5(str), a line feed, then str.
  static std::string composeData(std::string_view str);
  // The MD5 line of a save text, or nullopt when it has none.
  static std::optional<std::string> getMD5(std::string_view str);
  // The JSON part of a save text; an empty text throws std::invalid_argument.
  static std::string getData(std::string_view str);

  // Daily backups and rolling saves.
  void tryNewBackup();
  void setupCurrentProgressiveSave();
  void saveProgressive();
  bool loadProgressive();
  std::string progressivePath(int slot) const;
  engine::Routine backupRoutine();
  engine::Routine progressiveRoutine();

  // Engine hooks.
  void awake() override;
  void onEnable() override;
  void update() override;

  // The file system of the app's data folder (the world's unless one is set, for tests and benchmarks).
  engine::FileSystem& files() const;
  // Waits for the save being written on the old one first.
  void setFileSystem(engine::FileSystem* fs);
  // True while a save runs (its text is built and, without the writer thread, its files written).
  bool saving() const { return saving_; }
  // True while a save handed to the writer thread has not reported its outcome to the store.
  bool writing() const;
  // Waits until the writer thread has written every save handed to it and takes their outcomes, as the next
  // frame would (a failure arms the retry). For the end of a session and for measurements.
  void waitForWrites();
  // A section's record changed: saves the store, or, while a save runs, makes sure the change is in it.
  void sectionChanged(DataField* section);

 private:
  enum class ReadResult;
  class Writer;
  // The file operations of one save, in the crash-safe order: the bytes of the commit copy and of slot 0.
  struct SlotWrite {
    engine::FileSystem* files = nullptr;
    std::string paths[3];
    std::string commitCopy, slot;
    long number = 0;  // counts the saves handed to the writer
    void run() const;
  };
  // save() without the wait for an armed retry: the retry's own attempt.
  bool requestSave();
  // Queues the save to this frame's end-of-frame phase; false when it is to be written now.
  bool deferToEndOfFrame();
  engine::Routine saveAtEndOfFrame();
  // Writes the whole store now, repeating while its own streaming changes records already written.
  bool writeSave();
  // Refuses configured values outside their range (error line, default used).
  void checkSettings();
  // Builds the texts of one save and writes them, or hands them to the writer thread (`background`).
  // False when it failed.
  bool saveSteps(bool background);
  // Whether this save's files are written on the writer thread.
  bool writesInBackground() const;
  // The outcomes of the saves the writer has written since the last call: a failure of the newest one
  // arms the retry, an older one's is only logged (a newer save followed it).
  void takeWriterOutcomes();
  // Waits until the writer thread has nothing to write: the slot operations of the frame never run on a slot
  // file while the writer works on it.
  void settleWriter();
  // The error line of a failed save, and the retry armed.
  void saveFailed(const std::string& cause);
  void bindSections();
  void makeBackupStores();
  Data* backup(int index) const;
  // Reads a slot or rolling file into `json` (its JSON part, after the MD5 check); errors name the file.
  ReadResult readChecked(const std::string& path, std::string& json);
  ReadResult readSlot(int i);
  bool recoverFromMarker(bool slot0, bool slot1);
  bool recoverFromCommitCopy(bool slot0);
  // Makes the loaded commit copy slot 0 and removes it; false when that failed (the files stay).
  bool commitCopy();
  void fallBack();
  void removeQuietly(int i);
  bool coveredByRunningSave(DataField* section) const;
  // The bytes of a save file: byte-order mark, MD5 line, line feed, JSON.
  std::string fileBytes(std::string json);

  bool isEmpty_ = true;
  bool loadedGame_ = false;  // the load took a commit copy or a rolling save
  bool saving_ = false;
  bool saveAgain_ = false;      // a change during the running save may be missing from its slot 0 text
  bool saveAfterText_ = false;  // a save was asked for while a text was built outside a save
  int textDepth_ = 0;           // writeString calls running
  int streamIndex_ = -1;        // the section being written by the running writeString
  int saveStage_ = 0;           // 1: building the commit copy's text, 2: slot 0's text, 3: after it
  bool loaded_ = false;         // the first load has finished
  bool deferredSave_ = false;   // a save was asked for before that
  bool routineStarted_ = false;
  engine::RoutineHandle frameSave_;  // running while a save waits for this frame's end-of-frame phase
  // The retry countdown of a failed rolling save, on the schedule of the full saves' retry.
  bool progressiveRetry_ = false;
  int progressiveFramesLeft_ = 0;
  float progressiveElapsed_ = 0;
  int progressiveFramesStep_ = 1;
  bool isBackupStore_ = false;
  engine::FileSystem* files_ = nullptr;
  SectionTexts sectionTexts_;       // the texts of the sections of the last text built
  std::string lastJson_, lastMd5_;  // the last text written and its digest
  long handedSaves_ = 0;            // the number of the last save handed to the writer thread
  std::unique_ptr<Writer> writer_;  // made by the first save written in the background
};

// The save store of the current scene, or null. A scene change replaces it, so callers look it up at each use.
Data* currentStore();
// The record of the current store's section with that key as a T, or null.
template <class T>
T* currentRecord(std::string_view key) {
  Data* store = currentStore();
  return store ? store->getData<T>(key) : nullptr;
}

}  // namespace game
