// The crawl game in the mini-game frame: the room set aside behind the fade and put back on return, the
// path with its falls waiting for a drag, the win counted on the run objective with the book opened on
// return, the time-out, the time bar's layout and the draw of the fall points.
#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <vector>

#include "baby/character_base.h"
#include "care/objective_crawling.h"
#include "controls/bar_drag_info.h"
#include "engine/animation/animation.h"
#include "engine/device/input.h"
#include "engine/render/immediate_gui.h"
#include "input/input_stack.h"
#include "minigames/crawl_action.h"
#include "objects/play_animation.h"
#include "scene/back_stack.h"
#include "scene/fullscreen_fade.h"
#include "scene/scene_fixture.h"
#include "sequences/help_action.h"

namespace {

using game::CrawlAction;

// Hears the game's entry messages and the book bar's click, in order.
class Heard : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<Heard>& b) {
    b.method("startPlayAnimationUse", &Heard::startPlayAnimationUse).method("ButtonClicked", &Heard::ButtonClicked);
  }
  std::vector<std::string> seen;
  void startPlayAnimationUse(bool back) { seen.push_back(back ? "exit" : "entry"); }
  void ButtonClicked(engine::Object* button) { seen.push_back("book " + (button ? button->name() : "?")); }
};

class CrawlGame : public scenetest::SceneTest {
 protected:
  void registerTestTypes(engine::Registry& r) override {
    SceneTest::registerTestTypes(r);
    r.add<Heard>("Heard");
  }
  // The room: a camera whose half-second clip moves it to the pad, the veil, the baby in its nest, an item
  // bar, a lamp the game hides, the help button; the pad with its 40 s path clip, one seat, the game's props
  // (hidden in the room), an on-screen back control and the drag input; the pad's entry, the game and its
  // objective, the book bar and its button.
  void SetUp() override {
    SceneTest::SetUp();
    service("TouchManager", "GestureManager");  // the gesture library: fingers reach the drag through it
    writeResource("padCamera", R"({"kind": "clip", "length": 0.5, "curves": [
        {"path": "", "property": "localPosition.x", "keys": [[0, 0, 0, 0], [0.5, 3, 0, 0]]}]})");
    writeResource("path", R"({"kind": "clip", "length": 40, "wrapMode": "ClampForever"})");
    writeResource("barPicture", R"({"kind": "renderTexture", "width": 8, "height": 2})");
    writeResource("indicator", R"({"kind": "renderTexture", "width": 3, "height": 2})");
    loadScene(rootScene("Room", "", inputStackChild() + R"(,
        {"name": "Camera", "components": [{"type": "Camera"}, {"type": "DragGesture"}, {"type": "TwoFingersGestures"},
            {"type": "CameraRotation"}, {"type": "Animation", "clips": ["padCamera"], "playAutomatically": false}]},
        {"name": "Veil", "components": [{"type": "FullscreenFade"}]},
        {"name": "Nest", "children": [{"name": "Baby", "position": [1, 2, 3], "components": [{"type": "CharacterBase"}]}]},
        {"name": "Bar", "components": [{"type": "BarDragInfo"}]},
        {"name": "Lamp"},
        {"name": "Help", "components": [{"type": "HelpAction"}]},
        {"name": "Pad", "components": [{"type": "Animation", "clips": ["path"], "playAutomatically": false}],
         "children": [
            {"name": "Seat", "position": [5, 0, 0]},
            {"name": "Props", "active": false},
            {"name": "BackControl", "components": [{"type": "InputObject"}]},
            {"name": "Drag", "components": [{"type": "InputObject"}, {"type": "DragGesture", "sendPing": true, "enabled": false},
                {"type": "CrawlDragAction"}]}]},
        {"name": "Entry", "components": [{"type": "PlayAnimationUse", "objectToAnimate": "Room/Camera",
            "animationClip": "padCamera", "endReceiver": "Room/Game", "cameraRotation": "Room/Camera"}]},
        {"name": "Objective", "components": [{"type": "ObjectiveCrawling"}]},
        {"name": "Book", "components": [{"type": "Heard"}], "children": [{"name": "BookButton", "components": [{"type": "MyButton"}]}]},
        {"name": "Game", "components": [{"type": "Heard"}, {"type": "CrawlAction",
            "child": "Room/Nest/Baby", "backTarget": "Room/Nest", "targets": ["Room/Pad/Seat"], "fadeCamera": "Room/Veil",
            "helpAction": "Room/Help", "bars": ["Room/Bar"], "hideObjects": ["Room/Lamp"], "showObjects": ["Room/Pad/Props"],
            "inputs": ["Room/Pad/BackControl", "Room/Pad/Drag"], "playAnimation": {"object": "Room/Entry", "component": "PlayAnimationUse"},
            "objective": "Room/Objective", "bookBar": "Room/Book", "bookButton": "Room/Book/BookButton",
            "animationName": "path", "anim": "Room/Pad", "speed": 0.1, "action": "Room/Pad/Drag",
            "input": {"object": "Room/Pad/Drag", "component": "DragGesture"},
            "bar": "barPicture", "babyIndicator": "indicator", "timeIndicator": "indicator"}]})"),
              "Room");
    ASSERT_EQ(errorLines(), "");
    steps(1);
    entry = world().find("Room/Entry")->getComponent<game::PlayAnimationUse>();
    game = world().find("Room/Game")->getComponent<CrawlAction>();
    heard = world().find("Room/Game")->getComponent<Heard>();
    book = world().find("Room/Book")->getComponent<Heard>();
    baby = world().find("Room/Nest/Baby")->getComponent<game::CharacterBase>();
    babyObject = world().find("Room/Nest/Baby");
    bar = world().find("Room/Bar")->getComponent<game::BarDragInfo>();
    veil = world().find("Room/Veil")->getComponent<game::FullscreenFade>();
    help = world().find("Room/Help")->getComponent<game::HelpAction>();
    objective = world().find("Room/Objective")->getComponent<game::ObjectiveCrawling>();
    drag = world().find("Room/Pad/Drag")->getComponent<game::CrawlDragAction>();
    dragInput = world().find("Room/Pad/Drag")->getComponent<game::DragGesture>();
    camera = world().find("Room/Camera");
    lamp = world().find("Room/Lamp");
    props = world().find("Room/Pad")->findPath("Props");
    stack = game::BackStack::getBackStack();
    inputs = game::SwapScene::GetScene()->inputStack();
    ASSERT_TRUE(entry && game && baby && bar && veil && objective && drag && stack && inputs && props);
    game->r = engine::Random(7);  // the seat and the fall points are the same in every run
  }

  void run(double seconds) {
    runUntil([] { return false; }, seconds);
  }
  bool fallen() const { return baby->state().crawlingDown || baby->state().crawlingUpDown; }
  // Whether the game waits for the player's drag (the fall's own second is over).
  bool waitsForDrag() {
    if (!fallen()) return false;
    const float down = game->currentPosition;
    run(1.2);
    return fallen() && game->currentPosition == down;
  }
  // A finger across the screen, in six frames.
  void playerDrags() {
    engine::Input& device = world().service<engine::Input>();
    const engine::Vec2 from{300, 900}, to{800, 900};
    device.touchDown(0, from);
    world().step(0.05);
    for (int i = 1; i <= 6; ++i) {
      device.touchMove(0, from + (to - from) * (static_cast<float>(i) / 6));
      world().step(0.05);
    }
    device.touchUp(0);
    world().step(0.05);
  }
  bool atZeroUnder(const char* parent) {
    return babyObject->parent() == world().find(parent) && babyObject->transform().localPosition() == engine::Vec3(0);
  }

  game::PlayAnimationUse* entry = nullptr;
  CrawlAction* game = nullptr;
  Heard* heard = nullptr;
  Heard* book = nullptr;
  game::CharacterBase* baby = nullptr;
  engine::Object* babyObject = nullptr;
  game::BarDragInfo* bar = nullptr;
  game::FullscreenFade* veil = nullptr;
  game::HelpAction* help = nullptr;
  game::ObjectiveCrawling* objective = nullptr;
  game::CrawlDragAction* drag = nullptr;
  game::DragGesture* dragInput = nullptr;
  engine::Object* camera = nullptr;
  engine::Object* lamp = nullptr;
  engine::Object* props = nullptr;
  game::BackStack* stack = nullptr;
  game::InputStack* inputs = nullptr;
};

TEST_F(CrawlGame, aGameEnteredAndLeftBehindItsFadeGivesTheRoomBackAsItWas) {
  entry->act();
  ASSERT_TRUE(runUntil([&] { return entry->ended; }, 2));
  // The entry's end: only the game's inputs, and the back key off; the screen goes black.
  EXPECT_TRUE(inputs->exclusiveMode);
  EXPECT_EQ(inputs->exclusiveObjects.size(), 2u);
  EXPECT_FALSE(stack->backWithBack);
  EXPECT_TRUE(babyObject->parent() == world().find("Room/Nest"));  // moved only on the black screen
  ASSERT_TRUE(runUntil([&] { return veil->factor() >= 1; }, 2));
  world().step(0.05);
  EXPECT_TRUE(atZeroUnder("Room/Pad/Seat"));
  EXPECT_FLOAT_EQ(bar->expansion, 0);
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_TRUE(props->activeSelf());
  EXPECT_FALSE(help->actived);
  EXPECT_TRUE(dragInput->enabled());
  EXPECT_TRUE(baby->state().crawling && baby->state().crawlingStop);
  ASSERT_TRUE(runUntil([&] { return veil->factor() <= 0; }, 2));
  EXPECT_TRUE(game->showBars);

  // The player leaves through the back control: the exit clip plays while the screen goes black and back.
  run(4);
  stack->goBack();
  ASSERT_TRUE(runUntil([&] { return entry->ended && veil->factor() <= 0 && game->ended; }, 5));
  run(1);
  EXPECT_TRUE(atZeroUnder("Room/Nest"));
  EXPECT_TRUE(baby->state().crawling == false && !baby->state().crawlingStop && !fallen());
  EXPECT_FLOAT_EQ(bar->expansion, 1);
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_FALSE(props->activeSelf());
  EXPECT_TRUE(help->actived);
  EXPECT_FALSE(dragInput->enabled());
  EXPECT_TRUE(inputs->isInBasecondition());
  EXPECT_TRUE(stack->backWithBack);
  EXPECT_FALSE(stack->locked());
  EXPECT_NEAR(camera->transform().localPosition().x, 0, 1e-4);
  EXPECT_FALSE(game->showBars);
  // Leaving without a win pays nothing and opens no book.
  EXPECT_EQ(objective->timesInTheDay, 0);
  EXPECT_TRUE(book->seen.empty());
  EXPECT_THAT(heard->seen, testing::ElementsAre("entry", "exit"));
}

TEST_F(CrawlGame, aDragAtEveryFallCarriesTheBabyToTheWinWhichCountsOneRunAndOpensTheBook) {
  entry->act();
  int falls = 0;
  bool earlyDragIgnored = true;
  ASSERT_TRUE(runUntil(
      [&] {
        if (game->success) return true;
        if (!fallen()) return false;
        ++falls;
        // A drag within the fall's own second does not count: the baby stays down.
        playerDrags();
        if (!waitsForDrag()) earlyDragIgnored = false;
        playerDrags();
        run(0.1);
        return false;
      },
      200));
  int drawn = 0;
  for (auto& p : game->fallPoints) drawn += p.falls;
  ASSERT_FALSE(game->fallPoints.empty());
  EXPECT_EQ(falls, drawn);
  EXPECT_TRUE(earlyDragIgnored);
  EXPECT_EQ(objective->timesInTheDay, 1);
  EXPECT_TRUE(game->completedObjective);
  // The game closes itself a second later and the book opens on return, once.
  ASSERT_TRUE(runUntil([&] { return !book->seen.empty(); }, 6));
  run(2);
  EXPECT_THAT(book->seen, testing::ElementsAre("book BookButton"));
  EXPECT_THAT(heard->seen, testing::ElementsAre("entry", "exit"));
  EXPECT_EQ(objective->timesInTheDay, 1);
  EXPECT_TRUE(atZeroUnder("Room/Nest"));
  EXPECT_FALSE(game->completedObjective);
}

TEST_F(CrawlGame, withTheObjectivesTwoRunsTheBookOpensAfterTheFirstTwoWinsOfTheDayOnly) {
  game->minimumInitialWaitForFalling = game->maximumInitialWaitForFalling = 100;  // no fall on the path
  for (int round = 1; round <= 3; ++round) {
    book->seen.clear();
    entry->act();
    ASSERT_TRUE(runUntil([&] { return !game->ended && game->success; }, 60)) << "round " << round;
    ASSERT_TRUE(runUntil([&] { return heard->seen.back() == "exit"; }, 3));  // the game closes itself
    run(3);                                                                  // the exit clip and both fades
    EXPECT_EQ(objective->timesInTheDay, round);
    EXPECT_EQ(book->seen.size(), round <= 2 ? 1u : 0u) << "round " << round;
  }
  EXPECT_TRUE(objective->done());
}

TEST_F(CrawlGame, theGameClosesWithoutAWinWhenItsTimeRunsOutWhileTheBabyLiesFallen) {
  entry->act();
  ASSERT_TRUE(runUntil([&] { return fallen(); }, 40));
  const float lying = game->currentPosition;
  ASSERT_TRUE(runUntil([&] { return game->ended; }, 130));
  EXPECT_NEAR(world().time() - game->startTimeOfGame, game->gameLength, 0.2);
  EXPECT_FLOAT_EQ(game->currentPosition, lying);  // it never got up
  ASSERT_TRUE(runUntil([&] { return entry->ended && veil->factor() <= 0; }, 5));
  run(1);
  EXPECT_FALSE(game->success);
  EXPECT_EQ(objective->timesInTheDay, 0);
  EXPECT_TRUE(book->seen.empty());
  EXPECT_TRUE(atZeroUnder("Room/Nest"));
  EXPECT_THAT(heard->seen, testing::ElementsAre("entry", "exit"));
}

TEST_F(CrawlGame, leavingDuringTheClosingWaitAfterAWinDoesNotSendTheEntryBackASecondTime) {
  game->minimumInitialWaitForFalling = game->maximumInitialWaitForFalling = 100;
  entry->act();
  ASSERT_TRUE(runUntil([&] { return game->success; }, 60));
  stack->goBack();  // the back control, before the closing wait is over
  run(5);
  EXPECT_THAT(heard->seen, testing::ElementsAre("entry", "exit"));
  EXPECT_NEAR(camera->transform().localPosition().x, 0, 1e-4);
  EXPECT_TRUE(atZeroUnder("Room/Nest"));
}

TEST_F(CrawlGame, theTimeBarSitsCentredAtTheFootOfTheScreenWithBothIndicatorsAtItsStart) {
  // A 1080 x 1920 screen: the bar is 192 px high and 4 heights wide, centred 80 % down; the indicator is one
  // height wide as drawn, 1.5 heights wide in truth, and stops that much short of the bar's right end.
  EXPECT_EQ(game->barRect, (engine::Rect{156, 1440, 768, 192}));
  EXPECT_EQ(game->indicatorRect, (engine::Rect{540, 1440, 192, 192}));
  EXPECT_FLOAT_EQ(game->indicatorMinX, 156);
  EXPECT_FLOAT_EQ(game->indicatorMaxX, 780);
  entry->act();
  ASSERT_TRUE(runUntil([&] { return game->showBars; }, 5));
  world().step(0.05);
  std::vector<engine::Rect> drawn;
  for (auto& c : world().service<engine::ImmediateGui>().calls())
    if (c.caller == static_cast<engine::Component*>(game)) drawn.push_back(c.rect);
  EXPECT_THAT(
      drawn, testing::ElementsAre(game->barRect, engine::Rect{156, 1440, 192, 192}, engine::Rect{156, 1440, 192, 192}));
}

struct FallCase {
  float clipLength;
  float firstMin, firstMax, betweenMin, betweenMax;
  int points;      // -1: any number
  int totalFalls;  // -1: as drawn (10 to 14)
};

void PrintTo(const FallCase& c, std::ostream* os) {
  *os << c.clipLength << " s path, first fall " << c.firstMin << "-" << c.firstMax << " s, then every " << c.betweenMin
      << "-" << c.betweenMax << " s";
}

class FallPoints : public CrawlGame, public testing::WithParamInterface<FallCase> {};

TEST_P(FallPoints, fallPointsLieWithinTheFallShareOfThePathAndShareTheDrawnFallsUpToThreeEach) {
  const FallCase& c = GetParam();
  game->minimumInitialWaitForFalling = c.firstMin, game->maximumInitialWaitForFalling = c.firstMax;
  game->minimumWaitForFalling = c.betweenMin, game->maximumWaitForFalling = c.betweenMax;
  for (int seed = 1; seed <= 20; ++seed) {
    game->r = engine::Random(seed);
    game->drawFallPoints(c.clipLength);
    if (c.points >= 0) EXPECT_EQ(game->fallPoints.size(), static_cast<size_t>(c.points));
    int total = 0;
    float previous = 0;
    for (auto& p : game->fallPoints) {
      EXPECT_GE(p.falls, 1);
      EXPECT_LE(p.falls, 3);
      EXPECT_GT(p.time, previous);
      EXPECT_LT(p.time, c.clipLength * 0.9f);
      previous = p.time;
      total += p.falls;
    }
    if (c.totalFalls >= 0) EXPECT_EQ(total, c.totalFalls);
    else EXPECT_TRUE(total >= 10 && total < 15) << total;
  }
}

INSTANTIATE_TEST_SUITE_P(CrawlGame, FallPoints,
                         testing::Values(FallCase{11.1f, 10, 20, 10, 20, 0, 0},    // too short for any fall
                                         FallCase{36, 10, 10, 10, 10, 3, 9},       // three points hold nine
                                         FallCase{130, 15, 20, 15, 20, -1, -1}));  // room for the drawn falls

}  // namespace
