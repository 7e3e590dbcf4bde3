#pragma once
// Baby tests: a small room with the game clock, the interface context, the cot quilt and the baby, whose
// clip choices are recorded. Time is moved by frames of the engine's fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baby/character_base.h"
#include "baby/generate_children.h"
#include "care/quilt_state.h"
#include "controls/gui_info.h"
#include "engine/datetime.h"
#include "support/world_fixture.h"

namespace babytest {

constexpr int kHour = 3600;

// Seconds of the day.
constexpr float at(int h, int m = 0, int s = 0) { return static_cast<float>(h * kHour + m * 60 + s); }

struct Selection {
  bool restart;
  game::CharacterBase::State seen;  // the record as the graph saw it
};

class BabyTest : public testing_support::WorldFixture {
 protected:
  BabyTest() { game::GenerateChildren::resetStatics(); }
  ~BabyTest() override { game::GenerateChildren::resetStatics(); }

  void setLocal(int h, int m = 0, int s = 0) {
    clock.setLocal(engine::DateTime::make(2024, 5, 1, h, m, s, 0, engine::DateKind::Local));
  }

  // The room: awake windows 08:00-12:00 and 15:00-20:00. `babyFields` go into the baby's behaviour,
  // `babyComponents` (each with a leading comma) onto its object.
  void loadRoom(const std::string& babyFields = "", bool withClock = true, const std::string& babyComponents = "") {
    std::string room = withClock ? R"({"type": "GenerateChildren"},)" : "";
    std::string links = withClock ? R"(, "generateChildren": "Room")" : "";
    loadScene(R"({"objects": [{"name": "Room", "components": [{"type": "GUIInfo"}, )" + room +
              R"({"type": "QuiltState", "child": "Room/Baby"}],
        "children": [{"name": "Baby", "components": [{"type": "CharacterBase",
          "startDay": 28800, "stopDay": 43200, "startNight": 54000, "stopNight": 72000,
          "quiltState": "Room")" +
              links + babyFields + "}" + babyComponents + "]}]}]}");
    engine::Object* roomObject = world().find("Room");
    ASSERT_NE(roomObject, nullptr);
    gui = roomObject->getComponent<game::GUIInfo>();
    quilt = roomObject->getComponent<game::QuiltState>();
    clockOf = roomObject->getComponent<game::GenerateChildren>();
    baby = world().find("Room/Baby")->getComponent<game::CharacterBase>();
    ASSERT_NE(baby, nullptr);
    baby->onSelectClip = [this](bool restart) { selections.push_back({restart, baby->state()}); };
  }
  // What the character does at its start.
  void initialize() { baby->initialize(nullptr); }

  // Frames of `dt` seconds until `seconds` have passed.
  void run(double seconds, double dt = 1) {
    for (double t = 0; t < seconds - 1e-9; t += dt) world().step(dt);
  }
  float now() const { return clockOf ? clockOf->getSeconds() : 0; }
  game::CharacterBase::State state() const { return baby->state(); }

  game::CharacterBase* baby = nullptr;
  game::GUIInfo* gui = nullptr;
  game::QuiltState* quilt = nullptr;
  game::GenerateChildren* clockOf = nullptr;
  std::vector<Selection> selections;
};

}  // namespace babytest
