#pragma once
// The game-services client: accounts, score boards and saved games kept in a local backend folder inside
// the app's data folder ("services/..."); nothing leaves the machine. Every answer goes through
// ServiceCallbacks (Input phase, frames later). Injectable outcomes: offline, a cancelled interactive sign-in,
// a conflicting saved copy from a second device, corrupted bytes on the next read.
// Backend layout: services/players/<id>/profile.json {"name"}, services/players/<id>/saves/<name>/<device>.bin
// and .json {"savedAt": ticks, "description"}, services/boards/<board>/<id> (the best score as text).
// Decided: a higher score is better and a board keeps each player's best; ties rank by player id.
// Decided: the signed-in state changes when the sign-in answer arrives, not at the request.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;
class FileSystem;

enum class ServiceStatus { Ok, NotSetUp, NotSignedIn, Offline, Cancelled, NotFound, Failed };

struct ScoreRow {
  int rank = 0;  // from 1
  std::string playerId;
  std::string formattedValue;
  std::int64_t value = 0;
};

struct SavedGameHandle {
  std::string name;
  std::string device;  // the copy it reads
  std::string description;
  std::int64_t savedAt = 0;  // clock ticks (UTC); 0 for a new game
  bool valid = false;
};

class GameServices {
 public:
  explicit GameServices(World& world);

  // Host and test set-up.
  std::string playerId = "player";  // the account on this device
  std::string displayName = "Player";
  std::string device = "device1";        // names this device's saved copies
  std::optional<std::string> offline;    // set: every request fails with this text
  bool cancelInteractiveSignIn = false;  // the player closes the sign-in window
  bool corruptNextRead = false;          // the next saved-game read delivers damaged bytes
  // Another account, as if signed in elsewhere, and a score it posted.
  void addAccount(const std::string& id, const std::string& name);
  void postScore(const std::string& board, const std::string& id, std::int64_t score);
  // A copy of the saved game written by a second device, saved `secondsFromNow` from the clock's now.
  void injectConflict(const std::string& name, const std::string& bytes, double secondsFromNow,
                      const std::string& otherDevice = "device2");

  // Must come before sign-in; saved games work only when set up with them.
  void setUp(bool withSavedGames);
  bool isSignedIn() const { return signedIn_; }
  // Silent sign-in succeeds only for an account that signed in interactively before (and not out since).
  void signIn(bool silent, std::function<void(bool ok, std::string idOrError)> callback);
  void signOut();

  void reportScore(const std::string& board, std::int64_t score, std::function<void(bool)> callback);
  // Top `count` rows, or `count` rows centred on the player.
  void loadScores(const std::string& board, int count, bool centredOnPlayer,
                  std::function<void(bool valid, ServiceStatus, std::vector<ScoreRow>)> callback);
  // Names of the known ids; unknown ones are left out.
  void loadDisplayNames(const std::vector<std::string>& ids,
                        std::function<void(std::map<std::string, std::string>)> callback);

  // Opens a saved game, resolving conflicting copies to the most recently saved (the others are removed).
  void open(const std::string& name, std::function<void(ServiceStatus, SavedGameHandle)> callback);
  // The bytes of the opened copy; empty on failure.
  void read(const SavedGameHandle& handle, std::function<void(std::string)> callback);
  // Writes this device's copy with the clock's now as its time.
  void commit(const SavedGameHandle& handle, const std::string& bytes, const std::string& description,
              std::function<void(bool)> callback);

 private:
  FileSystem& fs();
  std::optional<ServiceStatus> blocked(bool needsSaves) const;
  std::string savesFolder(const std::string& name) const;
  std::int64_t now() const;

  World& world_;
  bool setUp_ = false, withSaves_ = false, signedIn_ = false;
};

}  // namespace engine
