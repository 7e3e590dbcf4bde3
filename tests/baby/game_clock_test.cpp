// The game clock: local time of day plus the saved offset, the span test, the fixed time of the room's
// light and the fast fake clock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "baby/generate_children.h"
#include "baby_fixture.h"
#include "scene/swap_scene.h"
#include "state/baby_data.h"
#include "state/data.h"

namespace babytest {
namespace {
using game::GenerateChildren;

// Checks how GenerateChildren turns a clock into seconds of the day. A test sets the local time
// with setLocal(), and getSeconds() adds deltaSeconds and wraps the sum into one day; a fixed time
// or the fake clock can take the place of that source, and inTime() compares the result with a
// span. The night flag and light state are static, so they outlive a scene and need
// resetStatics().
class GameClockTest : public BabyTest {
 protected:
  // The text of `fields` is spliced in after the component's type, so it must begin with a comma,
  // as in `, "fixedSeconds": 68400`. The component returned belongs to the loaded world.
  GenerateChildren* makeClock(const std::string& fields = "") {
    loadScene(R"({"objects": [{"name": "Room", "components": [{"type": "GenerateChildren")" + fields + "}]}]}");
    return world().find("Room")->getComponent<GenerateChildren>();
  }
};

TEST_F(GameClockTest, localTimePlusOffsetWrapsIntoOneDay) {
  GenerateChildren* gc = makeClock();
  struct Case {
    int h, m, s;
    int delta;
    float expected;
  };
  // 0:10 less 25 hours is 24 h 50 min before midnight, which wraps to 23:10. Offsets of several
  // days, forwards or backwards, must wrap as well.
  const Case cases[] = {
      {10, 0, 0, 0, at(10)}, {23, 30, 0, 3600, at(0, 30)},          {0, 10, 0, -25 * kHour, at(23, 10)},
      {0, 0, 0, 0, 0},       {12, 0, 0, 3 * 86400 + 60, at(12, 1)}, {1, 0, 0, -3 * 86400, at(1)},
  };
  for (const Case& c : cases) {
    setLocal(c.h, c.m, c.s);
    gc->deltaSeconds = c.delta;
    EXPECT_FLOAT_EQ(gc->getSeconds(false), c.expected) << c.h << ":" << c.m << " + " << c.delta;
  }
  // The last fraction of a second before midnight never reads as a whole day.
  gc->deltaSeconds = 0;
  // Near 86400 neighbouring floats are 1/128 s apart, so this time rounds to a full 86400 unless
  // the clock keeps it below.
  clock.setLocal(engine::DateTime::make(2024, 5, 1, 23, 59, 59, 999, engine::DateKind::Local).addTicks(9990));
  float s = gc->getSeconds(false);
  EXPECT_GE(s, 0.f);
  EXPECT_LT(s, GenerateChildren::kDaySeconds);
}

TEST_F(GameClockTest, spanTestOnTheClock) {
  GenerateChildren* gc = makeClock();
  // A reversed span is not a night: from 20:00 to 7:00, noon is inside while 23:00 and 2:00 are
  // outside.
  struct Case {
    float start, stop;
    int h, m, s;
    bool inside;
  };
  const Case cases[] = {
      // start < stop: start included, stop excluded.
      {at(4), at(20), 4, 0, 0, true},
      {at(4), at(20), 12, 0, 0, true},
      {at(4), at(20), 3, 59, 59, false},
      {at(4), at(20), 20, 0, 0, false},
      // start >= stop: stop < s <= start, never across midnight.
      {at(20), at(7), 12, 0, 0, true},
      {at(20), at(7), 20, 0, 0, true},
      {at(20), at(7), 7, 0, 1, true},
      {at(20), at(7), 7, 0, 0, false},
      {at(20), at(7), 23, 0, 0, false},
      {at(20), at(7), 2, 0, 0, false},
      // An empty span.
      {at(9), at(9), 9, 0, 0, false},
  };
  for (const Case& c : cases) {
    setLocal(c.h, c.m, c.s);
    EXPECT_EQ(gc->inTime(c.start, c.stop, false), c.inside)
        << "[" << c.start << ", " << c.stop << ") at " << c.h << ":" << c.m << ":" << c.s;
  }
}

TEST_F(GameClockTest, fixedTimeOnlyForTheRoomsOwnLight) {
  GenerateChildren* gc = makeClock(R"(, "fixedSeconds": 68400)");
  setLocal(10);
  // 68400 s is 19 x 3600. The argument true asks for the fixed time; false ignores it.
  EXPECT_FLOAT_EQ(gc->getSeconds(true), at(19));
  EXPECT_FLOAT_EQ(gc->getSeconds(false), at(10));
  EXPECT_TRUE(gc->inTime(at(18), at(20), true));
  EXPECT_FALSE(gc->inTime(at(18), at(20), false));
  // -1 means that no time is fixed. Since 0 stands for midnight, a test for "not zero" would not
  // do.
  gc->fixedSeconds = -1;
  EXPECT_FLOAT_EQ(gc->getSeconds(true), at(10));
  // A fixed time of 0 is a time too.
  gc->fixedSeconds = 0;
  EXPECT_FLOAT_EQ(gc->getSeconds(true), 0);
}

TEST_F(GameClockTest, fakeClockRunsAtItsSpeedAndWraps) {
  // The clock starts at 82800 s, 23:00, and runs an hour per second, so the first step lands on
  // midnight and has to wrap.
  GenerateChildren* gc = makeClock(R"(, "fakeSeconds": true, "baseFakeSeconds": 82800, "speedFakeSeconds": 3600)");
  EXPECT_FLOAT_EQ(gc->timeSpeed(), 3600);
  EXPECT_FLOAT_EQ(gc->getSeconds(false), at(23));
  world().step(1);
  EXPECT_NEAR(gc->getSeconds(false), at(0), 1e-2);
  world().step(1);
  EXPECT_NEAR(gc->getSeconds(false), at(1), 1e-2);
  // The fake clock counts scaled time.
  world().setTimeScale(0);
  world().step(1);
  EXPECT_NEAR(gc->getSeconds(false), at(1), 1e-2);
  world().setTimeScale(1);
  // Switched off, the local time rules again and waiting times are not scaled.
  gc->fakeSeconds = false;
  EXPECT_FLOAT_EQ(gc->timeSpeed(), 1);
  EXPECT_NEAR(gc->getSeconds(false), clock.localNow().timeOfDay().totalSeconds(), 1e-2);
}

TEST_F(GameClockTest, offsetIsTakenFromTheBabyRecordOnceAtCreation) {
  useShippedResource("data");
  loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "stanzetta"}]}]})");
  game::Data* store = game::SwapScene::GetData();
  ASSERT_NE(store, nullptr);
  // The store exists once the scene with SwapScene is loaded, and the offset must be in the record
  // before the component is created, which is when it is read.
  store->getData<game::BabyData>("baby")->deltaSeconds = 7200;
  setLocal(10);
  engine::Object* o = world().createObject("Room");
  auto* gc = o->addComponent<GenerateChildren>();
  EXPECT_EQ(gc->deltaSeconds, 7200);
  EXPECT_FLOAT_EQ(gc->getSeconds(false), at(12));
  // Were the record read again, the time one second later would be 10:00:01 and not 12:00:01.
  store->getData<game::BabyData>("baby")->deltaSeconds = 0;
  world().step(1);
  EXPECT_NEAR(gc->getSeconds(false), at(12, 0, 1), 1e-2);
}

TEST_F(GameClockTest, sharedLightFieldsReset) {
  GenerateChildren::isNight = true;
  GenerateChildren::staticState.factor = 0.7f;
  GenerateChildren::staticState.state = GenerateChildren::LightStateEnum::Light;
  GenerateChildren::resetStatics();
  EXPECT_FALSE(GenerateChildren::isNight);
  EXPECT_FLOAT_EQ(GenerateChildren::staticState.factor, 0);
  EXPECT_EQ(GenerateChildren::staticState.state, GenerateChildren::LightStateEnum::DayNight);
}

}  // namespace
}  // namespace babytest
