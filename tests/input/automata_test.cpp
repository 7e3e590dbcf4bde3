// The automata kit: the order of a machine's state hooks, and the raw-touch and 3D touch banks.
#include "input/automata.h"

#include <gmock/gmock.h>

#include <any>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "input/automata_banks.h"
#include "support/world_fixture.h"

namespace {

using testing::ElementsAre;

// Checks the automata kit by comparing recorded text with an expected sequence, so a hook that is
// missing, extra or out of order fails a test. State hooks, message handlers and touch callbacks
// append to one global log, and take() hands it over and empties it. The first tests drive
// machines directly through Create, Play, setState and dispose. A later one moves a machine from
// inside a message raise, and the last group feeds simulated fingers through a loaded scene, one
// step at a time. As the log outlives a test, those that read it clear it first.
std::vector<std::string> calls;

class Noted : public game::AutomataState {
 public:
  // Passing the machine here does not enrol the state; that takes addState in the machine's
  // OnCreate.
  Noted(game::Automata* m, std::string n) : AutomataState(m), name(std::move(n)) {}
  std::string name;
  game::AutomataState* bounceTo = nullptr;  // entering this state goes straight on to that one
  void note(const char* what) { calls.push_back(name + " " + what); }
  void OnEnter() override {
    // Logged before the bounce, so the nested transition's "B exit" comes after "B enter" in the
    // log.
    note("enter");
    if (bounceTo) automata->setState(bounceTo);
  }
  void OnExit() override { note("exit"); }
  void OnRegister() override { note("register"); }
  void OnUnRegister() override { note("unregister"); }
  void OnAcquire() override { note("acquire"); }
  void OnRelease() override { note("release"); }
};

class Machine : public game::Automata {
 public:
  Noted a{this, "A"}, b{this, "B"}, c{this, "C"};
  void OnCreate() override {
    calls.push_back("create");
    // The order of these calls is the order in which the tests expect the states to be acquired
    // and released.
    addState(&a);
    addState(&b);
    addState(&c);
    initialState = &a;
  }
  void OnDestroy() override { calls.push_back("destroy"); }
  void Quit() override { calls.push_back("quit"); }
};

// Copies and empties the log, so an expectation covers just what happened since the previous
// take().
std::vector<std::string> take() {
  auto out = calls;
  calls.clear();
  return out;
}

TEST(Automata, statesAreAcquiredOnceAndTransitionsRunTheirHooksInOrder) {
  calls.clear();
  Machine m;
  m.Create();
  m.Create();
  EXPECT_THAT(take(), ElementsAre("create", "A acquire", "B acquire", "C acquire"));
  m.Play();
  EXPECT_THAT(take(), ElementsAre("A register", "A enter"));
  // Setting the state that is already current runs no hooks at all.
  m.setState(&m.a);
  EXPECT_TRUE(take().empty());
  m.setState(&m.b);
  EXPECT_THAT(take(), ElementsAre("A exit", "A unregister", "B register", "B enter"));
  m.setState(nullptr);
  EXPECT_THAT(take(), ElementsAre("B exit", "B unregister", "quit"));
  // A null target exits and unregisters B and calls Quit, but leaves currentState pointing at B.
  // That is why the next transition starts from B again.
  EXPECT_EQ(m.currentState, &m.b);
  m.setState(&m.c);  // the exited state exits again, but is no longer registered
  EXPECT_THAT(take(), ElementsAre("B exit", "C register", "C enter"));
  // Dispose goes through the states in the order they were added, unregistering one that is still
  // registered just before releasing it, and ends with OnDestroy.
  m.dispose();  // no exit for the entered state
  EXPECT_THAT(take(), ElementsAre("A release", "B release", "C unregister", "C release", "destroy"));
  EXPECT_FALSE(m.created);
}

TEST(Automata, aStateEnteredFromAnotherStatesEntryEndsCurrent) {
  calls.clear();
  Machine m;
  m.Create();
  m.b.bounceTo = &m.c;
  m.Play();
  // Discards the log of creation and first entry, so the next check starts at the transition.
  take();
  m.setState(&m.b);
  EXPECT_THAT(take(), ElementsAre("A exit", "A unregister", "B register", "B enter", "B exit", "B unregister",
                                  "C register", "C enter"));
  EXPECT_EQ(m.currentState, &m.c);
  EXPECT_TRUE(m.c.entered);
  // The outer setState resumes after the nested one has finished, so marking B as entered at that
  // point would overwrite the exit.
  EXPECT_FALSE(m.b.entered);  // it has exited: not left marked as entered
  EXPECT_FALSE(m.b.registered);
}

TEST(Automata, aStateIsMarkedEnteredOnceItsEntryHasRun) {
  struct Seen : game::AutomataState {
    using AutomataState::AutomataState;
    // Holds the flag as it stood inside the hook: false on the first entry, true on the second,
    // since no exit came between.
    std::vector<bool> enteredBefore;
    void OnEnter() override { enteredBefore.push_back(entered); }
  };
  struct One : game::Automata {
    Seen s{this};
    void OnCreate() override {
      addState(&s);
      initialState = &s;
    }
  } m;
  m.Create();
  m.Play();
  m.Play();  // a second Play enters the initial state again
  EXPECT_THAT(m.s.enteredBefore, ElementsAre(false, true));
  EXPECT_TRUE(m.s.entered);
}

TEST(Automata, playWithoutAnyStateDoesNothing) {
  struct Empty : game::Automata {
    void OnCreate() override {}
  } m;
  m.Create();
  m.Play();
  EXPECT_EQ(m.currentState, nullptr);
}

// Two states that listen to a message bank only while current: each finds the bank in its acquisition and
// hooks its handler in its registration. A message can move the machine on from inside the raise.
class Listening : public game::AutomataState {
 public:
  Listening(game::Automata* m, std::string n) : AutomataState(m), name(std::move(n)) {}
  std::string name;
  std::string trigger;  // the message that moves the machine on
  game::AutomataState* next = nullptr;
  game::AutomataBankMessagePassing* bank = nullptr;
  // Acquisition happens in Create, ahead of the registration done by Play, so the pointer is set
  // before OnRegister uses it.
  void OnAcquire() override { bank = automata->bank<game::AutomataBankMessagePassing>(); }
  void OnRegister() override { bank->GenericMessageDelegate1.add(this, &Listening::heard); }
  // Must name the same object and method as the add, or the handler would stay hooked after the
  // state is left.
  void OnUnRegister() override { bank->GenericMessageDelegate1.remove(this, &Listening::heard); }
  void OnEnter() override { calls.push_back(name + " enter"); }
  void OnExit() override { calls.push_back(name + " exit"); }
  void heard(const std::any& message) {
    // any_cast throws unless the payload is exactly a std::string.
    const std::string text = std::any_cast<std::string>(message);
    calls.push_back(name + " heard " + text);
    // Runs while the delegate is still raising: this state's handler is removed and the next one's
    // added mid-raise. With "go", idle hears it and busy enters, but busy first hears "b".
    if (text == trigger) automata->setState(next);
  }
};

class Talking : public game::Automata {
 public:
  using Automata::Automata;
  Listening idle{this, "idle"}, busy{this, "busy"};
  void OnCreate() override {
    idle.trigger = "go";
    idle.next = &busy;
    busy.trigger = "back";
    busy.next = &idle;
    addState(&idle);
    addState(&busy);
    initialState = &idle;
  }
};

TEST(Automata, onlyTheCurrentStateHearsItsBankAndATransitionInsideARaiseTakesEffectFromTheNext) {
  calls.clear();
  game::AutomataBankMessagePassing messages(std::string("talk"));
  game::AutomataBankBasicEvents* noFrames = nullptr;  // a bank of another type is not found by this one
  Talking m({noFrames, &messages});
  m.Create();
  m.Play();
  // Wrapped in std::string because a bare const char* would be stored in the std::any as a pointer
  // and fail the cast in heard().
  auto say = [&](const char* text) { messages.GenericMessageDelegate1.raise(std::string(text)); };
  for (const char* text : {"a", "go", "b", "back", "c"}) say(text);
  EXPECT_THAT(take(), ElementsAre("idle enter", "idle heard a", "idle heard go", "idle exit", "busy enter",
                                  "busy heard b", "busy heard back", "busy exit", "idle enter", "idle heard c"));
  // After idle, busy and idle again, one handler remains: that of the current state.
  EXPECT_EQ(messages.GenericMessageDelegate1.count(), 1);
  m.dispose();
  // Dispose unregisters the current state even though it does not exit it, so the bank keeps no
  // handler to a disposed machine's state.
  EXPECT_EQ(messages.GenericMessageDelegate1.count(), 0);
  EXPECT_EQ(std::any_cast<std::string>(messages.type), "talk");
}

// What a touched collider's object received.
class Touched : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Touched>& b) {
    b.method("touch3D", &Touched::touch3D)
        .method("dragTouch3D", &Touched::dragTouch3D)
        .method("releaseTouch3D", &Touched::releaseTouch3D)
        .method("endTouch3D", &Touched::endTouch3D)
        .method("cancelTouch3D", &Touched::cancelTouch3D)
        .method("finishTouch3D", &Touched::finishTouch3D);
  }
  void touch3D(const game::AutomataBankTouch3D::Touch3DType& t) {
    calls.push_back("touch3D " + std::to_string(t.times));
  }
  // The cast drops the fraction, and keeps the log at "7" where a float would print as "7.000000".
  void dragTouch3D(engine::Vec2 d) { calls.push_back("dragTouch3D " + std::to_string(static_cast<int>(d.x))); }
  void releaseTouch3D() { calls.push_back("releaseTouch3D"); }
  void endTouch3D(engine::Vec2) { calls.push_back("endTouch3D"); }
  void cancelTouch3D() { calls.push_back("cancelTouch3D"); }
  void finishTouch3D(int times) { calls.push_back("finishTouch3D " + std::to_string(times)); }
};

class Banks : public testing_support::WorldFixture {
 protected:
  // The scene text below names "Touched" as a component type, so it has to be registered under
  // that same string.
  void registerTestTypes(engine::Registry& r) override { r.add<Touched>("Touched"); }
  void SetUp() override {
    calls.clear();
    loadScene(R"({"objects": [{"name": "Eye", "components": [{"type": "Camera"}, {"type": "AutomataBankBasicTouches"}]},
        {"name": "Hood", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "Touched"}]}]})");
    steps(1);
    bank = world().find("Eye")->getComponent<game::AutomataBankBasicTouches>();
    camera = world().find("Eye")->getComponent<engine::Camera>();
    // Projects the hood's centre to the screen, so a touch there hits the box whatever the view
    // size.
    engine::Vec3 s = camera->worldToScreenPoint({0, 0, 5});
    onHood = {s.x, s.y};
  }
  engine::Input& device() { return world().service<engine::Input>(); }
  game::AutomataBankBasicTouches* bank = nullptr;
  engine::Camera* camera = nullptr;
  engine::Vec2 onHood{0};
};

TEST_F(Banks, theRawTouchBankRaisesOneDelegatePerPhaseAndNothingForAStillFinger) {
  auto hook = [&](game::AutomataBankBasicTouches::TouchDelegateType& d, const char* name) {
    // Captures name by value, because the handler outlives this call to hook.
    d.add([name](const engine::Touch& t) { calls.push_back(std::string(name) + " " + std::to_string(t.fingerId)); });
  };
  hook(bank->BeginTouchDelegate, "begin");
  hook(bank->MoveTouchDelegate, "move");
  hook(bank->EndTouchDelegate, "end");
  hook(bank->CancelTouchDelegate, "cancel");
  device().touchDown(3, {10, 10});
  // The first step raises "begin 3"; the other two find the finger still and add nothing.
  steps(3);
  device().touchMove(3, {20, 10});
  steps(1);
  // Finger 4 goes down before finger 3 lifts, yet "end 3" is logged first: within a step the order
  // is not that of the device calls.
  device().touchDown(4, {50, 50});
  device().touchUp(3);
  steps(1);
  device().touchCancel(4);
  steps(1);
  EXPECT_THAT(take(), ElementsAre("begin 3", "move 3", "end 3", "begin 4", "cancel 4"));
}

TEST_F(Banks, theTouchedColliderGetsTheTapAndTheDragsAndTheRunIsClosedAfterTheInterval) {
  game::AutomataBankTouch3D touch3D(bank, camera, 0.3f, true);
  device().touchDown(1, onHood);
  steps(1);
  device().touchMove(1, onHood + engine::Vec2{7, 0});
  steps(1);
  device().touchUp(1);
  steps(1);
  EXPECT_THAT(take(), ElementsAre("touch3D 1", "dragTouch3D 7", "releaseTouch3D", "endTouch3D"));

  // Longer than the 0.3 interval given to the bank, so the earlier tap can no longer be continued.
  world().advance(0.5);
  device().touchDown(1, {1, 1});  // misses the hood: only the late close of the run
  steps(1);
  EXPECT_THAT(take(), ElementsAre("finishTouch3D 0"));
  // The drag is the finger's own movement, 40 - 1 = 39, though it went down off the hood.
  device().touchMove(1, {40, 1});  // any finger's move goes to the last touched object
  steps(1);
  device().touchCancel(1);
  steps(1);
  // Every input after the interval closes the run again, with nothing counted.
  EXPECT_THAT(take(), ElementsAre("dragTouch3D 39", "finishTouch3D 0", "cancelTouch3D"));

  // Two fingers on the hood within the interval count as a double tap.
  device().touchDown(1, onHood);
  steps(1);
  // Finger 1 is still down, so the count follows presses on the object and not one finger's taps.
  device().touchDown(2, onHood);
  steps(1);
  // The old run closes before the new press is counted, so counting restarts at 1.
  EXPECT_THAT(take(), ElementsAre("finishTouch3D 0", "touch3D 1", "touch3D 2"));
}

TEST_F(Banks, aDisabledClickableStillReleasesTheFingerItAccepted) {
  game::AutomataBankTouch3D touch3D(bank, camera, 0.3f, true);
  device().touchDown(1, onHood);
  steps(1);
  touch3D.clickable.disable();
  device().touchUp(1);
  steps(1);
  device().touchDown(2, onHood);
  steps(1);
  // Finger 1 gets its release but no endTouch3D, which an enabled clickable would add, and finger
  // 2's press is ignored.
  EXPECT_THAT(take(), ElementsAre("touch3D 1", "releaseTouch3D"));
}

}  // namespace
