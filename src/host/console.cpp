/*
 * Runs a session one text line at a time: the line is split into words and the first word picks an
 * entry in a table of handlers, word counts and help texts. Handlers act on the world through its
 * services or the scene manager, let game time pass through the runner and write answers and
 * errors to the transcript. A wrong form or a thrown exception becomes an error line and the
 * session goes on. The save commands work on the records of the current scene's store, and look
 * and get read the loaded objects.
 */
#include "host/console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <limits>
#include <sstream>

#include <utf8.h>

#include "controls/bar_drag_info.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/microphone.h"
#include "engine/datetime.h"
#include "engine/device/input.h"
#include "engine/format.h"
#include "engine/render/camera.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_picture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text/legacy_text.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"
#include "host/text_view.h"
#include "host/transcript.h"
#include "scene/background_audio.h"
#include "scene/camera_rotation.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "state/data.h"
#include "state/objects_data.h"

namespace host {

// Infinity and NaN are refused here, so the range checks in the handlers need to compare ordinary
// numbers only.
std::optional<double> finiteNumber(const std::string& word) {
  auto v = engine::parseDouble(word);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

namespace {

constexpr double kMaxDragSeconds = 60;
constexpr double kMaxRockSeconds = 600;
constexpr double kRockSwingSeconds = 0.5;
// The device clock stays a day inside the dates it can hold, so the frames after a move cannot run it over.
const engine::DateTime kEarliestClock = engine::DateTime::make(1, 1, 2);
const engine::DateTime kLatestClock = engine::DateTime::make(9999, 12, 30);

// Words split at blanks; a word that begins with a double quote runs to the next double quote and may hold
// blanks ("stanzetta/Main Camera"); the quotes are not part of it. An unclosed quote runs to the line's end.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  // The cast is needed because isspace is undefined for negative values, which a plain char can
  // have for bytes outside ASCII.
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (i < line.size()) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      // For "a b" in quotes the word is a b and reading goes on behind the closing quote. With no
      // closing quote i ends past the line's length, which stops the loop. Two quotes side by side
      // give an empty word.
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) close = line.size();
      words.push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !blank(line[end])) ++end;
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// The words of a command again, for its error line.
std::string joined(const std::vector<std::string>& words) {
  // Quotes are not put back, so a quoted path with a blank appears without them in the error line.
  std::string line;
  for (auto& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

// A number that the engine's floats (screen points, tilts, lengths) can hold.
std::optional<double> floatNumber(const std::string& word) {
  auto v = finiteNumber(word);
  // 1e39 is a finite double but lies above the largest float, about 3.4e38, so it is refused
  // before a handler casts it.
  if (!v || std::abs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
  return v;
}

// Words [from, from + n) as numbers; false when there are not exactly that many or one is no number.
bool numbers(const std::vector<std::string>& words, size_t from, size_t n, std::vector<double>& out) {
  // The count is checked first; after a false result out may hold just some of the numbers and
  // must not be used.
  if (words.size() != from + n) return false;
  out.clear();
  for (size_t i = from; i < words.size(); ++i) {
    auto v = floatNumber(words[i]);
    if (!v) return false;
    out.push_back(*v);
  }
  return true;
}

// The text after the command word, without the space that separates them.
std::string rest(const std::string& line) {
  size_t start = line.find_first_not_of(" \t");
  size_t end = start == std::string::npos ? std::string::npos : line.find_first_of(" \t", start);
  if (end == std::string::npos) return {};
  // Exactly one separator is dropped, so further blanks belong to the text: "type" followed by two
  // blanks and "hi" gives " hi".
  return line.substr(end + 1);
}

struct ScreenRect {
  // The corners start inverted, beyond ordinary coordinates, so the first point added sets both of
  // them.
  engine::Vec2 lo{1e30f}, hi{-1e30f};
  void add(engine::Vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
};

// A screen-space picture: through the main camera, or on the whole screen when there is none.
ScreenRect screenRect(const engine::ScreenPicture& picture, engine::World& world) {
  engine::Camera* camera = engine::Camera::main(world);
  const engine::App& app = world.app();
  engine::Rect r = camera ? picture.screenRect(*camera)
                          : picture.screenRect(engine::Rect{0, 0, static_cast<float>(app.screenWidth),
                                                            static_cast<float>(app.screenHeight)});
  ScreenRect out;
  out.add(r.min());
  out.add(r.max());
  return out;
}

// An interface element: its world corners seen through the canvas's camera.
ScreenRect screenRect(const engine::RectTransform& rt) {
  ScreenRect r;
  for (const engine::Vec3& c : rt.getWorldCorners())
    r.add(engine::RectTransform::worldToScreenPoint(rt.eventCamera(), c));
  return r;
}

// A drawn object: the corners of its renderer's world box seen through the main camera; none when part of the
// box is behind the camera.
std::optional<ScreenRect> screenRect(const engine::Renderer& renderer, const engine::Camera& camera) {
  engine::Bounds b = renderer.bounds();
  ScreenRect r;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the side on each axis: i = 5 (binary 101) takes +x, -y and +z,
    // and the eight values give the eight corners.
    engine::Vec3 corner =
        b.center + engine::Vec3(i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                                i & 4 ? b.extents.z : -b.extents.z);
    engine::Vec3 p = camera.worldToScreenPoint(corner);
    // A point behind the camera has no meaningful place on the screen and would spoil the
    // rectangle. The negated test also refuses a NaN depth.
    if (!(p.z > 0)) return std::nullopt;
    r.add({p.x, p.y});
  }
  return r;
}

// Where a command's help text starts on its line, unless its form is too long for that.
constexpr size_t kHelpColumn = 31;
// For commands whose handlers check the word count themselves, because their forms differ in
// length or take free text.
constexpr size_t kAnyCount = std::numeric_limits<size_t>::max();

}  // namespace

Console::Console(engine::World& world, Transcript& transcript, Runner runner)
    : world_(world), out_(transcript), runner_(std::move(runner)) {}

// One command: how it is dispatched (its name, its handler, how many words may follow the name and whether
// they must be numbers; other words are malformed before the handler runs) and its forms, each with its help
// text ("\n" goes on at the help column).
struct Console::Command {
  struct Dispatch {
    const char* name;
    Done (Console::*handler)(const Args& a);
    size_t minWords = 0, maxWords = 0;
    bool numbers = false;
  } dispatch;
  std::vector<std::pair<const char*, const char*>> forms;
};

// The table is the one source for dispatch, error lines and the help list, so a new command needs
// its entry here and nothing more in run or help. It is built at the first call and keeps its
// place, which lets command return pointers into it.
const std::vector<Console::Command>& Console::commands() {
  static const std::vector<Command> table = {
      {{"wait", &Console::waitCommand, 1, 1, true}, {{"wait SECONDS", "run SECONDS of game time (at most a day)"}}},
      {{"step", &Console::stepCommand, 0, 1}, {{"step [FRAMES]", "run FRAMES frames (1; at most a day of frames)"}}},
      {{"tap", &Console::tapCommand, 2, 2, true}, {{"tap X Y", "touch a screen point and lift the finger"}}},
      {{"drag", &Console::dragCommand, 4, 5, true},
       {{"drag X1 Y1 X2 Y2 [SECONDS]", "move a finger from one point to another over SECONDS (0.5; at most 60)"}}},
      {{"swipe", &Console::swipeCommand, 0, kAnyCount},
       {{"swipe X1 Y1 X2 Y2", "a quick flick from one point to another"},
        {"swipe left|right|up|down [PIXELS]", "a quick flick from the screen's centre (300)"}}},
      {{"pinch", &Console::pinchCommand, 4, 4, true},
       {{"pinch X Y FROM TO", "two fingers around a point, moving from FROM to TO pixels apart"}}},
      {{"tilt", &Console::tiltCommand, 3, 3, true}, {{"tilt X Y Z", "the accelerometer reading, in g"}}},
      {{"rock", &Console::rockCommand, 1, 1, true},
       {{"rock SECONDS", "rock the phone to and fro for SECONDS (at most 600), then hold it flat"}}},
      {{"back", &Console::backCommand}, {{"back", "the back key"}}},
      {{"type", &Console::typeCommand, 1, kAnyCount},
       {{"type TEXT", "type TEXT into the open on-screen keyboard and confirm it"}}},
      {{"clock", &Console::clockCommand, 0, kAnyCount},
       {{"clock +HOURS", "move the device clock on by HOURS (days: 24 hours each)"},
        {"clock set YYYY-MM-DD HH:MM", "set the device clock's local date and time"}}},
      {{"look", &Console::lookCommand},
       {{"look", "the active objects, their screen rectangles, visible texts and sounds"}}},
      {{"get", &Console::getCommand, 0, kAnyCount},
       {{"get PATH COMPONENT FIELD",
         "a configured field's value; PATH from the top (\"stanzetta/Baby\"),\n"
         "COMPONENT a type name, Type[N] for the N-th of that type"},
        {"get RECORD KEY",
         "a saved value of the current save store, or the coin balance (\"get objects unusedCoins\")"}}},
      {{"set", &Console::setCommand, 3, 3},
       {{"set RECORD KEY VALUE",
         "a saved value of the current save store (\"set babyStatus parentPoints 600\"),\n"
         "read as a load reads it; the store is then saved"}}},
      {{"scene", &Console::sceneCommand}, {{"scene", "the loaded scenes and the objects kept across scene loads"}}},
      {{"load", &Console::loadCommand, 1, 1},
       {{"load SCENE", "change scene (through the scene manager once there is one)"}}},
      {{"shadows", &Console::shadowsCommand, 1, 1},
       {{"shadows on|off", "the settings' shadow switch (stored in the save)"}}},
      {{"mic", &Console::micCommand, 1, 3},
       {{"mic tone HZ [AMPLITUDE]", "the microphone hears a tone of HZ (20 to 20000) at AMPLITUDE (0.5; 0 to 1)"},
        {"mic silence", "the microphone hears nothing"},
        {"mic clip RESOURCE", "the microphone hears a sound resource, looped (\"toys/squeak1\")"}}},
      {{"help", &Console::helpCommand}, {{"help", "this list"}}},
      {{"restart", &Console::restartCommand},
       {{"restart", "close the game and start it again from its first scene (the saves and the clock stay)"}}},
      {{"quit", &Console::quitCommand}, {{"quit", "end the session"}}},
  };
  return table;
}

const Console::Command* Console::command(const std::string& name) {
  for (const Command& c : commands())
    if (name == c.dispatch.name) return &c;
  return nullptr;
}

// Several forms are joined with " | ", so the error line for a wrong "swipe" shows both ways to
// write it. An unknown name gives an empty text.
std::string Console::form(const std::string& name) {
  std::string forms;
  if (const Command* c = command(name))
    for (auto& [form, text] : c->forms) forms += (forms.empty() ? "" : " | ") + std::string(form);
  return forms;
}

const char* Console::help() {
  // Built once and kept for the life of the program, because the caller gets a pointer into it.
  static const std::string text = [] {
    std::string t = "commands, one a line (screen points in pixels from the bottom left; # starts a comment):\n";
    for (const Command& c : commands())
      for (auto& [form, what] : c.forms) {
        std::string item = "  " + std::string(form);
        // Pads short forms to column 31 and leaves at least three blanks after long ones: "  back"
        // has 6 characters and grows to 31, while the swipe form with a direction has 35 with its
        // indent and grows to 38.
        item.resize(std::max(kHelpColumn, item.size() + 3), ' ');
        t += item;
        // A line break in a help text continues under the help column instead of at the left edge.
        for (const char* p = what; *p; ++p)
          if (*p == '\n') t += "\n" + std::string(kHelpColumn, ' ');
          else t += *p;
        t += '\n';
      }
    return t;
  }();
  return text.c_str();
}

// Returns ok and not malformed, because the error line is written here and run would otherwise
// write a second one.
Console::Done Console::malformed(const std::string& line, const std::string& right) {
  out_.error("\"" + line + "\": use " + right);
  return Done::ok;
}

// The result tells the caller whether to go on: false comes only from a handler that answers quit.
// Blank lines, comments, unknown commands and failures return true.
bool Console::run(const std::string& line) {
  const Words w = split(line);
  // The first word can be empty when the line starts with two quotes; reading its first character
  // is still defined and gives a null character, so the line goes on to the unknown-command error.
  if (w.empty() || w[0][0] == '#') return true;
  try {
    const Command* c = command(w[0]);
    if (!c) {
      out_.error("unknown command \"" + w[0] + "\" (type help for the commands)");
      return true;
    }
    const Command::Dispatch& d = c->dispatch;
    Args a{w, line, {}};
    // The command word itself is not counted.
    const size_t count = w.size() - 1;
    // The numbers are read only when the count fits, and they land in a.v. A handler marked as
    // numeric can therefore index a.v up to its minimum count without a check of its own.
    const bool fits = count >= d.minWords && count <= d.maxWords && (!d.numbers || numbers(w, 1, count, a.v));
    const Done done = fits ? (this->*d.handler)(a) : Done::malformed;
    if (done == Done::malformed) malformed(line, form(d.name));
    return done != Done::quit;
  } catch (const std::exception& e) {
    // Frames guard the game's own hooks; this catches what a command itself cannot do.
    out_.error("\"" + line + "\" failed: " + e.what());
  }
  return true;
}

// ---- The commands ----

Console::Done Console::waitCommand(const Args& a) {
  if (a.v[0] < 0 || a.v[0] > kMaxWaitSeconds) return Done::malformed;
  runner_.wait(a.v[0]);
  return Done::ok;
}

Console::Done Console::stepCommand(const Args& a) {
  // A missing word means one frame, while a word that is no whole number leaves the optional empty
  // and is refused below.
  std::optional<int> frames = 1;
  if (a.w.size() == 2) frames = engine::parseInt(a.w[1]);
  // The limit depends on the frame length: with frames of 0.05 s, a day of 86400 s allows 1728000
  // frames.
  const double maxFrames = kMaxWaitSeconds / world_.config().frameDelta;
  if (!frames || *frames < 0 || *frames > maxFrames) return Done::malformed;
  step(*frames);
  return Done::ok;
}

Console::Done Console::tapCommand(const Args& a) {
  tap(static_cast<float>(a.v[0]), static_cast<float>(a.v[1]));
  return Done::ok;
}

Console::Done Console::dragCommand(const Args& a) {
  const std::vector<double>& v = a.v;
  double seconds = 0.5;
  if (v.size() == 5) {
    // With four numbers the time stays at 0.5 s; a fifth must be above 0 and within the limit.
    if (!(v[4] > 0) || v[4] > kMaxDragSeconds) return Done::malformed;
    seconds = v[4];
  }
  drag(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]), seconds);
  return Done::ok;
}

Console::Done Console::pinchCommand(const Args& a) {
  const std::vector<double>& v = a.v;
  if (!(v[2] > 0) || !(v[3] > 0)) return Done::malformed;
  pinch(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]));
  return Done::ok;
}

Console::Done Console::tiltCommand(const Args& a) {
  world_.service<engine::Input>().setAcceleration(
      {static_cast<float>(a.v[0]), static_cast<float>(a.v[1]), static_cast<float>(a.v[2])});
  // One frame runs so that the game meets the new reading. Nothing here puts the old one back,
  // unlike rock, which ends by laying the phone flat.
  runner_.frame();
  return Done::ok;
}

Console::Done Console::rockCommand(const Args& a) {
  if (!(a.v[0] > 0) || a.v[0] > kMaxRockSeconds) return Done::malformed;
  auto& input = world_.service<engine::Input>();
  // A swing to one side and back each second, as a hand rocking a baby would.
  for (double left = a.v[0], side = 1; left > 0; left -= kRockSwingSeconds, side = -side) {
    input.setAcceleration({static_cast<float>(0.5 * side), 0.2f, -0.9f});
    // The last swing is cut to the time left: 1.2 s gives swings of 0.5, 0.5 and 0.2 s to
    // alternating sides.
    runner_.wait(std::min(left, kRockSwingSeconds));
  }
  // The flat reading is set after the loop and given a frame of its own, or the phone would stay
  // tilted to the last side.
  input.setAcceleration({0, 0, -1});
  runner_.frame();
  return Done::ok;
}

Console::Done Console::backCommand(const Args&) {
  world_.service<engine::Input>().pressKey(engine::KeyCode::Escape);
  runner_.frame();
  runner_.frame();
  return Done::ok;
}

Console::Done Console::typeCommand(const Args& a) {
  // Uses the raw line and not the split words, so quotes and repeated blanks reach the keyboard as
  // typed.
  type(rest(a.line));
  return Done::ok;
}

Console::Done Console::lookCommand(const Args&) {
  look();
  return Done::ok;
}

Console::Done Console::sceneCommand(const Args&) {
  scenes();
  return Done::ok;
}

Console::Done Console::loadCommand(const Args& a) {
  // Before a manager exists the world loads the scene directly; afterwards the change goes through
  // the manager, as the game's own changes can.
  if (auto* manager = game::MySceneManager::getManager()) manager->loadScene(a.w[1]);
  else world_.loadScene(a.w[1]);
  return Done::ok;
}

Console::Done Console::micCommand(const Args& a) {
  engine::Microphone& mic = world_.service<engine::Microphone>();
  const std::string& kind = a.w[1];
  // The table allows one to three words for all kinds, so each kind checks its own count here. A
  // line such as "mic silence now" matches none of them and ends as malformed.
  if (kind == "silence" && a.w.size() == 2) {
    mic.feedSilence();
    out_.reply("mic: silence");
    return Done::ok;
  }
  if (kind == "tone" && a.w.size() >= 3) {
    const auto hz = floatNumber(a.w[2]);
    // Without a third word the amplitude is 0.5; a word that is no number leaves it empty and is
    // refused below.
    const auto amplitude = a.w.size() == 4 ? floatNumber(a.w[3]) : std::optional<double>(0.5);
    if (!hz || *hz < 20 || *hz > 20000 || !amplitude || *amplitude < 0 || *amplitude > 1) return Done::malformed;
    mic.feedTone(*hz, static_cast<float>(*amplitude));
    out_.reply(engine::format("mic: a tone of {0} Hz at {1}", *hz, *amplitude));
    return Done::ok;
  }
  if (kind == "clip" && a.w.size() == 3) {
    auto clip = world_.resources().load<engine::AudioClip>(a.w[2]);
    // The form was right and only the resource is missing, so this is its own error and not a
    // malformed line. The microphone keeps its earlier source.
    if (!clip) {
      out_.error("\"" + a.line + "\": no sound resource \"" + a.w[2] + "\"");
      return Done::ok;
    }
    mic.feedClip(clip);
    out_.reply("mic: the sound \"" + a.w[2] + "\", looped");
    return Done::ok;
  }
  return Done::malformed;
}

Console::Done Console::shadowsCommand(const Args& a) {
  const std::string& setting = a.w[1];
  if (setting != "on" && setting != "off") return Done::malformed;
  auto* manager = game::MySceneManager::getManager();
  if (!manager) {
    out_.error("\"" + a.line + "\": there is no scene manager yet");
    return Done::ok;
  }
  // Runs before the reply is built, so the quality level named there is the one in force after the
  // switch.
  manager->setupShadows(setting == "on");
  out_.reply("shadows " + setting + ": quality level \"" + world_.service<engine::QualitySettings>().levelName() +
             "\"");
  return Done::ok;
}

Console::Done Console::helpCommand(const Args&) {
  std::string text = help();
  text.pop_back();  // the transcript ends the line
  out_.reply(text);
  return Done::ok;
}

Console::Done Console::quitCommand(const Args&) { return Done::quit; }

Console::Done Console::restartCommand(const Args&) {
  // Only leaves a request behind: the handler answers ok, so run returns true and whoever drives
  // the session has to look at the flag after the command.
  restartRequested_ = true;
  return Done::ok;
}

void Console::step(int frames) {
  // Stops early once the game has asked to quit, so no frames run after that request. A count of 0
  // runs none.
  for (int i = 0; i < frames && !world_.app().quitRequested; ++i) runner_.frame();
}

void Console::tap(float x, float y) {
  auto& in = world_.service<engine::Input>();
  in.touchDown(0, {x, y});
  // The frame between down and up lets the game see the finger on the screen; without it both
  // would fall into the same frame.
  runner_.frame();
  in.touchUp(0);
  runner_.frame();
  runner_.frame();
}

void Console::drag(float x0, float y0, float x1, float y1, double seconds) {
  auto& in = world_.service<engine::Input>();
  // 0.5 s at 0.05 s a frame gives 10 moves. At least one move is made, so that even a very short
  // drag reaches its end point.
  int frames = std::max(1, static_cast<int>(std::lround(seconds / world_.config().frameDelta)));
  in.touchDown(0, {x0, y0});
  runner_.frame();
  for (int i = 1; i <= frames; ++i) {
    // i runs up to frames, so t ends at 1 and the last move lands on the target before the finger
    // lifts.
    float t = static_cast<float>(i) / frames;
    in.touchMove(0, {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t});
    runner_.frame();
  }
  // The finger lifts only after a frame has seen it at the end point, and two more frames follow
  // before the next command.
  in.touchUp(0);
  runner_.frame();
  runner_.frame();
}

Console::Done Console::swipeCommand(const Args& a) {
  const Words& w = a.w;
  const std::string right = form("swipe");
  const std::string line = joined(w);
  std::vector<double> v;
  // The form with four numbers is tried first; other words are then read as a direction with an
  // optional length. "swipe left 200" fails here on its count and goes on below.
  if (numbers(w, 1, 4, v)) {
    drag(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]), 0.1);
    return Done::ok;
  }
  // Also makes sure that w[1] exists before the direction is read.
  if (w.size() < 2 || w.size() > 3) return malformed(line, right);
  float d = 300;
  if (w.size() == 3) {
    auto length = floatNumber(w[2]);
    if (!length || !(*length > 0)) return malformed(line, right);
    d = static_cast<float>(*length);
  }
  const std::string& dir = w[1];
  // A zero vector marks a word that is no direction and is turned into an error on the way out.
  engine::Vec2 by = dir == "left"    ? engine::Vec2(-d, 0)
                    : dir == "right" ? engine::Vec2(d, 0)
                    : dir == "up"    ? engine::Vec2(0, d)
                    : dir == "down"  ? engine::Vec2(0, -d)
                                     : engine::Vec2(0);
  if (by == engine::Vec2(0)) return malformed(line, right);
  // The movement starts at the centre and its end is not clamped: 300 pixels to the left on a
  // screen 400 wide ends at x = -100.
  float cx = world_.app().screenWidth / 2.0f, cy = world_.app().screenHeight / 2.0f;
  drag(cx, cy, cx + by.x, cy + by.y, 0.1);
  return Done::ok;
}

void Console::pinch(float x, float y, float from, float to) {
  auto& in = world_.service<engine::Input>();
  const int frames = 18;
  // Two fingers on a horizontal line through the point, `from` and then `to` pixels apart.
  in.touchDown(0, {x - from / 2, y});
  // Both fingers go down before the first frame, so the game sees two touches at once and not a
  // single touch first.
  in.touchDown(1, {x + from / 2, y});
  runner_.frame();
  for (int i = 1; i <= frames; ++i) {
    // r is half the current distance: from 100 to 300 it starts the moves at about 55.6 and ends
    // at 150, with the point staying in the middle.
    float r = (from + (to - from) * static_cast<float>(i) / frames) / 2;
    in.touchMove(0, {x - r, y});
    in.touchMove(1, {x + r, y});
    runner_.frame();
  }
  // The fingers lift one after the other with a frame between, the second finger first, so one
  // frame runs with a single touch left.
  in.touchUp(1);
  runner_.frame();
  in.touchUp(0);
  runner_.frame();
  runner_.frame();
}

void Console::type(const std::string& text) {
  auto& in = world_.service<engine::Input>();
  // Without an open keyboard the text has nowhere to go; an error is written and no frame runs.
  if (!in.keyboard.active()) {
    out_.error("\"type " + text + "\": no keyboard is open");
    return;
  }
  in.keyboard.typeText(text);
  // Confirms the text before the frame runs, so that frame already meets the finished input.
  in.keyboard.done();
  runner_.frame();
}

Console::Done Console::clockCommand(const Args& a) {
  const Words& w = a.w;
  const std::string right = form("clock");
  const std::string line = joined(w);
  // Only a FakeClock can be set, and the cast gives null for another kind of clock. That is
  // reported as an error of its own, since the form of the line may be right.
  auto* fake = dynamic_cast<engine::FakeClock*>(&world_.clock());
  if (!fake) {
    out_.error("\"" + line + "\": the device clock is the system's and cannot be moved");
    return Done::ok;
  }
  std::optional<engine::DateTime> next;
  const engine::DateTime now = fake->localNow();
  if (w.size() == 2 && w[1].size() > 1 && w[1][0] == '+') {
    auto hours = finiteNumber(w[1].substr(1));
    if (!hours || *hours < 0) return malformed(line, right);
    // The hours left before the latest date are worked out first and compared, so an enormous
    // number is refused before it is turned into a time span and added.
    double room = static_cast<double>(kLatestClock.ticks - now.ticks) / engine::TimeSpan::kTicksPerHour;
    if (*hours > room) {
      out_.error("\"" + line + "\": the clock cannot go past " + engine::format("{0:yyyy-MM-dd HH:mm}", kLatestClock));
      return Done::ok;
    }
    next = now + engine::TimeSpan::fromHours(*hours);
  } else if (w.size() == 4 && w[1] == "set") {
    // The command takes no seconds, so ":00" is added for the parser.
    auto date = engine::parseDateTime(w[2] + " " + w[3] + ":00");
    // The lengths hold the form to YYYY-MM-DD and HH:MM, whatever else the parser would take:
    // "2024-1-5" has 8 characters and is refused.
    if (!date || w[2].size() != 10 || w[3].size() != 5) return malformed(line, right);
    if (*date < kEarliestClock || *date > kLatestClock) {
      out_.error("\"" + line + "\": the clock holds dates from " + engine::format("{0:yyyy-MM-dd}", kEarliestClock) +
                 " to " + engine::format("{0:yyyy-MM-dd HH:mm}", kLatestClock));
      return Done::ok;
    }
    // Takes the typed ticks but keeps the clock's present kind, so setting a date does not change
    // how the clock's time is marked.
    next = engine::DateTime{date->ticks, now.kind};
  } else {
    return malformed(line, right);
  }
  fake->setLocal(*next);
  // The reply reads the clock back instead of repeating the input. No frame runs here, so the game
  // meets the new time only when a later command runs one.
  const std::string reading = engine::format("{0:yyyy-MM-dd HH:mm:ss}", fake->localNow());
  out_.emit("reply", "clock: " + reading, {{"clock", reading}});
  return Done::ok;
}

Console::Done Console::getCommand(const Args& a) {
  const Words& w = a.w;
  const std::string line = joined(w);
  // The word count separates the two forms: three words name a saved value, four name a field of a
  // component.
  if (w.size() == 3) return getRecordCommand(w, line);
  if (w.size() != 4) return malformed(line, form("get"));
  std::string error;
  auto value = fieldValue(world_, w[1], w[2], w[3], error);
  if (!value) {
    out_.error("\"" + line + "\": " + error);
    return Done::ok;
  }
  // The replace handler puts a substitute character for invalid UTF-8, where the default would
  // throw and lose the answer.
  const std::string shown = value->dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  out_.emit("value", w[1] + " " + w[2] + "." + w[3] + " = " + shown,
            {{"path", w[1]}, {"component", w[2]}, {"field", w[3]}, {"value", *value}});
  return Done::ok;
}

// Writes its own error line before it returns null, so callers simply end with ok. The returned
// record belongs to the save store and must not be deleted.
game::BaseData* Console::recordNamed(const std::string& name, const std::string& line) {
  game::Data* store = game::SwapScene::GetData();
  if (!store) {
    out_.error("\"" + line + "\": the current scene has no save store");
    return nullptr;
  }
  // Both the section and its data may be null, and either case leads to the error that lists the
  // records there are.
  game::DataField* section = (*store)[name];
  game::BaseData* record = section ? section->data() : nullptr;
  if (!record) {
    std::string names;
    for (const auto& f : store->fields)
      if (f && f->data()) names += (names.empty() ? "" : ", ") + f->fieldName;
    out_.error("\"" + line + "\": the save store has no record \"" + name + "\" (records: " + names + ")");
  }
  return record;
}

Console::Done Console::getRecordCommand(const Words& w, const std::string& line) {
  game::BaseData* record = recordNamed(w[1], line);
  if (!record) return Done::ok;
  engine::Json value;
  // Values the record works out rather than saves.
  auto* objects = dynamic_cast<game::ObjectsData*>(record);
  // The worked-out names are tested before the saved keys, so they win if a saved key has the same
  // name.
  if (objects && w[2] == "unusedCoins") {
    value = objects->unusedCoins();
  } else if (objects && w[2] == "totalCoins") {
    value = objects->totalCoins();
  } else {
    game::DataNode saved = record->saveSection();
    // The null and object tests must come before the key lookup, since a record may have nothing
    // saved or hold something other than an object.
    const bool found = saved && saved->is_object() && saved->contains(w[2]);
    if (!found) {
      std::string keys;
      if (saved && saved->is_object())
        for (const auto& [key, v] : saved->items()) keys += (keys.empty() ? "" : ", ") + key;
      // The two worked-out names are offered as keys only for the record type that has them.
      if (objects) keys += (keys.empty() ? "" : ", ") + std::string("unusedCoins, totalCoins");
      out_.error("\"" + line + "\": the record \"" + w[1] + "\" has no key \"" + w[2] + "\" (keys: " + keys + ")");
      return Done::ok;
    }
    value = (*saved)[w[2]];
  }
  out_.emit("value", w[1] + "." + w[2] + " = " + value.dump(), {{"record", w[1]}, {"key", w[2]}, {"value", value}});
  return Done::ok;
}

// Changes one saved value in steps: copy the record's section, replace the key, load the copy, and
// read the section back. Only a value that comes back unchanged is announced as a change;
// otherwise the old section is loaded again. Keys that the section does not hold are refused, so a
// typing error cannot add one.
Console::Done Console::setCommand(const Args& a) {
  const Words& w = a.w;
  const std::string line = joined(w);
  game::BaseData* record = recordNamed(w[1], line);
  if (!record) return Done::ok;
  game::DataNode saved = record->saveSection();
  if (!saved || !saved->is_object()) {
    out_.error("\"" + line + "\": the record \"" + w[1] + "\" has no saved values");
    return Done::ok;
  }
  auto member = saved->find(w[2]);
  if (member == saved->end()) {
    std::string keys;
    for (const auto& [key, value] : saved->items()) keys += (keys.empty() ? "" : ", ") + key;
    out_.error("\"" + line + "\": the record \"" + w[1] + "\" has no key \"" + w[2] + "\" (keys: " + keys + ")");
    return Done::ok;
  }
  // A text member takes the word as typed (the save writes ints as decimal text); other members a JSON value.
  engine::Json value = member->is_string() ? engine::Json(w[3]) : engine::Json::parse(w[3], nullptr, false);
  // A word such as abc is no JSON, and parse was told not to throw but to return a discarded
  // value. Taken as text, it fails the check below, whose message can then show it.
  if (value.is_discarded()) value = w[3];
  // Whole numbers and fractions are not told apart here; a fraction that the record cannot keep
  // shows up when the value is read back. Members that hold null, a list or an object never fit.
  const bool fits = (member->is_number() && value.is_number()) || (member->is_boolean() && value.is_boolean()) ||
                    (member->is_string() && value.is_string());
  if (!fits) {
    out_.error("\"" + line + "\": \"" + w[1] + "." + w[2] + "\" holds " + member->dump() + ", not a value like " +
               value.dump());
    return Done::ok;
  }
  // load is given the whole section, so the other keys travel along unchanged. saved itself stays
  // untouched and serves to restore the record if the new value is not kept.
  auto node = std::make_shared<engine::Json>(*saved);
  (*node)[w[2]] = value;
  record->load(node);
  const game::DataNode now = record->saveSection();
  // A key that vanished after the load reads as null, which then differs from the value asked for.
  const engine::Json shown = now && now->contains(w[2]) ? (*now)[w[2]] : engine::Json();
  if (shown != value) {
    // The record would keep something else (a word that is no number for a count saved as text reads as 0):
    // nothing changes.
    record->load(std::make_shared<engine::Json>(*saved));
    out_.error("\"" + line + "\": \"" + w[1] + "." + w[2] + "\" would read " + value.dump() + " as " + shown.dump() +
               "; it keeps " + member->dump());
    return Done::ok;
  }
  // Reached only after the value has been read back intact, so a refused value never announces a
  // change.
  record->manageChange(true);
  record->change();
  out_.emit("value", w[1] + "." + w[2] + " = " + shown.dump(), {{"record", w[1]}, {"key", w[2]}, {"value", shown}});
  return Done::ok;
}

void Console::look() {
  // An explicit stack rather than recursion: a deep hierarchy must not exhaust the call stack.
  struct Entry {
    engine::Object* object;
    int depth;
    std::string path;
  };
  std::vector<Entry> pending;
  auto pushActiveChildren = [&](const std::vector<engine::Object*>& list, int depth, const std::string& parent) {
    // The list is pushed from its end because the stack gives back the last entry first. Children
    // A and B go on as B, A; A is then taken, and its own children come before B, so parents,
    // children and siblings appear in hierarchy order.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if ((*it)->activeInHierarchy())
        pending.push_back({*it, depth, parent.empty() ? (*it)->name() : parent + "/" + (*it)->name()});
  };
  pushActiveChildren(world_.rootObjects(), 0, "");
  while (!pending.empty()) {
    Entry e = std::move(pending.back());
    pending.pop_back();
    describe(*e.object, e.depth, e.path);
    // An object at the depth limit is still described, but its children are not pushed.
    if (e.depth < kMaxLookDepth) {
      pushActiveChildren(e.object->children(), e.depth + 1, e.path);
      continue;
    }
    // The note is written only when something active lies below, so a plain leaf at the limit does
    // not claim hidden objects.
    bool deeper = false;
    for (engine::Object* ch : e.object->children()) deeper = deeper || ch->activeInHierarchy();
    if (deeper)
      out_.emit("look",
                std::string((e.depth + 1) * 2, ' ') + "... the objects below \"" + e.path + "\" are more than " +
                    std::to_string(kMaxLookDepth) + " levels deep and not listed",
                {{"path", e.path}, {"depth", e.depth + 1}, {"notListed", true}});
  }
}

void Console::scenes() {
  engine::Scene* active = world_.activeScene();
  engine::Json loaded = engine::Json::array(), kept = engine::Json::array();
  std::string names;
  // The active scene goes first and is skipped in the loop, so it is not listed twice. With no
  // active scene the list starts with the others.
  if (active) loaded.push_back(active->name);
  for (engine::Scene* s : world_.scenes())
    if (s != active) loaded.push_back(s->name);
  for (auto& n : loaded) names += (names.empty() ? "" : ", ") + n.get<std::string>();
  std::string keptNames;
  for (engine::Object* r : world_.rootObjects())
    if (r->scene() == world_.persistentScene()) {
      kept.push_back(r->name());
      keptNames += (keptNames.empty() ? "" : ", ") + r->name();
    }
  // The text leaves out the kept objects when there are none, while the details hold the list even
  // when it is empty and null when no scene is active.
  out_.emit("scenes",
            "scenes: " + (names.empty() ? std::string("none") : names) +
                (keptNames.empty() ? std::string() : "; kept across loads: " + keptNames),
            {{"active", active ? engine::Json(active->name) : engine::Json()}, {"loaded", loaded}, {"kept", kept}});
}

// Builds one line of text and one set of details side by side. The optional parts go into both
// only where the object has the component for them, so a reader of the details must expect missing
// keys.
void Console::describe(engine::Object& o, int depth, const std::string& path) {
  std::string text = std::string(depth * 2, ' ');
  if (depth == 0 && o.scene() == world_.persistentScene()) text += "(kept across loads) ";
  text += o.name() + " [";
  engine::Json details{{"path", path}, {"depth", depth}};
  engine::Json components = engine::Json::array();
  bool first = true;
  for (auto* c : o.components()) {
    bool disabled = false;
    // Only a Behaviour is asked whether it is off; a component of another kind is listed as
    // enabled.
    if (auto* b = dynamic_cast<engine::Behaviour*>(c); b && !b->enabled()) disabled = true;
    text += (first ? "" : ", ") + c->typeName() + (disabled ? " (disabled)" : "");
    components.push_back(engine::Json{{"type", c->typeName()}, {"enabled", !disabled}});
    first = false;
  }
  text += "]";
  details["components"] = components;

  std::optional<ScreenRect> rect;
  // The first fitting kind decides: an interface rectangle, then an enabled renderer, then an
  // enabled picture. The rectangle is left out when a renderer has no main camera or its box lies
  // partly behind it.
  if (auto* rt = o.getComponent<engine::RectTransform>()) {
    rect = screenRect(*rt);
  } else if (auto* renderer = o.getComponent<engine::Renderer>(); renderer && renderer->enabled()) {
    if (engine::Camera* camera = engine::Camera::main(world_)) rect = screenRect(*renderer, *camera);
  } else if (auto* picture = o.getComponent<engine::ScreenPicture>(); picture && picture->enabled()) {
    rect = screenRect(*picture, world_);
  }
  if (rect) {
    long x = std::lround(rect->lo.x), y = std::lround(rect->lo.y);
    // The size is rounded from the exact corners and not from the rounded ones: corners at 10.4
    // and 20.6 give x 10 and width 10, although 20.6 alone would round to 21.
    long width = std::lround(rect->hi.x - rect->lo.x), height = std::lround(rect->hi.y - rect->lo.y);
    text += engine::format(" screen ({0}, {1}) {2} x {3}", x, y, width, height);
    details["screen"] = {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
  }
  if (auto* bar = o.getComponent<game::BarDragInfo>()) {
    const engine::Rect& a = bar->area;
    text += engine::format(" bar expansion {0:F2}, open area ({1}, {2}) {3} x {4}", bar->expansion, a.x, a.y, a.width,
                           a.height);
    details["bar"] = {{"expansion", engine::floatJson(bar->expansion)},
                      {"area",
                       {{"x", engine::floatJson(a.x)},
                        {"y", engine::floatJson(a.y)},
                        {"width", engine::floatJson(a.width)},
                        {"height", engine::floatJson(a.height)}}}};
  }

  std::optional<std::string> shown;
  // One text is shown for each object, from the first of these component kinds that it has. An
  // empty text still counts and appears as a pair of quotes.
  if (auto* t = o.getComponent<engine::RichText>()) shown = visibleText(t->textInfo());
  else if (auto* t = o.getComponent<engine::LegacyText>()) shown = visibleText(t->textInfo());
  else if (auto* t = o.getComponent<engine::TextMesh>()) shown = visibleText(t->textInfo());
  else if (auto* t = o.getComponent<engine::ScreenText>()) shown = t->text;
  if (shown) {
    text += " \"" + *shown + "\"";
    details["visibleText"] = *shown;
  }

  // Sources without a clip are passed over, and the details get a "sounds" key only if a source
  // with a clip was found.
  engine::Json sounds = engine::Json::array();
  for (auto* a : o.getComponents<engine::AudioSource>())
    if (a->clip) {
      text += engine::format(" sound \"{0}\" {1} at {2:F2} s", a->clip->name(), a->isPlaying() ? "playing" : "stopped",
                             a->time());
      sounds.push_back(engine::Json{{"clip", a->clip->name()},
                                    {"playing", a->isPlaying()},
                                    {"time", engine::floatJson(static_cast<float>(a->time()))}});
    }
  if (!sounds.empty()) details["sounds"] = sounds;

  // The background music: the track it plays (or holds paused) and the list it came from.
  if (auto* music = o.getComponent<game::BackgroundAudio>()) {
    const engine::AudioSource* track = music->currentAudio.get();
    // Any value other than Night is written as "day", including one from before a track was
    // chosen.
    const char* list = music->played == game::BackgroundAudio::Played::Night ? "night" : "day";
    if (track && track->clip) {
      text += engine::format(" music \"{0}\" ({1} track) {2}", track->clip->name(), list,
                             track->isPlaying() ? "playing" : "paused");
      details["music"] = {{"track", track->clip->name()}, {"list", list}, {"playing", track->isPlaying()}};
    } else {
      text += music->enabled() ? " music between tracks" : " music off";
      details["music"] = {{"track", nullptr}, {"enabled", music->enabled()}};
    }
  }
  // The free look: on or off, the camera's turn and its field of view.
  if (auto* look = o.getComponent<game::CameraRotation>()) {
    const engine::Vec3 e = engine::maths::toEuler(o.transform().localRotation());
    // The camera set on the component comes first, then the one on the same object; with neither,
    // the field of view is written as 0.
    const engine::Camera* lens = look->fovCamera ? look->fovCamera.get() : o.getComponent<engine::Camera>();
    const float fov = lens ? lens->fieldOfView : 0;
    text += engine::format(" free look {0}, turned ({1:F1}, {2:F1}, {3:F1}), field of view {4:F1}",
                           look->actived() ? "on" : "off", e.x, e.y, e.z, fov);
    details["freeLook"] = {{"on", look->actived()},
                           {"euler", {engine::floatJson(e.x), engine::floatJson(e.y), engine::floatJson(e.z)}},
                           {"fieldOfView", engine::floatJson(fov)}};
  }
  // details is moved out here, so nothing may read it after this call.
  out_.emit("look", text, std::move(details));
}

namespace {

// An object by its path from the top of the loaded hierarchy, inactive objects included; the first match in
// load order when several roots share a name.
engine::Object* findLoaded(engine::World& world, std::string_view path) {
  // One leading slash is accepted, so "/stanzetta/Baby" and "stanzetta/Baby" find the same object.
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view top = path.substr(0, slash);
  for (engine::Object* r : world.rootObjects()) {
    if (r->name() != top) continue;
    if (slash == std::string_view::npos) return r;
    // A root with the right name but without the rest of the path does not end the search; the
    // next root of that name is tried.
    if (engine::Object* o = r->findPath(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

}  // namespace

// An empty result comes with a reason in error; on success error is left as it was. Type names may
// be base types, and Transform is answered before the registry is asked.
std::optional<engine::Json> fieldValue(engine::World& world, const std::string& path, const std::string& component,
                                       const std::string& field, std::string& error) {
  engine::Object* o = path.empty() ? nullptr : findLoaded(world, path);
  if (!o) {
    error = "no object \"" + path + "\" among the loaded objects";
    return std::nullopt;
  }
  if (component == "Transform") {
    // The object's own place, not a configured component: its position and turn as the scene data writes them.
    const engine::Transform& t = o->transform();
    const auto xyz = [](engine::Vec3 v) { return engine::Json::array({v.x, v.y, v.z}); };
    if (field == "position") return xyz(t.position());
    if (field == "localPosition") return xyz(t.localPosition());
    // The rotation is turned into Euler angles, so the numbers can differ from the angles once
    // written for the same turn.
    if (field == "localEulerAngles") return xyz(engine::maths::toEuler(t.localRotation()));
    if (field == "localScale") return xyz(t.localScale());
    error = "no field \"" + field + "\" on Transform (fields: position, localPosition, localEulerAngles, localScale)";
    return std::nullopt;
  }
  std::string typeName = component;
  int index = 0;
  // For "AudioSource[1]" the bracket stands at 11 of 14 characters, so one character is cut out
  // and the index is 1. Without brackets the index is 0. A missing closing bracket, a negative or
  // unreadable number, or no name before the bracket is refused.
  if (size_t open = component.find('['); open != std::string::npos) {
    auto n = component.back() == ']' ? engine::parseInt(component.substr(open + 1, component.size() - open - 2))
                                     : std::nullopt;
    if (!n || *n < 0 || open == 0) {
      error = "\"" + component + "\" is no component: use Type or Type[N]";
      return std::nullopt;
    }
    typeName = component.substr(0, open);
    index = *n;
  }
  const engine::TypeInfo* type = world.registry().find(typeName);
  if (!type) {
    error = "no component type \"" + typeName + "\"";
    return std::nullopt;
  }
  engine::Component* found = nullptr;
  int seen = 0;
  // isA also accepts derived types, and seen counts only the components that match. If the loop
  // ends without a hit, seen holds their total.
  for (engine::Component* c : o->components())
    if (c->type() && c->type()->isA(type) && seen++ == index) {
      found = c;
      break;
    }
  if (!found) {
    // Asking for index 2 when two match reports 2 and says that counting starts from 0, so 0 and 1
    // are the valid ones.
    error = seen == 0 ? "no " + typeName + " on \"" + path + "\""
                      : "\"" + path + "\" has " + std::to_string(seen) + " " + typeName + ", counted from 0";
    return std::nullopt;
  }
  // The field is looked up on the component's own type and not on the type that was asked for, so
  // a search by base type still reaches the fields of the derived one.
  const engine::FieldInfo* info = found->type()->field(field);
  if (!info) {
    std::string names;
    for (const engine::FieldInfo& f : found->type()->fields) names += (names.empty() ? "" : ", ") + f.name;
    error = "no field \"" + field + "\" on " + found->typeName() +
            (names.empty() ? std::string(" (it has no configured fields)") : " (fields: " + names + ")");
    return std::nullopt;
  }
  // A field may have no writer, or its writer may return nothing; both end in the same error.
  std::optional<engine::Json> value = info->write ? info->write(*found) : std::nullopt;
  if (!value) error = "the field \"" + field + "\" of " + found->typeName() + " has no written form";
  return value;
}

}  // namespace host
