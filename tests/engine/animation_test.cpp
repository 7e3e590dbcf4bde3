/*
 * Checks animation curves, clip playback, clip events and the animator's state machine against
 * small clips and controllers written as JSON. The fixtures write these resources first, then load
 * a scene whose object "A" names them, and step the world by chosen times. Clips from writeMove
 * take A's local x from 0 to 10 in one second, so x shows directly how far playback has come.
 * Events and state changes are observed through a sink component and a static log, and the log
 * outlives a test.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/animation/animation_types.h"
#include "engine/animation/animator.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class EventSink : public Behaviour {
 public:
  using Base = Behaviour;
  // Clip events find their method by these names, and a curve for "EventSink.level" finds the
  // field the same way. A name missing here could not be reached from a clip's data.
  static void describe(TypeBuilder<EventSink>& b) {
    b.method("hit", &EventSink::hit).method("count", &EventSink::count).method("stopAll", &EventSink::stopAll);
    b.field("level", &EventSink::level);
  }
  float level = 0;
  void hit(int v) { hits.push_back(v); }
  void count() { ++counted; }
  void stopAll() { getComponent<Animation>()->stop(); }
  std::vector<int> hits;
  int counted = 0;
};

// The controller creates its state behaviours from a type name, so a test holds no pointer to them
// and they write to this static list instead. It keeps its lines between tests and must be cleared
// before use.
struct Log2 {
  static inline std::vector<std::string> lines;
};
class Marker : public StateMachineBehaviour {
 public:
  // Asks the animator for its state rather than using the argument, so the log also proves that
  // the new state is already current when enter runs. The exit line records the object's name, not
  // the state's.
  void onStateEnter(Animator& a, int) override { Log2::lines.push_back("enter " + a.currentState(0).name); }
  void onStateExit(Animator& a, int) override { Log2::lines.push_back("exit " + a.object().name()); }
};

class AnimationFixture : public testing_support::WorldFixture {
 protected:
  void registerTestTypes(Registry& r) override {
    r.add<EventSink>("EventSink");
    registerStateBehaviour<Marker>("Marker");
  }
  // A 1 s clip moving x from 0 to 10 linearly.
  void writeMove(const std::string& name, const std::string& wrap, const std::string& events = "[]") {
    // Each key is time, value and two tangents. Tangents of 10 equal the slope of 10 units in one
    // second, which makes the cubic between the keys a straight line.
    writeResource(
        name,
        R"({"kind": "clip", "length": 1, "wrapMode": ")" + wrap + R"(", "events": )" + events +
            R"(, "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}]})");
  }
  // Loads a fresh scene on each call, so pointers from an earlier call must not be used again. The
  // default clip is left out of the data when def is empty.
  Animation* makeAnimated(const std::string& clips, const std::string& def = "", bool autoPlay = false) {
    loadScene(R"({"objects": [{"name": "A", "components": [{"type": "EventSink"}, {"type": "Animation", "clips": )" +
              clips + (def.empty() ? "" : R"(, "clip": ")" + def + "\"") + R"(, "playAutomatically": )" +
              (autoPlay ? "true" : "false") + "}]}]}");
    return world().find("A")->getComponent<Animation>();
  }
  float x() { return world().find("A")->transform().localPosition().x; }
};

TEST(AnimationCurve, HermiteInsideAndHoldsOutside) {
  AnimationCurve c = AnimationCurve::linear(1, 2, 3, 6);
  EXPECT_FLOAT_EQ(c.evaluate(2), 4);
  EXPECT_FLOAT_EQ(c.evaluate(-5), 2);
  EXPECT_FLOAT_EQ(c.evaluate(9), 6);
  AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.5f);
  // The flat tangents give 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(ease.evaluate(0.25f), 0.15625f, 1e-6);  // smoothstep
  AnimationCurve fromData;
  ASSERT_TRUE(AnimationCurve::fromJson(Json::parse(R"({"keys": [[0, 1], [2, 3]]})"), fromData));
  EXPECT_FLOAT_EQ(fromData.evaluate(5), 3);
  // A key needs at least a time and a value; one with a single number makes the whole curve fail
  // to load.
  EXPECT_FALSE(AnimationCurve::fromJson(Json::parse(R"([[0]])"), fromData));
}

TEST_F(AnimationFixture, CrossFadeMovesWeightsOverTheFade) {
  writeMove("a", "Loop");
  writeMove("b", "Loop");
  Animation* anim = makeAnimated(R"(["a", "b"])", "a", true);
  steps(2);
  ASSERT_TRUE(anim->isPlaying("a"));
  anim->crossFade("b", 0.5f);
  world().step(0.25);
  EXPECT_NEAR(anim->state("a")->weight, 0.5f, 1e-4);
  EXPECT_NEAR(anim->state("b")->weight, 0.5f, 1e-4);
  // The total of 0.55 s passes the fade of 0.5 s. The old clip must then be stopped, not merely
  // left at weight zero.
  world().step(0.3);
  EXPECT_FALSE(anim->isPlaying("a"));
  EXPECT_FLOAT_EQ(anim->state("b")->weight, 1);
}

TEST_F(AnimationFixture, QueuedCopyPlaysAfterTheOthersAndThenReadsAsMissing) {
  writeMove("a", "Once");
  writeMove("b", "Once");
  Animation* anim = makeAnimated(R"(["a", "b"])");
  anim->play("a");
  Ref<AnimationState> queued = anim->playQueued("b");
  ASSERT_TRUE(queued);
  EXPECT_NE(queued.get(), anim->state("b"));
  world().step(0.5);
  EXPECT_FLOAT_EQ(queued->time, 0);
  world().step(0.6);  // a ends
  world().step(0.5);
  EXPECT_TRUE(queued && queued->enabled);
  EXPECT_NEAR(x(), 5, 1e-3);
  world().step(0.6);
  EXPECT_FALSE(queued);
  EXPECT_NE(anim->state("b"), nullptr);
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationFixture, EventsFireOncePerPassInTheDirectionOfPlay) {
  writeMove("hold", "ClampForever",
            R"([{"time": 0.5, "function": "hit", "argument": 1}, {"time": 1, "function": "hit", "argument": 2}])");
  writeMove("loop", "Loop",
            R"([{"time": 0.5, "function": "hit", "argument": 1}, {"time": 1, "function": "hit", "argument": 2}])");
  // One playback: where it starts (1 is the clip's end), its speed, the length of each frame, and
  // the event arguments expected in order.
  struct Case {
    const char* clip;
    float startNormalized, speed;
    std::vector<double> frames;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"hold", 0, 1, {0.4, 0.2, 0.5, 0.5, 0.5}, {1, 2}},  // the end fires once with hold
      {"hold", 0, 1, {1.5}, {1, 2}},                      // one frame skipping past both
      {"hold", 1, -1, {0.3, 0.3, 0.5}, {2, 1}},           // backwards, starting on the end event
      {"loop", 0, 1, {2.7}, {1, 2, 1, 2, 1}},             // several passes in one frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " speed " + std::to_string(c.speed));
    // Reloading the scene gives each case a new sink with no hits. In the looping case a single
    // frame of 2.7 s crosses 0.5, 1, 1.5, 2 and 2.5, hence 1, 2, 1, 2, 1. In the backward case the
    // position goes 1, 0.7, 0.4, so the end event fires before the middle one.
    Animation* anim = makeAnimated(R"(["hold", "loop"])");
    auto* sink = world().find("A")->getComponent<EventSink>();
    anim->play(c.clip);
    anim->state(c.clip)->speed = c.speed;
    anim->state(c.clip)->setNormalizedTime(c.startNormalized);
    for (double f : c.frames) world().step(f);
    EXPECT_EQ(sink->hits, c.expected);
  }
}

TEST_F(AnimationFixture, EventStoppingTheAnimationIsSafe) {
  // The event calls stop on the very animation that is firing it, so the update must cope with its
  // state being switched off partway through.
  writeMove("a", "Loop", R"([{"time": 0.2, "function": "stopAll"}])");
  Animation* anim = makeAnimated(R"(["a"])", "a", true);
  steps(30);
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationFixture, SamplingShowsThePoseInTheSameFrame) {
  writeMove("a", "ClampForever");
  Animation* anim = makeAnimated(R"(["a"])");
  anim->play("a");
  AnimationState* s = anim->state("a");
  // With speed 0 the time moves only when set by hand, and sample applies the pose without a step.
  // Positions outside the clip are clamped: 1.7 gives 10 and -2 gives 0.
  s->speed = 0;
  s->weight = 1;
  for (float n : {0.3f, 0.8f, 1.7f, -2.0f}) {
    s->setNormalizedTime(n);
    anim->sample();
    EXPECT_NEAR(x(), 10 * std::clamp(n, 0.0f, 1.0f), 1e-4) << n;
  }
  world().step(0.5);  // speed 0 holds
  EXPECT_NEAR(x(), 0, 1e-4);
}

TEST_F(AnimationFixture, NegativeSpeedFromTheEndPlaysBackwards) {
  writeMove("a", "Once");
  Animation* anim = makeAnimated(R"(["a"])");
  anim->play("a");
  anim->state("a")->speed = -1;
  anim->state("a")->setNormalizedTime(1);
  world().step(0.25);
  EXPECT_NEAR(x(), 7.5f, 1e-4);
  // Playback goes from 0.75 to below the start. For a clip played once backwards that is its end,
  // and the object is left in the first pose.
  world().step(1);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(x(), 0, 1e-4);
}

class AnimatorFixture : public AnimationFixture {
 protected:
  // Idle leaves for Walk as soon as Go is set. Walk leaves for End only when half the clip has
  // played and the speed is above 1. End has no Marker, so entering it adds nothing to the log.
  Animator* makeAnimator() {
    writeMove("idle", "Loop");
    writeMove("walk", "Loop");
    writeResource("ctrl", R"({"kind": "animatorController",
      "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "FirstSteps/Speed", "type": "Float"}],
      "layers": [{"name": "Base", "stateMachine": {"defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "idle", "behaviours": ["Marker"]}, {"name": "Walk", "clip": "walk", "behaviours": ["Marker"]},
                   {"name": "End", "clip": "idle"}],
        "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Go", "mode": "If"}]},
                        {"from": "Walk", "to": "End", "hasExitTime": true, "exitTime": 0.5,
                         "conditions": [{"parameter": "FirstSteps/Speed", "mode": "Greater", "threshold": 1}]}]}}]})");
    loadScene(R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "ctrl"}]}]})");
    return world().find("A")->getComponent<Animator>();
  }
};

TEST_F(AnimatorFixture, TriggerIsConsumedByTheTransitionAndBehavioursSeeEnterAndExit) {
  Log2::lines.clear();
  Animator* a = makeAnimator();
  steps(1);
  EXPECT_EQ(a->currentState(0).name, "Idle");
  a->setTrigger("Go");
  steps(1);
  EXPECT_EQ(a->currentState(0).name, "Walk");
  // Taking the transition clears the trigger. If it stayed set, a later return to Idle would leave
  // again at once.
  EXPECT_FALSE(a->getBool("Go"));
  EXPECT_EQ(Log2::lines, (std::vector<std::string>{"enter Idle", "exit A", "enter Walk"}));
}

TEST_F(AnimatorFixture, TriggerStaysSetUntilConsumedOrReset) {
  Animator* a = makeAnimator();
  a->play("Walk");
  a->setTrigger("Go");  // no transition from Walk uses it
  steps(3);
  EXPECT_TRUE(a->getBool("Go"));
  a->resetTrigger("Go");
  EXPECT_FALSE(a->getBool("Go"));
}

TEST_F(AnimatorFixture, ExitTimeWaitsForTheNormalisedTime) {
  Animator* a = makeAnimator();
  a->play("Walk");
  a->setFloat("FirstSteps/Speed", 2);
  // The speed condition is met from the start, so only the exit time of 0.5 holds the state back
  // at 0.3. The next step reaches 0.6 and lets it go.
  world().step(0.3);
  EXPECT_EQ(a->currentState(0).name, "Walk");
  world().step(0.3);
  EXPECT_EQ(a->currentState(0).name, "End");
}

TEST_F(AnimatorFixture, UnknownParameterWarnsOnceAndDoesNothing) {
  Animator* a = makeAnimator();
  a->setBool("Nope", true);
  a->setBool("Nope", true);
  EXPECT_FALSE(a->getBool("Nope"));
  // Three uses of the unknown name, two writes and one read, give a single warning, so a call made
  // in every frame does not flood the log.
  EXPECT_EQ(log.count(LogLevel::Warning, "Nope"), 1);
}

}  // namespace

namespace {

TEST_F(AnimationFixture, CurvesSetMaterialFloatsComponentFieldsAndActiveFlags) {
  // The first curve has slope 1, so the fade value equals the time in seconds. The active flag
  // falls from 1 to 0 between 1 and 1.01 s, which puts the samples at 0.5 and 1.5 clearly on
  // either side. The path "Lamp" is relative to the animated object.
  writeResource("look", R"({"kind": "clip", "length": 2, "wrapMode": "ClampForever", "curves": [
      {"path": "", "property": "material._Fade", "keys": [[0, 0, 1, 1], [2, 2, 1, 1]]},
      {"path": "", "property": "EventSink.level", "keys": [[0, 10, 0, 0], [2, 10, 0, 0]]},
      {"path": "Lamp", "property": "active", "keys": [[0, 1, 0, 0], [1, 1, 0, 0], [1.01, 0, 0, 0]]}]})");
  loadScene(R"({"objects": [{"name": "A", "components": [{"type": "EventSink"}, {"type": "MeshRenderer"},
      {"type": "Animation", "clips": ["look"], "playAutomatically": false}], "children": [{"name": "Lamp"}]}]})");
  Object* a = world().find("A");
  auto* r = a->getComponent<MeshRenderer>();
  r->sharedMaterials = {std::make_shared<Material>()};
  auto* anim = a->getComponent<Animation>();
  anim->play("look");
  AnimationState* st = anim->state("look");
  st->speed = 0;
  st->time = 0.5f;  // the sampling idiom: set by hand, sample, read at once
  anim->sample();
  EXPECT_NEAR(r->material()->getFloat("_Fade"), 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(a->getComponent<EventSink>()->level, 10);
  EXPECT_TRUE(a->findPath("Lamp")->activeSelf());
  st->time = 1.5f;
  anim->sample();
  EXPECT_NEAR(r->material()->getFloat("_Fade"), 1.5f, 1e-4);
  EXPECT_FALSE(a->findPath("Lamp")->activeSelf());
}

}  // namespace

namespace {

// A 1D blend tree over "Speed": two constant clips at thresholds 0 and 1 give x between 0 and 10.
TEST_F(AnimationFixture, BlendTreeMixesItsChildrenByTheParameter) {
  // Both clips are constant, so x depends only on the blend weights and not on how far playback
  // has come.
  writeResource("rest", R"({"kind": "clip", "length": 1, "wrapMode": "Loop", "curves": [
      {"path": "", "property": "localPosition.x", "keys": [[0, 0, 0, 0], [1, 0, 0, 0]]}]})");
  writeResource("run", R"({"kind": "clip", "length": 1, "wrapMode": "Loop", "curves": [
      {"path": "", "property": "localPosition.x", "keys": [[0, 10, 0, 0], [1, 10, 0, 0]]}]})");
  writeResource("moves", R"({"kind": "animatorController", "parameters": [{"name": "Speed", "type": "Float"}],
      "layers": [{"name": "Base", "stateMachine": {"defaultState": "Move", "states": [{"name": "Move",
        "blendTree": {"type": "1D", "parameter": "Speed", "children": [{"clip": "rest", "threshold": 0},
                                                                        {"clip": "run", "threshold": 1}]}}]}}]})");
  loadScene(R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "moves"}]}]})");
  Animator* a = world().find("A")->getComponent<Animator>();
  // A speed of 0.25 weights the clips 0.75 and 0.25, giving 0.75 * 0 + 0.25 * 10 = 2.5. Values
  // beyond the outer thresholds, 3 and -1, use the nearest clip alone and do not extrapolate.
  struct Case {
    float speed, x;
  } cases[] = {{0, 0}, {0.25f, 2.5f}, {1, 10}, {3, 10}, {-1, 0}};
  for (auto& c : cases) {
    a->setFloat("Speed", c.speed);
    steps(1);
    EXPECT_NEAR(x(), c.x, 1e-3) << "speed " << c.speed;
  }
}

}  // namespace
