#pragma once
// DataSync: the cloud copy of the save. The whole save text lives in one saved game of the game services;
// a second save store, the mirror (never written to files), holds the last cloud text read. Every load
// decides, by the sync counter, the lineage seed and the local changed mark, whether to take the cloud
// copy, to keep the local copy and upload it, or to ask the player (a conflict, kept until answered).
// Cloud bytes: the save text (MD5 line, line feed, JSON) as UTF-16LE without a byte-order mark.
//
// Decided: the explicit upload (SaveOnCloud) first brings the mirror up to the local store, as keeping the
// local copy does, so that it never sends an older text than the one on the device; while a conflict waits
// it sends nothing. Taking the cloud copy with a mirror that has read none in this run changes nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "state/base_data.h"

namespace engine {
class MemoryFileSystem;
}

namespace game {

class Data;
class GameData;
class ObjectsData;
class PlayGames;
class SwapScene;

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
  DataSync();
  ~DataSync() override;

  // Configured.
  engine::Ref<Data> syncData;  // the mirror; made with the local store's sections when not configured
  std::string dataSyncString = "sync";
  std::string gameDataString = "game";
  std::string languageDataString = "language";
  std::string objectsDataString = "objects";
  std::string snapshotNameAndroid = "default";
  std::string snapshotDescriptionAndroid = "default save";
  engine::Ref<SwapScene> startScene;  // whose store and client are bound at start; the current root when unset
  float pollingSeconds = 600;
  float rescanStartAndroid = 1;
  bool alwaysSync = true;

  // Run time.
  bool conflicting = false;  // a conflict waits for the player's choice
  int currentLoadings = 0;   // counted cloud loads in flight
  bool inUpdating = false;   // the polling runs
  engine::Ref<Data> data;    // the local store
  engine::Ref<PlayGames> playGames;
  // The lineage generator, seeded from the clock at its first draw (so that a run that never uploads takes no
  // seed from the shared source).
  std::optional<engine::Random> r;
  bool setupDone = false;

  // Raised after every load decision with whether the cloud text was read.
  engine::Event<bool> loaded;
  // Raised after every upload attempt with its outcome (false at once when the upload is dropped).
  engine::Event<bool> saved;
  // Shared by all listeners: (success, decoded text or failure text) and (success, failure text).
  static inline engine::Event<bool, std::string> onSnapshotLoaded;
  static inline engine::Event<bool, std::string> onSnapshotSaved;
  // Set once any cloud load has finished since launch, successfully or not; not saved.
  static inline bool atLeastOneLoad = false;
  static void resetStatics();

  // The records of both stores (null before start or without such a section).
  DataSyncData* dataSyncLocal() const;
  DataSyncData* dataSyncRemote() const;

  // (Re)starts the polling with an immediate load; the argument is not used.
  void startDataSync(bool force);
  void stopDataSync();
  void loadNow();
  void updateData();
  // One counted cloud load.
  void load();
  // Opens and reads the saved game without counting; the result comes through onSnapshotLoaded.
  void Load();
  // The reconciliation of a cloud text; none: the mirror keeps what it holds.
  void lateLoad(std::optional<std::string> snapshot, bool force);
  // Takes the cloud copy held by the mirror, keeping the device's own settings.
  void forceUpdate(bool canSendPoints);
  // Keeps the local copy: counter raised, lineage drawn when none, mirror refreshed, uploaded.
  void discardUpdate(bool canSendPoints);
  // Uploads the mirror when signed in; otherwise saved(false).
  void save();
  // Uploads the local copy now, without the sign-in check.
  void SaveOnCloud();
  void manageConflict() { conflicting = true; }

  // Save text <-> cloud bytes. Decoding puts U+FFFD for an unpaired surrogate or a last odd byte, so that
  // damaged bytes fail the MD5 check rather than the read.
  static std::string encodeUtf16(const std::string& utf8);
  static std::string decodeUtf16(const std::string& bytes);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void setup();
  // Binds the stores and records; false (with an error line) when there is no local store.
  bool bindStores();
  void makeMirror();
  engine::Routine startLate();
  engine::Routine dataSyncCoroutine();
  void snapshotLoaded(bool ok, std::string text);
  void snapshotSaved(bool ok, std::string text);
  void settleChangeMarks();
  // Keeping the local copy without uploading: counter, seed, mirror from local, local saved.
  void refreshMirrorFromLocal();
  bool signedIn();
  bool connected();
  void sendPoints();
  // The cloud write of the mirror's text.
  void cloudWrite();
  void cloudRead();
  // True when the cloud text was taken into the mirror.
  bool readIntoMirror(const std::string& snapshot);

  bool mirrorFilled_ = false;  // the mirror holds a cloud text read, or the local text, in this run
  std::unique_ptr<engine::MemoryFileSystem> mirrorFiles_;
  int loadedListener_ = 0;
};

}  // namespace game
