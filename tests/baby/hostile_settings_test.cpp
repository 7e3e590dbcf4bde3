// Configured numbers that would make a timer fire every frame or recurse, a loop spin or an allocation run
// away, set on the bundled room's components: each is reported with its component, object and field, the
// field's default is used and the room goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "baby/character_base.h"
#include "baby/generate_children.h"
#include "baby/growth_event_repeated.h"
#include "baby/growth_manager.h"
#include "baby/growth_receivers.h"
#include "baby_fixture.h"
#include "care/quilt_state.h"
#include "controls/bar_drag_info.h"

namespace babytest {
namespace {

using B = game::CharacterBase;
using Q = game::QuiltState;

// Runs the bundled room once per row of a table of bad settings, and a drag bar once with bounces
// of no length. For each row the fixture rewrites the scene file before it is loaded, then lets
// the room live through a nap and two days. Afterwards the error log must hold the row's line
// exactly once, and the field read through the row's `read` must hold the default. A row therefore
// ties together the JSON to inject, the message to expect and the value to find.
struct Hostile {
  const char* type;                               // the component's type in the room
  const char* json;                               // the fields set on it, as JSON members
  const char* line;                               // the error line, after `<type> on "<object path>": `
  std::function<float(engine::Component&)> read;  // a field as used afterwards
  float used;                                     // its default
};

// Turns a pointer to member into a reader that works on the base class, so that rows for different
// component types fit one table. The value is cast to float, which lets integer fields share the
// comparison. The reference dynamic_cast throws if the component is not a T.
template <class T, class F>
std::function<float(engine::Component&)> field(F T::*member) {
  // `member` is captured by value because the reader outlives this call.
  return [member](engine::Component& c) { return static_cast<float>(dynamic_cast<T&>(c).*member); };
}

// The field read back need not be the one named in the message. The first row sets both pauses to
// -1 and expects a line about the minimum, but reads the maximum, which must be back at 30. A
// minimum above its maximum resets the pair: 40 and 20 become 15 to 30, and a lone 2000 against
// the room's 1800 becomes 300 to 1800.
const Hostile kCases[] = {
    {"CharacterBase", R"("defaultMinCryAfterPause": -1, "defaultMaxCryAfterPause": -1)",
     "defaultMinCryAfterPause is -1, expected 0 or more; using 15", field(&B::currentMaxCryAfterPause), 30},
    {"CharacterBase", R"("defaultMinCryAfterPause": 40, "defaultMaxCryAfterPause": 20)",
     "defaultMinCryAfterPause 40 is above defaultMaxCryAfterPause 20; using 15 to 30",
     field(&B::currentMinCryAfterPause), 15},
    {"CharacterBase", R"("defaultMinWaitCry": -5)", "defaultMinWaitCry is -5, expected 0 or more; using 60",
     field(&B::currentMinWaitCry), 60},
    {"CharacterBase", R"("defaultMinCry": 2000)", "defaultMinCry 2000 is above defaultMaxCry 1800; using 300 to 1800",
     field(&B::currentMinCry), 300},
    {"CharacterBase", R"("defaultMaxSleepingTollerance": -300)",
     "defaultMaxSleepingTollerance is -300, expected 0 or more; using 300", field(&B::currentMaxSleepingTollerance),
     300},
    {"CharacterBase", R"("defaultMaxSleepingAfterPause": -1)",
     "defaultMaxSleepingAfterPause is -1, expected 0 or more; using 30", field(&B::currentMaxSleepingAfterPause), 30},
    {"CharacterBase", R"("setupSleepRescanTime": 0)", "setupSleepRescanTime is 0, expected a number above 0; using 1",
     field(&B::setupSleepRescanTime), 1},
    {"CharacterBase", R"("currentDaySleepingMin": 900, "currentDaySleepingMax": -1)",
     "currentDaySleepingMax is -1, expected 0 or more; using 900", field(&B::currentDaySleepingMin), 450},
    {"CharacterBase", R"("stopDay": -43200)", "stopDay is -43200, expected from 0 to 86400; using 0",
     field(&B::stopDay), 0},
    {"QuiltState", R"("reSetupTime": -1)", "reSetupTime is -1, expected a number above 0; using 1",
     field(&Q::reSetupTime), 1},
    {"QuiltState", R"("minTimeAwakeOn": -3)", "minTimeAwakeOn is -3, expected 0 or more; using 3",
     field(&Q::minTimeAwakeOn), 3},
    {"QuiltState", R"("minTimeAwakeOff": 200)", "minTimeAwakeOff 200 is above maxTimeAwakeOff 180; using 15 to 180",
     field(&Q::minTimeAwakeOff), 15},
    {"GrowthManager", R"("step": 0)", "step is 0, expected 1 or more; using 60", field(&game::GrowthManager::step), 60},
    {"GrowthTooth", R"("couple": 2000000000)", "couple is 2000000000, expected at most 100; using 1",
     field(&game::GrowthTooth::couple), 1},
    {"GrowthEventRepeated", R"("executeEvery": 1)", "executeEvery is 1, expected 3600 or more; using 28800",
     field(&game::GrowthEventRepeated::executeEvery), 28800},
    {"GenerateChildren", R"("fakeSeconds": true, "speedFakeSeconds": 0)",
     "speedFakeSeconds is 0, expected a number above 0; using 1", field(&game::GenerateChildren::speedFakeSeconds), 1},
};

// patch() edits the scene file on disk, so it belongs after useShippedScene() and before
// loadScene(); component() looks in the loaded world, so it comes after both.
class HostileSettingsTest : public BabyTest, public testing::WithParamInterface<Hostile> {
 protected:
  // Sets the members of `fields` on every component of `type` in the bundled room.
  void patch(const std::string& type, const std::string& fields) {
    const auto file = root / "scenes" / "stanzetta.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    // `fields` holds bare members, so the braces make it an object: "step": 0 becomes {"step": 0}.
    const nlohmann::json values = nlohmann::json::parse("{" + fields + "}");
    int found = 0;
    // A std::function rather than `auto`, because the lambda calls itself for the children.
    std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& o) {
      if (o.contains("components"))
        for (auto& c : o["components"])
          if (c.value("type", "") == type) {
            // Overwrites the members given and keeps the component's other settings as the room
            // has them.
            c.update(values);
            ++found;
          }
      if (o.contains("children"))
        for (auto& child : o["children"]) walk(child);
    };
    for (auto& o : scene["objects"]) walk(o);
    // Without a match the room would load unchanged and the case would test nothing.
    ASSERT_GT(found, 0) << type;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene is loaded.
    std::ofstream(file) << scene.dump(1);
  }
  // Returns the first match only, although patch() changes every component of the type; the
  // expected error line is built from this one's path.
  engine::Component* component(const std::string& type) {
    for (engine::Component* c : world().findObjectsOfType<engine::Component>(true))
      if (c->typeName() == type) return c;
    return nullptr;
  }
};

TEST_P(HostileSettingsTest, isReportedOnceAndTheDefaultIsUsed) {
  const Hostile& h = GetParam();
  useShippedScene("stanzetta");
  patch(h.type, h.json);
  setLocal(10);
  ASSERT_TRUE(world().loadScene("stanzetta"));
  engine::Component* c = component(h.type);
  ASSERT_NE(c, nullptr);
  // The baby has to be initialised before sleepNow() can be called on it below.
  world().step(1);
  B* b = world().find("stanzetta/Baby")->getComponent<B>();
  ASSERT_TRUE(b && b->initialized());
  // A forced nap, with the cot toggling the baby's eyes, then two days of growth.
  b->sleepNow();
  for (int t = 0; t < 240; ++t) world().step(1);
  // The clock jumps in one go by 172800 seconds, six times the default `executeEvery` of 28800;
  // the ten steps after it let the room catch up.
  clock.advance(2 * 86400.0);
  for (int t = 0; t < 10; ++t) world().step(1);
  EXPECT_TRUE(b->initialized()) << "the room goes on";
  // The closing newline makes the match reach the end of the line, so extra text after the default
  // would fail the test.
  const std::string expected = std::string(h.type) + " on \"" + c->object().path() + "\": " + h.line + "\n";
  const std::string errors = errorLines();
  EXPECT_NE(errors.find(expected), std::string::npos) << errors;
  // Equal first and last positions mean a single occurrence. Both would also be equal if nothing
  // were found, which the check before this one rules out.
  EXPECT_EQ(errors.find(expected), errors.rfind(expected)) << "reported once:\n" << errors;
  EXPECT_FLOAT_EQ(h.read(*c), h.used);
}

// Each row of kCases becomes a test of its own, so a new setting needs only a new row.
INSTANTIATE_TEST_SUITE_P(BundledRoom, HostileSettingsTest, testing::ValuesIn(kCases));

// Bounces of no length, as many as configured, would all run within one frame.
class HostileBarTest : public BabyTest {};

// All durations are 0 and a falloff of 1 does not shorten the bounces, so only the least length
// limits them. At 0.0001 each, a step of 0.1 has room for about 1000 bounces, not the two billion
// configured.
TEST_F(HostileBarTest, aBarWithoutALeastBounceLengthStillTakesTime) {
  loadScene(R"({"objects": [{"name": "Bar", "components": [{"type": "BarDragInfo", "minimumTime": 0,
      "animationConstantTime": 0, "animationLinearTime": 0, "animationBounchFalloff": 1,
      "animationBounchMaxNumber": 2000000000}]}]})");
  game::BarDragInfo* bar = world().find("Bar")->getComponent<game::BarDragInfo>();
  ASSERT_NE(bar, nullptr);
  bar->animate(false);
  for (int t = 0; t < 3; ++t) world().step(0.1);
  EXPECT_NE(errorLines().find("BarDragInfo on \"Bar\": minimumTime is 0, expected a number above 0; using 0.0001\n"),
            std::string::npos)
      << errorLines();
  // The message above spells the default as 0.0001; this ties the field to the constant itself.
  EXPECT_FLOAT_EQ(bar->minimumTime, game::BarDragInfo::kMinimumTime);
}

}  // namespace
}  // namespace babytest
