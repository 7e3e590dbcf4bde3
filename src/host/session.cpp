#include "host/session.h"

#include <chrono>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/datetime.h"
#include "engine/engine_types.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game.h"
#include "host/console.h"
#include "host/host_types.h"

namespace host {

std::string usage() {
  return "usage: nursery [options]\n"
         "  --data-dir DIR   the app's data folder for saves and preferences (default: a per-user folder)\n"
         "  --data-root DIR  the bundled data with scenes/ and resources/ (default: the source tree's data/)\n"
         "  --scene NAME     the first scene (default: the one named in data/project.json)\n"
         "  --seconds S      length of the default session in game seconds (default 900)\n"
         "  --speed X        game seconds per real second (default: as fast as possible)\n"
         "  --seed N         fixed random seed, so a session replays\n"
         "  --interactive    read commands from the terminal (type \"help\")\n"
         "  --help           this text\n";
}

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
    auto number = [&](double& dst) {
      auto v = value();
      if (!v) return false;
      auto d = engine::parseDouble(*v);
      if (!d || *d < 0) {
        error = a + ": not a non-negative number: " + *v;
        return false;
      }
      dst = *d;
      return true;
    };
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--interactive") o.interactive = true;
    else if (a == "--data-dir") {
      auto v = value();
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--data-root") {
      auto v = value();
      if (!v) return std::nullopt;
      o.dataRoot = *v;
    } else if (a == "--scene") {
      auto v = value();
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--seconds") {
      if (!number(o.seconds)) return std::nullopt;
    } else if (a == "--speed") {
      if (!number(o.speed)) return std::nullopt;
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

class Session {
 public:
  Session(const Options& options, std::ostream& out) : options_(options), out_(out) {
    engine::registerEngineTypes(registry_);
    game::registerGameTypes(registry_);
    registerHostTypes(registry_);
    if (options.seed) engine::SeedSource::fix(*options.seed);
    engine::WorldConfig config;
    config.dataRoot = options.dataRoot;
    world_ = std::make_unique<engine::World>(registry_, config);
    clock_.setUtc(engine::SystemClock().utcNow());
    clock_.setUtcOffset(engine::SystemClock().utcOffset());
    world_->setClock(&clock_, &clock_);
    auto& app = world_->app();
    app.identifier = kIdentifier;
    app.dataFolder = options.dataDir.empty() ? engine::App::defaultDataFolder(kIdentifier) : options.dataDir;
    engine::Log::setEcho(false);
    sink_ = engine::Log::addSink([this](const engine::LogLine& l) { print(l); });
    project_ = engine::readJsonFile(options.dataRoot + "/project.json", false);
    console_ = std::make_unique<Console>(*world_, out_, [this](double s) { wait(s); });
  }
  ~Session() {
    lastTime_ = world_->time();
    world_.reset();
    engine::Log::removeSink(sink_);
    engine::Log::setEcho(true);
  }

  bool start() {
    std::string scene = options_.scene;
    if (scene.empty() && project_ && project_->is_object() && project_->contains("firstScene") &&
        (*project_)["firstScene"].is_string())
      scene = (*project_)["firstScene"].get<std::string>();
    if (scene.empty()) {
      out_ << "no first scene: give --scene NAME or set \"firstScene\" in " << options_.dataRoot << "/project.json\n";
      return false;
    }
    out_ << "data folder: " << world_->app().dataFolder << "\n";
    out_ << "starting scene \"" << scene << "\"\n";
    return world_->loadScene(scene);
  }

  // Runs frames for `seconds` of game time, at the configured speed.
  void wait(double seconds) {
    double end = world_->unscaledTime() + seconds;
    auto realStart = std::chrono::steady_clock::now();
    double gameStart = world_->unscaledTime();
    while (world_->unscaledTime() + 1e-9 < end && !world_->app().quitRequested) {
      world_->step(std::min(world_->config().frameDelta, end - world_->unscaledTime()));
      if (options_.speed > 0) {
        auto due = realStart + std::chrono::duration<double>((world_->unscaledTime() - gameStart) / options_.speed);
        std::this_thread::sleep_until(due);
      }
    }
  }

  int interactive(std::istream& in) {
    out_ << "type help for the commands\n";
    std::string line;
    while (!world_->app().quitRequested && (out_ << "> " << std::flush, std::getline(in, line)))
      if (!console_->run(line)) break;
    out_ << "bye\n";
    return 0;
  }

  // The scripted route of the default session (data/project.json "session"), then the rest of its time.
  void route() {
    double end = world_->unscaledTime() + options_.seconds;
    if (project_ && project_->contains("session") && (*project_)["session"].is_array())
      for (auto& cmd : (*project_)["session"])
        if (cmd.is_string() && world_->unscaledTime() < end) {
          out_ << "> " << cmd.get<std::string>() << "\n";
          if (!console_->run(cmd.get<std::string>())) return;
        }
    if (world_->unscaledTime() < end) wait(end - world_->unscaledTime());
  }

  void look() { console_->run("look"); }

  engine::World& world() { return *world_; }

 private:
  void print(const engine::LogLine& l) {
    if (world_) lastTime_ = world_->time();  // the world is gone while its last objects shut down
    out_ << engine::format("[{0,8:F2}s] ", lastTime_);
    if (l.level != engine::LogLevel::Info) out_ << engine::Log::levelName(l.level) << ": ";
    out_ << l.text << "\n";
  }
  const Options& options_;
  std::ostream& out_;
  engine::Registry registry_;
  engine::FakeClock clock_;
  std::unique_ptr<engine::World> world_;
  int sink_ = 0;
  double lastTime_ = 0;
  std::optional<engine::Json> project_;
  std::unique_ptr<Console> console_;
};

}  // namespace

int run(const Options& options, std::istream& in, std::ostream& out) {
  if (options.help) {
    out << usage();
    return 0;
  }
  Session session(options, out);
  if (!session.start()) return 1;
  if (options.interactive) return session.interactive(in);
  session.route();
  out << "session ended after " << engine::format("{0:F2}", session.world().time()) << " s of game time\n";
  session.look();
  return 0;
}

}  // namespace host
