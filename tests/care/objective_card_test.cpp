// The objective announcement card: cards queued by paying objectives show one at a time on the shared card,
// the tap skips the intro and then starts the end, the icon flies away and comes back, and a card cut short
// gives everything back.
#include <gtest/gtest.h>

#include <string>

#include "care/objective_shower.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "objectives_fixture.h"
#include "text/internationalization_named_parameter.h"
#include "text/language_selector.h"

namespace {

using caretest::ObjectivesRoom;

// An objective whose inactive() a test switches.
class SwitchedObjective : public game::Objective {
 public:
  using Base = game::Objective;
  // Registers the flag as a JSON field, so a room can start with the objective already switched
  // off by writing "off": true.
  static void describe(engine::TypeBuilder<SwitchedObjective>& b) { b.field("off", &SwitchedObjective::off); }
  bool off = false;
  bool inactive() override { return off; }
};

// One announcing objective: a fixed, always open objective with its card (delay in seconds) below it.
std::string announcing(const std::string& name, float delay, const std::string& cardFields = "") {
  // The path is fixed text, so the objective has to sit directly under Room/Objectives, where
  // writeCardRoom() places it. The shower reference and the banner's path are both built from it.
  const std::string path = "Room/Objectives/" + name;
  // The card component starts disabled, which lets the tests read enabled() as the sign that its
  // turn has come. cardFields is pasted straight after the last field, so a non-empty value must
  // begin with a comma. The positions 7 and 3 are checked later as local x values, and the banner
  // starts inactive so that its activation proves the card showed it.
  return R"({"name": ")" + name + R"(", "components": [{"type": "ObjectiveSimple", "objectiveName": ")" + name +
         R"(", "baseObjective": true, "alwaysActive": true, "shower": ")" + path + R"(/Card"}],
      "children": [{"name": "Card", "components": [{"type": "ObjectiveShower", "enabled": false,
          "proxy": "Room/Proxy", "anim": "Room/Proxy", "animName": "Intro", "endAnimName": "Outro",
          "objectiveName": ")" +
         name + R"(", "icon": "pics/icon", "coins": "pics/coins", "points": "pics/points", "pointsPos": 7,
          "coinsPos": 3, "delay": )" +
         std::to_string(delay) + R"(, "showed": [")" + path + R"(/Card/Banner"], "hideAtEnd": ["Room/Leftover"],
          "inputs": ["Room/Proxy"], "skipInputs": ["Room/Skip"], "targetIcon": "Room/Flier",
          "targetPosition": "Room/Target", "referenceCameraTargetIcon": "Room/Camera")" +
         cardFields + R"(}],
        "children": [{"name": "Banner", "active": false}]}]})";
}

// Builds on the objectives room by adding a shared card with its animator, a camera and a flying
// icon. A test writes the room with writeCardRoom(), enters it, completes goals, and then drives
// the card through proxy()->act() and simulated time.
class ObjectiveCard : public ObjectivesRoom {
 protected:
  // The extra type has to be in the registry before a scene that names it in its JSON is loaded.
  void registerTestTypes(engine::Registry& r) override {
    ObjectivesRoom::registerTestTypes(r);
    r.add<SwitchedObjective>("SwitchedObjective");
  }
  void SetUp() override {
    // The named parameters are static and outlive a test, so they are cleared here and again in
    // TearDown(). Otherwise a name published by one card could satisfy a check in another test.
    game::InternationalizationNamedParameter::resetValues();
    for (const char* pic : {"pics/icon", "pics/coins", "pics/points"})
      writeResource(pic, R"({"kind": "renderTexture", "width": 4, "height": 4})");
    // The intro ends with its event at 1 s; the end moves the fly progress from 0 to 1 over 1 s, then ends.
    writeResource("intro", R"({"kind": "clip", "length": 1, "wrapMode": "ClampForever",
        "events": [{"time": 1, "function": "animationEnded"}]})");
    // The curve drives the proxy's position field and moves no transform itself. The flight can
    // therefore be checked against proxy()->position at whatever moment a frame lands on.
    writeResource("outro", R"({"kind": "clip", "length": 1, "wrapMode": "ClampForever",
        "events": [{"time": 1, "function": "endAnimationEnded"}],
        "curves": [{"path": "", "property": "ObjectiveShowerProxy.position", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}]})");
    // The state names must equal the cards' animName and endAnimName. The default Idle state has
    // no clip, so neither end event can fire before a card starts its intro.
    writeResource("card", R"({"kind": "animatorController", "layers": [{"name": "Base", "stateMachine": {
        "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Intro", "clip": "intro"},
                                           {"name": "Outro", "clip": "outro"}]}}]})");
    at(2024, 5, 1, 10);
  }
  void TearDown() override {
    game::InternationalizationNamedParameter::resetValues();
    ObjectivesRoom::TearDown();
  }

  // The room: its input stack, the shared card, the flying icon and its target, and the objectives.
  void writeCardRoom(const std::string& objectives, const std::string& extraObjects = "") {
    writeResource("data", kStore);
    // Coins and Frame start inactive while Points starts active, so the checks on the first two
    // see a real change. extraObjects follows the closing brace of the proxy and must begin with a
    // comma, while objectives fills an array of its own and needs none.
    writeScene("Room", R"({"objects": [{"name": "Room", "components": [{"type": "SwapScene", "sceneName": "Room"}],
        "children": [
          {"name": "Inputs", "components": [{"type": "InputStack"}]},
          {"name": "Skip", "components": [{"type": "InputObject"}]},
          {"name": "Leftover"},
          {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
          {"name": "Target", "position": [1, 1, 0]},
          {"name": "Flier", "position": [2, 3, 5], "scale": [2, 2, 2]},
          {"name": "Proxy", "components": [{"type": "InputObject"}, {"type": "Animator", "controller": "card"},
              {"type": "ObjectiveShowerProxy", "icon": "Room/Proxy/Icon", "coins": "Room/Proxy/Coins",
               "points": "Room/Proxy/Points", "coinsElement": "Room/Proxy/Coins", "coinsPos": "Room/Proxy/Coins",
               "pointsPos": "Room/Proxy/Points", "objects": ["Room/Proxy/Frame"]}],
           "children": [{"name": "Icon", "components": [{"type": "MeshRenderer"}]},
                        {"name": "Coins", "active": false, "components": [{"type": "MeshRenderer"}]},
                        {"name": "Points", "components": [{"type": "MeshRenderer"}]},
                        {"name": "Frame", "active": false}]})" +
                           extraObjects + R"(,
          {"name": "Objectives", "components": [{"type": "ObjectiveManager", "scene": "Room"}],
           "children": [)" +
                           objectives + "]}]}]}");
    writeScene("Elsewhere", R"({"objects": [{"name": "Hall"}]})");
  }

  // Declaring this overload hides the base's at(), which sets the clock. The using declaration
  // below brings it back, so both forms can be called from the tests.
  engine::Object* at(const std::string& path) { return testing_support::objectAt(current(), path); }
  using ObjectivesRoom::at;
  // The lookup is dereferenced unchecked, so the objective and its card must still exist. A test
  // that destroys Room/Objectives has to use other means afterwards.
  game::ObjectiveShower* card(const std::string& objective) {
    return at("Room/Objectives/" + objective + "/Card")->getComponent<game::ObjectiveShower>();
  }
  game::ObjectiveShowerProxy* proxy() { return at("Room/Proxy")->getComponent<game::ObjectiveShowerProxy>(); }
  game::InputStack* inputs() { return at("Room/Inputs")->getComponent<game::InputStack>(); }
  // Null means that no main texture is set, which is how the tests see that a picture was not
  // loaded or was let go.
  std::shared_ptr<engine::Texture> textureOf(const std::string& path) {
    return at(path)->getComponent<engine::MeshRenderer>()->material()->mainTexture();
  }
  // The input objects the stack serves in exclusive mode, by object name.
  std::vector<std::string> served() {
    std::vector<std::string> names;
    // Empty references are skipped and the list's order is kept, so the result can be compared
    // with a literal list of names.
    for (const auto& io : inputs()->exclusiveObjects)
      if (io) names.push_back(io->object().name());
    return names;
  }
  // Frames until the card's show has begun (at most `seconds`).
  bool untilShowing(const std::string& objective, double seconds = 10) {
    // The check comes before the step, so a card that is already showing costs no simulated time.
    // The check after the loop covers the last step.
    for (double t = 0; t < seconds; t += 0.05) {
      if (card(objective)->showing()) return true;
      current().step(0.05);
    }
    return card(objective)->showing();
  }
  // Taps through one card: skips its intro, starts its end, and lets the end run out.
  void tapThrough() {
    // The card must be showing and still in its intro, since the first tap is meant to skip it and
    // would otherwise count as the closing one. The outro ends after 1 s, so waiting 1.2 s leaves
    // room for frame rounding.
    proxy()->act();
    step();
    proxy()->act();
    wait(1.2);
  }
};

// Both goals are completed before any card starts, so the queue holds two records. The two cards
// share one proxy, and the second may take it only after the first has ended.
TEST_F(ObjectiveCard, cardsQueuedTogetherShowOneAtATimeInOrderEvenWithADelay) {
  writeCardRoom(announcing("Feed", 0.5f) + ", " + announcing("Wash", 0.5f));
  enterRoom();
  goal("Feed")->tryDone();
  goal("Wash")->tryDone();
  ASSERT_EQ(day()->showObjectives.size(), 2u);

  // enabled() turns true when the card's turn begins, before its delay runs, whereas showing()
  // turns true only after the delay. The checks that follow need the gap between the two.
  ASSERT_TRUE(runUntil([&] { return card("Feed")->enabled(); }, 5));
  // During the first card's delay the input stack is still in its base condition: the second card waits all the
  // same.
  EXPECT_TRUE(inputs()->isInBasecondition());
  // 0.3 s is less than the 0.5 s delay, so Feed is enabled but not yet shown. An idle input stack
  // alone must not let Wash start.
  wait(0.3);
  EXPECT_FALSE(card("Wash")->enabled());
  ASSERT_TRUE(untilShowing("Feed"));
  EXPECT_EQ(proxy()->shower.get(), card("Feed"));
  EXPECT_TRUE(at("Room/Objectives/Feed/Card/Banner")->activeSelf());
  // While the intro plays, only the skip input is served. The card's own input takes over once the
  // intro has ended.
  EXPECT_EQ(served(), std::vector<std::string>{"Skip"});
  EXPECT_FALSE(inputs()->isInBasecondition());

  tapThrough();
  EXPECT_FALSE(card("Feed")->enabled());
  EXPECT_FALSE(at("Room/Objectives/Feed/Card/Banner")->activeSelf());
  ASSERT_TRUE(untilShowing("Wash")) << "the second card follows once the first has ended";
  EXPECT_EQ(proxy()->shower.get(), card("Wash"));
  tapThrough();
  EXPECT_FALSE(card("Wash")->enabled());
  EXPECT_EQ(proxy()->shower.get(), nullptr);
  EXPECT_TRUE(inputs()->isInBasecondition());
  EXPECT_TRUE(day()->showObjectives.empty());
}

TEST_F(ObjectiveCard, aTapDuringTheIntroReachesTheTapStateAndTheSecondTapEndsTheCardWithTheIconFlight) {
  writeCardRoom(announcing("Feed", 0));
  enterRoom();
  goal("Feed")->tryDone();
  ASSERT_TRUE(untilShowing("Feed"));
  game::ObjectiveShower* feed = card("Feed");
  // The published value is "ShowerName" followed by the card's objectiveName.
  EXPECT_EQ(game::InternationalizationNamedParameter::getValue("ShowerNameParameter"), "ShowerNameFeed");
  EXPECT_TRUE(at("Room/Proxy/Frame")->activeSelf());
  EXPECT_EQ(textureOf("Room/Proxy/Icon")->name(), "pics/icon");
  EXPECT_EQ(textureOf("Room/Proxy/Points")->name(), "pics/points");
  EXPECT_FLOAT_EQ(at("Room/Proxy/Points")->transform().localPosition().x, 7);
  EXPECT_FALSE(at("Room/Proxy/Coins")->activeSelf()) << "showCoins is off";
  EXPECT_EQ(textureOf("Room/Proxy/Coins"), nullptr) << "no coin texture is loaded";

  step(3);  // well inside the 1 s intro
  ASSERT_FALSE(feed->ended);
  proxy()->act();
  // Here ended means that the intro is over, not that the card is. It is checked with no frame in
  // between, so the first act() must set it within the call itself.
  EXPECT_TRUE(feed->ended) << "the jump to the intro's end reaches the tap state";
  EXPECT_EQ(served(), std::vector<std::string>{"Proxy"});
  step(2);
  EXPECT_TRUE(feed->enabled()) << "the card waits for its tap";

  proxy()->act();
  // An empty list with exclusive mode still on means that no input object is served while the
  // outro plays, so a further tap cannot start the end twice.
  EXPECT_TRUE(served().empty());
  EXPECT_TRUE(inputs()->exclusiveMode);
  wait(0.5);
  // Halfway through the end the icon is halfway to its target (the top right corner of the screen, as far from
  // the camera as the icon is deep), at half its scale.
  const engine::Vec3 start(2, 3, 5);
  const engine::Vec3 target =
      at("Room/Camera")
          ->getComponent<engine::Camera>()
          ->screenToWorldPoint(engine::Vec3(current().app().screenWidth, current().app().screenHeight, 5));
  // The progress is read back, not assumed to be 0.5, because frames need not land exactly on the
  // half second. The bounds make sure that the flight is really under way. At t = 0.5 the scale
  // would be 2 * (1 - 0.5) = 1.
  const float t = proxy()->position;
  ASSERT_GT(t, 0.2f);
  ASSERT_LT(t, 0.8f);
  const engine::Vec3 p = at("Room/Flier")->transform().position();
  const engine::Vec3 expected = start + (target - start) * t;
  EXPECT_NEAR(p.x, expected.x, 1e-3f);
  EXPECT_NEAR(p.y, expected.y, 1e-3f);
  EXPECT_NEAR(p.z, expected.z, 1e-3f);
  EXPECT_NEAR(at("Room/Flier")->transform().localScale().x, 2 * (1 - t), 1e-3f);

  // Together with the earlier 0.5 s this makes 1.3 s, past the outro's end event at 1 s.
  wait(0.8);
  EXPECT_FALSE(feed->enabled());
  EXPECT_FALSE(inputs()->exclusiveMode);
  // The comparison is exact because the recorded start is put back, not computed from the flight.
  EXPECT_EQ(at("Room/Flier")->transform().position(), engine::Vec3(2, 3, 5)) << "the icon is back";
  EXPECT_EQ(at("Room/Flier")->transform().localScale(), engine::Vec3(2, 2, 2));
  EXPECT_EQ(textureOf("Room/Proxy/Icon"), nullptr);
  EXPECT_FALSE(at("Room/Proxy/Frame")->activeSelf());
}

// No tap is made here. The clip's own event at 1 s has to set the same state as a skip does, and
// 1.2 s is enough to pass it.
TEST_F(ObjectiveCard, theIntrosOwnEndEventAlsoReachesTheTapStateAndShowsTheCoins) {
  writeCardRoom(announcing("Feed", 0, R"(, "showCoins": true)"));
  enterRoom();
  goal("Feed")->tryDone();
  ASSERT_TRUE(untilShowing("Feed"));
  EXPECT_TRUE(at("Room/Proxy/Coins")->activeSelf());
  EXPECT_EQ(textureOf("Room/Proxy/Coins")->name(), "pics/coins");
  EXPECT_FLOAT_EQ(at("Room/Proxy/Coins")->transform().localPosition().x, 3);
  wait(1.2);
  EXPECT_TRUE(card("Feed")->ended);
  EXPECT_EQ(served(), std::vector<std::string>{"Proxy"});
}

TEST_F(ObjectiveCard, cardsCutShortWithTheirEngineStayQueuedAndHoldNothing) {
  writeCardRoom(announcing("Feed", 0) + ", " + announcing("Wash", 0));
  enterRoom();
  goal("Feed")->tryDone();
  goal("Wash")->tryDone();
  ASSERT_TRUE(untilShowing("Feed"));
  proxy()->act();  // the intro is over: the icon's start is recorded
  game::ObjectiveManager::ObjectiveData* queue = day();
  // The engine goes with its cards, as at the end of the room scene; the record stays, as the save store does.
  current().destroy(at("Room/Objectives"));
  step();
  // Feed was already showing, yet its record is still there: a record leaves the queue when its
  // card finishes, not when it starts.
  ASSERT_EQ(queue->showObjectives.size(), 2u) << "nothing is lost: the next engine shows both";
  EXPECT_EQ(queue->showObjectives.front().objectiveName, "Feed");
  EXPECT_TRUE(inputs()->isInBasecondition()) << "nothing holds the room's inputs";
  EXPECT_EQ(proxy()->shower.get(), nullptr);
  EXPECT_FALSE(at("Room/Proxy/Frame")->activeSelf());
  EXPECT_EQ(at("Room/Flier")->transform().position(), engine::Vec3(2, 3, 5));
}

TEST_F(ObjectiveCard, aCardTakenDownBeforeItsEndGivesTheInputsAndTheProxyBackAndNeverShowsLate) {
  writeCardRoom(announcing("Feed", 0) + ", " + announcing("Wash", 2));
  enterRoom();
  goal("Feed")->tryDone();
  ASSERT_TRUE(untilShowing("Feed"));
  // Only the card's object goes down while the engine lives on. The checks on the inputs, the
  // proxy and the frame follow without a step, so all of them must be given back within this call.
  at("Room/Objectives/Feed/Card")->setActive(false);
  EXPECT_TRUE(inputs()->isInBasecondition());
  EXPECT_EQ(proxy()->shower.get(), nullptr);
  EXPECT_FALSE(at("Room/Proxy/Frame")->activeSelf());
  // The record may go at once or within a second. Unlike a card lost together with its engine, one
  // taken down alone counts as finished.
  EXPECT_TRUE(day()->showObjectives.empty() || runUntil([&] { return day()->showObjectives.empty(); }, 1));

  // A card disabled during its delay cancels its pending show.
  goal("Wash")->tryDone();
  ASSERT_TRUE(runUntil([&] { return card("Wash")->enabled(); }, 5));
  card("Wash")->setEnabled(false);
  // 3 s is longer than the card's 2 s delay, so a show still pending would have appeared by now.
  wait(3);
  EXPECT_FALSE(card("Wash")->showing());
  EXPECT_TRUE(inputs()->isInBasecondition());
}

TEST_F(ObjectiveCard, aCardWithoutItsSharedCardIsReportedAndTheNextOneStillShows) {
  std::string bare = announcing("Feed", 0);
  // Cuts the proxy field out of the card's JSON. The text must match announcing() exactly: if it
  // is not found, replace() gets npos and throws, so a changed layout cannot pass unnoticed.
  bare.replace(bare.find(R"("proxy": "Room/Proxy", )"), std::string(R"("proxy": "Room/Proxy", )").size(), "");
  writeCardRoom(bare + ", " + announcing("Wash", 0));
  enterRoom();
  goal("Feed")->tryDone();
  goal("Wash")->tryDone();
  // Waits for Wash because Feed can never show without a proxy. Reaching this point proves that
  // the broken card did not block the queue.
  ASSERT_TRUE(untilShowing("Wash"));
  bool reported = false;
  for (const auto& l : log.lines())
    reported |= l.text.find("ObjectiveShower on \"Card\": no proxy") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_FALSE(card("Feed")->enabled());
}

struct Variants {
  std::vector<std::string> languages;  // of the card's variants, in component order
  // -1 when no variant fits, in which case none of the variant objects may be shown.
  int chosen;                          // the index of the variant used
};

class CardLanguage : public ObjectiveCard, public testing::WithParamInterface<Variants> {};

TEST_P(CardLanguage, theCurrentLanguagesVariantElseTheLastDefaultOne) {
  // The language state is static and must be cleared before the room loads, so that Italian is
  // chosen afresh for this case.
  game::Internationalize::reset();
  world().app().systemLanguage = "Italian";
  writeResource("internationalization", R"({"object": {"name": "tree", "components": [
      {"type": "LanguageSelector", "languageDataString": ""},
      {"type": "LanguageEntry", "language": "tree/Italian", "branch": "tree/It", "defaultLanguage": true}],
      "children": [{"name": "Italian", "components": [{"type": "Language", "lang": "Italian"}]},
                   {"name": "It", "components": [{"type": "InternationalizationGroup"}]}]}})");
  std::string variants, objects;
  for (size_t i = 0; i < GetParam().languages.size(); ++i) {
    const std::string name = "V" + std::to_string(i);
    // Each variant shows an object of its own, V0, V1 and so on, so the object that becomes active
    // tells which variant was chosen.
    variants += R"(, {"type": "ObjectiveShowerLanguage", "language": ")" + GetParam().languages[i] +
                R"(", "showed": ["Room/)" + name + R"("]})";
    objects += R"(, {"name": ")" + name + R"(", "active": false})";
  }
  std::string feed = announcing("Feed", 0);
  // Finds the end of the card's component list, which is the one followed by the Banner child, and
  // replaces its two characters "}]" with "}", the variants and "]". The variants thus join the
  // card's own components. The line break and indentation must match announcing().
  feed.replace(feed.find(R"(}],
        "children": [{"name": "Banner")"),
               2, "}" + variants + "]");
  writeCardRoom(feed, objects);
  enterRoom();
  goal("Feed")->tryDone();
  ASSERT_TRUE(untilShowing("Feed"));
  // With chosen at -1 no index can match, so each object has to be inactive.
  for (size_t i = 0; i < GetParam().languages.size(); ++i)
    EXPECT_EQ(at("Room/V" + std::to_string(i))->activeSelf(), static_cast<int>(i) == GetParam().chosen) << i;
  tapThrough();
  for (size_t i = 0; i < GetParam().languages.size(); ++i) EXPECT_FALSE(at("Room/V" + std::to_string(i))->activeSelf());
  game::Internationalize::reset();
}

// In order: a matching language beats the default; without a match the last default wins, 2 and
// not 0; of two matches the first wins; and with neither a match nor a default nothing is chosen.
INSTANTIATE_TEST_SUITE_P(ObjectiveCard, CardLanguage,
                         testing::Values(Variants{{"", "Italian", "French"}, 1}, Variants{{"", "French", ""}, 2},
                                         Variants{{"Italian", "", "Italian"}, 0}, Variants{{"French"}, -1}));

TEST_F(ObjectiveCard, aRowOfAnInactiveObjectiveIsHiddenUntilItBecomesActive) {
  writeCardRoom(caretest::objective("SwitchedObjective", "Walk", R"("baseObjective": true, "off": true)"),
                R"(, {"name": "Row"}, {"name": "Watch", "components": [{"type": "HideWithObjectiveInactive",
        "target": "Room/Row", "checkingTime": 2, "objective": "Room/Objectives/Walk"}]})");
  enterRoom();
  auto* walk = goal<SwitchedObjective>("Walk");
  EXPECT_FALSE(at("Room/Row")->activeSelf());
  walk->off = false;
  // The check runs every 2 s. After 0.5 s the row still has its old state, and 2 s later, at 2.5
  // s, one check has passed.
  wait(0.5);
  EXPECT_FALSE(at("Room/Row")->activeSelf()) << "not before the next check";
  wait(2);
  EXPECT_TRUE(at("Room/Row")->activeSelf());
  walk->off = true;
  at("Room/Watch")->getComponent<game::HideWithObjectiveInactive>()->ForceUpdate();
  EXPECT_FALSE(at("Room/Row")->activeSelf()) << "a forced check runs at once";
}

}  // namespace
