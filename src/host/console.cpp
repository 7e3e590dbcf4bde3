#include "host/console.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <vector>

#include <utf8.h>

#include "engine/audio/audio_source.h"
#include "engine/device/input.h"
#include "engine/format.h"
#include "engine/render/quality.h"
#include "engine/render/screen_picture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text/legacy_text.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/text_mesh.h"
#include "engine/world.h"
#include "scene/my_scene_manager.h"

namespace host {

Console::Console(engine::World& world, std::ostream& out, std::function<void(double)> wait)
    : world_(world), out_(out), wait_(std::move(wait)) {}

const char* Console::help() {
  return "commands:\n"
         "  wait S                 run S game seconds\n"
         "  step [N]               run N frames (1)\n"
         "  tap X Y                touch and lift at a screen point (pixels from the bottom left)\n"
         "  drag X0 Y0 X1 Y1 [S]   move a finger from one point to another over S seconds (0.5)\n"
         "  swipe left|right|up|down [PIXELS]   a quick flick from the screen's centre (300)\n"
         "  pinch FACTOR           two fingers spreading (above 1) or closing (below 1)\n"
         "  tilt X Y Z             the accelerometer reading\n"
         "  back                   the back key\n"
         "  type TEXT              type into the on-screen keyboard and confirm\n"
         "  look                   the loaded objects\n"
         "  load SCENE             change scene (through the scene manager once there is one)\n"
         "  shadows on|off         the settings' shadow switch (stored in the save)\n"
         "  clock HH:MM | +S       set the device clock's local time of day (same date), or move it on S seconds\n"
         "  quit\n";
}

namespace {
std::vector<double> numbers(std::istringstream& words, size_t n, bool& ok) {
  std::vector<double> out;
  std::string w;
  while (out.size() < n && words >> w) {
    auto v = engine::parseDouble(w);
    if (!v) {
      ok = false;
      return out;
    }
    out.push_back(*v);
  }
  ok = out.size() == n;
  return out;
}
}  // namespace

void Console::tap(float x, float y) {
  auto& in = world_.service<engine::Input>();
  in.touchDown(0, {x, y});
  world_.step();
  in.touchUp(0);
  world_.step();
  world_.step();
}

void Console::drag(float x0, float y0, float x1, float y1, double seconds, int finger) {
  auto& in = world_.service<engine::Input>();
  int frames = std::max(1, static_cast<int>(std::lround(seconds / world_.config().frameDelta)));
  in.touchDown(finger, {x0, y0});
  world_.step();
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / frames;
    in.touchMove(finger, {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t});
    world_.step();
  }
  in.touchUp(finger);
  world_.step();
  world_.step();
}

void Console::pinch(float factor) {
  auto& in = world_.service<engine::Input>();
  const engine::Vec2 c(world_.app().screenWidth / 2.0f, world_.app().screenHeight / 2.0f);
  const float r0 = 150, r1 = 150 * factor;
  const int frames = 18;
  in.touchDown(0, {c.x - r0, c.y});
  in.touchDown(1, {c.x + r0, c.y});
  world_.step();
  for (int i = 1; i <= frames; ++i) {
    float r = r0 + (r1 - r0) * static_cast<float>(i) / frames;
    in.touchMove(0, {c.x - r, c.y});
    in.touchMove(1, {c.x + r, c.y});
    world_.step();
  }
  in.touchUp(1);
  world_.step();
  in.touchUp(0);
  world_.step();
  world_.step();
}

bool Console::run(const std::string& line) {
  std::istringstream words(line);
  std::string cmd;
  words >> cmd;
  if (cmd.empty() || cmd[0] == '#') return true;
  bool ok = true;
  auto& in = world_.service<engine::Input>();
  if (cmd == "quit" || cmd == "exit") return false;
  if (cmd == "help") {
    out_ << help();
  } else if (cmd == "wait") {
    auto v = numbers(words, 1, ok);
    if (!ok || v[0] < 0) out_ << "wait needs a number of seconds\n";
    else wait_(v[0]);
  } else if (cmd == "step") {
    std::string s;
    words >> s;
    auto n = s.empty() ? std::optional<int>(1) : engine::parseInt(s);
    if (!n || *n < 0) out_ << "step needs a number of frames\n";
    else
      for (int i = 0; i < *n; ++i) world_.step();
  } else if (cmd == "tap") {
    auto v = numbers(words, 2, ok);
    if (!ok) out_ << "tap needs X Y\n";
    else tap(static_cast<float>(v[0]), static_cast<float>(v[1]));
  } else if (cmd == "drag") {
    auto v = numbers(words, 4, ok);
    if (!ok) {
      out_ << "drag needs X0 Y0 X1 Y1 [seconds]\n";
    } else {
      bool more = true;
      auto s = numbers(words, 1, more);
      drag(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]),
           more && s[0] > 0 ? s[0] : 0.5);
    }
  } else if (cmd == "swipe") {
    std::string dir;
    words >> dir;
    bool more = true;
    auto len = numbers(words, 1, more);
    float d = more && len[0] > 0 ? static_cast<float>(len[0]) : 300;
    engine::Vec2 v = dir == "left" ? engine::Vec2(-d, 0) : dir == "right" ? engine::Vec2(d, 0)
                     : dir == "up" ? engine::Vec2(0, d) : dir == "down" ? engine::Vec2(0, -d) : engine::Vec2(0);
    if (v == engine::Vec2(0)) {
      out_ << "swipe needs left, right, up or down\n";
    } else {
      float cx = world_.app().screenWidth / 2.0f, cy = world_.app().screenHeight / 2.0f;
      drag(cx, cy, cx + v.x, cy + v.y, 0.1);
    }
  } else if (cmd == "pinch") {
    auto v = numbers(words, 1, ok);
    if (!ok || v[0] <= 0) out_ << "pinch needs a factor above 0\n";
    else pinch(static_cast<float>(v[0]));
  } else if (cmd == "tilt") {
    auto v = numbers(words, 3, ok);
    if (!ok) out_ << "tilt needs X Y Z\n";
    else {
      in.setAcceleration({static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
      world_.step();
    }
  } else if (cmd == "back") {
    in.pressKey(engine::KeyCode::Escape);
    world_.step();
    world_.step();
  } else if (cmd == "type") {
    std::string text;
    std::getline(words, text);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    if (!in.keyboard.active()) {
      out_ << "no keyboard is open\n";
    } else {
      in.keyboard.typeText(text);
      in.keyboard.done();
      world_.step();
    }
  } else if (cmd == "look") {
    look();
  } else if (cmd == "load") {
    std::string name;
    words >> name;
    if (name.empty()) out_ << "load needs a scene name\n";
    else if (auto* manager = game::MySceneManager::getManager()) manager->loadScene(name);
    else world_.loadScene(name);
  } else if (cmd == "shadows") {
    std::string v;
    words >> v;
    auto* manager = game::MySceneManager::getManager();
    if (v != "on" && v != "off") out_ << "shadows needs on or off\n";
    else if (!manager) out_ << "no scene manager yet\n";
    else {
      manager->setupShadows(v == "on");
      out_ << "shadows " << v << ": quality level \"" << world_.service<engine::QualitySettings>().levelName() << "\"\n";
    }
  } else if (cmd == "clock") {
    clock(words);
  } else {
    out_ << "unknown command: " << cmd << " (type help)\n";
  }
  return true;
}

void Console::clock(std::istringstream& words) {
  std::string arg;
  words >> arg;
  auto* fake = dynamic_cast<engine::FakeClock*>(&world_.clock());
  if (!fake) {
    out_ << "the device clock is the system's and cannot be moved\n";
    return;
  }
  engine::DateTime now = fake->localNow();
  if (!arg.empty() && arg[0] == '+') {
    auto seconds = engine::parseDouble(arg.substr(1));
    if (!seconds || *seconds < 0) {
      out_ << "clock +S needs a number of seconds\n";
      return;
    }
    fake->advance(*seconds);
  } else {
    auto colon = arg.find(':');
    auto h = colon == std::string::npos ? std::nullopt : engine::parseInt(arg.substr(0, colon));
    auto m = colon == std::string::npos ? std::nullopt : engine::parseInt(arg.substr(colon + 1));
    if (!h || !m || *h < 0 || *h > 23 || *m < 0 || *m > 59) {
      out_ << "clock needs HH:MM or +S\n";
      return;
    }
    fake->setLocal(engine::DateTime{now.date().ticks + engine::TimeSpan::fromSeconds(*h * 3600.0 + *m * 60.0).ticks,
                                    now.kind});
  }
  out_ << "clock: " << engine::format("{0:HH:mm:ss}", fake->localNow()) << "\n";
}

void Console::look() {
  for (engine::Object* r : world_.rootObjects()) {
    if (r->scene() == world_.persistentScene()) out_ << "(kept across loads) ";
    describe(*r, 0);
  }
}

namespace {
// The characters of a laid-out text that are drawn; inline sprites and quads show as "[]".
std::string visibleText(const engine::TextInfo& info) {
  std::string out;
  for (const engine::CharacterInfo& c : info.characters) {
    bool space = c.character == U' ' || c.character == U'\n' || c.character == U'\t';
    if (!c.isVisible && !space) continue;  // white space is never "drawn" but belongs to the text
    if (c.kind != engine::ElementKind::Character) out += "[]";
    else if (c.character == U'\n') out += ' ';
    else utf8::append(static_cast<char32_t>(c.character), std::back_inserter(out));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The screen rectangle of an interface element: its world corners seen through the canvas's camera.
std::string screenRect(const engine::RectTransform& rt) {
  auto corners = rt.getWorldCorners();
  engine::Vec2 lo(1e30f), hi(-1e30f);
  for (const engine::Vec3& c : corners) {
    engine::Vec2 p = engine::RectTransform::worldToScreenPoint(rt.eventCamera(), c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return engine::format(" screen ({0:F0}, {1:F0}) {2:F0} x {3:F0}", lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}
}  // namespace

void Console::describe(engine::Object& o, int depth) {
  out_ << std::string(depth * 2, ' ') << o.name();
  if (!o.activeInHierarchy()) out_ << " (inactive)";
  out_ << " [";
  bool first = true;
  for (auto* c : o.components()) {
    out_ << (first ? "" : ", ") << c->typeName();
    if (auto* b = dynamic_cast<engine::Behaviour*>(c); b && !b->enabled()) out_ << " (disabled)";
    first = false;
  }
  out_ << "]";
  if (auto* rt = o.getComponent<engine::RectTransform>()) out_ << screenRect(*rt);
  if (auto* t = o.getComponent<engine::RichText>()) out_ << " \"" << visibleText(t->textInfo()) << "\"";
  if (auto* t = o.getComponent<engine::LegacyText>()) out_ << " \"" << visibleText(t->textInfo()) << "\"";
  if (auto* t = o.getComponent<engine::TextMesh>()) out_ << " \"" << t->text << "\"";
  if (auto* t = o.getComponent<engine::ScreenText>()) out_ << " \"" << t->text << "\"";
  for (auto* a : o.getComponents<engine::AudioSource>())
    if (a->clip)
      out_ << engine::format(" sound \"{0}\" {1} at {2:F2} s", a->clip->name(), a->isPlaying() ? "playing" : "stopped",
                             a->time());
  out_ << "\n";
  for (auto* ch : o.children()) describe(*ch, depth + 1);
}

}  // namespace host
