#pragma once
// Scenes under a scene manager, built from small inline files: a loader scene with the manager and its root,
// further scenes with their roots, the service resources, and a transition step that records what it does.
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/wait.h"
#include "engine/audio/audio_mixer.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "scene/swap_scene_action.h"
#include "scene/text_box_shower.h"
#include "support/world_fixture.h"
#include "text/internationalization_base.h"

namespace scenetest {

struct Entry {
  long frame;
  std::string what;
};
// What the test steps did, in order, with the frame of each event.
inline std::vector<Entry> journal;

inline std::vector<std::string> events() {
  std::vector<std::string> out;
  for (auto& e : journal) out.push_back(e.what);
  return out;
}
inline long frameOf(const std::string& what) {
  for (auto& e : journal)
    if (e.what == what) return e.frame;
  return -1;
}
inline int countOf(const std::string& what) {
  int n = 0;
  for (auto& e : journal) n += e.what == what;
  return n;
}

// A transition step: its fade-in and fade-out each take `inFrames` / `outFrames` frames (one yielded wait per
// frame, which the pipeline holds for exactly one frame whatever it says); with `changeTo` it asks the scene
// manager for that scene at the end of its fade-in.
class TestStep : public game::SwapSceneAction {
 public:
  using Base = game::SwapSceneAction;
  static void describe(engine::TypeBuilder<TestStep>& b) {
    b.field("label", &TestStep::label)
        .field("inFrames", &TestStep::inFrames)
        .field("outFrames", &TestStep::outFrames)
        .field("changeTo", &TestStep::changeTo)
        .method("changeScene", &TestStep::changeScene);
  }
  std::string label = "step";
  int inFrames = 0;
  int outFrames = 0;
  std::string changeTo;

  void note(const std::string& what) { journal.push_back({world().frame(), label + " " + what}); }
  void changeScene(game::SwapScene*) { note("changeScene"); }
  engine::Routine fadeIn() override {
    note("in");
    for (int i = 0; i < inFrames; ++i) co_yield engine::WaitSeconds{30};
    note("in end");
    if (!changeTo.empty())
      if (auto* m = game::MySceneManager::getManager()) m->loadScene(changeTo);
  }
  engine::Routine fadeOut() override {
    note("out");
    for (int i = 0; i < outFrames; ++i) co_yield engine::WaitSeconds{30};
    note("out end");
  }
};

// A localisation node that is not a language selector.
class TestLocalisation : public game::InternationalizationBase {
 public:
  using Base = game::InternationalizationBase;
  std::optional<std::string> getValue(const std::string&, const game::Language*, const Tags*) override { return "x"; }
  bool match(const std::string&, const game::Language*, const Tags*) override { return true; }
  std::shared_ptr<engine::Material> getFont(const std::string&, const game::Language*, const Tags*) override {
    return nullptr;
  }
};

class SceneTest : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    r.add<TestStep>("TestStep");
    r.add<TestLocalisation>("TestLocalisation");
  }

  void SetUp() override {
    game::MySceneManager::resetStatics();
    game::TextBoxShower::resetAll();
    journal.clear();
    service("destroyer", "Destroyer");
    service("backStack", "BackStack");
    service("input", "InputManager");
    service("internationalization", "LanguageSelector");
    service("waiter", "Wait", R"(, "enabled": false)");
    service("shop", "Shop");
    service("playGames", "PlayGames");
    writeResource("data", kStore);
    useShippedResource("easer_data");  // every scene root initialises the easing curves
  }
  void TearDown() override { game::MySceneManager::resetStatics(); }

  // A one-component service template.
  void service(const std::string& name, const std::string& type, const std::string& extra = "") {
    writeResource(name,
                  R"({"object": {"name": ")" + name + R"(", "components": [{"type": ")" + type + "\"" + extra + "}]}}");
  }

  // A scene root object named `name` with the SwapScene and `components` (JSON list items, comma-led) and
  // `children` (JSON objects, comma-separated).
  static std::string rootObject(const std::string& name, const std::string& components = "",
                                const std::string& children = "", const std::string& rootFields = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "SwapScene", "sceneName": ")" + name + "\"" +
           rootFields + "}" + components + R"(], "children": [)" + children + "]}";
  }
  // A scene file holding just that root.
  static std::string rootScene(const std::string& name, const std::string& components = "",
                               const std::string& children = "", const std::string& rootFields = "") {
    return R"({"objects": [)" + rootObject(name, components, children, rootFields) + "]}";
  }
  static std::string step(const std::string& label, float level, int inFrames = 0, int outFrames = 0,
                          const std::string& changeTo = "") {
    return R"(, {"type": "TestStep", "label": ")" + label + R"(", "level": )" + std::to_string(level) +
           R"(, "inFrames": )" + std::to_string(inFrames) + R"(, "outFrames": )" + std::to_string(outFrames) +
           R"(, "changeTo": ")" + changeTo + "\"}";
  }
  static std::string inputStackChild() { return R"({"name": "Inputs", "components": [{"type": "InputStack"}]})"; }

  // The loader scene: the scene manager first (so the root finds it at its creation), then the root.
  void writeLoader(const std::string& rootComponents = "", const std::string& children = "") {
    writeScene("Loader", R"({"objects": [{"name": "SceneManager", "tag": "DontDestroy", "components": [
        {"type": "MySceneManager", "firstScene": "Loader"}]}, )" +
                             rootObject("Loader", rootComponents, children) + "]}");
  }
  void writeRootScene(const std::string& name, const std::string& components = "", const std::string& children = "",
                      const std::string& rootFields = "") {
    writeScene(name, R"({"objects": [)" + rootObject(name, components, children, rootFields) + "]}");
  }
  // Loads the loader and runs the frame in which the manager starts.
  void start() {
    ASSERT_TRUE(world().loadScene("Loader"));
    steps(1);
  }

  // A mixer with the two music snapshots, "WithMusic" current.
  std::shared_ptr<engine::AudioMixer> writeMixer() {
    writeResource("mixer", R"({"kind": "audioMixer", "snapshots": [{"name": "WithMusic", "volumes": {"music": 1}},
        {"name": "WithoutMusic", "volumes": {"music": 0}}]})");
    return world().resources().load<engine::AudioMixer>("mixer");
  }

  game::MySceneManager* manager() { return game::MySceneManager::getManager(); }
  engine::Object* managerObject() { return &manager()->object(); }
  game::SwapScene* current() { return game::MySceneManager::current.get(); }
  game::Wait* waiter() { return current() ? current()->waiter() : nullptr; }

  // Runs frames until the running change has entered its scene and nothing is queued.
  void settle(int maxFrames = 100) {
    for (int i = 0; i < maxFrames; ++i) {
      if (manager()->change() == game::MySceneManager::Change::Idle && !manager()->queued()) return;
      world().step();
    }
    FAIL() << "the scene change did not settle";
  }
  void changeTo(const std::string& scene) {
    manager()->loadScene(scene);
    settle();
  }

  template <class T>
  int underManager() {
    int n = 0;
    for (engine::Object* c : managerObject()->children()) n += c->getComponent<T>() != nullptr;
    return n;
  }

  // The save store: a game section and a game-services section.
  static constexpr const char* kStore = R"({"object": {"name": "data",
      "components": [{"type": "Data", "fields": ["data/game", "data/playGames"], "gameData": "data/game"}],
      "children": [
        {"name": "game", "components": [{"type": "DataField", "fieldName": "game", "fieldType": 4}]},
        {"name": "playGames", "components": [{"type": "DataField", "fieldName": "playGames", "fieldType": 8}]}]}})";
};

}  // namespace scenetest
