#pragma once
// Scenes for the input tests: a scene root with its input stack, the touch manager resource, and objects
// built from inline JSON; fingers go through the device layer and the gesture library, frame by frame.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/device/input.h"
#include "engine/format.h"
#include "engine/world.h"
#include "input/acceleration_input.h"
#include "input/drag_gesture.h"
#include "input/input_object.h"
#include "input/input_options.h"
#include "input/input_stack.h"
#include "input/swipe_gesture.h"
#include "input/touch_gesture.h"
#include "input/two_fingers_gestures.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "support/world_fixture.h"

namespace inputtest {

// What the probes and targets saw, in order, across objects.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}
inline std::vector<std::string> takeJournal() {
  auto out = journal();
  journal().clear();
  return out;
}

// A handler with scripted answers: `answers` maps event kinds ("touchStart", "tap", "swipe", ...) to
// "Capture", "DontCapture", "Skip" or "Ignore"; "*" gives the rest (the base answer when missing). Every
// call is journalled as "label kind".
class Probe : public game::InputSpecialization {
 public:
  using Base = game::InputSpecialization;
  static void describe(engine::TypeBuilder<Probe>& b) {
    b.field("label", &Probe::label).field("base", &Probe::base).field("answers", &Probe::answers);
  }
  std::string label = "probe";
  float base = 0;
  engine::Json answers = engine::Json::object();

  float basePriority() const override { return base; }
  void OnCancel(const Gesture&) override { note("cancel"); }
  State OnTouchStart(const Gesture&) override { return answer("touchStart"); }
  State OnTouchDown(const Gesture&) override { return answer("touchDown"); }
  State OnTouchUp(const Gesture&) override { return answer("touchUp"); }
  State OnSimpleTap(const Gesture&) override { return answer("tap"); }
  State OnSwipeStart(const Gesture&) override { return answer("swipeStart"); }
  State OnSwipe(const Gesture&) override { return answer("swipe"); }
  State OnSwipeEnd(const Gesture&) override { return answer("swipeEnd"); }
  State OnTouchStart2Fingers(const Gesture&) override { return answer("start2"); }
  State OnPinch(const Gesture&) override { return answer("pinch"); }
  State OnPinchEnd(const Gesture&) override { return answer("pinchEnd"); }

 private:
  void note(const std::string& kind) { journal().push_back(label + " " + kind); }
  State answer(const std::string& kind) {
    note(kind);
    const engine::Json* a = answers.contains(kind) ? &answers[kind] : answers.contains("*") ? &answers["*"] : nullptr;
    if (!a || !a->is_string()) return defaultReturn();
    std::string s = a->get<std::string>();
    return s == "Capture"       ? State::Capture
           : s == "DontCapture" ? State::DontCapture
           : s == "Skip"        ? State::Skip
                                : State::Ignore;
  }
};

// A target of every handler kind; journals "Name act", "Name drag start|move|stop|ping", "Name swipe",
// "Name roto start|move|stop", "Name tilt", and keeps the records.
class Target : public engine::Behaviour,
               public game::TouchGesture::ITouchGesture,
               public game::DragGesture::IDragGesture,
               public game::SwipeGesture::ISwipeGesture,
               public game::TwoFingersGestures::ITwoFingersGestures,
               public game::AccelerationInput::IAccelerationInput {
 public:
  using Base = engine::Behaviour;
  std::vector<game::DragGesture::DragInfo> drags;
  std::vector<engine::Vec2> swipes;
  std::vector<game::TwoFingersGestures::RotoScaleInfo> rotos;
  std::vector<engine::Vec3> tilts;

  void act() override { note("act"); }
  void drag(const game::DragGesture::DragInfo& info) override {
    drags.push_back(info);
    note(info.ping ? "drag ping" : info.start ? "drag start" : info.stop ? "drag stop" : "drag move");
  }
  void swipe(engine::Vec2 v) override {
    swipes.push_back(v);
    note("swipe");
  }
  void rotoScale(const game::TwoFingersGestures::RotoScaleInfo& info) override {
    rotos.push_back(info);
    note(info.start ? "roto start" : info.stop ? "roto stop" : "roto move");
  }
  void acceleration(engine::Vec3 v) override {
    tilts.push_back(v);
    note("tilt");
  }
  // The drag reports without the pings.
  std::vector<game::DragGesture::DragInfo> reports() const {
    std::vector<game::DragGesture::DragInfo> out;
    for (auto& d : drags)
      if (!d.ping) out.push_back(d);
    return out;
  }

 private:
  void note(const std::string& what) { journal().push_back(object().name() + " " + what); }
};

class InputTest : public testing_support::WorldFixture {
 protected:
  InputTest() {
    journal().clear();
    game::MySceneManager::resetStatics();
    game::InputOptions::resetStatics();
  }
  ~InputTest() override { game::MySceneManager::resetStatics(); }
  void registerTestTypes(engine::Registry& r) override {
    r.add<Probe>("Probe");
    r.add<Target>("Target");
  }

  // A scene: the root with the input stack (`stackFields`: comma-led JSON members), then `objects`
  // (comma-separated JSON objects) at the top level.
  void scene(const std::string& objects, const std::string& stackFields = "") {
    service("TouchManager", "GestureManager");
    service("backStack", "BackStack");
    service("destroyer", "Destroyer");
    service("internationalization", "LanguageSelector");
    loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "Inline"}],
        "children": [{"name": "Inputs", "components": [{"type": "InputStack")" +
              stackFields + "}]}]}" + (objects.empty() ? "" : ", " + objects) + "]}");
    world().step();
  }
  // A one-component service template.
  void service(const std::string& name, const std::string& type) {
    writeResource(name, R"({"object": {"name": ")" + name + R"(", "components": [{"type": ")" + type + "\"}]}}");
  }
  // A top-level object holding an input object (`inputFields`: comma-led) and `components` (comma-led).
  static std::string inputObject(const std::string& name, float priority, const std::string& components,
                                 const std::string& inputFields = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "InputObject", "priority": )" +
           std::to_string(priority) + inputFields + "}" + components + "]}";
  }
  static std::string probe(const std::string& label, float base, const std::string& answers) {
    return R"(, {"type": "Probe", "label": ")" + label + R"(", "base": )" + std::to_string(base) + R"(, "answers": )" +
           answers + "}";
  }

  game::InputStack& stack() { return *world().find("Root/Inputs")->getComponent<game::InputStack>(); }
  // A loaded object by name, inactive ones included.
  engine::Object* obj(const std::string& name) {
    for (engine::Object* r : world().rootObjects())
      if (engine::Object* o = r->findByName(name)) return o;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  template <class T>
  T& on(const std::string& object) {
    T* t = obj(object)->getComponent<T>();
    EXPECT_TRUE(t) << object;
    return *t;
  }
  engine::Input& device() { return world().service<engine::Input>(); }

  // Fingers, one frame per call.
  void down(int id, float x, float y) {
    device().touchDown(id, {x, y});
    world().step();
  }
  void move(int id, float x, float y) {
    device().touchMove(id, {x, y});
    world().step();
  }
  void up(int id) {
    device().touchUp(id);
    world().step();
  }
  void tap(float x, float y) {
    down(0, x, y);
    up(0);
    world().step();
  }
  // A finger from one point to another in `frames` frames, lifted at the end.
  void drag(engine::Vec2 from, engine::Vec2 to, int frames, int id = 0) {
    down(id, from.x, from.y);
    for (int i = 1; i <= frames; ++i) {
      engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / frames);
      move(id, p.x, p.y);
    }
    up(id);
    world().step();
  }
};

}  // namespace inputtest
