// The birthday party: the button's click runs the set-up, the camera and six tasks, each ended by one signal,
// then the ending that pays once and saves the birthday; the back key leaves without pay and lets the party
// start again; the light, the baby's poses and the flame's flicker along the way.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "baby/button_shot.h"
#include "baby/character_base.h"
#include "baby/generate_children.h"
#include "baby/gift_action.h"
#include "care/objective_manager.h"
#include "controls/gui_info.h"
#include "controls/move_hand.h"
#include "controls/trigger_action_sprite.h"
#include "engine/render/light.h"
#include "input/input_object.h"
#include "minigames/birthday.h"
#include "objects/object_viewer.h"
#include "scene/back_stack.h"
#include "scene/fullscreen_fade.h"
#include "scene/scene_fixture.h"
#include "scene/swap_scene.h"
#include "sequences/sequence_dialogue.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/object_viewer_info.h"
#include "state/objects_data.h"

namespace {

using game::BirthdayAction;

// Loads one room with a complete party set and plays it through the messages and taps a player
// would cause. A test calls load() first, then alternates waitFor() with the signal that ends that
// task, and closes with waitForTheRoom() before it checks what the party left behind.
class BirthdayParty : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The store goes out under the name "data" before load() builds the room, because status() and
    // objects() read their fields from it through SwapScene.
    writeResource("data", kRoomStore);
  }

  // The room: its controller and objectives, the camera with a half-second zoom, the veil, the baby in its nest,
  // a room lamp and the button the birthday one replaces, the photo button with its hand, the gift box and its
  // viewer, the coin and parent point counters, the end gift, and the party set (seat, candle, cake hints, two
  // presents, the whistle and its sprite, a flame), off until the party.
  void load() {
    // The clip takes z from -10 to -4 in half a second. It starts at the z the Camera object has
    // in the scene, so a test can recognise the move by z leaving -10 and the restored room by z
    // being -10 again.
    writeResource("zoom", R"({"kind": "clip", "length": 0.5, "curves": [
        {"path": "", "property": "localPosition.z", "keys": [[0, -10, 0, 0], [0.5, -4, 0, 0]]}]})");
    // Components name each other by full path from Room, so renaming or moving an object means
    // changing each path that mentions it. Both presents and the end gift point at the same Teddy.
    // Its 300 parent points differ from the party's own 250 so that a total shows which of the two
    // was paid.
    loadScene(rootScene("Room", R"(, {"type": "GUIInfo"}, {"type": "GenerateChildren"})", inputStackChild() + R"(,
        {"name": "Objectives", "components": [{"type": "ObjectiveManager", "scene": "Room"}]},
        {"name": "Camera", "position": [0, 1, -10],
         "components": [{"type": "Animation", "clips": ["zoom"], "playAutomatically": false}]},
        {"name": "Veil", "components": [{"type": "FullscreenFade"}]},
        {"name": "Nest", "children": [{"name": "Baby", "components": [{"type": "CharacterBase"}]}]},
        {"name": "Lamp"},
        {"name": "Other", "components": [{"type": "MyButton"}]},
        {"name": "Photo", "components": [{"type": "ButtonShot"}]},
        {"name": "Hand", "components": [{"type": "MoveHandBase", "enabled": false}]},
        {"name": "GiftViewer", "components": [{"type": "ObjectViewer"}]},
        {"name": "GiftButton", "components": [{"type": "ButtonInput"}, {"type": "GiftAction"}]},
        {"name": "Coins", "components": [{"type": "RichText"}, {"type": "TextMonitor", "monitorType": 0}]},
        {"name": "Points", "components": [{"type": "RichText"}, {"type": "TextMonitor", "monitorType": 1}]},
        {"name": "Teddy", "components": [{"type": "ObjectViewerInfo", "index": "Teddy", "parentPoints": 300}]},
        {"name": "Party", "active": false, "children": [
          {"name": "Seat", "position": [2, 0, 0]},
          {"name": "Candle", "active": false, "components": [{"type": "InputObject", "enabled": false},
              {"type": "BirthdayCandle", "birthdayAction": "Room/Birthday"}]},
          {"name": "CakeIcons", "active": false},
          {"name": "Present1", "components": [{"type": "BirthdayPackAction", "reference": "Room/Party/Present1/Ref",
              "icons": "Room/Party/Present1/Icons", "giftObject": "Room/Teddy", "giftPack": "Room/Party/Present1/Pack",
              "gift": "Room/Party/Present1/Gift"}],
           "children": [{"name": "Ref", "components": [{"type": "SphereCollider"}]}, {"name": "Icons", "active": false},
                        {"name": "Pack"}, {"name": "Gift", "active": false}]},
          {"name": "Present2", "components": [{"type": "BirthdayPackAction", "reference": "Room/Party/Present2/Ref",
              "icons": "Room/Party/Present2/Icons", "giftObject": "Room/Teddy", "giftPack": "Room/Party/Present2/Pack",
              "gift": "Room/Party/Present2/Gift"}],
           "children": [{"name": "Ref", "components": [{"type": "SphereCollider"}]}, {"name": "Icons", "active": false},
                        {"name": "Pack"}, {"name": "Gift", "active": false}]},
          {"name": "Whistle"},
          {"name": "Sprites", "active": false, "components": [{"type": "TouchSpriteManager", "startAsSecondTime": true}],
           "children": [{"name": "Sprite", "components": [{"type": "ManageSpriteInScene", "enabled": false},
              {"type": "InputObject", "enabled": false}, {"type": "TriggerActionSprite", "obj": "Room/Birthday"}]}]},
          {"name": "Flame", "components": [{"type": "Light"}, {"type": "ManipulateFlameBirthday", "lightB": 1}]}]},
        {"name": "Birthday", "components": [{"type": "BirthdayAction", "otherButton": "Room/Other",
            "hideObjects": ["Room/Lamp"], "showObjects": ["Room/Party"], "zoomCamera": "Room/Camera",
            "zoomAnimation": "zoom", "fadeCamera": "Room/Veil", "fadeTime": 0.2, "initialWait": 0.5,
            "gifts": ["Room/Party/Present1", "Room/Party/Present2"], "baby": "Room/Nest/Baby",
            "startPosition": "Room/Nest", "endPosition": "Room/Party/Seat", "generateChildren": "Room",
            "timeWhenDoGifts": 72000, "coins": "Room/Coins", "endGift": "Room/Teddy", "endCoins": 40,
            "parentPoints": "Room/Points", "endParentPoints": 250, "buttonShotHand": "Room/Hand",
            "buttonShot": "Room/Photo", "inputs": ["Room/Party/Candle", "Room/Party/Sprites/Sprite"],
            "wristleManager": "Room/Party/Sprites", "wristleInput": "Room/Party/Sprites/Sprite",
            "wristle": "Room/Party/Whistle", "waitHappy": 0.5, "giftAction": "Room/GiftButton",
            "giftExpander": "Room/GiftButton", "extraReceiversGift": ["Room/Birthday"],
            "viewerGifts": "Room/GiftViewer", "candle": "Room/Party/Candle", "candleInput": "Room/Party/Candle",
            "cakeIcons": "Room/Party/CakeIcons", "waitCandle": 0.5, "waitEnding": 0.5}]},
        {"name": "Offer", "components": [{"type": "SequenceBirthday", "birthdayObject": "Room/Birthday"}]})"),
              "Room");
    // The tests count on this frame: when load() returns, the birthday button has already hidden
    // Room/Other and the back stack can be fetched.
    steps(1);
    party = find("Room/Birthday")->getComponent<BirthdayAction>();
    baby = find("Room/Nest/Baby")->getComponent<game::CharacterBase>();
    room = find("Room")->getComponent<game::GenerateChildren>();
    stack = game::BackStack::getBackStack();
    ASSERT_TRUE(party && baby && room && stack);
  }

  // Takes the full path from the root and finds inactive objects too, which the checks on the
  // switched-off Room/Party depend on.
  engine::Object* find(const std::string& path) { return testing_support::objectAt(world(), path); }
  game::Data* store() { return game::SwapScene::GetData(); }
  game::BabyStatusData* status() { return store()->getData<game::BabyStatusData>("babyStatus"); }
  game::ObjectsData* objects() { return store()->getData<game::ObjectsData>("objects"); }
  void click() { world().send(find("Room/Birthday"), "ButtonClicked"); }
  // Sends to the birthday object itself, in place of the photo button, the gift or the viewer that
  // would otherwise report. The message must be spelled exactly as the tests have it,
  // "objectRectractShow" included.
  void signal(const char* message) { world().send(find("Room/Birthday"), message); }
  void run(double seconds) {
    // The condition never holds, so the world runs for the full time; the false result is expected
    // and dropped.
    runUntil([] { return false; }, seconds);
  }
  // Runs until the party asks for `task`; fails after a minute.
  void waitFor(const std::string& task) {
    // The match is on the task's name alone, and "photo" names three different tasks. Callers keep
    // them apart by waiting for the task in between, such as "whistle" after the first photo. The
    // function returns void because ASSERT macros need that.
    ASSERT_TRUE(runUntil([&] { return party->currentTask() == task; }, 60))
        << "never asked for " << task << "; asks for \"" << party->currentTask() << "\"";
  }
  // Calls the action directly instead of sending a touch, so a tap here says nothing about whether
  // the sprite accepts input; tests that care check the InputObject's enabled() themselves.
  void tapWhistle() { find("Room/Party/Sprites/Sprite")->getComponent<game::TriggerActionSprite>()->act(); }
  void tapCandle() { find("Room/Party/Candle")->getComponent<game::BirthdayCandle>()->act(); }
  // Plays the party from the click to the end of its last task.
  void playAll() {
    // Returns right after the candle is tapped, with the ending still to run, so callers go on
    // with waitForTheRoom().
    playUpToTheCandle();
    tapCandle();
  }
  // Plays the party from the click until the candle waits; `atTheFirstTask` looks at the party set up.
  void playUpToTheCandle(const std::function<void()>& atTheFirstTask = {}) {
    // The order is photo, whistle, photo, present 1 and its viewer, present 2 and its viewer,
    // photo, candle. Each signal is sent only once its task is the current one: a signal that
    // comes early is kept and would end the next wait, and the steps would then no longer line up.
    click();
    waitFor("photo");
    // The default argument is an empty std::function, and calling that would throw, hence the
    // test.
    if (atTheFirstTask) atTheFirstTask();
    signal("shot");
    waitFor("whistle");
    tapWhistle();
    waitFor("photo");
    signal("shot");
    waitFor("present 1");
    signal("draggedObject");
    waitFor("present 1 viewer");
    signal("objectRectractShow");
    waitFor("present 2");
    signal("draggedObject");
    waitFor("present 2 viewer");
    signal("objectRectractShow");
    waitFor("photo");
    signal("shot");
    waitFor("candle");
  }
  void waitForTheRoom() {
    // The first wait covers both ways out: a party played to its end hides its button, while the
    // back key clears `done`. After the back key this already holds although the party is still
    // being left, so the second wait is needed for `inback` to clear and the back stack to empty.
    ASSERT_TRUE(runUntil([&] { return !party->done || !party->object().activeSelf(); }, 60));
    ASSERT_TRUE(runUntil([&] { return !party->inback && !stack->stack.size(); }, 60));
  }

  // These four stay null until load() fills them and belong to the scene it loaded.
  BirthdayAction* party = nullptr;
  game::CharacterBase* baby = nullptr;
  game::GenerateChildren* room = nullptr;
  game::BackStack* stack = nullptr;

  // The paths in "fields" lead to the children below, and each child's fieldName is the key
  // status() and objects() ask for. A field added here needs both its path in the list and its
  // child.
  static constexpr const char* kRoomStore = R"({"object": {"name": "data",
      "components": [{"type": "Data", "fields": ["data/babyStatus", "data/objects", "data/game"],
                      "gameData": "data/game"}],
      "children": [
        {"name": "babyStatus", "components": [{"type": "DataField", "fieldName": "babyStatus", "fieldType": 6}]},
        {"name": "objects", "components": [{"type": "DataField", "fieldName": "objects", "fieldType": 7}]},
        {"name": "game", "components": [{"type": "DataField", "fieldName": "game", "fieldType": 4}]}]}})";
};

// Nothing is clicked: the other button disappears merely because the birthday button is showing,
// while the party set is off because the scene says so.
TEST_F(BirthdayParty, theShowingButtonHidesTheOneItReplaces) {
  load();
  EXPECT_FALSE(find("Room/Other")->activeSelf());
  EXPECT_FALSE(find("Room/Party")->activeSelf());
}

TEST_F(BirthdayParty, aPartyPlayedToItsEndPaysOnceSavesTheBirthdayAndTheOfferNoLongerSpeaks) {
  load();
  // Taken before the click, so the checks compare differences and don't depend on what a new store
  // starts with.
  const int coins = objects()->winCoins, points = status()->parentPoints;
  playAll();
  waitForTheRoom();
  EXPECT_TRUE(party->paid);
  EXPECT_EQ(objects()->winCoins, coins + 40);
  // If Teddy's own 300 were added as well, the sum would be points + 550.
  EXPECT_EQ(status()->parentPoints, points + 250);  // the end gift is inserted without points
  EXPECT_TRUE(status()->hadBirthday);
  auto* teddy = find("Room/Teddy")->getComponent<game::ObjectViewerInfo>();
  EXPECT_TRUE(teddy->owned());
  EXPECT_TRUE(teddy->inserted());
  // The room is back: the other button, the lamp, the baby in its nest, no party set, the camera where it was.
  EXPECT_FALSE(find("Room/Birthday")->activeSelf());
  EXPECT_TRUE(find("Room/Other")->activeSelf());
  EXPECT_TRUE(find("Room/Lamp")->activeSelf());
  EXPECT_FALSE(find("Room/Party")->activeSelf());
  EXPECT_TRUE(baby->object().parent() == find("Room/Nest"));
  EXPECT_FALSE(baby->state().birthday);
  // The clip ends at -4, so this shows that the camera was put back and not left zoomed in.
  EXPECT_NEAR(find("Room/Camera")->transform().localPosition().z, -10, 1e-4);
  EXPECT_EQ(find("Room/GiftViewer")->getComponent<game::ObjectViewer>()->reference.get(), nullptr);
  EXPECT_FALSE(find("Room/Objectives")->getComponent<game::ObjectiveManager>()->showBlocked);
  EXPECT_TRUE(stack->backWithBack);

  // Nothing more is paid however long the room runs, and the offer stays silent now the birthday has been had.
  run(3);
  EXPECT_EQ(objects()->winCoins, coins + 40);
  EXPECT_EQ(status()->parentPoints, points + 250);
  auto* offer = find("Room/Offer")->getComponent<game::SequenceBirthday>();
  status()->extraDays = 400;
  // Silence is read from the room: an offer that showed the birthday button again would hide
  // Room/Other, as showing it does in the first test, and both checks below would fail.
  offer->startRoutine(offer->act(nullptr));
  steps(2);
  EXPECT_FALSE(find("Room/Birthday")->activeSelf());
  EXPECT_TRUE(find("Room/Other")->activeSelf());
}

TEST_F(BirthdayParty, theBackKeyDuringTheWhistleResetsTheSetPaysNothingAndThePartyCanStartAgain) {
  load();
  const int coins = objects()->winCoins, points = status()->parentPoints;
  click();
  waitFor("photo");
  signal("shot");
  waitFor("whistle");
  EXPECT_TRUE(find("Room/Party/Sprites")->activeSelf());
  EXPECT_TRUE(find("Room/Party/Sprites/Sprite")->getComponent<game::InputObject>()->enabled());
  stack->goBack();
  // goBack() only starts the leaving. `done` is cleared and `inback` set at once, but the room is
  // not restored until `inback` clears, so the checks on the room come after the wait.
  EXPECT_TRUE(party->inback);
  EXPECT_FALSE(party->done);
  waitForTheRoom();
  EXPECT_FALSE(party->paid);
  EXPECT_EQ(objects()->winCoins, coins);
  EXPECT_EQ(status()->parentPoints, points);
  EXPECT_FALSE(status()->hadBirthday);
  // The party is left at the whistle, before the first present, so Teddy can't have been given
  // yet.
  EXPECT_FALSE(find("Room/Teddy")->getComponent<game::ObjectViewerInfo>()->owned());
  EXPECT_FALSE(find("Room/Party")->activeSelf());
  EXPECT_FALSE(find("Room/Party/Sprites")->activeSelf());
  EXPECT_FALSE(find("Room/Party/Sprites/Sprite")->getComponent<game::InputObject>()->enabled());
  EXPECT_TRUE(find("Room/Lamp")->activeSelf());
  EXPECT_TRUE(baby->object().parent() == find("Room/Nest"));
  EXPECT_NEAR(find("Room/Camera")->transform().localPosition().z, -10, 1e-4);
  // The offer stands: the birthday button stays and the other button stays hidden.
  EXPECT_TRUE(find("Room/Birthday")->activeSelf());
  EXPECT_FALSE(find("Room/Other")->activeSelf());
  EXPECT_TRUE(stack->backWithBack);

  // The same button starts a new party, played this time to its end and paid once.
  playAll();
  waitForTheRoom();
  EXPECT_TRUE(party->paid);
  // `coins` still holds the amount from before the first party. Had the abandoned one paid too,
  // this would be coins + 80.
  EXPECT_EQ(objects()->winCoins, coins + 40);
  EXPECT_EQ(status()->parentPoints, points + 250);
  EXPECT_TRUE(status()->hadBirthday);
}

TEST_F(BirthdayParty, aClickDuringThePartyOrWhileItIsLeftIsIgnored) {
  load();
  click();
  waitFor("photo");
  signal("shot");
  waitFor("whistle");
  click();
  // Two seconds are more than the initial wait (0.5), the fade time (0.2) and the zoom (0.5) added
  // up, so a party restarted by the second click would have moved away from "whistle" by now.
  run(2);
  EXPECT_EQ(party->currentTask(), "whistle");
  stack->goBack();
  // No frame runs between goBack() and this click, so it arrives while the party is still being
  // left; `done` staying false shows that no new party began.
  click();
  EXPECT_FALSE(party->done);
  waitForTheRoom();
  EXPECT_FALSE(find("Room/Party")->activeSelf());
  EXPECT_TRUE(find("Room/Lamp")->activeSelf());
}

TEST_F(BirthdayParty, aSignalThatComesEarlyEndsTheNextWaitAtOnce) {
  load();
  click();
  run(0.6);  // the set is shown, the camera still waits to move in
  // The early signal has to fall between the showing of the set and the first task. These two
  // asserts hold that window, so a change to initialWait or fadeTime fails here and not with a
  // puzzling list of tasks below.
  ASSERT_TRUE(find("Room/Party")->activeSelf());
  ASSERT_EQ(party->currentTask(), "");
  signal("shot");
  // The first photo is taken already: the first task the party waits on is the whistle.
  std::vector<std::string> asked;
  // The condition also does the recording: each time it is evaluated it adds the current task if
  // it is non-empty and differs from the last one noted. A wait on the photo would put "photo" in
  // front of "whistle", so the exact list proves that it was skipped.
  ASSERT_TRUE(runUntil(
      [&] {
        if (!party->currentTask().empty() && (asked.empty() || asked.back() != party->currentTask()))
          asked.push_back(party->currentTask());
        return party->currentTask() == "whistle";
      },
      20));
  EXPECT_THAT(asked, testing::ElementsAre("whistle"));
}

TEST_F(BirthdayParty, theBackKeyIsIgnoredDuringTheCameraMove) {
  load();
  click();
  // The camera starts at -10, so passing -9.9 catches the move just after it begins, well before
  // the clip's end at -4. The back key is blocked only for this stretch and works again by the
  // first photo.
  ASSERT_TRUE(runUntil([&] { return find("Room/Camera")->transform().localPosition().z > -9.9f; }, 20));
  EXPECT_FALSE(stack->backWithBack);
  waitFor("photo");
  EXPECT_TRUE(stack->backWithBack);
}

TEST_F(BirthdayParty, theLightIsHeldAtTheGiftTimeWhileTheCandleWaitsAndFollowsTheClockAfter) {
  load();
  // The callback runs at the first photo. The held time is the scene's timeWhenDoGifts from there
  // on, but the lamp is still lit; by the candle the time is the same and only `lighted` has
  // changed.
  playUpToTheCandle([&] {
    EXPECT_EQ(room->fixedSeconds, 72000);
    EXPECT_TRUE(room->lighted);
  });
  EXPECT_EQ(room->fixedSeconds, 72000);  // dark at the gift time
  EXPECT_FALSE(room->lighted);
  EXPECT_TRUE(find("Room/Party/Candle")->activeSelf());
  EXPECT_TRUE(find("Room/Party/CakeIcons")->activeSelf());
  EXPECT_TRUE(find("Room/Party/Candle")->getComponent<game::InputObject>()->enabled());
  tapCandle();
  // Just over waitCandle (0.5), so the candle step has finished when the light, the candle and the
  // icons are checked.
  run(0.6);
  // The room's clock governs the light again (the lamp switch is the room's own from here).
  EXPECT_EQ(room->fixedSeconds, -1);
  EXPECT_FALSE(find("Room/Party/Candle")->activeSelf());
  EXPECT_FALSE(find("Room/Party/CakeIcons")->activeSelf());
  waitForTheRoom();
  // Checked a second time because the ending has run in between and must not hold the light again.
  EXPECT_EQ(room->fixedSeconds, -1);
}

TEST_F(BirthdayParty, theBabyWaitsInTurnBeforeEachPresentAndRejoicesAfter) {
  load();
  // Copies the six flags in a fixed order: birthday, first wait, second wait, open, whistle,
  // candle. Comparing all of them at once also catches a flag that an earlier task left on.
  auto pose = [&] {
    const auto s = baby->state();
    return std::vector<bool>{s.birthday,     s.birthdayWait1,   s.birthdayWait2,
                             s.birthdayOpen, s.birthdayWirstle, s.birthdayCandle};
  };
  click();
  waitFor("photo");
  EXPECT_EQ(pose(), (std::vector<bool>{true, false, false, false, false, false}));
  EXPECT_TRUE(baby->object().parent() == find("Room/Party/Seat"));
  signal("shot");
  waitFor("whistle");
  tapWhistle();
  waitFor("photo");
  // The whistle pose lasts through the second photo and is gone by the first present, where the
  // first wait replaces it.
  EXPECT_EQ(pose(), (std::vector<bool>{true, false, false, false, true, false}));
  EXPECT_FALSE(find("Room/Party/Whistle")->activeSelf());
  signal("shot");
  waitFor("present 1");
  EXPECT_EQ(pose(), (std::vector<bool>{true, true, false, false, false, false}));
  EXPECT_TRUE(find("Room/Party/Present1/Icons")->activeSelf());
  signal("draggedObject");
  waitFor("present 1 viewer");
  auto* viewer = find("Room/GiftViewer")->getComponent<game::ObjectViewer>();
  auto* gifts = find("Room/GiftButton")->getComponent<game::GiftAction>();
  // The viewer and the gift button are lent to the present only while its viewer task runs: the
  // viewer gets the present's own collider and the gift button is made to give Teddy. Both must be
  // null again once the viewer closes, or they would stay tied to the party.
  EXPECT_EQ(viewer->reference.get(), find("Room/Party/Present1/Ref")->getComponent<engine::SphereCollider>());
  EXPECT_EQ(gifts->forceGift.get(), find("Room/Teddy")->getComponent<game::ObjectViewerInfo>());
  EXPECT_FALSE(find("Room/Party/Present1/Icons")->activeSelf());
  signal("objectRectractShow");
  // A single frame, because the open pose lasts only until the next present is asked for; waiting
  // for "present 2" first would find the second wait pose instead.
  steps(1);
  EXPECT_EQ(pose(), (std::vector<bool>{true, false, false, true, false, false}));
  EXPECT_EQ(viewer->reference.get(), nullptr);
  EXPECT_EQ(gifts->forceGift.get(), nullptr);
  EXPECT_FALSE(find("Room/Party/Present1/Pack")->activeSelf());
  EXPECT_TRUE(find("Room/Party/Present1/Gift")->activeSelf());
  waitFor("present 2");
  EXPECT_EQ(pose(), (std::vector<bool>{true, false, true, false, false, false}));
  signal("draggedObject");
  waitFor("present 2 viewer");
  signal("objectRectractShow");
  waitFor("photo");
  EXPECT_EQ(pose(), (std::vector<bool>{true, false, false, false, false, false}));
  signal("shot");
  waitFor("candle");
  tapCandle();
  // The candle pose has to be read before the ending finishes, since the restored room clears
  // every flag.
  steps(1);
  EXPECT_EQ(pose(), (std::vector<bool>{true, false, false, false, false, true}));
  waitForTheRoom();
  EXPECT_EQ(pose(), (std::vector<bool>{false, false, false, false, false, false}));
  // The presents are wrapped again for another party.
  EXPECT_TRUE(find("Room/Party/Present1/Pack")->activeSelf());
  EXPECT_FALSE(find("Room/Party/Present1/Gift")->activeSelf());
}

TEST_F(BirthdayParty, thePhotoTaskPointsThePhotoButtonAtTheParty) {
  load();
  click();
  waitFor("photo");
  auto* gui = find("Room")->getComponent<game::GUIInfo>();
  // With the party as receiver, a real photo would report to the same object that signal("shot")
  // addresses here.
  EXPECT_EQ(find("Room/Photo")->getComponent<game::ButtonShot>()->receiver.get(), find("Room/Birthday"));
  EXPECT_TRUE(gui->withPhotos);
  EXPECT_EQ(gui->place, game::GUIState::Place::Birthday);
  // The scene has the hand disabled, so it is the photo task that turned it on, and the same task
  // must turn it off again below.
  EXPECT_TRUE(find("Room/Hand")->getComponent<game::MoveHandBase>()->enabled());
  signal("shot");
  waitFor("whistle");
  EXPECT_EQ(find("Room/Photo")->getComponent<game::ButtonShot>()->receiver.get(), nullptr);
  EXPECT_FALSE(gui->withPhotos);
  EXPECT_FALSE(find("Room/Hand")->getComponent<game::MoveHandBase>()->enabled());
}

// ---- The flame ----

class BirthdayFlame : public testing_support::WorldFixture {};

// `random` is an optional that stays empty while the object is inactive, however many frames pass,
// and is filled by the first frame after activation.
TEST_F(BirthdayFlame, itDrawsNoSeedUntilFirstActive) {
  loadScene(R"({"objects": [{"name": "Flame", "active": false,
      "components": [{"type": "Light"}, {"type": "ManipulateFlameBirthday"}]}]})");
  steps(2);
  auto* flame = testing_support::objectAt(world(), "Flame")->getComponent<game::ManipulateFlameBirthday>();
  EXPECT_FALSE(flame->random.has_value());
  flame->object().setActive(true);
  steps(1);
  EXPECT_TRUE(flame->random.has_value());
}

// The bounds fit a factor blended as old * weight + draw * (1 - weight), with draws spread evenly
// over 0 to 1. At weight 0 the change is the distance between two draws, 1/3 on average, inside
// 0.25 to 0.42. At 0.95 a step can't exceed 0.05 and averages far less, hence the limit of 0.03.
// The bounds leave room because 400 frames only estimate the mean.
TEST_F(BirthdayFlame, theWeightOfTheOldFactorSetsHowFastItFlickers) {
  struct Case {
    float weight;
    double least, most;  // bounds of the mean change of the factor from frame to frame
  };
  for (const Case c : {Case{0.0f, 0.25, 0.42}, Case{0.2f, 0.2, 0.34}, Case{0.95f, 0.0, 0.03}}) {
    SCOPED_TRACE(c.weight);
    // A new world for each case, so no flame or old factor carries over from the weight before.
    restartWorld();
    const std::string w = std::to_string(c.weight);
    // Black to white makes the red channel equal to the colour factor, and 2 to 4 makes the
    // intensity 2 + 2 * factor, so both factors can be read back from the light.
    loadScene(R"({"objects": [{"name": "Flame", "components": [{"type": "Light"}, {"type": "ManipulateFlameBirthday",
        "colorA": [0, 0, 0, 1], "colorB": [1, 1, 1, 1], "lightA": 2, "lightB": 4,
        "oldColorWeight": )" +
              w + R"(, "oldLightWeight": )" + w + "}]}]}");
    auto* light = testing_support::objectAt(world(), "Flame")->getComponent<engine::Light>();
    // The first frame replaces the values the light was created with. Sampling before it would
    // count that jump as flicker.
    steps(1);
    double colourChange = 0, lightChange = 0;
    float colour = light->color.r, intensity = light->intensity;
    const int frames = 400;
    for (int i = 0; i < frames; ++i) {
      steps(1);
      // The factor lies in [0, 1), which is why the lower bounds include their limit and the upper
      // ones don't.
      ASSERT_GE(light->color.r, 0);
      ASSERT_LT(light->color.r, 1);
      ASSERT_GE(light->intensity, 2);
      ASSERT_LT(light->intensity, 4);
      colourChange += std::fabs(light->color.r - colour);
      // Halved to undo the range of 2 from lightA to lightB: a move from 2.5 to 3 is a change of
      // 0.25 in the factor, comparable with the red channel and the same bounds.
      lightChange += std::fabs(light->intensity - intensity) / 2;
      colour = light->color.r;
      intensity = light->intensity;
    }
    EXPECT_GE(colourChange / frames, c.least);
    EXPECT_LE(colourChange / frames, c.most);
    EXPECT_GE(lightChange / frames, c.least);
    EXPECT_LE(lightChange / frames, c.most);
  }
}

}  // namespace
