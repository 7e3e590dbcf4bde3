// The memory cleaner's modes, the deferred refresh and the end-of-frame event.
#include <gmock/gmock.h>

#include "engine/render/material.h"
#include "scene/destroyer.h"
#include "scene/updater.h"
#include "support/world_fixture.h"

namespace {

// A control with a value waiting to be shown, when `pending`.
class Control : public engine::Behaviour, public game::UpdaterControl {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Control>& b) { b.field("pending", &Control::pending); }
  bool pending = false;
  int shown = 0;
  bool updated() override { return pending; }
  void updateValue() override {
    // Clearing the flag here makes a second visit in the same pass do nothing, which is why a
    // control listed twice is shown once.
    pending = false;
    ++shown;
  }
};

// Counts the "refresh" messages it receives.
class Refreshed : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // Registered by name, because the updater reaches this method through a message and not through
  // a typed call.
  static void describe(engine::TypeBuilder<Refreshed>& b) { b.method("refresh", &Refreshed::refresh); }
  int count = 0;
  void refresh() { ++count; }
};

// A waiter whose wait lasts `frames` frames.
class FrameWaiter : public game::UpdaterWaiter {
 public:
  using Base = game::UpdaterWaiter;
  static void describe(engine::TypeBuilder<FrameWaiter>& b) { b.field("frames", &FrameWaiter::frames); }
  int frames = 3;
  engine::Routine doWaiter() override {
    // Each yield gives up one frame, so zero frames would finish without waiting.
    for (int i = 0; i < frames; ++i) co_yield nullptr;
  }
};

// Builds a scene around one Destroyer and counts collections through the world's own counters. The
// test components are registered under the names that the scene text uses.
class Cleaner : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    r.add<Control>("Control");
    r.add<Refreshed>("Refreshed");
    r.add<FrameWaiter>("FrameWaiter");
  }
  // The text is pasted straight after the type, so it has to be empty or begin with a comma.
  game::Destroyer* cleaner(const std::string& fields) {
    loadScene(R"({"objects": [{"name": "destroyer", "components": [{"type": "Destroyer")" + fields + "}]}]}");
    return world().find("destroyer")->getComponent<game::Destroyer>();
  }
  // Frames of 1/60 s until `seconds` have passed.
  void run(double seconds) { steps(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(Cleaner, eachModeCollectsAsOftenAsItSays) {
  struct Case {
    const char* fields;
    int collectionsIn10Frames;
  } cases[] = {
      // The perpetual pass waits a frame before its first collection.
      {R"(, "collectEveryFrame": false)", 9},
      {R"(, "collectEveryFrame": false, "eraseMemoryFast": false)", 10},
      // Every frame's own collection; the passes then skip theirs.
      {R"()", 10},
      {R"(, "eraseMemoryFast": false)", 10},
      // Timed, with the first pass in the first frame.
      {R"(, "collectEveryFrame": false, "eraseMemoryContinuous": false)", 1},
      {R"(, "collectEveryFrame": false, "eraseMemoryContinuous": false, "collectTime": 0)", 0},
  };
  for (auto& c : cases) {
    cleaner(c.fields);
    // The counter runs on through all the cases, so each one measures from its own start, taken
    // after the scene is loaded.
    const int before = world().gcCount();
    steps(10);
    EXPECT_EQ(world().gcCount() - before, c.collectionsIn10Frames) << c.fields;
  }
}

TEST_F(Cleaner, timedPassesComeEveryPeriodOfGameTimeAndARequestRestartsThePeriod) {
  game::Destroyer* d = cleaner(R"(, "collectEveryFrame": false, "eraseMemoryContinuous": false, "collectTime": 10)");
  const int base = world().gcCount();
  auto passes = [&] { return world().gcCount() - base; };
  steps(1);
  EXPECT_EQ(passes(), 1);
  // The clock is now just past 9.9 seconds, short of the period; the next 0.2 carry it over 10.
  // Checking on both sides pins the time of the pass.
  run(9.9);
  EXPECT_EQ(passes(), 1);
  run(0.2);
  EXPECT_EQ(passes(), 2);  // at 10 s
  run(5);
  d->cleanMemory();  // at 15 s: a pass at once, and the next timed one 10 s later
  EXPECT_EQ(passes(), 3);
  // Without the restart the next timed pass would come at 20 s, about five seconds after the
  // request, and the count would already be 4 here.
  run(9.9);
  EXPECT_EQ(passes(), 3);
  run(0.2);
  EXPECT_EQ(passes(), 4);
  // Of the four passes three were timed; only the call to cleanMemory() counts as requested.
  EXPECT_EQ(d->requestedPasses(), 1);
}

TEST_F(Cleaner, assetsAreReleasedOnlyWhenTheCleanerIsToldToRelease) {
  writeResource("spare", R"({"kind": "material", "color": [1, 0, 0, 1]})");
  for (bool unload : {false, true}) {
    game::Destroyer* d =
        cleaner(std::string(R"(, "eraseMemoryContinuous": false, "collectTime": 0, "unloadAssets": )") +
                (unload ? "true" : "false"));
    // Taken after loading the scene, so that nothing released by the change of scene is counted.
    const int before = world().releasedAssets();
    (void)world().resources().load<engine::Material>("spare");  // loaded, and no longer used
    d->cleanMemory();
    // The release is looked for after a few frames and not straight after the call.
    steps(3);
    // One comparison serves both settings: the count must grow with unloadAssets on and stay put
    // with it off.
    EXPECT_EQ(world().releasedAssets() > before, unload) << unload;
  }
}

TEST_F(Cleaner, aRequestEnablesTheCleanerAndDestroyGoesThroughIt) {
  loadScene(R"({"objects": [{"name": "destroyer", "components": [{"type": "Destroyer", "enabled": false,
      "collectEveryFrame": false, "eraseMemoryContinuous": false, "collectTime": 0}]}, {"name": "Big"}]})");
  game::Destroyer* d = world().find("destroyer")->getComponent<game::Destroyer>();
  EXPECT_FALSE(d->enabled());
  const int before = world().gcCount();
  // No frame runs between this call and the checks, so enabling the cleaner, removing the object
  // and collecting must all happen inside it. The automatic modes are off in the scene, so each
  // pass counted comes from a request.
  d->destroy(world().find("Big"));
  EXPECT_TRUE(d->enabled());
  EXPECT_EQ(world().find("Big"), nullptr);
  EXPECT_EQ(world().gcCount() - before, 1);
  d->destroy(nullptr);  // nothing to destroy: the pass still runs
  EXPECT_EQ(world().gcCount() - before, 2);
}

// Puts the updater and its waiter on one object, with a control and a message counter as children.
class Refresh : public Cleaner {
 protected:
  // The controls are given as the text of a JSON array of object paths; the order matters, since
  // the updater walks them in turn.
  void scene(int updateFrames, const std::string& controls = "[]") {
    loadScene(R"({"objects": [{"name": "U", "components": [{"type": "Updater", "updateFrames": )" +
              std::to_string(updateFrames) + R"(, "waiter": "U", "updaterControls": )" + controls +
              R"(}, {"type": "FrameWaiter"}],
              "children": [{"name": "Control", "components": [{"type": "Control"}]},
                           {"name": "Text", "components": [{"type": "Refreshed"}]}]}]})");
    updater = world().find("U")->getComponent<game::Updater>();
  }
  // Looked up on each call, so it reads the counter of the scene loaded last.
  int refreshes() { return world().find("U/Text")->getComponent<Refreshed>()->count; }
  game::Updater* updater = nullptr;
};

TEST_F(Refresh, anUpdateIsDoneAfterItsFrameEndsOrAtOnceWithoutFramesOrWhenInactive) {
  struct Case {
    int updateFrames;
    int framesUntilDone;
  } cases[] = {{1, 1}, {3, 3}, {0, 0}};
  for (auto& c : cases) {
    scene(c.updateFrames);
    steps(1);
    updater->requestUpdate();
    // The refresh message goes out during the request itself; the frames counted below delay only
    // updateDone().
    EXPECT_EQ(refreshes(), 1);
    int frames = 0;
    // The cap of 10 turns an update that does not finish into a failed count instead of an endless
    // loop.
    while (!updater->updateDone() && frames < 10) {
      steps(1);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilDone) << c.updateFrames;
  }
  scene(5);
  updater->requestUpdate();
  // Five frames are still owed, but an inactive object cannot run them, so the update has to count
  // as done or a caller would wait for ever.
  world().find("U")->setActive(false);
  EXPECT_TRUE(updater->updateDone());
}

TEST_F(Refresh, theWaiterRunsAgainOnEachUpdateAndFinishesAfterItsWait) {
  scene(1);
  auto* waiter = world().find("U")->getComponent<FrameWaiter>();
  updater->requestUpdate();
  EXPECT_FALSE(waiter->finished);
  steps(2);
  updater->requestUpdate();  // restarts the running wait
  EXPECT_FALSE(waiter->finished);
  // Four frames have passed since the first request but only two since the second. The wait lasts
  // three, so finished must still be false.
  steps(2);
  EXPECT_FALSE(waiter->finished);
  steps(3);
  EXPECT_TRUE(waiter->finished);
}

TEST_F(Refresh, aFastUpdateShowsPendingValuesAndStopsAtAnEntryThatIsNoControl) {
  // The same control is listed twice on purpose: the first visit clears its pending flag, so it
  // must be shown once, with a single refresh.
  scene(1, R"(["U/Control", "U/Control"])");
  auto* control = world().find("U/Control")->getComponent<Control>();
  updater->tryFastUpdate();  // nothing pending: no refresh
  EXPECT_EQ(refreshes(), 0);
  control->pending = true;
  updater->tryFastUpdate();
  EXPECT_EQ(control->shown, 1);
  EXPECT_EQ(refreshes(), 1);

  // An updater entry that is a component of another kind: the controls before it are served, then an error.
  scene(1, R"(["U/Control", "U/Text", "U/Control"])");
  // The scene was loaded again, so the control has to be looked up again.
  control = world().find("U/Control")->getComponent<Control>();
  control->pending = true;
  updater->tryFastUpdate();
  EXPECT_EQ(control->shown, 1);
  // The error ends the pass before the refresh message, although a value was shown.
  EXPECT_EQ(refreshes(), 0);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

TEST_F(Cleaner, theEndOfFrameEventRunsOncePerFrameAlsoWhenSwitchedOffAndOnInTheFrame) {
  loadScene(R"({"objects": [{"name": "E", "components": [{"type": "CallAtEndOfFrame", "enabled": false}]}]})");
  auto* e = world().find("E")->getComponent<game::CallAtEndOfFrame>();
  int calls = 0;
  // The listener holds a reference to the local counter, so the event must not fire after the test
  // body ends.
  e->onEndOfFrame.listeners.add([&] { ++calls; });
  steps(2);
  EXPECT_EQ(calls, 0);
  e->setEnabled(true);
  steps(3);
  EXPECT_EQ(calls, 3);
  // Switching off and on within a frame must not leave the old wait running beside the new one;
  // that would make the next count 5 and not 4.
  e->setEnabled(false);
  e->setEnabled(true);
  steps(1);
  EXPECT_EQ(calls, 4);
  e->setEnabled(false);
  steps(2);
  EXPECT_EQ(calls, 4);
}

}  // namespace
