// Growth over real days: the baby's age from the status record, the first update and the steps, simple and
// repeated events, what a reload repeats and what it does not, the daily weight and the receivers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "baby/character_deformations.h"
#include "baby/growth_event_repeated.h"
#include "baby/growth_event_simple.h"
#include "baby/growth_manager.h"
#include "baby/growth_receivers.h"
#include "baby/growth_weight.h"
#include "baby_fixture.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data.h"

namespace babytest {
namespace {
using game::GrowthManager;

// Runs the baby's growth against a device clock that the tests move, with ages and windows in
// seconds. loadGrowth() builds a scene from pieces of JSON, born() writes the status record, and
// then GrowthManager::initialize() offers the first age to the events, which message a recorder on
// the target. From there live() moves the clock and runs frames so the manager can take its steps.
// reload() puts a new manager over the saved records, which parts what is stored from what is
// shown again. The tests of weight and receivers send the messages themselves, without the
// manager.
constexpr int64_t kDay = 86400;

// Records the growth messages its object receives.
class GrowthRecorder : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // Messages find their method by name, so both handlers have to be registered under the names the
  // growth events send.
  static void describe(engine::TypeBuilder<GrowthRecorder>& b) {
    b.method("growthSimpleEvent", &GrowthRecorder::growthSimpleEvent)
        .method("growthRepeatedEvent", &GrowthRecorder::growthRepeatedEvent);
  }
  // Serves both kinds of event: a simple one fills the parameter and leaves the counts at 0, a
  // repeated one fills the counts and leaves the parameter at 0.
  struct Seen {
    std::string name;
    float parameter = 0;
    int64_t times = 0, oldTimes = 0;
  };
  void growthSimpleEvent(const game::GrowthEventSimple::Event& e) { seen.push_back({e.name, e.parameter}); }
  void growthRepeatedEvent(const game::GrowthEventRepeated::Event& e) {
    seen.push_back({e.name, 0, e.times, e.oldTimes});
  }
  // Keeps the order of arrival and any repeats, so one comparison checks which events fired, how
  // often and in what order.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.name);
    return out;
  }
  // Tests clear this to look at a single step. After a reload it starts empty, because the
  // recorder is a new object.
  std::vector<Seen> seen;
};

class GrowthTest : public BabyTest {
 protected:
  // The scene text names this type, so it has to be known before a scene is loaded.
  void registerTestTypes(engine::Registry& r) override { r.add<GrowthRecorder>("GrowthRecorder"); }
  void SetUp() override {
    useShippedResource("data");
    // A set local time keeps the ages independent of when the tests run. No scene is loaded yet; a
    // test does that through loadGrowth().
    setLocal(12);
  }

  // The store's root, a growth manager with `events` (objects, comma-separated) below it, the target
  // "Growth/Target" that records what it receives, and `more` objects after them.
  void loadGrowth(const std::string& events, const std::string& managerFields = "", const std::string& more = "") {
    // The text is kept so that reload() can load the very same scene. `events` follows a comma in
    // the list of children and so needs at least one object, while `managerFields` and `more` must
    // bring their own leading comma.
    sceneText_ = R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}]},
      {"name": "Growth", "components": [{"type": "GrowthManager")" +
                 managerFields +
                 R"(}], "children": [{"name": "Target", "components": [{"type": "GrowthRecorder"}]}, )" + events +
                 "]}" + more + "]}";
    reload();
  }
  // Loads the scene again: a new manager and new events over the saved records.
  void reload() {
    // Loading replaces the world's objects, so the pointers below are fetched anew. A component
    // pointer that a test took earlier must not be used after this.
    loadScene(sceneText_);
    store = game::SwapScene::GetData();
    ASSERT_NE(store, nullptr);
    manager = world().find("Growth")->getComponent<GrowthManager>();
    target = world().find("Growth/Target")->getComponent<GrowthRecorder>();
    ASSERT_TRUE(manager && target);
  }
  // A simple event on the target.
  static std::string simple(const std::string& name, int64_t start, int64_t stop, const std::string& fields = "") {
    // The name serves both as the object's name, for finding "Growth/teeth", and as the eventName
    // the recorder sees. Start and stop are ages in seconds.
    return R"({"name": ")" + name + R"(", "components": [{"type": "GrowthEventSimple", "eventName": ")" + name +
           R"(", "start": )" + std::to_string(start) + R"(, "stop": )" + std::to_string(stop) +
           R"(, "targets": ["Growth/Target"])" + fields + "}]}";
  }
  static std::string repeated(const std::string& name, int period, const std::string& fields = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "GrowthEventRepeated", "eventName": ")" + name +
           R"(", "executeEvery": )" + std::to_string(period) + R"(, "targets": ["Growth/Target"])" + fields + "}]}";
  }

  game::BabyStatusData* status() { return store->getData<game::BabyStatusData>("babyStatus"); }
  game::BabyData* babyRecord() { return store->getData<game::BabyData>("baby"); }
  // The baby was born `days` ago, growth was last computed `lastDays` after its birth; saved.
  void born(double days, double lastDays, int extraDays = 0) {
    game::BabyStatusData* s = status();
    s->creationTime = clock.localNow().addSeconds(-days * kDay);
    // Counted from the birth, not from now: born(3, 1) is a baby born three days ago whose growth
    // was last computed at the age of one day, two days ago.
    s->lastGrowthCalculated = s->creationTime.addSeconds(lastDays * kDay);
    s->extraDays = extraDays;
    // Saves the record; a later reload() reads the saved one.
    s->change();
  }
  // Moves the device clock on and runs frames of one second until every step has gone through.
  void live(double seconds) {
    // The clock jumps first, then the frames run. A pass offers one event per frame, so the
    // results of a jump are complete only after several frames; 20 are plenty for the few events
    // in these scenes.
    clock.advance(seconds);
    run(20);
  }
  // The error lines that name `who`.
  int errorsOf(const std::string& who) const {
    int n = 0;
    for (const auto& l : log.lines())
      if (l.level == engine::LogLevel::Error && l.text.find(who) != std::string::npos) ++n;
    return n;
  }
  std::vector<std::string> growthLines() const {
    std::vector<std::string> out;
    // rfind() with position 0 can match only at the start of the text, so this keeps the lines
    // that begin with the prefix.
    for (const auto& l : log.lines())
      if (l.text.rfind("growth: ", 0) == 0) out.push_back(l.text);
    return out;
  }

  game::Data* store = nullptr;
  GrowthManager* manager = nullptr;
  GrowthRecorder* target = nullptr;

 private:
  std::string sceneText_;
};

TEST_F(GrowthTest, firstUpdateOffersTheSavedAgeAndTheAgeWithExtraDays) {
  loadGrowth(simple("teeth", 2 * kDay, 4 * kDay));
  // The old age is 1 day and the new one 3 + 2 = 5 days. The window from day 2 to day 4 opened and
  // closed in between, and still the event must fire, with its end value 1.
  born(3, 1, 2);
  std::vector<int64_t> oldAges;  // the manager's age while the event fires: the old one
  world()
      .find("Growth/teeth")
      ->getComponent<game::GrowthEventSimple>()
      ->whenTrigger.listeners.add([&](const game::GrowthEventSimple::Event&) { oldAges.push_back(manager->time); });
  // Taken before the call, since the record must hold the time at which the computation began.
  const engine::DateTime began = clock.localNow();
  manager->initialize();
  ASSERT_TRUE(manager->initialized);
  ASSERT_EQ(target->seen.size(), 1u);
  EXPECT_EQ(target->seen[0].name, "teeth");
  EXPECT_FLOAT_EQ(target->seen[0].parameter, 1) << "5 days is past the window's end";
  EXPECT_EQ(oldAges.at(0), 1 * kDay) << "old age: creation to the last computation, without extra days";
  EXPECT_EQ(manager->time, 5 * kDay);
  EXPECT_EQ(status()->lastGrowthCalculated, began);
  EXPECT_EQ(growthLines(), std::vector<std::string>{"growth: teeth at day 5 (1.00)"});
  // A later call does nothing.
  manager->initialize();
  EXPECT_EQ(target->seen.size(), 1u);
  // The steps go on from the 5-day age.
  live(61);
  EXPECT_NEAR(manager->time, 5 * kDay + 61, 2);
  EXPECT_EQ(target->seen.size(), 1u) << "the window closed before the last computation";
}

TEST_F(GrowthTest, simpleEventFollowsItsWindowAsTheDaysPass) {
  // Window from day 2 to day 4; the baby is 1 day old.
  loadGrowth(simple("cheeks", 2 * kDay, 4 * kDay));
  born(1, 1);
  manager->initialize();
  EXPECT_TRUE(target->seen.empty()) << "before the window";
  // The parameter is the share of the window that has passed: at 2.5 days (2.5 - 2) / 2 = 0.25, at
  // 3.75 days 0.875. Past the end it stays at 1, and the event fires that once more before falling
  // silent.
  struct Day {
    double move;  // days the clock moves on
    bool fires;
    float parameter;
  };
  const Day days[] = {
      {1.5, true, 0.25f},    // 2.5 days
      {0.5, true, 0.5f},     // 3 days
      {0.0001, false, 0},    // 9 s later: less than a step
      {0.75, true, 0.875f},  // 3.75 days
      {1, true, 1},          // 4.75 days: the window closed since the last computation
      {1, false, 0},         // closed before the last computation
  };
  double age = 1;
  for (const Day& d : days) {
    age += d.move;
    // Cleared before each move, so that the count below belongs to this one alone.
    target->seen.clear();
    live(d.move * kDay);
    const std::string when = "at " + std::to_string(age) + " days";
    ASSERT_EQ(target->seen.size(), d.fires ? 1u : 0u) << when;
    if (d.fires) {
      EXPECT_NEAR(target->seen[0].parameter, d.parameter, 1e-3) << when;
    }
  }
  // Four firings give three lines: those at 3 and at 3.75 days both fall on day 3, and the first
  // of them is the one logged.
  const std::vector<std::string> expected = {"growth: cheeks at day 2 (0.25)", "growth: cheeks at day 3 (0.50)",
                                             "growth: cheeks at day 4 (1.00)"};
  EXPECT_EQ(growthLines(), expected) << "one line per day of age";
}

TEST_F(GrowthTest, whichEventsFireInTheFirstUpdateAndWhichInSteps) {
  // Six events, one for each rule. At 4 days "later" has not begun and "skipped" is left out by
  // name, so four fire.
  loadGrowth(simple("always", -1, -1) + ", " + simple("onStart", 0, 10 * kDay, R"(, "onlyOnStart": true)") + ", " +
                 simple("later", 20 * kDay, 30 * kDay) + ", " +
                 simple("capped", 0, 10 * kDay, R"(, "dontTriggetIfMaximumReached": true, "maximum": 432000)") + ", " +
                 simple("skipped", 0, 10 * kDay) + ", " + simple("inWindow", 0, 10 * kDay),
             R"(, "skipEventNames": ["skipped"])");
  born(4, 4);
  manager->initialize();
  // The last three share the same window, from day 0 to day 10, and keep the order they have in
  // the scene.
  EXPECT_EQ(target->names(), (std::vector<std::string>{"always", "onStart", "capped", "inWindow"}));
  // Two days later (past the cap of 5 days): only the event in its window fires again.
  target->seen.clear();
  // The age is now 6 days. "always" and "onStart" belong to the first update, and "capped" is past
  // its maximum of 432000 s, which is 5 days.
  live(2 * kDay);
  EXPECT_EQ(target->names(), std::vector<std::string>{"inWindow"});
  // The skipped event is not in the manager's list at all, while "later" is there and waits.
  EXPECT_EQ(manager->events.size(), 5u);
}

TEST_F(GrowthTest, eventsAreOfferedSortedAndOnePerFrameInASteps) {
  // Given out of order on purpose: b starts at -1 and goes first; a and c both start at 0, and a
  // stops earlier, on day 5 against day 9.
  loadGrowth(simple("c", 0, 9 * kDay) + ", " + simple("a", 0, 5 * kDay) + ", " + simple("b", -1, 9 * kDay));
  born(1, 1);
  manager->initialize();
  EXPECT_EQ(target->names(), (std::vector<std::string>{"b", "a", "c"})) << "by start, then by stop";
  target->seen.clear();
  clock.advance(3600);
  const engine::DateTime stepBegan = clock.localNow();
  std::vector<size_t> seenPerFrame;
  for (int f = 0; f < 5; ++f) {
    // Frames of zero length add no time of their own, so the age after the pass can be compared
    // exactly: one day plus the 3600 s of the jump.
    world().step(0);
    seenPerFrame.push_back(target->seen.size());
    // After the second frame two of the three events have fired. The age must still be the old
    // one, because the third event of the same pass needs it to tell whether its window was
    // already closed.
    if (f == 1) {
      EXPECT_EQ(manager->time, kDay) << "the age is saved when the pass is over";
    }
  }
  EXPECT_EQ(target->names(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(seenPerFrame, (std::vector<size_t>{1, 2, 3, 3, 3})) << "one event per frame";
  EXPECT_EQ(manager->time, kDay + 3600);
  // The time saved is the start of the pass, the same moment the new age was computed for.
  EXPECT_EQ(status()->lastGrowthCalculated, stepBegan);
}

TEST_F(GrowthTest, repeatedEventFiresEveryPeriodAndAtEachStart) {
  loadGrowth(repeated("feed", 28800));
  born(1, 1);
  manager->initialize();
  ASSERT_EQ(target->seen.size(), 1u);
  // 28800 s are 8 hours, so a baby of one day is in period 3. The first update sends it although
  // the old count is 3 as well.
  EXPECT_EQ(target->seen[0].times, 3);
  EXPECT_EQ(target->seen[0].oldTimes, 3);
  // Within the period: nothing; then every 8 hours.
  live(4 * 3600);
  EXPECT_EQ(target->seen.size(), 1u);
  live(4 * 3600);
  ASSERT_EQ(target->seen.size(), 2u);
  EXPECT_EQ(target->seen[1].times, 4);
  EXPECT_EQ(target->seen[1].oldTimes, 3);
  // Two periods pass in one jump and give a single message, from 4 to 6. A receiver that acts once
  // per period has to go through the range between the two counts.
  live(2 * 28800 + 60);
  ASSERT_EQ(target->seen.size(), 3u);
  EXPECT_EQ(target->seen[2].times, 6);
  EXPECT_EQ(target->seen[2].oldTimes, 4);
  // A new scene sends the current period once, and the old age is the one last saved.
  reload();
  // The clock has not moved on by a period, so both counts are 6: the message restores the state
  // and reports nothing new.
  manager->initialize();
  ASSERT_EQ(target->seen.size(), 1u);
  EXPECT_EQ(target->seen[0].times, 6);
  EXPECT_EQ(target->seen[0].oldTimes, 6);
}

TEST_F(GrowthTest, reloadDoesNotRepeatWhatWasDone) {
  // A window that closed, the daily weight and a tooth: a new scene shows the same baby again, without
  // weighing the same days twice or moving the age back.
  loadGrowth(simple("tooth2", 0, 2 * kDay) + ", " +
             repeated("weight", 86400, R"(, "broadcastTargets": ["Growth/Scale"])") +
             R"(, {"name": "Scale", "components": [{"type": "GrowthWeight", "eventName": "weight",
                 "minimumIncrement": 0.02, "maximumIncrement": 0.02}]})");
  // Minimum and maximum increment are equal in this scene, which fixes the gain at 0.02 a day: 3 +
  // 3 x 0.02 = 3.06.
  born(0, 0);
  babyRecord()->weight = 3;
  babyRecord()->daysForWeight = 0;
  manager->initialize();
  live(3 * kDay);
  EXPECT_NEAR(babyRecord()->weight, 3.06f, 1e-4) << "days 1 to 3 add weight, day 0 not";
  // The record keeps the next day to weigh, 4 once day 3 is done. It is saved with the weight, and
  // this is what stops a new scene from weighing the same days again.
  EXPECT_EQ(babyRecord()->daysForWeight, 4);
  const int64_t ageBefore = manager->time;
  reload();
  manager->initialize();
  EXPECT_NEAR(babyRecord()->weight, 3.06f, 1e-4) << "the days already weighed are not weighed again";
  EXPECT_EQ(babyRecord()->daysForWeight, 4);
  EXPECT_GE(manager->time, ageBefore);
  EXPECT_EQ(target->names(), (std::vector<std::string>{"weight", "tooth2"})) << "the look is shown again";
  // One more day adds 0.02 for day 4. Only "weight" joins the list, since the tooth's window
  // closed before the last computation and steps pass it over.
  live(kDay);
  EXPECT_NEAR(babyRecord()->weight, 3.08f, 1e-4);
  EXPECT_EQ(target->names(), (std::vector<std::string>{"weight", "tooth2", "weight"}));
}

TEST_F(GrowthTest, fakeDaysFixTheAge) {
  loadGrowth(repeated("feed", 28800) + ", " + simple("inWindow", 0, 20 * kDay), R"(, "fakeDays": 10)");
  born(2, 2);
  manager->initialize();
  // The fake age replaces the 2 days of the record. 10 days make 30 periods of 8 hours, and are
  // half of the 20-day window.
  EXPECT_EQ(manager->time, 10 * kDay);
  ASSERT_EQ(target->seen.size(), 2u);
  EXPECT_EQ(target->seen[0].times, 30);
  EXPECT_NEAR(target->seen[1].parameter, 0.5f, 1e-6);
  live(5 * kDay);
  EXPECT_EQ(target->seen.size(), 2u) << "the age never moves on";
}

TEST_F(GrowthTest, roomStartsGrowthOneFrameAfterItsCreation) {
  loadGrowth(simple("always", -1, -1), "",
             R"(, {"name": "Room", "components": [{"type": "GenerateChildren", "growthManager": "Growth"}]})");
  EXPECT_FALSE(manager->initialized);
  // Nobody calls initialize() here; the room does so through its growthManager reference. born()
  // is not called either, which is why the event uses -1 for start and stop and so does not depend
  // on the age.
  world().step(1);
  EXPECT_TRUE(manager->initialized);
  EXPECT_EQ(target->names(), std::vector<std::string>{"always"});
}

TEST_F(GrowthTest, withoutAStatusRecordTheBabyDoesNotGrow) {
  // "baby" is the name of another record, which is not a status record, so the manager finds none
  // it can use.
  loadGrowth(simple("always", -1, -1), R"(, "babyStatusDataString": "baby")");
  manager->initialize();
  EXPECT_FALSE(manager->initialized);
  EXPECT_TRUE(target->seen.empty());
  EXPECT_EQ(errorsOf("GrowthManager"), 1);
  // Time passing must not start growth by another way: with the manager not initialized, the steps
  // offer nothing.
  live(kDay);
  EXPECT_TRUE(target->seen.empty());
}

// ---- The daily weight ----

TEST_F(GrowthTest, weightCountsEachDayOnce) {
  // Equal increments again take chance out of the gain, so a case can state it as a number.
  loadGrowth(R"({"name": "Scale", "components": [{"type": "GrowthWeight", "eventName": "weight",
    "minimumIncrement": 0.02, "maximumIncrement": 0.02}]})");
  auto* scale = world().find("Growth/Scale")->getComponent<game::GrowthWeight>();
  // The counter runs from daysForWeight up to times, both included, and ends one further: from 2
  // to 5 is four days, 4 x 0.02 = 0.08, and 6 comes next. Day 0 adds nothing. A maximumDays of -1
  // sets no cap. In the last case the counter 0 to 2 plus startingDays 1 gives a = 1, 2, 3, whose
  // squares less 1 are 0, 3 and 8, so the gain is 11 x 0.02.
  struct Case {
    int startingDays, daysForWeight, maximumDays;
    float powerFactor;
    int64_t times;
    float gain;
    int daysAfter;
  };
  const Case cases[] = {
      {0, 0, -1, 1, 3, 0.06f, 4},       // days 0..3, weight for 1..3
      {0, 4, -1, 1, 3, 0, 4},           // already weighed
      {0, 2, -1, 1, 5, 0.08f, 6},       // days 2..5
      {0, 0, 2, 1, 5, 0.04f, 3},        // capped at day 2
      {1, 0, -1, 2, 2, 0.02f * 11, 3},  // days 1..3 (a = 1): the first counts no weight, then 4-1, 9-1
  };
  for (const Case& c : cases) {
    scale->startingDays = c.startingDays;
    scale->maximumDays = c.maximumDays;
    scale->powerFactor = c.powerFactor;
    // One component and one record serve all the cases, so both are set afresh here; otherwise the
    // counter of one case would decide which days the next one weighs.
    babyRecord()->weight = 3;
    babyRecord()->daysForWeight = c.daysForWeight;
    game::GrowthEventRepeated::Event e;
    e.name = "weight";
    e.times = c.times;
    // Sent straight to the component. `times` is the total number of periods so far, not the
    // number since the last message.
    world().send(&scale->object(), "growthRepeatedEvent", e);
    EXPECT_NEAR(babyRecord()->weight, 3 + c.gain, 1e-4) << c.startingDays << "/" << c.daysForWeight << "/" << c.times;
    EXPECT_EQ(babyRecord()->daysForWeight, c.daysAfter);
  }
  // Another event's name is not weighed.
  game::GrowthEventRepeated::Event other;
  other.name = "height";
  other.times = 100;
  world().send(&scale->object(), "growthRepeatedEvent", other);
  // The last case left the counter at 3, and the 100 periods of "height" must not move it.
  EXPECT_EQ(babyRecord()->daysForWeight, 3);
}

TEST_F(GrowthTest, curvedWeightFromDayZeroStaysFinite) {
  loadGrowth(R"({"name": "Scale", "components": [{"type": "GrowthWeight", "eventName": "weight",
    "powerFactor": 2, "startingDays": 0}]})");
  // With startingDays 0 the curve begins at day number 0, which the table above does not try with
  // a power of 2.
  babyRecord()->weight = 3;
  babyRecord()->daysForWeight = 0;
  game::GrowthEventRepeated::Event e;
  e.name = "weight";
  e.times = 3;
  world().send(world().find("Growth/Scale"), "growthRepeatedEvent", e);
  // An infinite weight or a NaN would stay in the record, as later gains are added to it.
  EXPECT_TRUE(std::isfinite(babyRecord()->weight));
  EXPECT_GT(babyRecord()->weight, 3);
  // The message covers days 0 to 3, and still the error is reported a single time.
  EXPECT_EQ(errorsOf("GrowthWeight"), 1);
}

// ---- Receivers ----

TEST_F(GrowthTest, receiversTurnTheProgressIntoLooks) {
  writeResource("plain", R"({"kind": "material"})");
  loadGrowth(R"({"name": "Face", "components": [{"type": "CharacterDeformations", "deformations": ["a", "b", "c"]},
      {"type": "GrowthDeform", "eventName": "chin", "deformator": "Growth/Face", "deformation": 1}]},
    {"name": "Hair", "active": false, "components": [{"type": "MeshRenderer", "material": "plain"}]},
    {"name": "HairShow", "components": [{"type": "GrowthShowModel", "eventName": "hair", "target": "Growth/Hair",
      "startColor": [1, 1, 1, 0], "endColor": [1, 0, 0, 1]}]},
    {"name": "Small", "position": [0, 0, 0], "scale": [1, 1, 1]},
    {"name": "Big", "position": [0, 2, 0], "rotation": [0, 90, 0], "scale": [3, 3, 3]},
    {"name": "Body", "components": [{"type": "GrowthTransformation", "eventName": "grow", "start": "Growth/Small",
      "stop": "Growth/Big"}]})");
  // Calls a receiver directly with a chosen progress, so neither ages nor windows play a part
  // here.
  auto send = [&](const char* object, const char* name, float parameter) {
    game::GrowthEventSimple::Event e;
    e.name = name;
    e.parameter = parameter;
    world().send(world().find(std::string("Growth/") + object), "growthSimpleEvent", e);
  };
  auto* face = world().find("Growth/Face")->getComponent<game::CharacterDeformations>();
  send("Face", "other", 0.8f);
  EXPECT_EQ(face->values().size(), 3u) << "the values grow to the names, even for another event";
  send("Face", "chin", 0.8f);
  // The progress 0.8 is stored as 0.3, not as it was sent, and at index 1, which `deformation`
  // selects.
  EXPECT_NEAR(face->values()[1], 0.3f, 1e-6);

  engine::Object* hair = world().find("Growth")->findPath("Hair");
  send("HairShow", "hair", 0.5f);
  EXPECT_TRUE(hair->activeSelf());
  // Halfway from white with alpha 0 to opaque red: green falls from 1 to 0.5 and alpha rises from
  // 0 to 0.5. The same message has switched the hidden object on.
  const engine::Color c = hair->getComponent<engine::Renderer>()->material()->color();
  EXPECT_NEAR(c.g, 0.5f, 1e-6);
  EXPECT_NEAR(c.a, 0.5f, 1e-6);

  send("Body", "grow", 0.5f);
  engine::Transform& body = world().find("Growth/Body")->transform();
  EXPECT_NEAR(body.position().y, 1, 1e-5);
  EXPECT_NEAR(body.localScale().x, 2, 1e-5);
  // Half of the 90 degree turn is 45. The rotations are compared by the angle between them,
  // because a quaternion and its negative are the same rotation.
  EXPECT_LT(engine::maths::angle(body.rotation(), engine::maths::angleAxis(45, {0, 1, 0})), 0.01);
}

TEST_F(GrowthTest, toothShowsOnItsNumberAndKeepsWhichCameFirst) {
  writeResource("plain", R"({"kind": "material"})");
  loadGrowth(R"({"name": "Tooth", "active": false, "components": [{"type": "MeshRenderer", "material": "plain"}]},
    {"name": "Second", "components": [{"type": "GrowthTooth", "target": "Growth/Tooth", "couple": 2}]},
    {"name": "First", "components": [{"type": "GrowthTooth", "couple": 0}]})");
  // Draws made earlier: one entry of the list and the first tooth. The receivers must keep them
  // and may add only what is lacking.
  babyRecord()->teethNextCouples = {1};
  babyRecord()->firstTooth = 1;
  auto send = [&](const char* object, const std::string& name) {
    game::GrowthEventSimple::Event e;
    e.name = name;
    e.parameter = 1;
    world().send(world().find(std::string("Growth/") + object), "growthSimpleEvent", e);
  };
  engine::Object* tooth = world().find("Growth")->findPath("Tooth");
  // The wrong number for this couple, so the tooth stays hidden, yet the message already makes the
  // receiver draw for its couple, as the checks below show.
  send("Second", "tooth2");
  EXPECT_FALSE(tooth->activeSelf()) << "couple 2 is \"tooth4\"";
  const std::vector<int>& couples = babyRecord()->teethNextCouples;
  // Couple 2 has its entry at index 1, so the list grows from one entry to two.
  ASSERT_EQ(couples.size(), 2u);
  EXPECT_EQ(couples[0], 1) << "another couple's draw is kept";
  // The draw may go either way, so both values pass; the next check ties the component to
  // whichever value was recorded.
  EXPECT_TRUE(couples[1] == 0 || couples[1] == 1);
  EXPECT_EQ(world().find("Growth/Second")->getComponent<game::GrowthTooth>()->tooth, couples[1]);
  send("Second", "tooth4");
  EXPECT_TRUE(tooth->activeSelf());
  // Couple 0 takes its draw from firstTooth instead of the list. It has no target in this scene,
  // so the message shows no model.
  send("First", "tooth0");
  EXPECT_EQ(babyRecord()->firstTooth, 1) << "an existing draw is kept";
  EXPECT_EQ(world().find("Growth/First")->getComponent<game::GrowthTooth>()->tooth, 1);
}

}  // namespace
}  // namespace babytest
