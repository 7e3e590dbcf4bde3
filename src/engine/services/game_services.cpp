/*
 * Plays the part of an online game backend with files under services/. Requests check blocked()
 * and the names that go into paths, do their file work at once and post the outcome to
 * ServiceCallbacks, so the files have changed before the caller hears of it. The signed-in flag is
 * the exception: signIn sets it only when its answer is delivered. Callers go through setUp, then
 * signIn, then the other requests; for saved games, open yields the handle that read and commit
 * take.
 */
#include "engine/services/game_services.h"

#include <algorithm>

#include "engine/field_codec.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/services/service_callbacks.h"
#include "engine/world.h"

namespace engine {

namespace {
const char* statusText(ServiceStatus s) {
  switch (s) {
    case ServiceStatus::Ok: return "ok";
    case ServiceStatus::NotSetUp: return "game services are not set up";
    case ServiceStatus::NotSignedIn: return "not signed in";
    case ServiceStatus::Offline: return "offline";
    case ServiceStatus::Cancelled: return "sign-in cancelled";
    case ServiceStatus::NotFound: return "not found";
    case ServiceStatus::Failed: return "failed";
  }
  return "failed";
}

// A file or folder name of the backend: no separators, no "..", not empty.
bool safeName(const std::string& s) {
  // Only the whole names "." and ".." are refused; "a..b" passes, since without a separator it
  // stays a single path part.
  return !s.empty() && s != "." && s != ".." && s.find_first_of("/\\") == std::string::npos;
}

// A missing, unreadable or malformed file gives the same empty result. Parsing runs with
// exceptions off, so bad text comes back as a discarded value.
std::optional<Json> readJson(FileSystem& fs, const std::string& path) {
  try {
    if (!fs.exists(path)) return std::nullopt;
    Json j = Json::parse(fs.read(path), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
  } catch (const FileError&) {
    return std::nullopt;
  }
}
}  // namespace

GameServices::GameServices(World& world) : world_(world) {}

FileSystem& GameServices::fs() { return world_.files(); }

std::int64_t GameServices::now() const { return world_.clock().utcNow().ticks; }

std::string GameServices::savesFolder(const std::string& name) const {
  return "services/players/" + playerId + "/saves/" + name;
}

void GameServices::addAccount(const std::string& id, const std::string& name) {
  if (!safeName(id)) return Log::warning("game services: bad player id '" + id + "'");
  fs().write("services/players/" + id + "/profile.json", Json{{"name", name}}.dump());
}

void GameServices::postScore(const std::string& board, const std::string& id, std::int64_t score) {
  if (!safeName(board) || !safeName(id)) return Log::warning("game services: bad board or player id");
  const std::string path = "services/boards/" + board + "/" + id;
  if (fs().exists(path)) {
    // An equal or lower score leaves the file alone. Text that isn't a number makes stoll throw,
    // and the new score then replaces it.
    try {
      if (std::stoll(fs().read(path)) >= score) return;
    } catch (const std::exception&) {}
  }
  fs().write(path, std::to_string(score));
}

void GameServices::injectConflict(const std::string& name, const std::string& bytes, double secondsFromNow,
                                  const std::string& otherDevice) {
  if (!safeName(name) || !safeName(otherDevice)) return;
  const std::string base = savesFolder(name) + "/" + otherDevice;
  fs().write(base + ".bin", bytes);
  // The sign decides who wins in open(): 60 dates the copy a minute ahead of the clock, newer than
  // a copy committed now, while -60 makes it older.
  const auto at = now() + static_cast<std::int64_t>(secondsFromNow * DateTime::kTicksPerSecond);
  fs().write(base + ".json", Json{{"savedAt", at}, {"description", "other device"}}.dump());
}

void GameServices::setUp(bool withSavedGames) {
  setUp_ = true;
  withSaves_ = withSavedGames;
}

// Returns the reason a request can't go on, or none. The order fixes which reason is reported:
// without a connection the answer is Offline, signed in or not.
std::optional<ServiceStatus> GameServices::blocked(bool needsSaves) const {
  if (!setUp_ || (needsSaves && !withSaves_)) return ServiceStatus::NotSetUp;
  if (offline) return ServiceStatus::Offline;
  if (!signedIn_) return ServiceStatus::NotSignedIn;
  return std::nullopt;
}

void GameServices::signIn(bool silent, std::function<void(bool, std::string)> callback) {
  auto& q = world_.service<ServiceCallbacks>();
  // Refusals are posted too, so the callback never runs inside signIn itself. The text and
  // callback are copied because they outlive this call.
  auto fail = [&](std::string text) {
    q.post([callback, text] {
      if (callback) callback(false, text);
    });
  };
  if (!setUp_) return fail(statusText(ServiceStatus::NotSetUp));
  if (offline) return fail(*offline);
  if (!safeName(playerId)) return fail("bad player id");
  const std::string marker = "services/players/" + playerId + "/signed_in";
  // The marker file is left by a successful sign-in and removed by signOut; it is what lets a
  // silent sign-in succeed.
  if (silent && !fs().exists(marker)) return fail("sign-in required");
  if (!silent && cancelInteractiveSignIn) return fail(statusText(ServiceStatus::Cancelled));
  const std::string profile = "services/players/" + playerId + "/profile.json";
  // An existing profile keeps its name, even when displayName has changed since.
  if (!fs().exists(profile)) fs().write(profile, Json{{"name", displayName}}.dump());
  fs().write(marker, "1");
  // The id is captured now, so the answer names the requested account even if playerId changes
  // before delivery.
  q.post([this, callback, id = playerId] {
    signedIn_ = true;
    if (callback) callback(true, id);
  });
}

// Takes effect at once, with no callback.
void GameServices::signOut() {
  signedIn_ = false;
  if (safeName(playerId)) fs().remove("services/players/" + playerId + "/signed_in");
}

void GameServices::reportScore(const std::string& board, std::int64_t score, std::function<void(bool)> callback) {
  // A true answer means the score was accepted, not that it became the best: postScore may keep a
  // higher one.
  bool ok = !blocked(false) && safeName(board);
  if (ok) postScore(board, playerId, score);
  world_.service<ServiceCallbacks>().post([callback, ok] {
    if (callback) callback(ok);
  });
}

void GameServices::loadScores(const std::string& board, int count, bool centredOnPlayer,
                              std::function<void(bool, ServiceStatus, std::vector<ScoreRow>)> callback) {
  auto status = blocked(false).value_or(ServiceStatus::Ok);
  if (status == ServiceStatus::Ok && !safeName(board)) status = ServiceStatus::NotFound;
  std::vector<ScoreRow> rows;
  if (status == ServiceStatus::Ok) {
    const std::string folder = "services/boards/" + board;
    for (const auto& id : fs().list(folder)) {
      try {
        const auto v = std::stoll(fs().read(folder + "/" + id));
        rows.push_back({0, id, std::to_string(v), v});
      } catch (const std::exception&) {}
    }
    std::sort(rows.begin(), rows.end(), [](const ScoreRow& a, const ScoreRow& b) {
      // The tie-break by id gives a fixed order, so equal scores still get distinct ranks.
      return a.value != b.value ? a.value > b.value : a.playerId < b.playerId;
    });
    // Ranks are given before the list is cut, so a row keeps its place on the whole board.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int>(i) + 1;
    const size_t n = static_cast<size_t>(std::max(0, count));
    size_t first = 0;
    if (centredOnPlayer) {
      auto me = std::find_if(rows.begin(), rows.end(), [&](const ScoreRow& r) { return r.playerId == playerId; });
      // A player with no score on the board gets an empty list, with the status still Ok.
      if (me == rows.end()) {
        rows.clear();
      } else {
        const size_t at = static_cast<size_t>(me - rows.begin());
        // Puts (n - 1) / 2 rows above the player, then shifts the window to stay on the board.
        // With 10 rows and n = 5, index 7 gives first = 5; index 9 gives 7, which would run past
        // the end and is pulled back to 5; index 1 gives 0.
        first = at > (n > 0 ? (n - 1) / 2 : 0) ? at - (n > 0 ? (n - 1) / 2 : 0) : 0;
        if (first + n > rows.size()) first = rows.size() > n ? rows.size() - n : 0;
      }
    }
    if (first < rows.size()) {
      rows.erase(rows.begin(), rows.begin() + static_cast<long>(first));
      if (rows.size() > n) rows.resize(n);
    }
  }
  const bool valid = status == ServiceStatus::Ok;
  world_.service<ServiceCallbacks>().post([callback, valid, status, rows = std::move(rows)] {
    if (callback) callback(valid, status, rows);
  });
}

void GameServices::loadDisplayNames(const std::vector<std::string>& ids,
                                    std::function<void(std::map<std::string, std::string>)> callback) {
  std::map<std::string, std::string> names;
  if (!blocked(false)) {
    for (const auto& id : ids) {
      if (!safeName(id)) continue;
      if (auto j = readJson(fs(), "services/players/" + id + "/profile.json"); j && j->contains("name"))
        names[id] = (*j)["name"].is_string() ? (*j)["name"].get<std::string>() : id;
    }
  }
  world_.service<ServiceCallbacks>().post([callback, names = std::move(names)] {
    if (callback) callback(names);
  });
}

void GameServices::open(const std::string& name, std::function<void(ServiceStatus, SavedGameHandle)> callback) {
  auto status = blocked(true).value_or(ServiceStatus::Ok);
  if (status == ServiceStatus::Ok && !safeName(name)) status = ServiceStatus::NotFound;
  SavedGameHandle handle;
  if (status == ServiceStatus::Ok) {
    // The answer for a new game: a valid handle on this device's copy, which has no file yet, so
    // read() delivers empty bytes.
    handle = {name, device, "", 0, true};
    const std::string folder = savesFolder(name);
    std::vector<SavedGameHandle> copies;
    for (const auto& f : fs().list(folder)) {
      // ".json" has five characters, so six is the least that leaves a device name.
      if (f.size() < 6 || f.substr(f.size() - 5) != ".json") continue;
      const std::string dev = f.substr(0, f.size() - 5);
      auto meta = readJson(fs(), folder + "/" + f);
      // A copy counts only with both its files; a lone .json is neither chosen nor removed below.
      if (!meta || !fs().exists(folder + "/" + dev + ".bin")) continue;
      copies.push_back(
          {name, dev, meta->value("description", std::string()), meta->value("savedAt", std::int64_t(0)), true});
    }
    if (!copies.empty()) {
      // With equal times, max_element keeps the copy listed first.
      auto newest = std::max_element(copies.begin(), copies.end(),
                                     [](const auto& a, const auto& b) { return a.savedAt < b.savedAt; });
      handle = *newest;
      // Resolution: the newest copy stays, the others go.
      for (const auto& c : copies)
        if (c.device != handle.device) {
          fs().remove(folder + "/" + c.device + ".bin");
          fs().remove(folder + "/" + c.device + ".json");
        }
    }
  }
  world_.service<ServiceCallbacks>().post([callback, status, handle] {
    if (callback) callback(status, handle);
  });
}

void GameServices::read(const SavedGameHandle& handle, std::function<void(std::string)> callback) {
  std::string bytes;
  if (!blocked(true) && handle.valid && safeName(handle.name) && safeName(handle.device)) {
    const std::string path = savesFolder(handle.name) + "/" + handle.device + ".bin";
    try {
      // A new game has no file yet; checking first avoids a warning for that normal case.
      if (fs().exists(path)) bytes = fs().read(path);
    } catch (const FileError& e) {
      Log::warning(std::string("game services: ") + e.what());
    }
    // Only a read that passed the checks above uses up the flag. Every second byte changes and the
    // length stays; empty data becomes one byte, so the damage still shows.
    if (corruptNextRead) {
      corruptNextRead = false;
      for (size_t i = 0; i < bytes.size(); i += 2) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
      if (bytes.empty()) bytes.assign(1, char{0x5A});
    }
  }
  world_.service<ServiceCallbacks>().post([callback, bytes = std::move(bytes)] {
    if (callback) callback(bytes);
  });
}

void GameServices::commit(const SavedGameHandle& handle, const std::string& bytes, const std::string& description,
                          std::function<void(bool)> callback) {
  bool ok = !blocked(true) && handle.valid && safeName(handle.name) && safeName(device);
  if (ok) {
    try {
      // Writes under this device's name, not handle.device. After open() chose a copy from
      // device2, a commit on device1 adds a second copy, which the next open() resolves.
      const std::string base = savesFolder(handle.name) + "/" + device;
      // The bytes go first: open() finds copies by their .json, so a first commit that fails here
      // leaves nothing it would list.
      fs().write(base + ".bin", bytes);
      fs().write(base + ".json", Json{{"savedAt", now()}, {"description", description}}.dump());
    } catch (const FileError& e) {
      Log::warning(std::string("game services: ") + e.what());
      ok = false;
    }
  }
  world_.service<ServiceCallbacks>().post([callback, ok] {
    if (callback) callback(ok);
  });
}

}  // namespace engine
