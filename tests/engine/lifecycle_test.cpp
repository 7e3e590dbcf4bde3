// Lifecycle order, frame order, deferred destruction and weak handles.
#include <gmock/gmock.h>

#include <functional>
#include <utility>

#include "test_components.h"

using namespace engine;
using enginetest::Recorder;
using testing::ElementsAre;

namespace {

// The expectations treat take() as draining the shared journal: each one lists only the entries
// made since the take() before it. A bare take() therefore throws away set-up entries, and leaving
// one out makes the next comparison fail on old ones.
class Lifecycle : public enginetest::EngineTest {};

TEST_F(Lifecycle, hooksRunInOrderAcrossFrames) {
  Object* o = world().createObject("A");
  add<Recorder>(o, "a");
  EXPECT_THAT(take(), ElementsAre("a:awake", "a:enable"));  // inside the call
  steps(1);
  EXPECT_THAT(take(), ElementsAre("a:start", "a:update", "a:late"));
  steps(1);
  EXPECT_THAT(take(), ElementsAre("a:update", "a:late"));
  world().destroy(o);
  EXPECT_TRUE(take().empty());  // deferred to the end of the frame
  steps(1);
  // No update or late entry comes before the teardown: once marked, the object is skipped for the
  // rest of its last frame.
  EXPECT_THAT(take(), ElementsAre("a:disable", "a:destroy"));
}

// A new object with a recorder labelled before its creation hook runs.
void spawnRecorder(World& w, const std::string& label) {
  // The object is switched off first because adding a component to an active object runs its awake
  // hook inside the call, before the label could be assigned. Switching it back on runs awake and
  // enable with the label in place.
  Object* o = w.createObject(label);
  o->setActive(false);
  o->addComponent<Recorder>()->label = label;
  o->setActive(true);
}

// A component made during a frame starts in the next one; one made in update does not update this frame.
class Spawner : public Behaviour {
 public:
  void update() override {
    // exchange returns the old flag and sets it in the same step, so the spawn happens on the
    // first update only. Without it every frame would add another recorder and the exact lists
    // below would not match.
    if (!std::exchange(done, true)) spawnRecorder(world(), "late");
  }
  bool done = false;
};

TEST_F(Lifecycle, objectsMadeDuringAFrameStartInTheNext) {
  world().createObject("S")->addComponent<Spawner>();
  steps(1);  // Spawner starts and spawns in its update
  EXPECT_THAT(take(), ElementsAre("late:awake", "late:enable"));
  steps(1);
  EXPECT_THAT(take(), ElementsAre("late:start", "late:update", "late:late"));
}

// Makes a recorder in its first fixed step.
class FixedSpawner : public Behaviour {
 public:
  void fixedUpdate() override {
    if (!std::exchange(done, true)) spawnRecorder(world(), "fixed");
  }
  bool done = false;
};

TEST_F(Lifecycle, objectsMadeInFixedStepsOrInputStartInTheNextFrame) {
  const double fixed = world().fixedDeltaTime();  // one fixed step every frame
  world().createObject("F")->addComponent<FixedSpawner>();
  bool made = false;
  world().addPhaseHandler(Phase::Input, [&] {
    // The handler stays registered for the later steps as well, so the flag limits it to one
    // recorder.
    if (!std::exchange(made, true)) spawnRecorder(world(), "input");
  });
  world().step(fixed);  // the spawner starts after this frame's fixed step; the input phase makes "input"
  EXPECT_THAT(take(), ElementsAre("input:awake", "input:enable"));
  world().step(fixed);  // the spawner's first fixed step makes "fixed"
  // Fixed steps come before the input phase, so "fixed" wakes up ahead of the first hooks of
  // "input". It then waits a whole frame for its start, although it already existed when this
  // frame ran its starts.
  EXPECT_THAT(take(), ElementsAre("fixed:awake", "fixed:enable", "input:start", "input:update", "input:late"));
  world().step(fixed);
  // Hooks are grouped by phase and not by object: the pending start, then both updates, then both
  // late updates. Within a phase "input" leads, as it was started a frame earlier.
  EXPECT_THAT(take(), ElementsAre("fixed:start", "input:update", "fixed:update", "input:late", "fixed:late"));
}

TEST_F(Lifecycle, inactiveObjectIsCreatedWhenFirstActivated) {
  loadScene(R"({"objects": [{"name": "P", "children": [
      {"name": "C", "active": false, "components": [{"type": "Recorder", "label": "c"}]}]}]})");
  // Loading builds the component but runs none of its hooks, because its object has been inactive
  // since it was made.
  EXPECT_TRUE(take().empty());
  Object* c = world().find("P")->findPath("C");
  ASSERT_NE(c, nullptr);
  c->setActive(true);
  EXPECT_THAT(take(), ElementsAre("c:awake", "c:enable"));
  world().find("P")->setActive(false);  // deactivation of an ancestor disables
  EXPECT_THAT(take(), ElementsAre("c:disable"));
  // The two flags part here: the child's own flag is still set, while the inactive parent makes
  // the effective state false.
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
}

TEST_F(Lifecycle, startWaitsUntilEnabledAndRunsOnce) {
  Object* o = world().createObject("A");
  Recorder* r = add<Recorder>(o, "a");
  // Adding the component already ran awake and enable, so this logs a disable at once. The two
  // frames that follow add nothing, not even the start, which stays pending until the component is
  // enabled again.
  r->setEnabled(false);
  steps(2);
  EXPECT_THAT(take(), ElementsAre("a:awake", "a:enable", "a:disable"));
  r->setEnabled(true);
  steps(1);
  // This toggle between two frames runs both hooks immediately, yet the next frame goes straight
  // to update: start is not repeated.
  r->setEnabled(false);
  r->setEnabled(true);
  steps(1);
  EXPECT_THAT(take(),
              ElementsAre("a:enable", "a:start", "a:update", "a:late", "a:disable", "a:enable", "a:update", "a:late"));
}

// Re-enables itself in its disable hook; disables itself in its enable hook the first time.
class Toggler : public Behaviour {
 public:
  void onEnable() override {
    journal().push_back("enable");
    if (refuseOnce) {
      // Cleared before the nested call so that the next enable goes through. The journal then gets
      // "flag off" ahead of "disable", which shows that setEnabled changes the flag at once but
      // holds the opposite hook back until this one has returned.
      refuseOnce = false;
      setEnabled(false);
      journal().push_back(std::string("flag ") + (enabled() ? "on" : "off"));
    }
  }
  void onDisable() override {
    journal().push_back("disable");
    if (stayOn) {
      stayOn = false;
      setEnabled(true);
    }
  }
  static std::vector<std::string>& journal() { return enginetest::journal(); }
  bool refuseOnce = false, stayOn = false;
};

TEST_F(Lifecycle, selfToggleInsideHooksRunsTheMatchingHookAfter) {
  Object* o = world().createObject("T");
  // Inactive while it is set up, so that refuseOnce is already true when the first enable hook
  // runs.
  o->setActive(false);
  auto* t = o->addComponent<Toggler>();
  t->refuseOnce = true;
  o->setActive(true);
  EXPECT_THAT(take(), ElementsAre("enable", "flag off", "disable"));
  EXPECT_FALSE(t->enabled());
  t->setEnabled(true);
  take();
  t->stayOn = true;
  t->setEnabled(false);
  EXPECT_THAT(take(), ElementsAre("disable", "enable"));
  EXPECT_TRUE(t->enabled());
  // On deactivation the object is inactive, so the re-enable changes the flag only.
  t->stayOn = true;
  o->setActive(false);
  EXPECT_THAT(take(), ElementsAre("disable"));
  EXPECT_TRUE(t->enabled());
}

TEST_F(Lifecycle, destroyMarksAtOnceAndRunsHooksAtTheEndOfTheFrame) {
  Object* p = world().createObject("P");
  Object* c = world().createObject("C", p);
  add<Recorder>(p, "p");
  add<Recorder>(c, "c");
  steps(1);
  take();
  Ref<Object> refP(p), refC(c);
  Ref<Recorder> rec(c->getComponent<Recorder>());
  world().destroy(p);
  world().destroy(p);  // twice is harmless
  world().destroy(static_cast<Object*>(nullptr));
  // The handles read as empty from the moment of marking, while the hooks still wait for the end
  // of the frame. Marking the parent covers its child and the child's component too.
  EXPECT_FALSE(refP);
  EXPECT_FALSE(refC);
  EXPECT_FALSE(rec);
  EXPECT_EQ(world().find("P"), nullptr);
  EXPECT_EQ(world().findObjectOfType<Recorder>(true), nullptr);
  // The teardown passes over the subtree twice, parent first each time: all disable hooks, then
  // all destroy hooks. A child's disable therefore runs before its parent's destroy.
  steps(1);
  // This frame's update still ran? No: destroyed behaviours are skipped.
  EXPECT_THAT(take(), ElementsAre("p:disable", "c:disable", "p:destroy", "c:destroy"));
  EXPECT_EQ(world().objectCount(), 0);
}

TEST_F(Lifecycle, destroyImmediateAndDelayedDestroy) {
  Object* a = world().createObject("A");
  add<Recorder>(a, "a");
  Object* b = world().createObject("B");
  add<Recorder>(b, "b");
  take();
  world().destroyImmediate(a);
  EXPECT_THAT(take(), ElementsAre("a:disable", "a:destroy"));
  world().destroy(b, 0.5);
  world().advance(0.4);
  EXPECT_NE(world().find("B"), nullptr);
  // Brings the total to 0.6, past the delay of 0.5; the 0.4 before it was still short.
  world().advance(0.2);
  EXPECT_EQ(world().find("B"), nullptr);
}

TEST_F(Lifecycle, destroyingOneComponentLeavesTheObject) {
  Object* o = world().createObject("O");
  Recorder* r = add<Recorder>(o, "r");
  auto* rx = o->addComponent<enginetest::Receiver>();
  take();
  world().destroy(r);
  EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
  steps(1);
  EXPECT_THAT(take(), ElementsAre("r:disable", "r:destroy"));
  EXPECT_EQ(o->getComponent<enginetest::Receiver>(), rx);
  EXPECT_EQ(o->components().size(), 1u);
}

TEST_F(Lifecycle, everyWayOfDestroyingABehaviourTearsItDownAlike) {
  // onDisable, then onDestroy; after that none of its updates, routine steps or delayed calls runs again.
  writeScene("Next", R"({"objects": []})");
  const std::pair<const char*, std::function<void(World&, Recorder&)>> ways[] = {
      {"destroy the component", [](World& w, Recorder& r) { w.destroy(&r); }},
      {"destroy the component at once", [](World& w, Recorder& r) { w.destroyImmediate(&r); }},
      {"destroy the object", [](World& w, Recorder& r) { w.destroy(&r.object()); }},
      {"destroy the object at once", [](World& w, Recorder& r) { w.destroyImmediate(&r.object()); }},
      {"load another scene", [](World& w, Recorder&) { w.loadScene("Next"); }},
  };
  for (const auto& [way, destroy] : ways) {
    SCOPED_TRACE(way);
    // Each way gets a new object and recorder, since the previous round destroyed its own.
    Recorder* r = add<Recorder>(world().createObject("O"), "r");
    r->startRoutine([r]() -> Routine {
      for (;;) {
        r->note("routine");
        co_yield nullptr;
      }
    });
    r->invokeRepeating("call", 0.05, 0.05, [r] { r->note("call"); });
    steps(5);
    // Shows that update, routine and delayed call were all running, so that their silence after
    // the destroy proves something. How often each ran does not matter here.
    EXPECT_THAT(take(), testing::IsSupersetOf({"r:update", "r:routine", "r:call"}));
    destroy(world(), *r);
    // Twice as many frames as were enough for all three to appear above, so a survivor would show
    // up.
    steps(10);
    EXPECT_THAT(take(), ElementsAre("r:disable", "r:destroy"));
    EXPECT_EQ(world().scheduler().runningRoutines(), 0);
  }
}

TEST_F(Lifecycle, frameOrderOfPhases) {
  // The handlers write to the same journal as the recorder's hooks, so a single list gives the
  // order of both.
  std::vector<std::string>& j = enginetest::journal();
  world().addPhaseHandler(Phase::Input, [&] { j.push_back("input"); });
  world().addPhaseHandler(Phase::Animation, [&] { j.push_back("animation"); });
  world().addPhaseHandler(Phase::Rendering, [&] { j.push_back("render"); });
  world().addPhaseHandler(Phase::Drawing, [&] { j.push_back("draw"); });
  world().addPhaseHandler(Phase::FixedStep, [&] { j.push_back("physics"); });
  Object* o = world().createObject("A");
  auto* r = add<Recorder>(o, "a");
  r->invoke("call", 0, [&] { j.push_back("delayed"); });
  // Coroutine lambdas take what they use as parameters: captures would dangle.
  r->startRoutine([](std::vector<std::string>* out) -> Routine {
    co_yield nullptr;
    out->push_back("routine");
    // Resumes within the same frame but behind the drawing phase, which makes it the last entry.
    co_yield WaitEndOfFrame{};
    out->push_back("end of frame");
  }(&j));
  take();
  // 0.02 is one whole fixed step, so exactly one "physics" entry opens the frame.
  world().step(0.02);
  EXPECT_THAT(take(), ElementsAre("physics", "input", "a:start", "a:update", "routine", "delayed", "animation",
                                  "a:late", "render", "draw", "end of frame"));
}

TEST_F(Lifecycle, timeScaleZeroStopsScaledTimeButNotFrames) {
  Object* o = world().createObject("A");
  auto* r = add<Recorder>(o, "a");
  int fixedSteps = 0, calls = 0;
  world().addPhaseHandler(Phase::FixedStep, [&] { ++fixedSteps; });
  r->invoke("x", 0.1, [&] { ++calls; });
  world().setTimeScale(0);
  take();
  world().advance(1.0);
  EXPECT_EQ(world().time(), 0);
  EXPECT_EQ(world().deltaTime(), 0);
  EXPECT_GT(world().unscaledTime(), 0.99);
  EXPECT_EQ(fixedSteps, 0);
  EXPECT_EQ(calls, 0);
  // The first frame logs a start, and each frame an update and a late update, so more than 50
  // entries means at least 25 frames: 1 + 2 * 25 = 51.
  EXPECT_GT(take().size(), 50u);  // updates went on
  world().setTimeScale(1);
  world().advance(0.2);
  EXPECT_EQ(calls, 1);
  // 0.2 of scaled time at 0.02 a step gives 10. The frozen second was not saved up, or there would
  // be far more.
  EXPECT_EQ(fixedSteps, 10);
}

// An exception in a hook is one error line; the frame goes on.
class Thrower : public Behaviour {
 public:
  void update() override { throw std::runtime_error("boom"); }
};

TEST_F(Lifecycle, exceptionInAHookIsLoggedAndTheFrameGoesOn) {
  // Made before the recorder, so the throw has to leave the hooks of other objects in the same
  // frame untouched.
  world().createObject("T")->addComponent<Thrower>();
  Object* o = world().createObject("A");
  add<Recorder>(o, "a");
  take();
  steps(1);
  EXPECT_THAT(take(), ElementsAre("a:start", "a:update", "a:late"));
  EXPECT_EQ(log.count(LogLevel::Error, "boom"), 1);
}

}  // namespace
