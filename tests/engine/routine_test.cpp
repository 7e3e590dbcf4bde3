// Routines and delayed calls.
#include <gmock/gmock.h>

#include "test_components.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Runs coroutines under the world's scheduler and compares what they logged, and in which frame,
// with the expected lines. The routines write to one shared journal; take() hands over its lines
// and empties it, so a check sees only what ran since the last one. A started routine runs at once
// to its first yield, and what it yields decides in which later frame it goes on, as steps(),
// step() or advance() move the world. The last tests do the same for calls made by name after a
// delay, which outlive a deactivation that would end a routine.
std::vector<std::string>& J() { return enginetest::journal(); }

// A behaviour with named routines.
class Runner : public Behaviour {
 public:
  using Base = Behaviour;
  // Ties strings to members. startRoutine("count", 3) finds its coroutine through these names, and
  // so does the delayed call of "tick"; a name that is not listed leads to an error line instead.
  static void describe(TypeBuilder<Runner>& b) {
    b.routine("count", &Runner::count).routine("wait", &Runner::wait).method("tick", &Runner::tick);
  }
  // Yields after every line, the last one included, so it needs one more advance to end: count(3)
  // started in frame 0 logs in frames 0, 1 and 2 and finishes in frame 3.
  Routine count(int n) {
    for (int i = 0; i < n; ++i) {
      J().push_back("count " + std::to_string(i) + " @" + std::to_string(world().frame()));
      co_yield nullptr;
    }
  }
  Routine wait() {
    J().push_back("wait begins");
    co_yield WaitSeconds{1.0};
    J().push_back("waited @" + std::to_string(world().frame()));
  }
  void tick() { J().push_back("tick"); }
};

class Routines : public enginetest::EngineTest {
 protected:
  void registerMore(Registry& r) override { r.add<Runner>("Runner"); }
  // Creates the object on first use, so a test that never asks has none. The pointer is kept even
  // after the object is destroyed, so a test must not call this again once it has destroyed it.
  Runner* runner() {
    if (!runner_) runner_ = world().createObject("R")->addComponent<Runner>();
    return runner_;
  }
  Runner* runner_ = nullptr;
};

TEST_F(Routines, runsAtOnceToTheFirstYieldThenOncePerFrame) {
  runner()->startRoutine("count", 3);
  EXPECT_THAT(take(), ElementsAre("count 0 @0"));
  // The third frame logs nothing: it carries the routine past its last yield and out of the loop,
  // and only then does the running count reach 0.
  steps(3);
  EXPECT_THAT(take(), ElementsAre("count 1 @1", "count 2 @2"));
  EXPECT_EQ(world().scheduler().runningRoutines(), 0);
}

TEST_F(Routines, waitSecondsCountsScaledTime) {
  // Time from before the start must not count. If it did, the wait would already be over after the
  // next half second, in frame 2, rather than after 0.5 + 0.4 + 0.1 in frame 4.
  world().step(0.5);
  runner()->startRoutine("wait");
  world().step(0.5);
  world().step(0.4);
  EXPECT_THAT(take(), ElementsAre("wait begins"));
  world().step(0.1);  // reaches exactly the end
  EXPECT_THAT(take(), ElementsAre("waited @4"));
  // Zero seconds: the next frame, never the same one.
  runner()->startRoutine([](World* w) -> Routine {
    // The world comes in as a parameter because parameters are copied into the coroutine's own
    // frame. The lambda is a temporary that ends with this statement, and a capture would end with
    // it.
    co_yield WaitSeconds{0};
    J().push_back("zero @" + std::to_string(w->frame()));
  }(&world()));
  world().step();
  EXPECT_THAT(take(), ElementsAre("zero @5"));
}

TEST_F(Routines, stopByNameStopsOnlyThatNameOnThatBehaviour) {
  Runner* other = world().createObject("O")->addComponent<Runner>();
  runner()->startRoutine("count", 10);
  other->startRoutine("count", 10);
  auto handle = runner()->startRoutine("wait");
  // Drops the three lines logged by the starts themselves.
  take();
  runner()->stopRoutine("count");
  EXPECT_TRUE(handle.isRunning());
  steps(1);
  EXPECT_THAT(take(), ElementsAre("count 1 @1"));  // the other behaviour's
  other->stopAllRoutines();
  runner()->stopRoutine(handle);
  EXPECT_FALSE(handle.isRunning());
  steps(100);
  EXPECT_TRUE(take().empty());
  // A start after a stop under the same name is a new routine.
  runner()->startRoutine("count", 2);
  // Frame 101 is the one step plus the hundred after it, and the count begins at 0 again.
  EXPECT_THAT(take(), ElementsAre("count 0 @101"));
}

TEST_F(Routines, stopFromInsideLetsTheAdvanceReturn) {
  runner()->startRoutine("self", [](Runner* r) -> Routine {
    J().push_back("before");
    // The routine is executing here, so its frame cannot be destroyed yet. The stop takes effect
    // at the next co_yield, from which it is not resumed.
    r->stopRoutine("self");
    J().push_back("still in this advance");
    co_yield nullptr;
    J().push_back("never");
  }(runner()));
  steps(3);
  EXPECT_THAT(take(), ElementsAre("before", "still in this advance"));
}

TEST_F(Routines, endWithDeactivationAndDestructionButSurviveDisable) {
  runner()->startRoutine("count", 100);
  runner()->setEnabled(false);
  steps(1);
  EXPECT_THAT(take(), ElementsAre("count 0 @0", "count 1 @1"));
  // Switching off and on again with no frame between is enough to end the routine for good; being
  // active again does not bring it back.
  runner()->object().setActive(false);
  runner()->object().setActive(true);
  steps(2);
  EXPECT_TRUE(take().empty());
  runner()->startRoutine("count", 100);
  // The only line after this is the one the start logged in frame 3; destruction ends the routine
  // before it can log a second.
  world().destroy(&runner()->object());
  steps(2);
  EXPECT_THAT(take(), ElementsAre("count 0 @3"));
  EXPECT_EQ(world().scheduler().runningRoutines(), 0);
}

TEST_F(Routines, startingOnAnInactiveObjectIsAnErrorAndRunsNothing) {
  runner()->object().setActive(false);
  // The caller still gets a handle, but one that is not running. A normal start would have logged
  // "count 0" by now.
  auto h = runner()->startRoutine("count", 3);
  EXPECT_FALSE(h.isRunning());
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(log.count(LogLevel::Error, "inactive"), 1);
}

TEST_F(Routines, waitsForAnotherRoutineAndForNestedOnes) {
  auto inner = runner()->startRoutine("count", 2);  // count 0 @0
  runner()->startRoutine([](RoutineHandle h, Runner* r) -> Routine {
    // The inner routine logs in frames 0 and 1 and ends in frame 2, and this one resumes in that
    // same frame.
    co_yield h;
    J().push_back("after handle @" + std::to_string(r->world().frame()));
    // Its first line comes in frame 2, the second in frame 3, and it ends in frame 4, where the
    // parent goes on without losing a frame.
    co_yield r->count(2);  // nested: runs at once, the parent waits
    J().push_back("after nested @" + std::to_string(r->world().frame()));
  }(inner, runner()));
  steps(4);
  EXPECT_THAT(take(), ElementsAre("count 0 @0", "count 1 @1", "after handle @2", "count 0 @2", "count 1 @3",
                                  "after nested @4"));
}

TEST_F(Routines, aWaitOnAStoppedRoutineResumesInTheFrameOfTheStop) {
  auto inner = runner()->startRoutine("count", 10);
  runner()->startRoutine([](RoutineHandle h, World* w) -> Routine {
    co_yield h;
    J().push_back("after @" + std::to_string(w->frame()));
  }(inner, &world()));
  take();
  // Stopped after this frame's routine phase (in the animation phase of frame 2): resumes in frame 2 still.
  world().addPhaseHandler(Phase::Animation, [&] {
    // The handler runs in every later frame as well, so the check limits the stop to frame 2.
    // "count 2" has already been logged by then.
    if (world().frame() == 2) runner()->stopRoutine(inner);
  });
  steps(3);
  EXPECT_THAT(take(), ElementsAre("count 1 @1", "count 2 @2", "after @2"));
  // Stopped between frames: resumes at once, not a frame later.
  auto second = runner()->startRoutine("count", 10);
  runner()->startRoutine([](RoutineHandle h) -> Routine {
    co_yield h;
    J().push_back("second resumed");
  }(second));
  take();
  // No step follows: the waiting routine is resumed inside this call.
  runner()->stopRoutine(second);
  EXPECT_THAT(take(), ElementsAre("second resumed"));
}

TEST_F(Routines, startByNameTakesAnyStringAndBracesForNoArgument) {
  std::string name = "count";
  runner()->startRoutine(name, 1);
  runner()->startRoutine(std::string("wait"));
  runner()->startRoutine("wait", {});  // the named routine with no argument, not an empty routine
  EXPECT_THAT(take(), ElementsAre("count 0 @0", "wait begins", "wait begins"));
  // All three sit at their first yield, and the two "wait" routines run side by side under one
  // name.
  EXPECT_EQ(world().scheduler().runningRoutines(), 3);
}

TEST_F(Routines, aLambdaWithCapturesIsKeptForTheRoutinesLife) {
  std::string label = "captured";
  // The lambda itself is handed over here, not the routine it makes, so it can be kept alive and
  // captures are allowed. `label` is captured by value, so the assignment below does not reach it.
  auto handle = runner()->startRoutine([label, w = &world()]() -> Routine {
    co_yield nullptr;
    co_yield nullptr;
    J().push_back(label + " @" + std::to_string(w->frame()));
  });
  label = "changed";
  // A string of 64 characters is too long for the in-place buffer of the common string
  // implementations, so its text is on the heap and would be freed along with a lambda that was
  // not kept.
  runner()->startRoutine("named", [text = std::string(64, 'x')]() -> Routine {
    for (;;) {
      J().push_back("named " + std::to_string(text.size()));
      co_yield nullptr;
    }
  });
  steps(3);
  runner()->stopRoutine("named");
  steps(1);
  // One "named" line comes from the start and one from each of the three frames. The captured
  // routine was started first, so in frame 2 it logs ahead of the named one.
  EXPECT_THAT(take(), ElementsAre("named 64", "named 64", "captured @2", "named 64", "named 64"));
  EXPECT_FALSE(handle.isRunning());
  EXPECT_EQ(world().scheduler().runningRoutines(), 0);
}

TEST_F(Routines, endOfFrameAndAsyncWaits) {
  writeScene("Next", R"({"objects": [{"name": "N"}]})");
  Object* keeper = world().createObject("K");
  // The routine's owner has to outlive the scene switch, or the routine would end with it before
  // logging "loaded".
  world().dontDestroyOnLoad(keeper);
  auto* r = keeper->addComponent<Runner>();
  r->startRoutine([](World* w) -> Routine {
    co_yield WaitEndOfFrame{};
    J().push_back("eof @" + std::to_string(w->frame()) + " stage " + std::to_string(int(w->stage())));
    auto op = w->loadSceneAsync("Next");
    co_yield op;
    J().push_back("loaded @" + std::to_string(w->frame()) + (op->isDone() ? " done" : " pending"));
  }(&world()));
  steps(5);
  auto j = take();
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0], "eof @1 stage " + std::to_string(int(Stage::EndOfFrame)));
  // Read in frame 1's last phase, switched in frame 2's, resumed in frame 3.
  EXPECT_EQ(j[1], "loaded @3 done");
  EXPECT_NE(world().find("N"), nullptr);
}

TEST_F(Routines, handDrivenRoutineReportsWhatItYielded) {
  // No scheduler takes part here: next() runs the body to its next yield and current() shows what
  // was yielded. nullptr arrives as std::monostate, and 42 as a YieldedValue that wraps it in a
  // std::any.
  auto r = [](int* counter) -> Routine {
    ++*counter;
    co_yield nullptr;
    ++*counter;
    co_yield 42;
    ++*counter;
    co_yield WaitSeconds{2};
  };
  int counter = 0;
  Routine routine = r(&counter);
  EXPECT_EQ(counter, 0);  // nothing runs before the first advance
  EXPECT_TRUE(routine.next());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(routine.current()));
  EXPECT_TRUE(routine.next());
  ASSERT_TRUE(std::holds_alternative<YieldedValue>(routine.current()));
  EXPECT_EQ(std::any_cast<int>(std::get<YieldedValue>(routine.current()).value), 42);
  EXPECT_TRUE(routine.next());
  EXPECT_DOUBLE_EQ(std::get<WaitSeconds>(routine.current()).seconds, 2);
  // No time has passed, yet this moves beyond WaitSeconds{2}. The wait is only reported; keeping
  // to it is up to whoever drives the routine. The result is false because the body ran to its
  // end.
  EXPECT_FALSE(routine.next());
  EXPECT_TRUE(routine.done());
  EXPECT_EQ(counter, 3);
}

TEST_F(Routines, exceptionInsideARoutineEndsItWithAnErrorLine) {
  runner()->startRoutine([]() -> Routine {
    co_yield nullptr;
    // The exception does not come out of steps(); it ends up in the log as an error and the
    // routine is gone.
    throw std::runtime_error("routine failed");
  }());
  steps(2);
  EXPECT_EQ(log.count(LogLevel::Error, "routine failed"), 1);
  EXPECT_EQ(world().scheduler().runningRoutines(), 0);
}

// ---- Delayed calls ----

TEST_F(Routines, zeroDelayRunsLaterInTheLoopNeverInline) {
  runner()->invoke("a", 0, [] { J().push_back("a"); });
  EXPECT_TRUE(take().empty());
  steps(1);
  EXPECT_THAT(take(), ElementsAre("a"));
}

TEST_F(Routines, severalOfOneNameAndTheReplacingForm) {
  Runner* r = runner();
  // Both calls stay pending under the one name and each runs at its own time. invokeReplacing
  // below drops the pending call first, so "first" never runs although its 0.1 seconds would have
  // passed.
  r->invoke("Setup", 0.1, [] { J().push_back("one"); });
  r->invoke("Setup", 0.2, [] { J().push_back("two"); });
  world().advance(0.3);
  EXPECT_THAT(take(), ElementsAre("one", "two"));
  r->invokeReplacing("doChangeCry", 0.1, [] { J().push_back("first"); });
  r->invokeReplacing("doChangeCry", 0.2, [] { J().push_back("second"); });
  EXPECT_TRUE(r->isInvoking("doChangeCry"));
  world().advance(0.3);
  EXPECT_THAT(take(), ElementsAre("second"));
  r->invoke("x", 0.1, [] { J().push_back("x"); });
  r->invoke("y", 0.1, [] { J().push_back("y"); });
  r->cancelInvoke("x");
  world().advance(0.2);
  EXPECT_THAT(take(), ElementsAre("y"));
}

TEST_F(Routines, namedAndRepeatingCallsSurviveDisableAndEndWithDestruction) {
  Runner* r = runner();
  // With a name alone, the call goes to the method registered as "tick", first after 0.1 seconds
  // and then every 0.25.
  r->invokeRepeating(std::string_view("tick"), 0.1, 0.25);
  r->setEnabled(false);
  r->object().setActive(false);
  // 0.61 is clear of the third call at 0.6 and well before a fourth at 0.85.
  world().advance(0.61);  // at 0.1, 0.35, 0.6
  EXPECT_THAT(take(), ElementsAre("tick", "tick", "tick"));
  world().destroy(&r->object());
  world().advance(1);
  EXPECT_TRUE(take().empty());
  r = world().createObject("again")->addComponent<Runner>();
  // The unknown name is reported by this call itself; no frame has to run before the error is in
  // the log.
  r->invoke(std::string_view("missing"), 0);
  EXPECT_EQ(log.count(LogLevel::Error, "missing"), 1);
}

}  // namespace
