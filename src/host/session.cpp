#include "host/session.h"

#include <cassert>
#include <chrono>
#include <istream>
#include <ostream>
#include <thread>

#include "engine/audio/microphone.h"
#include "engine/datetime.h"
#include "engine/engine_types.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/services/gallery.h"
#include "engine/services/game_services.h"
#include "engine/world.h"
#include "game.h"
#include "host/console.h"
#include "host/host_types.h"
#include "host/transcript.h"
#include "state/data.h"

namespace host {

std::string usage() {
  return std::string(
             "usage: nursery [options]\n"
             "Runs the game headless and prints a transcript. Without --interactive it plays the default session,\n"
             "the route of console commands listed under \"session\" in the bundled data's project.json, and exits.\n"
             "options:\n"
             "  --data-dir DIR   the app's data folder for saves and preferences (default: a per-user folder)\n"
             "  --data-root DIR  the bundled data with project.json, scenes/ and resources/ (default: the source\n"
             "                   tree's data/)\n"
             "  --scene NAME     the first scene (default: \"firstScene\" in project.json)\n"
             "  --seconds S      end the default session after S game seconds, at most a day (default: when\n"
             "                   its route ends)\n"
             "  --speed X        game seconds per real second, 0.001 or more (default: as fast as possible)\n"
             "  --seed N         fixed random seed and device clock start (2025-01-01 09:00, universal time),\n"
             "                   so a session replays\n"
             "  --interactive    read commands from the terminal, one a line\n"
             "  --json           print the transcript as one JSON object a line: \"kind\", \"frame\", \"time\" (game\n"
             "                   seconds), \"clock\" (the device's local time), \"text\" and the event's details\n"
             "  --help           this text\n"
             "exit status: 0 the session ended and its last save reached the data folder; 1 the first scene did not\n"
             "load; 2 a refused option; 3 the session ended but its last save failed\n") +
         Console::help();
}

namespace {

// The slowest pace: a frame of a sixtieth of a game second then takes about 17 real seconds.
constexpr double kMinSpeed = 0.001;

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  o.dataRoot = GAME_DATA_DIR;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    auto number = [&]() -> std::optional<double> {
      auto v = value();
      if (!v) return std::nullopt;
      auto d = finiteNumber(*v);
      if (!d || *d < 0) {
        error = a + ": not a non-negative number: " + *v;
        return std::nullopt;
      }
      return d;
    };
    // An empty folder or scene name would quietly mean the default (for --data-dir, the player's own saves).
    auto text = [&](std::string& dst) {
      auto v = value();
      if (v && v->empty()) {
        error = a + ": an empty value";
        return false;
      }
      if (v) dst = *v;
      return v.has_value();
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--interactive") {
      o.interactive = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--data-dir") {
      if (!text(o.dataDir)) return std::nullopt;
    } else if (a == "--data-root") {
      if (!text(o.dataRoot)) return std::nullopt;
    } else if (a == "--scene") {
      if (!text(o.scene)) return std::nullopt;
    } else if (a == "--seconds") {
      auto d = number();
      if (!d) return std::nullopt;
      if (*d > kMaxWaitSeconds) {
        error = a + ": more than a day (" + engine::format("{0}", kMaxWaitSeconds) + " s): " + args[i];
        return std::nullopt;
      }
      o.seconds = *d;
    } else if (a == "--speed") {
      auto d = number();
      if (!d) return std::nullopt;
      if (*d > 0 && *d < kMinSpeed) {
        error =
            a + ": neither 0 (as fast as possible) nor at least " + engine::format("{0}", kMinSpeed) + ": " + args[i];
        return std::nullopt;
      }
      o.speed = *d;
    } else if (a == "--seed") {
      auto v = value();
      if (!v) return std::nullopt;
      auto n = engine::parseInt64(*v);
      if (!n || *n < 0) {
        error = "--seed: not a non-negative integer: " + *v;
        return std::nullopt;
      }
      o.seed = static_cast<uint64_t>(*n);
    } else {
      error = "unknown option: " + a;
      return std::nullopt;
    }
  }
  return o;
}

namespace {

const char* kIdentifier = "org.nurserygame.app";
const engine::DateTime kSeededStart = engine::DateTime::make(2025, 1, 1, 9, 0, 0, 0, engine::DateKind::Utc);

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

class Session {
 public:
  Session(const Options& options, std::ostream& out)
      : options_(options), transcript_(out, options.json ? Transcript::Form::Json : Transcript::Form::Text) {
    engine::registerEngineTypes(registry_);
    game::registerGameTypes(registry_);
    registerHostTypes(registry_);
    if (options.seed) engine::SeedSource::fix(*options.seed);
    // The device clock moves with the frames, so accelerated time accelerates it too, and the console's
    // clock command moves it further. It starts at the real time, or with a fixed seed at a fixed reading in
    // universal time, so that a seeded session replays wherever and whenever it runs. It goes on across a
    // restart of the game, as a phone's clock does.
    if (options.seed) {
      clock_.setUtc(kSeededStart);
    } else {
      clock_.setUtc(engine::SystemClock().utcNow());
      clock_.setUtcOffset(engine::SystemClock().utcOffset());
    }
    engine::Log::setEcho(false);
    sink_ = engine::Log::addSink([this](const engine::LogLine& l) { transcript_.log(l); });
    project_ = engine::readJsonFile(options.dataRoot + "/project.json", false);
    openWorld();
  }
  ~Session() {
    shutDown();
    engine::Log::removeSink(sink_);
    engine::Log::setEcho(true);
  }

  bool start() {
    std::string scene = options_.scene;
    if (scene.empty() && project_ && project_->is_object() && project_->contains("firstScene") &&
        (*project_)["firstScene"].is_string())
      scene = (*project_)["firstScene"].get<std::string>();
    if (scene.empty()) {
      transcript_.error("no first scene: give --scene NAME or set \"firstScene\" in " + options_.dataRoot +
                        "/project.json");
      return false;
    }
    const std::string folder = world_->app().dataFolder;
    transcript_.emit("start", "starting scene \"" + scene + "\" with the data folder " + folder,
                     {{"scene", scene},
                      {"dataFolder", folder},
                      {"seed", options_.seed ? engine::Json(*options_.seed) : engine::Json()}});
    if (!world_->loadScene(scene)) {
      transcript_.error("the first scene \"" + scene + "\" did not load");
      return false;
    }
    noteScenes();
    return true;
  }

  void interactive(std::istream& in) {
    if (options_.terminal && !options_.json) transcript_.reply("type help for the commands");
    std::string line;
    while (!world_->app().quitRequested) {
      if (options_.terminal) transcript_.prompt();
      if (!std::getline(in, line)) break;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!command(line, !options_.terminal || options_.json)) break;
    }
  }

  // The scripted route of the default session (the options' route, else the "session" list of
  // project.json), then the rest of its time when --seconds asks for more.
  void route() {
    if (options_.seconds) deadline_ = now() + *options_.seconds;
    if (options_.route) {
      for (const std::string& cmd : *options_.route)
        if (!routeCommand(cmd)) return;
    } else if (project_ && project_->is_object() && project_->contains("session")) {
      const engine::Json& list = (*project_)["session"];
      if (!list.is_array()) transcript_.error("\"session\" in " + options_.dataRoot + "/project.json is no list");
      else
        for (auto& cmd : list) {
          if (!cmd.is_string()) {
            transcript_.error("a \"session\" entry in " + options_.dataRoot +
                              "/project.json is no command: " + cmd.dump());
            continue;
          }
          if (!routeCommand(cmd.get<std::string>())) return;
        }
    }
    if (deadline_ && !ended()) wait(*deadline_ - now());
  }

  // Whether a save store's last save failed (it is waiting for a retry), so that its content never reached
  // the data folder; an error line names the store. Asked before the shut-down, while the stores are alive,
  // once the saves handed to their writer threads are written.
  bool lastSaveFailed() {
    auto stores = world_->findObjectsOfType<game::Data>(true);
    for (game::Data* store : stores) store->waitForWrites();
    for (game::Data* store : stores)
      if (store->pendingSave) {
        transcript_.error("the last save of the save store \"" + store->saveString +
                          "\" did not reach the data folder " + world_->app().dataFolder);
        return true;
      }
    return false;
  }

  void look() { console_->look(); }

  // Shuts the world down (its objects' last log lines still reach the transcript) and writes the end line.
  void finish(int exitCode) {
    const double time = transcript_.time();
    shutDown();
    transcript_.emit("end", engine::format("session ended after {0:F2} s of game time", time),
                     {{"exitCode", exitCode}});
  }

 private:
  bool command(const std::string& line, bool echo) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return true;
    if (line[start] == '#') {
      if (echo) transcript_.emit("comment", line.substr(start));
      return true;
    }
    if (echo) transcript_.command(line);
    paceFrom_.reset();  // time spent reading the command does not count against the speed
    const bool goOn = console_->run(line);
    if (goOn && console_->restartRequested() && !restart()) {
      transcript_.error("the game did not start again: its first scene did not load");
      return false;
    }
    return goOn;
  }

  // One command of the route; false when the session ends.
  bool routeCommand(const std::string& line) { return !ended() && command(line, true); }

  bool ended() const { return world_->app().quitRequested || (deadline_ && now() + 1e-9 >= *deadline_); }

  // The game time since the session began, across restarts.
  double now() const { return baseTime_ + world_->unscaledTime(); }

  void frame() { frame(world_->config().frameDelta); }

  void frame(double delta) {
    if (options_.speed > 0 && !paceFrom_) paceFrom_ = Pace{std::chrono::steady_clock::now(), world_->unscaledTime()};
    world_->step(delta);
    if (paceFrom_) {
      assert(options_.speed >= kMinSpeed);  // slower paces overflow the clock's durations
      std::chrono::duration<double> due((world_->unscaledTime() - paceFrom_->game) / options_.speed);
      std::this_thread::sleep_until(paceFrom_->real +
                                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(due));
    }
    noteScenes();
  }

  // Runs frames for `seconds` of game time (not past the session's end).
  void wait(double seconds) {
    double end = now() + seconds;
    if (deadline_) end = std::min(end, *deadline_);
    while (now() + 1e-9 < end && !world_->app().quitRequested)
      frame(std::min(world_->config().frameDelta, end - now()));
  }

  // A "scene" event whenever the set of loaded scenes changed.
  void noteScenes() {
    std::vector<std::string> names;
    for (engine::Scene* s : world_->scenes()) names.push_back(s->name);
    if (names == scenes_) return;
    engine::Json loaded = names, previous = scenes_;
    transcript_.emit("scene", "scenes loaded: " + joined(names) + " (before: " + joined(scenes_) + ")",
                     {{"scenes", loaded}, {"previous", previous}});
    scenes_ = std::move(names);
  }

  // A new world on the bundled data and the data folder: the game as it is when the app opens.
  void openWorld() {
    engine::WorldConfig config;
    config.dataRoot = options_.dataRoot;
    world_ = std::make_unique<engine::World>(registry_, config);
    world_->setClock(&clock_, &clock_);
    auto& app = world_->app();
    app.identifier = kIdentifier;
    app.dataFolder = options_.dataDir.empty() ? engine::App::defaultDataFolder(kIdentifier) : options_.dataDir;
    // The saves' file operations run on the stores' writer threads, so no frame waits for the disk.
    world_->service<game::SaveWriting>().onThread = true;
    // The console has no picker screen: a gallery pick answers the picture saved last (a screenshot).
    world_->service<engine::Gallery>().pickLastSaved = true;
    // The phone has one microphone, and the player lets the game record (the console's mic command chooses
    // what it hears).
    world_->service<engine::Microphone>().devices = {"Built-in Microphone"};
    app.grantPermission("android.permission.RECORD_AUDIO");
    transcript_.attach(world_.get());
    seedOtherPlayers();
    console_ = std::make_unique<Console>(*world_, transcript_,
                                         Console::Runner{[this] { frame(); }, [this](double s) { wait(s); }});
  }

  // The app closed (its saves written, as when it quits) and opened again from the first scene; the game
  // time and the frames of the transcript go on.
  bool restart() {
    lastSaveFailed();
    const double time = now();
    transcript_.carryOver();
    shutDown();
    game::resetProcessState();
    baseTime_ = time;
    openWorld();
    transcript_.emit("restart", "the game is closed and started again");
    scenes_.clear();
    return start();
  }

  void shutDown() {
    if (!world_) return;
    console_.reset();
    transcript_.attach(nullptr);  // keeps the last frame and times for the lines of the shut-down
    world_.reset();
  }

  struct Pace {
    std::chrono::steady_clock::time_point real;
    double game;
  };
  const Options& options_;
  Transcript transcript_;
  engine::Registry registry_;
  engine::FakeClock clock_;
  std::unique_ptr<engine::World> world_;
  int sink_ = 0;
  std::optional<engine::Json> project_;

  // The console's game services have no one else on their boards: the other players and their scores come
  // from the list "servicePlayers" of project.json ([{"id", "name", "scores": {BOARD: SCORE}}]).
  void seedOtherPlayers() {
    if (!project_ || !project_->is_object() || !project_->contains("servicePlayers")) return;
    const engine::Json& list = (*project_)["servicePlayers"];
    auto& services = world_->service<engine::GameServices>();
    if (!list.is_array()) {
      transcript_.error(options_.dataRoot + "/project.json: $.servicePlayers: expected a list of players");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const engine::Json& p = list[i];
      if (!p.is_object() || !p.contains("id") || !p["id"].is_string()) {
        transcript_.error(options_.dataRoot + "/project.json: $.servicePlayers[" + std::to_string(i) +
                          "]: expected an object with an \"id\" text");
        continue;
      }
      const std::string id = p["id"].get<std::string>();
      try {
        services.addAccount(id, p.value("name", id));
        if (p.contains("scores") && p["scores"].is_object())
          for (auto& [board, score] : p["scores"].items())
            if (score.is_number_integer()) services.postScore(board, id, score.get<std::int64_t>());
      } catch (const std::exception& e) {
        // A data folder that cannot be written: the boards stay as they are and the game goes on.
        transcript_.error("the other players of the game services could not be stored: " + std::string(e.what()));
        return;
      }
    }
  }
  std::unique_ptr<Console> console_;
  std::vector<std::string> scenes_;
  double baseTime_ = 0;  // the unscaled time of the worlds before a restart (for the session's deadline)
  std::optional<double> deadline_;
  std::optional<Pace> paceFrom_;
};

}  // namespace

int run(const Options& options, std::istream& in, std::ostream& out) {
  if (options.help) {
    out << usage();
    return kExitOk;
  }
  Session session(options, out);
  if (!session.start()) {
    session.finish(kExitNoFirstScene);
    return kExitNoFirstScene;
  }
  if (options.interactive) {
    session.interactive(in);
  } else {
    session.route();
    session.look();
  }
  const int code = session.lastSaveFailed() ? kExitSaveFailed : kExitOk;
  session.finish(code);
  return code;
}

}  // namespace host
