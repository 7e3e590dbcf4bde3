#pragma once
// A room of objectives: a scene root with a save store (sections "objectives", "babyStatus", "objects" and
// "game") and the objectives engine with the objectives a test lists. The store lives under the root, so
// every load of the room reads the save from the data folder; restart() runs the room in a new world on the
// same data folder, as a new run of the program would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "care/objective.h"
#include "care/objective_manager.h"
#include "engine/datetime.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "scene/my_scene_manager.h"
#include "scene/swap_scene.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/game_data.h"
#include "state/objects_data.h"
#include "support/world_fixture.h"

namespace caretest {

// An objective of a chosen weight in the day's draw.
class WeightedObjective : public game::Objective {
 public:
  using Base = game::Objective;
  static void describe(engine::TypeBuilder<WeightedObjective>& b) { b.field("entries", &WeightedObjective::entries); }
  int entries = 1;
  int weight() override { return entries; }
};

// The fields of an objective that is fixed in every day's draw and current all day.
inline constexpr const char* kOpen = R"("baseObjective": true, "alwaysActive": true)";

// One objective's JSON: type, name and extra fields (a JSON object's inside, may be empty).
inline std::string objective(const std::string& type, const std::string& name, const std::string& fields = "") {
  return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"(", "objectiveName": ")" + name + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

class ObjectivesRoom : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<WeightedObjective>("WeightedObjective"); }

  // The local clock reading.
  void at(int year, int month, int day, int hour, int minute = 0) {
    clock.setLocal(engine::DateTime::make(year, month, day, hour, minute, 0, 0, engine::DateKind::Local));
  }
  // The save store and the back stack of a care room.
  void writeCareResources() {
    writeResource("data", kStore);
    writeResource("backStack", R"({"object": {"name": "backStack", "components": [{"type": "BackStack"}]}})");
  }
  // A care room scene up to its objectives' list: the root with its interface context, then the engine.
  static constexpr const char* kCareRoomOpening = R"({"objects": [{"name": "Room",
        "components": [{"type": "SwapScene", "sceneName": "Room"}, {"type": "GUIInfo"}],
        "children": [
          {"name": "Objectives", "components": [{"type": "ObjectiveManager", "scene": "Room"}], "children": [)";
  // Objects under the engine (a JSON list's inside) and engine fields (a JSON object's inside, may be empty).
  void writeRoom(const std::string& objectives, const std::string& engineFields = "") {
    writeResource("data", kStore);
    writeScene("Room", R"({"objects": [{"name": "Room", "components": [{"type": "SwapScene", "sceneName": "Room"}],
        "children": [{"name": "Objectives", "components": [{"type": "ObjectiveManager", "scene": "Room")" +
                           (engineFields.empty() ? "" : ", " + engineFields) + R"(}], "children": [)" + objectives +
                           "]}]}]}");
    writeScene("Elsewhere", R"({"objects": [{"name": "Hall"}]})");
  }
  // Loads the room (again) and runs its first frame.
  void enterRoom() {
    ASSERT_TRUE(current().loadScene("Room"));
    step();
  }
  // Leaves the room for a scene without objectives.
  void leaveRoom() {
    ASSERT_TRUE(current().loadScene("Elsewhere"));
    step();
  }
  // A new run of the program on the same data folder, entering the room.
  void restart() {
    other_.reset();
    game::MySceneManager::resetStatics();
    engine::WorldConfig config;
    config.dataRoot = root.string();
    other_ = std::make_unique<engine::World>(registry, config);
    other_->setClock(&clock, &clock);
    other_->app().dataFolder = appData.string();
    restarted_ = true;
    enterRoom();
  }
  engine::World& current() { return restarted_ ? *other_ : world(); }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) current().step();
  }
  // Frames of the world's length until `seconds` have passed (the fake clock moves with them).
  void wait(double seconds) { current().advance(seconds); }

  game::ObjectiveManager* engine() {
    engine::Object* o = current().find("Room/Objectives");
    return o ? o->getComponent<game::ObjectiveManager>() : nullptr;
  }
  template <class T = game::Objective>
  T* goal(const std::string& name) {
    game::ObjectiveManager* m = engine();
    return m ? dynamic_cast<T*>(m->objective(name)) : nullptr;
  }
  game::Data* store() { return engine() ? engine()->store() : nullptr; }
  game::BabyStatusData* status() { return store()->getData<game::BabyStatusData>("babyStatus"); }
  game::ObjectsData* objects() { return store()->getData<game::ObjectsData>("objects"); }
  game::ObjectiveManager::ObjectiveData* day() {
    return store()->getData<game::ObjectiveManager::ObjectiveData>("objectives");
  }
  // The names of the day's set, in order.
  std::vector<std::string> todays() {
    std::vector<std::string> names;
    for (const auto& o : engine()->currentObjectives)
      if (o) names.push_back(o->name());
    return names;
  }
  std::vector<std::string> drawn() {
    std::vector<std::string> names;
    for (const auto& o : engine()->currentDynamicObjectives)
      if (o) names.push_back(o->name());
    return names;
  }
  // The info lines of the objectives engine, one a line.
  std::string engineLines() const {
    std::string lines;
    for (const auto& l : log.lines())
      if (l.text.rfind("objectives: ", 0) == 0) lines += l.text + "\n";
    return lines;
  }

  static constexpr const char* kStore = R"({"object": {"name": "data",
      "components": [{"type": "Data", "fields": ["data/objectives", "data/babyStatus", "data/objects", "data/game"],
                      "gameData": "data/game"}],
      "children": [
        {"name": "objectives", "components": [{"type": "DataField", "fieldName": "objectives", "fieldType": 5}]},
        {"name": "babyStatus", "components": [{"type": "DataField", "fieldName": "babyStatus", "fieldType": 6}]},
        {"name": "objects", "components": [{"type": "DataField", "fieldName": "objects", "fieldType": 7}]},
        {"name": "game", "components": [{"type": "DataField", "fieldName": "game", "fieldType": 4}]}]}})";

 private:
  std::unique_ptr<engine::World> other_;
  bool restarted_ = false;
};

}  // namespace caretest
