// Activity entry animations: the timeline of an entry and of its exit (inputs, messages, clip, place, camera
// limits, back stack), the held exit, the fast chained entry, the baby's preparation and the lean twin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baby/character_base.h"
#include "controls/gui_info.h"
#include "engine/animation/animation.h"
#include "input/input_stack.h"
#include "objects/play_animation.h"
#include "scene/back_stack.h"
#include "scene/camera_rotation.h"
#include "scene/scene_fixture.h"
#include "sequences/sequence_wait.h"
#include "state/data.h"
#include "state/game_data.h"

namespace {

using game::GUIState;
using game::PlayAnimation;
using game::PlayAnimationUse;

// The log is a function-local static, so it outlives each test's world. SetUp has to empty it, and
// tests empty it again before checking an exit so that only the later messages are compared.
std::vector<std::string>& heard() {
  static std::vector<std::string> h;
  return h;
}

// The activity's controller: hears both ends of every run, with the frame.
class Activity : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The strings are the message names the entries send to their endReceiver. The plain pair is
  // heard from PlayAnimation and the Use pair from PlayAnimationUse, so one receiver can tell the
  // two kinds apart.
  static void describe(engine::TypeBuilder<Activity>& b) {
    b.method("startPlayAnimation", &Activity::startPlayAnimation)
        .method("endPlayAnimation", &Activity::endPlayAnimation)
        .method("startPlayAnimationUse", &Activity::startPlayAnimationUse)
        .method("endPlayAnimationUse", &Activity::endPlayAnimationUse);
  }
  // Builds lines such as "start in @12" or "end back @80". Entries::at builds the same text for
  // its expectations, so the two formats must change together.
  void note(const char* what, bool back) {
    heard().push_back(std::string(what) + (back ? " back" : " in") + " @" + std::to_string(world().frame()));
  }
  void startPlayAnimation(bool back) { note("start", back); }
  void endPlayAnimation(bool back) { note("end", back); }
  void startPlayAnimationUse(bool back) { note("startUse", back); }
  void endPlayAnimationUse(bool back) { note("endUse", back); }
};

// Fixture with one fully configured entry and direct pointers to everything that entry touches.
// Tests call act() or the back stack, step frames, then compare the log and the state of those
// parts.
class Entries : public scenetest::SceneTest {
 protected:
  // Activity must be registered before loadScene, because the scene names it as a component type.
  void registerTestTypes(engine::Registry& r) override {
    SceneTest::registerTestTypes(r);
    r.add<Activity>("Activity");
  }
  // The room: a camera with its free look, a rig whose one-second clip "enter" moves it, the wash spot's entry
  // (0.5 s after the clip, place Wash, its own camera limits) and its twin of the lean kind, a baby, a wait step.
  void SetUp() override {
    SceneTest::SetUp();
    heard().clear();
    writeResource("enter", R"({"kind": "clip", "length": 1, "curves": [
        {"path": "", "property": "localPosition.x", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}]})");
    // Two seconds is deliberately longer than the lean entry's 0.25 s reversePostTime, so its exit
    // can end while the clip is still playing.
    writeResource("long", R"({"kind": "clip", "length": 2})");
    // The starting values differ from what the entry applies, so both the change and its undoing
    // show: camera 5 and 45 against 2 and 30, and the wait step starts disabled. Place 6 is the
    // value the tests later read back as Place::Wash. The lean twin starts disabled, and its own
    // test enables it.
    loadScene(rootScene("Room", R"(, {"type": "GUIInfo"})", R"()" + inputStackChild() + R"(,
        {"name": "Camera", "components": [{"type": "Camera"}, {"type": "DragGesture"}, {"type": "TwoFingersGestures"},
            {"type": "CameraRotation", "maxHorizontal": 5, "naturalZoom": 45}]},
        {"name": "Rig", "components": [{"type": "Animation", "clips": ["enter", "long"], "playAutomatically": false}]},
        {"name": "Baby", "components": [{"type": "CharacterBase"}]},
        {"name": "Lamp"},
        {"name": "Tools", "components": [{"type": "SequenceWait", "enabled": false}, {"type": "Activity"}]},
        {"name": "Wash", "components": [
            {"type": "PlayAnimation", "objectToAnimate": "Room/Rig", "animationClip": "enter", "postTime": 0.5,
             "reversePostTime": 0.25, "endReceiver": "Room/Tools", "cameraRotation": "Room/Camera", "setLimits": true,
             "maxHorizontal": 2, "naturalZoom": 30, "place": 6, "guiInfo": "Room", "baby": "Room/Baby",
             "objectsDisabled": ["Room/Lamp"], "enableAtEnd": [{"object": "Room/Tools", "component": "SequenceWait"}],
             "wait": "Room/Tools"},
            {"type": "PlayAnimationUse", "objectToAnimate": "Room/Rig", "animationClip": "long", "postTime": 0.5,
             "reversePostTime": 0.25, "endReceiver": "Room/Tools", "enabled": false}]})"),
              "Room");
    steps(1);
    entry = world().find("Room/Wash")->getComponent<PlayAnimation>();
    gui = world().find("Room")->getComponent<game::GUIInfo>();
    // Gives the exit a known place to return to; the exit test expects Room again at the end.
    gui->place = GUIState::Place::Room;
    stack = current() ? current()->backStack() : game::BackStack::getBackStack();
    inputs = game::SwapScene::GetScene()->inputStack();
    camera = world().find("Room/Camera")->getComponent<game::CameraRotation>();
    rig = world().find("Room/Rig")->getComponent<engine::Animation>();
    wait = world().find("Room/Tools")->getComponent<game::SequenceWait>();
    baby = world().find("Room/Baby")->getComponent<game::CharacterBase>();
    lamp = world().find("Room/Lamp");
    // A fatal failure in SetUp keeps the test body from running, so these four pointers are not
    // dereferenced when null.
    ASSERT_TRUE(stack && inputs && gui && baby);
  }
  // Compares identity through the IBackStack interface. An element that does not implement it
  // casts to null and so cannot match a real entry.
  bool onStack(const game::IBackStack* e) const {
    for (auto& c : stack->stack)
      if (dynamic_cast<game::IBackStack*>(c.get()) == e) return true;
    return false;
  }
  // Uses the frame at the moment of the call, so an expectation built with it also asserts that
  // the message came in the current frame. Call it before stepping further.
  std::string at(const char* what, bool back) {
    return std::string(what) + (back ? " back" : " in") + " @" + std::to_string(world().frame());
  }
  // Runs frames until the entry has ended, at most `frames`.
  void runUntilEnded(int frames = 200) {
    // Stops on the very frame that sets ended, which is why callers can compare the last message
    // with at() right afterwards. If ended is already true, no frame runs.
    for (int i = 0; i < frames && !entry->ended; ++i) steps(1);
  }
  PlayAnimation* entry = nullptr;
  game::GUIInfo* gui = nullptr;
  game::BackStack* stack = nullptr;
  game::InputStack* inputs = nullptr;
  game::CameraRotation* camera = nullptr;
  engine::Animation* rig = nullptr;
  game::SequenceWait* wait = nullptr;
  game::CharacterBase* baby = nullptr;
  engine::Object* lamp = nullptr;
};

TEST_F(Entries, anEntryHoldsTheInputsWhileItsClipPlaysThenSwitchesThePlaceAndReleasesItsStep) {
  // stopCryNumber is checked relative to its starting value: the entry adds one and the exit takes
  // it away again.
  const int cryBefore = baby->stopCryNumber;
  entry->act();
  EXPECT_EQ(heard(), (std::vector<std::string>{at("start", false)}));  // no pre time: the clip starts now
  EXPECT_FALSE(inputs->isInBasecondition());
  EXPECT_EQ(gui->place, GUIState::Place::None);
  EXPECT_TRUE(rig->isPlaying("enter"));
  EXPECT_TRUE(onStack(entry));
  EXPECT_TRUE(stack->locked());
  EXPECT_FLOAT_EQ(camera->maxHorizontal, 2);
  EXPECT_FLOAT_EQ(camera->naturalZoom, 30);

  stack->goBack();  // the back key during the clip: refused, the entry stays
  EXPECT_TRUE(onStack(entry));
  EXPECT_FALSE(entry->reversing);

  runUntilEnded();
  EXPECT_EQ(heard().back(), at("end", false));
  EXPECT_EQ(gui->place, GUIState::Place::Wash);
  EXPECT_TRUE(inputs->isInBasecondition());
  EXPECT_FALSE(stack->locked());
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_EQ(baby->stopCryNumber, cryBefore + 1);
  EXPECT_FALSE(baby->canSleep());
  // Ending comes in two stages. When the clip finishes, ended is set, the place switches and the
  // inputs are freed, but the wait step is held until the 0.5 s postTime has also passed.
  EXPECT_FALSE(wait->terminated);
  EXPECT_FALSE(wait->enabled());

  steps(35);  // past the half second after the clip
  EXPECT_TRUE(wait->terminated);
  EXPECT_TRUE(wait->enabled());  // the end list
}

TEST_F(Entries, theExitPlaysTheClipBackAndRestoresPlaceCameraAndBaby) {
  const int cryBefore = baby->stopCryNumber;
  entry->act();
  runUntilEnded();
  // Lets the postTime run out first, so the exit starts from a fully settled entry.
  steps(40);
  heard().clear();

  stack->goBack();  // the back key, the entry now inside
  EXPECT_EQ(heard(), (std::vector<std::string>{at("start", true)}));
  // The entry leaves the stack as soon as the exit starts, yet the stack stays locked until the
  // clip has played back.
  EXPECT_FALSE(onStack(entry));
  EXPECT_TRUE(stack->locked());
  EXPECT_TRUE(entry->backing());
  engine::AnimationState* s = rig->state("enter");
  EXPECT_TRUE(rig->isPlaying("enter"));
  EXPECT_FLOAT_EQ(s->speed, -1);
  // Camera limits and the lamp come back at the start of the exit, while the place and the baby's
  // state are checked only after its end.
  EXPECT_FLOAT_EQ(camera->maxHorizontal, 5);
  EXPECT_FLOAT_EQ(camera->naturalZoom, 45);
  EXPECT_TRUE(lamp->activeSelf());

  runUntilEnded();
  EXPECT_EQ(heard().back(), at("end", true));
  EXPECT_EQ(gui->place, GUIState::Place::Room);
  EXPECT_FALSE(stack->locked());
  EXPECT_FALSE(entry->backing());
  EXPECT_TRUE(inputs->isInBasecondition());
  EXPECT_EQ(baby->stopCryNumber, cryBefore);
  EXPECT_TRUE(baby->canSleep());
  EXPECT_FALSE(onStack(entry));
}

TEST_F(Entries, anExitHeldByTheActivityStartsAtOnceButItsClipWaitsUnlessInTheTutorial) {
  // Both rounds share one scene, so the second entry starts from whatever the first exit left
  // behind.
  for (bool tutorial : {false, true}) {
    SCOPED_TRACE(tutorial ? "tutorial" : "no tutorial");
    game::GameData* game = game::SwapScene::GetData()->getData<game::GameData>("game");
    ASSERT_TRUE(game);
    game->withTutorial = tutorial;
    entry->act();
    runUntilEnded();
    heard().clear();
    // The hold must be set before going back. The start message and the input block still happen
    // at once; only the clip waits for the hold to clear.
    entry->locked = true;
    stack->goBack();
    EXPECT_EQ(heard(), (std::vector<std::string>{at("start", true)}));
    EXPECT_FALSE(inputs->isInBasecondition());
    steps(90);
    // After 90 frames the tutorial round has finished by itself, while the other round is still
    // waiting with its hold in place.
    EXPECT_EQ(entry->ended, tutorial);
    EXPECT_EQ(entry->locked, !tutorial);  // the tutorial also clears the hold
    // Releases the waiting round. In the tutorial round the hold is already gone and ended is set,
    // so the next call returns at once.
    entry->locked = false;
    runUntilEnded();
    // A prefix test, since the frame of the end differs between the rounds: in the tutorial it
    // fell somewhere within the 90 frames.
    EXPECT_EQ(heard().back().rfind("end back", 0), 0u);
    steps(30);
  }
}

TEST_F(Entries, aFastEntryRunsBothEndsInOneFrameAndLeavesTheBackStackUnlocked) {
  // nextFast serves one run only: act() clears it, as checked below. No frame is stepped in this
  // test, so the clip, the postTime and the release of the wait step must all be dealt with inside
  // act().
  entry->nextFast = true;
  entry->act();
  EXPECT_EQ(heard(), (std::vector<std::string>{at("start", false), at("end", false)}));
  EXPECT_TRUE(entry->ended);
  EXPECT_TRUE(wait->terminated);
  EXPECT_TRUE(wait->enabled());
  EXPECT_FALSE(entry->nextFast);
  EXPECT_FALSE(rig->isPlaying("enter"));
  EXPECT_TRUE(onStack(entry));
  EXPECT_FALSE(stack->locked());
  EXPECT_EQ(gui->place, GUIState::Place::Wash);
}

TEST_F(Entries, aChainedEntryStartsOnceWhenThisOneEnds) {
  auto* next = world().find("Room/Tools")->addComponent<PlayAnimation>();
  next->skipAnimation = true;
  next->permitBack = false;
  // Sharing the receiver puts both entries' messages in one log, where they can be counted.
  next->endReceiver = world().find("Room/Tools");
  entry->playNext = next;
  entry->act();
  runUntilEnded();
  EXPECT_EQ(entry->playNext.get(), nullptr);
  EXPECT_TRUE(next->ended || !next->reversing);
  int starts = 0;
  for (auto& h : heard()) starts += h.rfind("start in", 0) == 0;
  // One "start in" from the first entry and one from the chained one. A chained entry started
  // twice would give three.
  EXPECT_EQ(starts, 2);
}

// An entry that does not use the back stack, closed by its activity through the back stack, gives back the
// lock its exit took.
TEST_F(Entries, anExitStartedThroughTheBackStackUnlocksItWithoutBackPermission) {
  // Without back permission the entry stays off the stack, so a plain goBack() would not reach it;
  // the test passes the entry itself.
  entry->permitBack = false;
  entry->act();
  runUntilEnded();
  EXPECT_FALSE(onStack(entry));
  EXPECT_FALSE(stack->locked());
  stack->goBack(entry);
  EXPECT_TRUE(stack->locked());
  runUntilEnded();
  steps(30);
  EXPECT_FALSE(stack->locked());
}

TEST_F(Entries, theLeanEntryStopsAfterItsReversePostTimeAloneOnTheWayBack) {
  auto* use = world().find("Room/Wash")->getComponent<PlayAnimationUse>();
  use->setEnabled(true);
  use->act();
  EXPECT_EQ(heard(), (std::vector<std::string>{at("startUse", false)}));
  // runUntilEnded watches the other entry, so this one needs its own loop, with a higher limit for
  // the two-second clip.
  for (int i = 0; i < 300 && !use->ended; ++i) steps(1);
  EXPECT_EQ(heard().back(), at("endUse", false));
  steps(40);
  heard().clear();
  stack->goBack();
  EXPECT_FLOAT_EQ(rig->state("long")->speed, -1);
  steps(20);  // a quarter of a second: the stop step has run, the two-second clip still plays
  EXPECT_TRUE(use->ended);
  EXPECT_TRUE(rig->isPlaying("long"));
  // Subtracting the 20 stepped frames gives the frame of goBack(). The single line also shows that
  // no "endUse back" has been sent, although ended is already true.
  EXPECT_EQ(heard(), (std::vector<std::string>{"startUse back @" + std::to_string(world().frame() - 20)}));
}

}  // namespace

namespace {

// Builds on the plain world fixture, so there is no room, camera, GUI info or input stack for the
// entry to use.
class BareEntry : public testing_support::WorldFixture {};

// An entry missing its required parts says which, and still runs its timeline without them.
TEST_F(BareEntry, missingConfigurationIsReportedAndTheEntryStillRuns) {
  loadScene(R"({"objects": [{"name": "Spot", "components": [{"type": "PlayAnimation", "place": 6, "preTime": -2}]}]})");
  const std::string errors = errorLines();
  // The first four names carry a colon to match a report about that field; preTime is reported for
  // its negative value instead.
  for (const char* field : {"cameraRotation:", "objectToAnimate:", "animationClip:", "guiInfo:", "preTime"})
    EXPECT_NE(errors.find(field), std::string::npos) << field << " in\n" << errors;
  auto* entry = world().find("Spot")->getComponent<PlayAnimation>();
  // The negative preTime of -2 is raised to 0, so the timeline starts without a delay.
  EXPECT_FLOAT_EQ(entry->preTime, 0);
  entry->act();
  // With no clip to play and no times configured, three frames are enough to reach the end.
  steps(3);
  EXPECT_TRUE(entry->ended);
}

}  // namespace
