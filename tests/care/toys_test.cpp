// The toys driven by a games slot, in a small room of the objectives engine: the baby with its mouth slot (a
// numbered Reference), a toy box of two pacifiers, the rattle and the ducks shown by a viewer, the games slot,
// the rattle in the hand with its poses and a squeak of 0.4 s, and two duck places. The calming counter
// (CharacterBase.stopCryNumber) must come back to 0 whatever ends a toy, and never go below.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "baby/character_base.h"
#include "care/child_animation_on_drag_generic.h"
#include "care/ciuccio.h"
#include "care/example_mangiare.h"
#include "care/paperelle.h"
#include "care/sonaglio.h"
#include "engine/audio/audio_source.h"
#include "engine/device/input.h"
#include "input/input_object.h"
#include "objectives_fixture.h"
#include "objects/object_viewer.h"
#include "objects/slot_positioning.h"
#include "scene/back_stack.h"

namespace {

using caretest::objective;

using caretest::kOpen;
// One simulated frame in seconds. The swing test relies on its size: four such frames make up the
// 0.4 s squeak, so each frame is a quarter of a swing.
constexpr float kFrame = 0.1f;

// Records the "draggedObject" messages it gets.
class DragCatcher : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The scene text and the sender know the receiver only by name, so the method has to be
  // registered under exactly the message's name.
  static void describe(engine::TypeBuilder<DragCatcher>& b) { b.method("draggedObject", &DragCatcher::draggedObject); }
  // One entry per message, so a test can tell a single report from none or from a repeated one.
  std::vector<game::ChildAnimationOnDragGeneric*> got;
  void draggedObject(game::ChildAnimationOnDragGeneric* c) { got.push_back(c); }
};

// Builds a fresh room for each test and offers helpers that act as the player would: give() drops
// a toy on the games slot, run() and shake() let frames pass, and cry() sets the baby's state
// directly. Tests then read the baby's state and its stopCryNumber.
class ToyRoom : public caretest::ObjectivesRoom {
 public:  // the case tables below reach the helpers through a ToyRoom&
  // The base's types are registered first and kept; DragCatcher is added because the Catcher
  // object in the scene names it as a component type.
  void registerTestTypes(engine::Registry& r) override {
    caretest::ObjectivesRoom::registerTestTypes(r);
    r.add<DragCatcher>("DragCatcher");
  }
  void SetUp() override {
    at(2024, 5, 1, 10);
    writeCareResources();
    // The rattle and both sources of the duck use this clip. Its length also sets the period of
    // the rattle's swing, so a change here breaks the expected poses in the swing test.
    writeResource("squeak", R"({"kind": "audioClip", "length": 0.4})");
    writeResource("toys/pacifier",
                  R"({"object": {"name": "PacifierModel", "components": [{"type": "OggettoCiuccio"}]}})");
    // The InputObject starts disabled on purpose: the ducks tests check that placing a duck
    // switches it on and taking it away switches it off. The two sources let the tap test see that
    // just one of them plays.
    writeResource("toys/duck", R"({"object": {"name": "Duck", "components": [{"type": "Paperella"},
        {"type": "InputObject", "enabled": false},
        {"type": "AudioSource", "clip": {"resource": "squeak"}, "playOnAwake": false},
        {"type": "AudioSource", "clip": {"resource": "squeak"}, "playOnAwake": false}]}})");
    // Shared by both pacifiers. Equal minTime and maxTime leave no random range, so a pacifier
    // stays 5 s and a run of 5.5 s is past its end. Reference 7 is the number carried by the Mouth
    // object below.
    const std::string pacifier = R"("type": "Ciuccio", "baby": "Room/Baby", "reference": 7, "viewer": "Room/Viewer",
        "minTime": 5, "maxTime": 5)";
    // The order of the Box list gives the indices used by give(): 0 Pacifier, 1 Rattle, 2 Ducks, 3
    // Spare. Each pacifier names the other in "others", which is what lets a second one take the
    // first out. The rattle's stop-crying range is fixed at 1 s, again to keep the timing exact.
    writeScene("Room", std::string(kCareRoomOpening) + objective("ObjectiveSimple", "cryPacifier", kOpen) + ", " +
                           objective("ObjectiveSimple", "Rattle", kOpen) + ", " +
                           objective("ObjectiveSimple", "Ducks", kOpen) + R"(]},
          {"name": "Baby", "components": [{"type": "CharacterBase"}], "children": [
              {"name": "Head", "children": [{"name": "Mouth", "components": [
                  {"type": "Reference", "reference": 7}, {"type": "SlotPositioning"}]}]}]},
          {"name": "Box", "components": [{"type": "ReorderableListBoxCollider",
              "list": ["Room/Box/Pacifier", "Room/Box/Rattle", "Room/Box/Ducks", "Room/Box/Spare"]}], "children": [
            {"name": "Pacifier", "components": [{"type": "BoxCollider"},
                {"type": "ConnectedTemplate", "templateName": "toys/pacifier"},
                {)" + pacifier +
                           R"(, "others": ["Room/Box/Spare"]}]},
            {"name": "Rattle", "components": [{"type": "BoxCollider"},
                {"type": "SonaglioGame", "sonaglio": "Room/RattleToy"}]},
            {"name": "Ducks", "components": [{"type": "BoxCollider"},
                {"type": "ConnectedTemplate", "templateName": "toys/duck"},
                {"type": "Paperelle", "slots": ["Room/Bath/A", "Room/Bath/B"], "objective": "Room/Objectives/Ducks"}]},
            {"name": "Spare", "components": [{"type": "BoxCollider"},
                {"type": "ConnectedTemplate", "templateName": "toys/pacifier"},
                {)" + pacifier +
                           R"(, "others": ["Room/Box/Pacifier"]}]}]},
          {"name": "Viewer", "components": [{"type": "ObjectViewer", "objectsToExpand": "Room/Box"}]},
          {"name": "Games", "components": [{"type": "SlotPositioningGames", "viewer": "Room/Viewer", "forRoom": true}]},
          {"name": "RattleToy", "components": [
              {"type": "Sonaglio", "enabled": false, "characterBase": "Room/Baby", "objective": "Room/Objectives/Rattle",
               "sonaglio": "Room/RattleToy/Model", "shakeNeutral": "Room/RattleToy/Neutral",
               "shakeMin": "Room/RattleToy/Min", "shakeMax": "Room/RattleToy/Max",
               "minimumStopCrying": 1, "maximumStopCrying": 1},
              {"type": "AudioSource", "clip": {"resource": "squeak"}, "playOnAwake": false}], "children": [
            {"name": "Model", "active": false},
            {"name": "Neutral"},
            {"name": "Min", "position": [-1, 0, 0]},
            {"name": "Max", "position": [1, 0, 0]}]},
          {"name": "Bath", "children": [
              {"name": "A", "components": [{"type": "SlotPositioning", "viewer": "Room/Viewer"}]},
              {"name": "B", "components": [{"type": "SlotPositioning", "viewer": "Room/Viewer"}]}]},
          {"name": "Spoon", "components": [{"type": "DropAreaRect", "rect": {"x": 0, "y": 0, "width": 100, "height": 100}},
              {"type": "ChildAnimationOnDragGeneric", "babyArea": {"object": "Room/Spoon", "component": "DropAreaRect"},
               "receiver": "Room/Catcher", "targetSize": 0.5}]},
          {"name": "Catcher", "components": [{"type": "DragCatcher"}]},
          {"name": "Sphere"},
          {"name": "Bottle", "active": false},
          {"name": "Example", "components": [{"type": "ExampleMangiare", "sphere": "Room/Sphere", "biberon": "Room/Bottle"}]}
        ]}]})");
    // The objects exist only once the room is entered, so the lookups come after it. They are
    // plain pointers into this room; a test that left and entered it again would have to look them
    // up anew.
    enterRoom();
    baby = find("Room/Baby")->getComponent<game::CharacterBase>();
    mouth = find("Room/Baby/Head/Mouth")->getComponent<game::SlotPositioning>();
    viewer = find("Room/Viewer")->getComponent<game::ObjectViewer>();
    games = find("Room/Games")->getComponent<game::SlotPositioningGames>();
    rattle = find("Room/RattleToy")->getComponent<game::Sonaglio>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use these
    // five pointers without checking them.
    ASSERT_TRUE(baby && mouth && viewer && games && rattle);
    baby->initialize(nullptr);
  }
  engine::Object* find(const char* path) { return current().find(path); }
  template <class T>
  T* item(const char* name) {
    // The result of find() is used unchecked, so the name must be that of a direct child of Box.
    return find((std::string("Room/Box/") + name).c_str())->getComponent<T>();
  }
  void run(float seconds) {
    // The small margin keeps the rounding of the summed 0.1 steps from adding a frame. For 0.2 s,
    // t = 0 and t = 0.1 pass and t = 0.2 is not below 0.1999, which gives two frames.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) current().step(kFrame);
  }
  void cry() {
    baby->changeState([](game::CharacterBase::State& s) { s.crying = true; });
  }
  // The viewer's item at `index` dropped on the games slot.
  void give(int index) {
    // Setting the central item directly replaces scrolling the viewer; act() then plays the part
    // of the drop and works on whatever item is central.
    viewer->centralObject = index;
    games->act();
  }
  // The phone swung to and fro every frame for `seconds`.
  void shake(float seconds) {
    auto& in = current().service<engine::Input>();
    // Adding 0.5 rounds to the nearest frame count, so 0.3 s gives 3 frames even if the division
    // lands just under 3. The sign alternates by frame and starts at -0.5 in each call.
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5f); ++frame) {
      in.setAcceleration({frame % 2 ? 0.5f : -0.5f, 0, -1});
      current().step(kFrame);
    }
  }
  game::OggettoCiuccio* inMouth() {
    // Null stands both for an empty slot and for an object that is not a pacifier, so one check
    // against null in a test covers both.
    engine::Object* o = mouth->currentRealObject.get();
    return o ? o->getComponent<game::OggettoCiuccio>() : nullptr;
  }
  bool done(const char* name) { return goal(name)->done(); }

  game::CharacterBase* baby = nullptr;
  game::SlotPositioning* mouth = nullptr;
  game::ObjectViewer* viewer = nullptr;
  game::SlotPositioningGames* games = nullptr;
  game::Sonaglio* rattle = nullptr;
};

// ---- Pacifier ----

TEST_F(ToyRoom, thePacifierInTheGamesSlotCalmsACryingBabyAndCompletesItsObjective) {
  // The baby has to cry before the drop: the next test shows that the same drop on a quiet baby
  // leaves the objective open.
  cry();
  give(0);
  ASSERT_NE(inMouth(), nullptr);
  // Comparing the transforms' addresses shows that the pacifier became a direct child of the mouth
  // slot, not merely that it was moved there.
  EXPECT_EQ(&inMouth()->object().parent()->transform(), &mouth->transform());
  EXPECT_FALSE(baby->state().crying);
  EXPECT_TRUE(baby->state().pacifier);
  EXPECT_EQ(baby->stopCryNumber, 1);
  EXPECT_TRUE(done("cryPacifier"));
  EXPECT_EQ(games->slotPositioningRoute.get(), nullptr);  // the route served one drop
}

TEST_F(ToyRoom, thePacifierOnAQuietBabyCalmsWithoutCompletingTheObjective) {
  give(0);
  EXPECT_TRUE(baby->state().pacifier);
  // The request against crying is taken even though there was no crying to stop, so it must be
  // given back later just as in the crying case.
  EXPECT_EQ(baby->stopCryNumber, 1);
  EXPECT_FALSE(done("cryPacifier"));
}

TEST_F(ToyRoom, howeverThePacifierComesOutTheBabyCanCryAgain) {
  struct Case {
    const char* name;
    std::function<void(ToyRoom&)> takeOut;
  };
  // The first case waits past the 5 s stay, the second calls remove() directly, and the third
  // sends "delete" by name to the item in the box, not to the model in the mouth.
  const std::vector<Case> cases = {
      {"its time is up", [](ToyRoom& r) { r.run(5.5f); }},
      {"a care action needs the mouth", [](ToyRoom& r) { r.item<game::Ciuccio>("Pacifier")->remove(); }},
      {"the named call",
       [](ToyRoom& r) { r.find("Room/Box/Pacifier")->world().send(r.find("Room/Box/Pacifier"), "delete"); }},
  };
  // All cases share one room, so each must leave the mouth empty and the count at 0, or the next
  // one fails at its first assertion.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cry();
    give(0);
    ASSERT_EQ(baby->stopCryNumber, 1);
    c.takeOut(*this);
    EXPECT_EQ(mouth->currentRealObject.get(), nullptr);
    EXPECT_EQ(baby->stopCryNumber, 0);
    EXPECT_FALSE(baby->state().pacifier);
    run(0.2f);
    EXPECT_TRUE(baby->canCry());
    // Nothing is left to release: a second removal and the timer's expiry change nothing.
    item<game::Ciuccio>("Pacifier")->remove();
    // Longer than the 5 s stay, so a timer left running by an early removal would expire within
    // it. A second release would then show as -1.
    run(6);
    EXPECT_EQ(baby->stopCryNumber, 0);
  }
}

TEST_F(ToyRoom, aSecondPacifierTakesTheFirstOutAndHoldsTheOnlyRequest) {
  give(0);
  // Kept only as an address to compare with later; the first pacifier may be gone by then, so it
  // must not be dereferenced.
  engine::Object* first = mouth->currentRealObject.get();
  give(3);
  ASSERT_NE(inMouth(), nullptr);
  EXPECT_NE(mouth->currentRealObject.get(), first);
  // The count would be 2 if the second pacifier took its request without the first one's being
  // given back.
  EXPECT_EQ(baby->stopCryNumber, 1);
  EXPECT_TRUE(baby->state().pacifier);
  // The first one's timer was cancelled with it: only the second one's own removal empties the mouth.
  item<game::Ciuccio>("Spare")->remove();
  EXPECT_EQ(baby->stopCryNumber, 0);
  EXPECT_FALSE(baby->state().pacifier);
}

TEST_F(ToyRoom, duringAForcedNapThePacifierNeitherCalmsNorSetsTheFlag) {
  cry();
  baby->sleepNow();
  ASSERT_TRUE(baby->sleepNowActived);
  // The pacifier is still placed in the mouth during the nap, but it takes no request, so its
  // later removal has none to give back.
  give(0);
  ASSERT_NE(inMouth(), nullptr);
  EXPECT_EQ(baby->stopCryNumber, 0);
  EXPECT_FALSE(baby->state().pacifier);
  EXPECT_FALSE(done("cryPacifier"));
  // Passes the 5 s removal. Releasing without having taken a request would bring the count to -1.
  run(5.5f);
  EXPECT_EQ(baby->stopCryNumber, 0);
}

TEST_F(ToyRoom, aPacifierTakenOutDuringAForcedNapGivesBackItsRequestWithoutWakingTheBaby) {
  // The reverse order of the test above: the request is taken before the nap starts, so it has to
  // be given back although the nap is still on.
  give(0);
  baby->sleepNow();
  ASSERT_TRUE(baby->sleepNowActived);
  run(5.5f);  // the pacifier's own removal comes during the nap
  EXPECT_EQ(mouth->currentRealObject.get(), nullptr);
  EXPECT_EQ(baby->stopCryNumber, 0);
  EXPECT_FALSE(baby->state().pacifier);
  EXPECT_TRUE(baby->sleepNowActived);
  EXPECT_TRUE(baby->state().sleeping);
}

TEST_F(ToyRoom, aPacifierWithoutItsMouthSlotSaysSoAndPlacesNothing) {
  auto* p = item<game::Ciuccio>("Pacifier");
  // No Reference in the room carries 99. The number is changed after the room was created, so this
  // also shows that the slot is looked up at the drop.
  p->reference = 99;
  give(0);
  EXPECT_EQ(mouth->currentRealObject.get(), nullptr);
  EXPECT_EQ(baby->stopCryNumber, 0);
  EXPECT_NE(errorLines().find("no Reference 99 under Room/Baby"), std::string::npos) << errorLines();
}

// ---- Rattle ----

TEST_F(ToyRoom, theShakenRattleCalmsACryingBabyOnceAndStopsAtItsTimeLimit) {
  cry();
  give(1);
  EXPECT_TRUE(rattle->enabled());
  EXPECT_TRUE(rattle->sonaglio->activeSelf());
  EXPECT_EQ(baby->stopCryNumber, 0);  // taken out, not yet shaken
  // Five frames, well short of the 1 s delay: the objective and the request come with the first
  // shake, while the end of the crying comes only later.
  shake(0.5f);
  EXPECT_TRUE(rattle->inShake);
  EXPECT_TRUE(done("Rattle"));
  EXPECT_EQ(baby->stopCryNumber, 1);
  shake(1.5f);  // the calming comes 1 s after the first shake
  EXPECT_FALSE(baby->state().crying);
  EXPECT_TRUE(baby->state().rattling);
  EXPECT_EQ(baby->stopCryNumber, 1);  // every further shake takes nothing more
  shake(9);                           // past the 10 s of play, still shaking
  EXPECT_FALSE(rattle->enabled());
  EXPECT_FALSE(rattle->sonaglio->activeSelf());
  EXPECT_FALSE(baby->state().rattling);
  EXPECT_EQ(baby->stopCryNumber, 0);
  // The rattle has already released its request at the time limit, so a second release here would
  // take the count to -1.
  games->removeObject();  // the slot's own stop after the time limit gives back nothing more
  EXPECT_EQ(baby->stopCryNumber, 0);
  run(0.2f);
  EXPECT_TRUE(baby->canCry());
}

TEST_F(ToyRoom, aRattleStoppedWithoutAShakeReleasesNothing) {
  struct Case {
    const char* name;
    std::function<void(ToyRoom&)> stop;
  };
  // The third case waits 10.5 s on top of the 1 s run before it, which is past the 10 s of play.
  const std::vector<Case> cases = {
      {"the games slot", [](ToyRoom& r) { r.games->removeObject(); }},
      {"a lost sync", [](ToyRoom& r) { r.rattle->syncMatch(false); }},
      {"the time limit", [](ToyRoom& r) { r.run(10.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cry();
    give(1);
    run(1);  // the phone lies still
    c.stop(*this);
    EXPECT_FALSE(rattle->enabled());
    EXPECT_EQ(baby->stopCryNumber, 0);
    // Without a shake no calming was ever due, so the baby goes on crying and is ready for the
    // next case.
    EXPECT_TRUE(baby->state().crying);
    EXPECT_FALSE(done("Rattle"));
  }
}

TEST_F(ToyRoom, aRattleStoppedBeforeItsCalmingLeavesTheBabyCrying) {
  cry();
  give(1);
  // Three frames: enough to take the request, but 0.7 s before the calming is due.
  shake(0.3f);
  ASSERT_EQ(baby->stopCryNumber, 1);
  games->removeObject();
  EXPECT_EQ(baby->stopCryNumber, 0);
  // Runs well past the moment at which the calming would have come, so one that was still pending
  // would show.
  run(2);  // the calming that was due never comes
  EXPECT_TRUE(baby->state().crying);
  EXPECT_FALSE(baby->state().rattling);
}

TEST_F(ToyRoom, theRattlesObjectiveWaitsForABabyCryingAtTheFirstShake) {
  // The first shake meets a quiet baby. Crying that starts half a second later does not count,
  // although the same shaking goes on for another second.
  give(1);
  shake(0.5f);
  cry();
  shake(1);
  EXPECT_FALSE(done("Rattle"));
}

TEST_F(ToyRoom, theShakeSwingsTheRattleBetweenItsPosesOverOneSqueak) {
  give(1);
  shake(0.1f);  // the first shake frame: the swing starts from the neutral pose
  engine::Object* model = rattle->sonaglio.get();
  std::vector<float> xs;
  // These steps send no new acceleration; the swing begun by the one shake frame carries on by
  // itself. Four frames of 0.1 s cover the whole squeak, and the pose is read after each.
  for (int i = 0; i < 4; ++i) {
    current().step(kFrame);
    xs.push_back(model->transform().position().x);
    EXPECT_FLOAT_EQ(xs.back(), rattle->swing());  // the poses lie at -1 and 1 on x
  }
  // A quarter of the 0.4 s squeak brings it to the far pose, half of it back, three quarters the other side.
  EXPECT_NEAR(xs[0], 1, 1e-3);
  EXPECT_NEAR(xs[1], 0, 1e-3);
  EXPECT_NEAR(xs[2], -1, 1e-3);
  EXPECT_NEAR(xs[3], 0, 1e-3);
}

TEST_F(ToyRoom, theBackKeyPutsThePlayingRattleAway) {
  cry();
  give(1);
  shake(0.5f);
  game::BackStack* stack = game::BackStack::getBackStack();
  ASSERT_NE(stack, nullptr);
  // Taking the rattle out must have put an entry on the stack, otherwise goBack() would have
  // nothing to close.
  ASSERT_FALSE(stack->stack.empty());
  stack->goBack();
  EXPECT_FALSE(rattle->enabled());
  EXPECT_EQ(baby->stopCryNumber, 0);
  // The entry must be gone after the rattle is put away, or the next back key would be spent on a
  // toy that is no longer out.
  EXPECT_TRUE(stack->stack.empty());
}

// ---- Ducks ----

TEST_F(ToyRoom, theDucksGameFillsFreeDuckPlacesAndNothingOnceAllAreTaken) {
  auto* a = find("Room/Bath/A")->getComponent<game::SlotPositioning>();
  auto* b = find("Room/Bath/B")->getComponent<game::SlotPositioning>();
  give(2);
  give(2);
  ASSERT_TRUE(a->currentRealObject && b->currentRealObject);
  engine::Object* first = a->currentRealObject.get();
  engine::Object* second = b->currentRealObject.get();
  EXPECT_NE(first->getComponent<game::Paperella>(), nullptr);
  // The duck's resource has this component disabled, so it is the placing that enabled it.
  EXPECT_TRUE(first->getComponent<game::InputObject>()->enabled());
  give(2);  // no free place left: both ducks stay where they are
  EXPECT_EQ(a->currentRealObject.get(), first);
  EXPECT_EQ(b->currentRealObject.get(), second);
  // The route is cleared even when the drop placed nothing, so it cannot linger and serve a later
  // drop.
  EXPECT_EQ(games->slotPositioningRoute.get(), nullptr);
  EXPECT_EQ(errorLines({"Scene \"Room\": the service resource", "Easer:"}), "");
}

TEST_F(ToyRoom, aTappedDuckSqueaksAndCompletesTheDucksObjective) {
  give(2);
  auto* place = find("Room/Bath/A")->getComponent<game::SlotPositioning>();
  // Which of the two places is filled first is left open, so the test takes the one that holds the
  // duck.
  if (!place->currentRealObject) place = find("Room/Bath/B")->getComponent<game::SlotPositioning>();
  auto* duck = place->currentRealObject->getComponent<game::Paperella>();
  ASSERT_NE(duck, nullptr);
  ASSERT_EQ(duck->audioSources.size(), 2u);
  duck->act();
  EXPECT_TRUE(done("Ducks"));
  int playing = 0;
  // isPlaying() counts as 0 or 1, so the sum is the number of sources playing: one tap starts
  // exactly one of the two.
  for (auto& s : duck->audioSources) playing += s->isPlaying();
  EXPECT_EQ(playing, 1);
  // Fetched before the removal, because afterwards the place no longer leads to the duck. No frame
  // is stepped between the removal and the check.
  auto* input = duck->getComponent<game::InputObject>();
  place->removeObject();
  EXPECT_FALSE(input->enabled());
}

// ---- Generic drag onto the baby and the icon example ----

TEST_F(ToyRoom, theGenericDragTellsItsReceiverOnlyWhenReleasedOverTheBaby) {
  using Info = game::FollowingGesture::DragInfo;
  struct Case {
    const char* name;
    std::vector<engine::Vec2> path;  // start, moves, the release point last
    bool told;
  };
  // The baby's area spans 0 to 100 on both axes, so (50, 50) is over it and (300, 300) is not. The
  // second path enters the area and leaves it again, which must cancel the earlier hit.
  const std::vector<Case> cases = {
      {"released over the baby", {{300, 300}, {50, 50}, {50, 50}}, true},
      {"moved off the baby before the release", {{300, 300}, {50, 50}, {300, 300}, {300, 300}}, false},
      {"never over the baby", {{300, 300}, {400, 400}, {400, 400}}, false},
  };
  auto* drag = find("Room/Spoon")->getComponent<game::ChildAnimationOnDragGeneric>();
  auto* catcher = find("Room/Catcher")->getComponent<DragCatcher>();
  const engine::Vec3 scale = drag->transform().localScale();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The catcher is shared by all cases, so messages from the previous one have to be dropped.
    catcher->got.clear();
    for (size_t i = 0; i < c.path.size(); ++i) {
      Info info;
      // The first point of the path is sent as the start and the last as the release, and those
      // between as plain moves.
      info.start = i == 0;
      info.stop = i + 1 == c.path.size();
      info.startPos = c.path.front();
      info.endPos = c.path[i];
      drag->drag(info);
      if (i == 0) {
        // The start of the drag shrinks the object by its targetSize of 0.5, before it has reached
        // the baby.
        EXPECT_FLOAT_EQ(drag->transform().localScale().x, scale.x * 0.5f);
      }
    }
    EXPECT_EQ(catcher->got.size(), c.told ? 1u : 0u);
    EXPECT_FALSE(drag->started);
    // The scale must return whether or not the receiver was told; otherwise the next case would
    // start from half the size.
    EXPECT_FLOAT_EQ(drag->transform().localScale().x, scale.x);
  }
}

TEST_F(ToyRoom, theIconExampleTogglesItsTwoObjects) {
  auto* example = find("Room/Example")->getComponent<game::ExampleMangiare>();
  // The scene starts with the sphere shown and the bottle hidden. Each call swaps the two, so the
  // second one restores the start.
  example->DragAction();
  EXPECT_FALSE(example->sphere->activeSelf());
  EXPECT_TRUE(example->biberon->activeSelf());
  example->DragAction();
  EXPECT_TRUE(example->sphere->activeSelf());
  EXPECT_FALSE(example->biberon->activeSelf());
}

}  // namespace
