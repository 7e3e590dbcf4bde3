// The relays that drive the state-machine animator and the clip animation.
#include <gmock/gmock.h>

#include <set>

#include "baby/generate_children.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/device/input.h"
#include "scene/relays_animator.h"
#include "scene/relays_test_support.h"

namespace {

using relaytest::heard;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Drives each relay through a whole scene: a test writes its controllers and clips, loads a scene
// that names them, runs frames with steps or world().advance, and reads back parameters, current
// states, activity, recorded messages or error lines. Controllers from writeController form a
// chain, Idle to Next to Last, with the same trigger on both links, so the name of the current
// state tells how many times "Go" was taken. The list heard is shared by the tests, and a test
// clears it wherever the next check must see new messages only.
class AnimatorRelays : public relaytest::RelayTest {
 protected:
  // A controller named `name`: state "Idle" carrying `behaviours` (a JSON list), left for "Next" by the
  // trigger "Go"; then "Next" is left for "Last" by "Go" again. `parameters` come after "Go".
  void writeController(const std::string& name, const std::string& behaviours, const std::string& parameters = "",
                       const std::string& nextBehaviours = "[]") {
    // The arguments are spliced into the JSON as they are. A non-empty `parameters` must start
    // with a comma because it follows the "Go" entry, while `nextBehaviours`, like `behaviours`,
    // is a whole list, "[]" when there are none. No transition leaves "Last", so further triggers
    // change nothing there.
    writeResource(name, R"({"kind": "animatorController", "parameters": [{"name": "Go", "type": "Trigger"})" +
                            parameters + R"(], "layers": [{"name": "Base", "stateMachine": {"defaultState": "Idle",
        "states": [{"name": "Idle", "behaviours": )" +
                            behaviours + R"(}, {"name": "Next", "behaviours": )" + nextBehaviours +
                            R"(}, {"name": "Last"}],
        "transitions": [{"from": "Idle", "to": "Next", "conditions": [{"parameter": "Go", "mode": "If"}]},
                        {"from": "Next", "to": "Last", "conditions": [{"parameter": "Go", "mode": "If"}]}]}}]})");
  }
  // Sets "Go" and runs the frame that takes the transition.
  void go(engine::Animator* a) {
    // The trigger has to be set before the frame runs, since the transition is decided during that
    // frame. Callers can check the effects of leaving a state as soon as this returns.
    a->setTrigger("Go");
    steps(1);
  }
  // The path must name an object that find returns, as the result is dereferenced at once. For
  // objects that start inactive the tests use testing_support::objectAt instead.
  engine::Animator* animatorAt(const std::string& path) { return world().find(path)->getComponent<engine::Animator>(); }
};

TEST_F(AnimatorRelays, sendMessageInBehaviourReachesTheLevelItsTypeNamesOnEnteringAndLeaving) {
  struct Case {
    const char* settings;
    std::vector<std::string> onEntering, onExiting;
  };
  // Type 0 reaches the animator's own object, type 1 that object and then its child, type 2 that
  // object and then its parent. With paramType 1 the text goes along with Ping, on entering or on
  // leaving, but Pong is recorded without it; with paramType 0 the text is left out although one
  // is given. The order within each list counts.
  const std::vector<Case> cases = {
      {R"("messageType": 0, "messageOnEntering": "Ping")", {"Model Ping"}, {}},
      {R"("messageType": 1, "paramType": 1, "param": "hi", "messageOnEntering": "Ping", "messageOnExiting": "Pong")",
       {"Model Ping hi", "Child Ping hi"},
       {"Model Pong", "Child Pong"}},
      {R"("messageType": 2, "paramType": 1, "param": "up", "messageOnExiting": "Ping")",
       {},
       {"Model Ping up", "Top Ping up"}},
      {R"("messageType": 2, "paramType": 0, "param": "unused", "messageOnEntering": "Ping")",
       {"Model Ping", "Top Ping"},
       {}},
  };
  // Each case writes a controller under a name of its own, talk0 to talk3, so that no case plays
  // the controller of the one before.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].settings);
    const std::string name = "talk" + std::to_string(i);
    writeController(name, R"([{"type": "SendMessageInBehaviour", )" + std::string(cases[i].settings) + "}]");
    loadScene(R"({"objects": [{"name": "Top", "components": [{"type": "Recorder"}], "children": [
        {"name": "Model", "components": [{"type": "Animator", "controller": ")" +
              name + R"("}, {"type": "Recorder"}],
         "children": [{"name": "Child", "components": [{"type": "Recorder"}]}]}]}]})");
    // Clearing after the load drops what earlier cases left behind, so the messages compared next
    // come from the first frame, in which Idle is entered.
    heard.clear();
    steps(1);
    EXPECT_THAT(heard, ElementsAreArray(cases[i].onEntering));
    // Idle is left for Next, whose behaviour list is empty, so the messages heard from here on are
    // those of Idle being left.
    heard.clear();
    go(animatorAt("Top/Model"));
    EXPECT_THAT(heard, ElementsAreArray(cases[i].onExiting));
  }
  EXPECT_EQ(errorLines(), "");
}

TEST_F(AnimatorRelays, aRelayedMessageThatNobodyAnswersIsAnErrorLine) {
  // The model has no Recorder and no other component beside its animator, so nothing on it takes
  // the message. The method name itself is what the check looks for in the error line.
  writeController("deaf", R"([{"type": "SendMessageInBehaviour", "messageOnEntering": "Nobody"}])");
  loadScene(R"({"objects": [{"name": "Model", "components": [{"type": "Animator", "controller": "deaf"}]}]})");
  steps(1);
  EXPECT_TRUE(loggedError("Nobody"));
}

TEST_F(AnimatorRelays, changeFloatParameterSetsOnEnteringOrOnLeavingAsConfigured) {
  // Both behaviours sit on Idle but write different parameters, so each mode can be seen alone.
  // After the first frame "In" is 1.5 while "Out" is still 0, which shows that mode 1 waits; after
  // "Go" has taken the animator out of Idle, "Out" is 2.
  writeController("floats",
                  R"([{"type": "ChangeFloatParameterBehaviour", "changeMode": 0, "parameter": "In", "value": 1.5},
                      {"type": "ChangeFloatParameterBehaviour", "changeMode": 1, "parameter": "Out", "value": 2}])",
                  R"(, {"name": "In", "type": "Float"}, {"name": "Out", "type": "Float"})");
  loadScene(R"({"objects": [{"name": "Model", "components": [{"type": "Animator", "controller": "floats"}]}]})");
  engine::Animator* a = animatorAt("Model");
  steps(1);
  EXPECT_FLOAT_EQ(a->getFloat("In"), 1.5f);
  EXPECT_FLOAT_EQ(a->getFloat("Out"), 0);
  go(a);
  EXPECT_FLOAT_EQ(a->getFloat("Out"), 2);
}

TEST_F(AnimatorRelays, hideAfterAndDestroyAfterActWhenTheirStateIsLeft) {
  writeController("hide", R"([{"type": "HideAfter"}])");
  writeController("destroy", R"([{"type": "DestroyAfter", "timeForDestroy": 2}])");
  loadScene(R"({"objects": [{"name": "Hidden", "components": [{"type": "Animator", "controller": "hide"}]},
      {"name": "Doomed", "components": [{"type": "Animator", "controller": "destroy"}]}]})");
  // Taken while the object is active, so that its state can be read after it is hidden without
  // another lookup.
  engine::Object* hidden = world().find("Hidden");
  engine::Animator* doomed = animatorAt("Doomed");
  steps(1);
  EXPECT_TRUE(hidden->activeSelf());
  // Only the trigger is set here. The single frame inside go() below moves both animators out of
  // Idle together.
  hidden->getComponent<engine::Animator>()->setTrigger("Go");
  go(doomed);
  EXPECT_FALSE(hidden->activeSelf());
  // Leaving the state stops the animator at once, while the object itself stays until its two
  // seconds have passed.
  EXPECT_EQ(doomed->speed, 0);
  // 1.5 s is short of the 2 s delay, so the object is still found; one more second makes 2.5 s and
  // it is gone. From then on `doomed` points to a destroyed component and must not be read.
  world().advance(1.5);
  EXPECT_NE(world().find("Doomed"), nullptr);
  world().advance(1);
  EXPECT_EQ(world().find("Doomed"), nullptr);
}

TEST_F(AnimatorRelays, randomAnimationClipsDrawsEveryIndexBelowTheCountOnEachEntryOfItsMachine) {
  // The behaviour belongs to the sub-state machine "Moves", not to a state, so going from Rest to
  // "Moves" is what runs it. "AnimID" starts at -1, outside the drawn range, so an index that was
  // never written cannot pass for a draw.
  writeResource("moves", R"({"kind": "animatorController", "parameters": [{"name": "Go", "type": "Trigger"},
      {"name": "Back", "type": "Trigger"}, {"name": "AnimID", "type": "Int", "default": -1}],
      "layers": [{"name": "Base", "stateMachine": {"defaultState": "Rest", "states": [{"name": "Rest"}],
        "subStateMachines": [{"name": "Moves", "behaviours": ["RandomAnimationClips"], "states": [{"name": "Move"}]}],
        "transitions": [{"from": "Rest", "to": "Moves", "conditions": [{"parameter": "Go", "mode": "If"}]},
                        {"from": "Move", "to": "Rest", "conditions": [{"parameter": "Back", "mode": "If"}]}]}}]})");
  loadScene(R"({"objects": [{"name": "Model", "components": [{"type": "Animator", "controller": "moves"}]}]})");
  engine::Animator* a = animatorAt("Model");
  steps(1);
  EXPECT_EQ(a->getInteger("AnimID"), -1);  // nothing drawn before the machine is entered
  std::set<int> drawn;
  // Were the five indices equally likely, the chance of missing a given one in 200 draws would be
  // 0.8 to the power 200, about 4e-20, so the test does not fail by bad luck in practice.
  // Comparing the whole set also catches an index outside 0 to 4.
  for (int i = 0; i < 200; ++i) {
    a->setTrigger("Go");
    steps(1);
    drawn.insert(a->getInteger("AnimID"));
    // The machine is entered only from Rest, so each round has to return there. Without this the
    // draw would happen once and the loop would read the same number 200 times.
    a->setTrigger("Back");
    steps(1);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(AnimatorRelays, setBoolInAnimatorSetsItsStartingValueOnceAndTakesAnEarlierCallAfterThatSetUp) {
  writeController("bools", "[]", R"(, {"name": "On", "type": "Bool", "default": true},
      {"name": "Off", "type": "Bool", "default": false})");
  struct Case {
    int startingValue;
    const char* parameter;
    bool expected;
  };
  // A starting value of 0 sets the parameter to true, 1 sets it to false and 2 leaves it alone.
  // For 0 and 1 the parameter chosen has the opposite default, so the write is visible; for 2 both
  // defaults are tried, and both must survive.
  const std::vector<Case> cases = {{0, "Off", true}, {1, "On", false}, {2, "On", true}, {2, "Off", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.startingValue) + " " + c.parameter);
    loadScene(R"({"objects": [{"name": "Model", "components": [{"type": "Animator", "controller": "bools"},
        {"type": "SetBoolInAnimator", "parameter": ")" +
              std::string(c.parameter) + R"(", "startingValue": )" + std::to_string(c.startingValue) + "}]}]}");
    steps(1);
    EXPECT_EQ(animatorAt("Model")->getBool(c.parameter), c.expected);
  }

  loadScene(R"({"objects": [{"name": "Model", "components": [{"type": "Animator", "controller": "bools"},
      {"type": "SetBoolInAnimator", "parameter": "On", "startingValue": 1}]}]})");
  // No frame has run since the load, so the call itself must carry out the set-up first. That
  // writes false, from the starting value 1, and then the call writes true. In the other order, or
  // with the set-up repeated by the later frame, "On" would end as false.
  world().send(world().find("Model"), "SetParameter", true);  // before the start
  auto* relay = world().find("Model")->getComponent<game::SetBoolInAnimator>();
  EXPECT_TRUE(relay->started);
  EXPECT_TRUE(animatorAt("Model")->getBool("On"));
  steps(1);
  EXPECT_TRUE(animatorAt("Model")->getBool("On"));  // the start does not repeat the set-up
}

TEST_F(AnimatorRelays, parameterDriversActOnTheirAnimatorOnly) {
  writeController("door", "[]", R"(, {"name": "Open", "type": "Bool"})");
  // Model and Other share one controller, yet parameter values belong to each animator, so a write
  // through Model must not show on Other. Part has no animator of its own, and it answers with
  // Ping where Model answers with Pong, so the recorded message tells which relay acted.
  loadScene(R"({"objects": [
      {"name": "Model", "components": [{"type": "Animator", "controller": "door"},
          {"type": "AnimatorParameter", "parameter": "Open"},
          {"type": "DoWithBoolInAnimator", "boolParam": "Open", "whenTrue": [{"target": "Yes", "method": "Pong"}],
           "whenFalse": [{"target": "No", "method": "Pong"}]}],
       "children": [{"name": "Part", "components": [
          {"type": "DoWithBoolInAnimator", "boolParam": "Open", "whenTrue": [{"target": "Yes", "method": "Ping"}]}]}]},
      {"name": "Other", "components": [{"type": "Animator", "controller": "door"}]},
      {"name": "Yes", "components": [{"type": "Recorder"}]}, {"name": "No", "components": [{"type": "Recorder"}]},
      {"name": "Pulse", "active": false, "components": [{"type": "Animator", "controller": "door"},
          {"type": "SetTriggerOnEnable", "triggerId": "Go"}]}]})");
  engine::Object* model = world().find("Model");
  steps(1);
  world().send(model, "Do");
  // "Open" has not been set yet and reads false, so the whenFalse list is the one that runs.
  EXPECT_THAT(heard, ElementsAre("No Pong"));
  world().send(model, "SetBool", true);
  EXPECT_TRUE(animatorAt("Model")->getBool("Open"));
  EXPECT_FALSE(animatorAt("Other")->getBool("Open"));
  heard.clear();
  world().send(model, "Do");
  world().send(world().find("Model/Part"), "Do");  // the animator of its parent
  EXPECT_THAT(heard, ElementsAre("Yes Pong", "Yes Ping"));

  // Pulse is inactive from the start, so its "Go" can come only from being enabled. The second
  // round must end in "Last": the animator keeps its state while disabled, and a return to Idle
  // would give "Next" again.
  engine::Object* pulse = testing_support::objectAt(world(), "Pulse");
  for (int i = 0; i < 2; ++i) {  // each enabling sets the trigger again
    pulse->setActive(true);
    steps(1);
    EXPECT_EQ(pulse->getComponent<engine::Animator>()->currentState(0).name, i == 0 ? "Next" : "Last");
    pulse->setActive(false);
  }
  EXPECT_EQ(animatorAt("Other")->currentState(0).name, "Idle");
}

TEST_F(AnimatorRelays, controlTimeAnimatorGivesTheDayFractionAndTheLampEveryFrame) {
  writeController("sky", "[]", R"(, {"name": "TimeInDay", "type": "Float"}, {"name": "LightOn", "type": "Bool"},
      {"name": "Hour", "type": "Float", "default": 7})");
  // Room stays inactive and serves as a source of data through the generator reference. With
  // fakeSeconds set, its time comes from baseFakeSeconds: 43200 of the 86400 seconds in a day give
  // 0.5.
  loadScene(R"({"objects": [
      {"name": "Room", "active": false, "components": [{"type": "GenerateChildren", "fakeSeconds": true,
          "baseFakeSeconds": 43200, "lighted": true}]},
      {"name": "Sky", "components": [{"type": "Animator", "controller": "sky"},
          {"type": "ControlTimeAnimator", "generator": "Room"}]},
      {"name": "Dark", "components": [{"type": "Animator", "controller": "sky"},
          {"type": "ControlTimeAnimator", "generator": "Room", "timeParameter": "", "lightOnParameter": ""}]}]})");
  auto* room = testing_support::objectAt(world(), "Room")->getComponent<game::GenerateChildren>();
  steps(1);
  EXPECT_FLOAT_EQ(animatorAt("Sky")->getFloat("TimeInDay"), 0.5f);
  EXPECT_TRUE(animatorAt("Sky")->getBool("LightOn"));
  // The fields are changed while the scene runs, to show that they are read again in each frame
  // and not just at the start. 21600 / 86400 gives 0.25.
  room->baseFakeSeconds = 21600;
  room->lighted = false;
  steps(1);
  EXPECT_FLOAT_EQ(animatorAt("Sky")->getFloat("TimeInDay"), 0.25f);
  EXPECT_FALSE(animatorAt("Sky")->getBool("LightOn"));
  EXPECT_FLOAT_EQ(animatorAt("Dark")->getFloat("TimeInDay"), 0);  // empty names: left alone

  // Here the relay has neither an animator nor a generator, and each lack is reported in a line of
  // its own: the first does not hide the second.
  loadScene(R"({"objects": [{"name": "Lost", "components": [{"type": "ControlTimeAnimator"}]}]})");
  steps(2);
  EXPECT_TRUE(loggedError("ControlTimeAnimator on Lost: no animator"));
  EXPECT_TRUE(loggedError("ControlTimeAnimator on Lost: no room controller"));
}

TEST_F(AnimatorRelays, triggerOnTouchFiresOnTouchFramesOnlyAndWithJustOneTimeOnlyOnce) {
  // No transition uses "Tap", so once set it stays set until resetTrigger, and getBool can read it
  // at leisure. "Go" is used up by the transition out of Idle, so for that relay the state name is
  // checked instead.
  writeController("touch", "[]", R"(, {"name": "Tap", "type": "Trigger"})");
  loadScene(R"({"objects": [
      {"name": "Once", "components": [{"type": "Animator", "controller": "touch"}, {"type": "TriggerOnTouch", "trigger": "Go"}]},
      {"name": "Always", "components": [{"type": "Animator", "controller": "touch"},
          {"type": "TriggerOnTouch", "trigger": "Tap", "justOneTime": false}]}]})");
  engine::Animator *once = animatorAt("Once"), *always = animatorAt("Always");
  auto& input = world().service<engine::Input>();
  steps(2);
  EXPECT_FALSE(once->getBool("Go"));
  EXPECT_FALSE(always->getBool("Tap"));
  input.touchDown(1, {100, 100});
  steps(1);
  EXPECT_TRUE(world().find("Once")->getComponent<game::TriggerOnTouch>()->touched);
  EXPECT_TRUE(always->getBool("Tap"));
  // The state is read after a second frame, so the check does not depend on whether the relay or
  // the animator runs first within a frame.
  steps(1);
  EXPECT_EQ(once->currentState(0).name, "Next");
  // Nothing else clears "Tap", so it is reset by hand; finding it set after the next frame proves
  // that a held finger fires again. The other relay must stay quiet, for a second "Go" would take
  // its animator on to "Last".
  always->resetTrigger("Tap");
  steps(1);  // the finger is still down
  EXPECT_TRUE(always->getBool("Tap"));
  EXPECT_EQ(once->currentState(0).name, "Next");  // not fired again
  input.touchUp(1);
  // The frames in which the finger goes up run before the reset, so whatever they set is cleared
  // and the frame after it shows the idle case alone.
  steps(2);
  always->resetTrigger("Tap");
  steps(1);
  EXPECT_FALSE(always->getBool("Tap"));
  input.setMouseButton(0, true);  // a mouse press counts in the frame it goes down
  steps(1);
  EXPECT_TRUE(always->getBool("Tap"));
  EXPECT_EQ(once->currentState(0).name, "Next");
}

TEST_F(AnimatorRelays, sampleAnimationPosesAtAFractionOrAtSecondsAndNothingWithoutAClip) {
  // The curve rises from 0 to 10 in 2 s, that is 5 per second. A time of 0.5 as a fraction means 1
  // s and gives 5; as seconds it gives 2.5. The object without a clip starts at 3 and not at 0, so
  // that a wrongly applied pose would show.
  writeResource("slide", R"({"kind": "clip", "length": 2, "curves": [
      {"path": "", "property": "localPosition.x", "keys": [[0, 0, 5, 5], [2, 10, 5, 5]]}]})");
  loadScene(
      R"({"objects": [{"name": "Fraction", "components": [{"type": "SampleAnimation", "clip": "slide", "time": 0.5}]},
      {"name": "Seconds", "components": [{"type": "SampleAnimationAbsolute", "clip": "slide", "time": 0.5}]},
      {"name": "Still", "position": [3, 0, 0], "components": [{"type": "SampleAnimation", "time": 0.5}]}]})");
  steps(1);
  EXPECT_NEAR(world().find("Fraction")->transform().localPosition().x, 5, 1e-4);
  EXPECT_NEAR(world().find("Seconds")->transform().localPosition().x, 2.5, 1e-4);
  EXPECT_NEAR(world().find("Still")->transform().localPosition().x, 3, 1e-6);
  // A time changed later is picked up by the next frame: 1 s into the clip gives 5.
  world().find("Seconds")->getComponent<game::SampleAnimationAbsolute>()->time = 1;
  steps(1);
  EXPECT_NEAR(world().find("Seconds")->transform().localPosition().x, 5, 1e-4);
}

TEST_F(AnimatorRelays, triggerAtVideoEndSetsItsTriggerWhenTheVideoEnds) {
  writeController("film", "[]");
  writeResource("intro", R"({"kind": "videoClip", "length": 1})");
  // Screen names the animator of another object, so the trigger has to reach Model. Blank has no
  // video player to wait for and must report that.
  loadScene(R"({"objects": [{"name": "Screen", "components": [{"type": "VideoPlayer", "clip": "intro"},
      {"type": "TriggerAtVideoEnd", "animator": "Model", "trigger": "Go"}]},
      {"name": "Model", "components": [{"type": "Animator", "controller": "film"}]},
      {"name": "Blank", "components": [{"type": "TriggerAtVideoEnd", "trigger": "Go"}]}]})");
  steps(1);
  world().advance(0.5);
  EXPECT_EQ(animatorAt("Model")->currentState(0).name, "Idle");
  // With the earlier 0.5 s this passes the 1 s length of the clip by about 0.2 s, which leaves
  // time for the end to be noticed and for the transition to be taken.
  world().advance(0.7);
  EXPECT_EQ(animatorAt("Model")->currentState(0).name, "Next");
  EXPECT_TRUE(loggedError("TriggerAtVideoEnd on Blank: no video player"));
}

TEST_F(AnimatorRelays, duplicateControllerGivesItsAnimatorAControllerOfItsOwn) {
  writeController("shared", "[]", R"(, {"name": "Open", "type": "Bool"})");
  loadScene(R"({"objects": [{"name": "Own", "components": [{"type": "Animator", "controller": "shared"},
      {"type": "DuplicateControllerAnimator"}]}, {"name": "Plain", "components": [{"type": "Animator", "controller": "shared"}]}]})");
  // Loading by name gives the very controller that Plain uses, so comparing pointers is enough to
  // tell a shared controller from a separate one.
  auto shared = world().resources().load<engine::AnimatorController>("shared");
  EXPECT_EQ(animatorAt("Plain")->controller, shared);
  // Stops the test when there is no controller, because the last check dereferences it. That check
  // compares the parameter counts, so an empty new controller would not pass as a duplicate.
  ASSERT_NE(animatorAt("Own")->controller, nullptr);
  EXPECT_NE(animatorAt("Own")->controller, shared);
  EXPECT_EQ(animatorAt("Own")->controller->parameters.size(), shared->parameters.size());
}

TEST_F(AnimatorRelays, startAnimationInInstancePlaysTheDefaultClipWhenPlaced) {
  writeResource("wave", R"({"kind": "clip", "length": 1, "curves": [
      {"path": "", "property": "localPosition.x", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}]})");
  // Automatic playing is switched off, so only the relay can start the clip.
  loadScene(
      R"({"objects": [{"name": "Toy", "components": [{"type": "Animation", "clip": "wave", "playAutomatically": false},
      {"type": "StartAnimationInInstance"}]}]})");
  engine::Object* toy = world().find("Toy");
  steps(1);
  EXPECT_FALSE(toy->getComponent<engine::Animation>()->isPlaying());
  // Removal must not start the clip; placing must, and within the broadcast itself, since no frame
  // runs before the check.
  world().broadcast(toy, "deleted");
  EXPECT_FALSE(toy->getComponent<engine::Animation>()->isPlaying());
  world().broadcast(toy, "instantiated");
  EXPECT_TRUE(toy->getComponent<engine::Animation>()->isPlaying());
}

}  // namespace
