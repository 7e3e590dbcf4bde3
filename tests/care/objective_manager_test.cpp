// The objectives engine's lookups: its objectives by name and the entries of its dynamic lists.
#include <gtest/gtest.h>

#include "care/objective.h"
#include "care/objective_manager.h"
#include "engine/object.h"
#include "support/world_fixture.h"

namespace {

class Objectives : public testing_support::WorldFixture {
 protected:
  // An engine over Feed, a hidden group holding Hug, and Walk; the pool lists Walk, a missing entry and Hug.
  void SetUp() override {
    loadScene(R"({"objects": [{"name": "Engine", "components": [{"type": "ObjectiveManager",
        "dynamicObjectives": ["Engine/Walk", "Engine/Gone", "Engine/Group/Hug"]}], "children": [
      {"name": "Feed", "components": [{"type": "Objective", "actionString": "feed_action"}]},
      {"name": "Gone", "components": [{"type": "Objective"}]},
      {"name": "Group", "active": false, "children": [{"name": "Hug", "components": [{"type": "Objective"}]}]},
      {"name": "Walk", "components": [{"type": "Objective"}]}]}]})");
    engine = world().find("Engine")->getComponent<game::ObjectiveManager>();
    ASSERT_NE(engine, nullptr);
  }
  game::Objective* objective(const std::string& path) {
    return world().find("Engine")->findPath(path)->getComponent<game::Objective>();
  }
  game::ObjectiveManager* engine = nullptr;
};

TEST_F(Objectives, initializeCollectsEveryObjectiveOnceByName) {
  EXPECT_EQ(engine->objective("Feed"), nullptr);  // not started yet
  engine->initialize();
  EXPECT_TRUE(engine->initialized());
  EXPECT_EQ(engine->objective("Feed"), objective("Feed"));
  EXPECT_EQ(engine->objective("Hug"), objective("Group/Hug"));  // inactive ones too
  EXPECT_EQ(engine->objective("Feed")->actionString, "feed_action");
  EXPECT_EQ(engine->objective("Sing"), nullptr);

  // A later call does nothing; an objective that has gone reads as none.
  engine->objectives.erase("Walk");
  engine->initialize();
  EXPECT_EQ(engine->objective("Walk"), nullptr);
  world().destroy(&objective("Feed")->object());
  EXPECT_EQ(engine->objective("Feed"), nullptr);
}

TEST_F(Objectives, dynamicEntriesOutOfRangeOrGoneReadAsNone) {
  world().destroy(&objective("Gone")->object());
  const auto& pool = engine->dynamicObjectives;
  ASSERT_EQ(pool.size(), 3u);
  EXPECT_EQ(game::ObjectiveManager::at(pool, 0), objective("Walk"));
  EXPECT_EQ(game::ObjectiveManager::at(pool, 1), nullptr);
  EXPECT_EQ(game::ObjectiveManager::at(pool, 2), objective("Group/Hug"));
  EXPECT_EQ(game::ObjectiveManager::at(pool, 3), nullptr);
  EXPECT_EQ(game::ObjectiveManager::at(pool, -1), nullptr);
  EXPECT_EQ(game::ObjectiveManager::at(engine->currentDynamicObjectives, 0), nullptr);
}

}  // namespace
