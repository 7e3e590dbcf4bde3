// The transition steps: switching components, activating the content, the screen fade, and the loader's
// moves to the next scene after a time, a fresh touch or the end of a video.
#include "engine/device/input.h"
#include "engine/services/video_player.h"
#include "scene/fade_scene.h"
#include "scene/fullscreen_fade.h"
#include "scene/skip_arrow.h"
#include "scene/swap_scene_after_time.h"
#include "scene_fixture.h"
#include "state/data_sync.h"
#include "state/game_data.h"
#include "state/play_games.h"

using namespace scenetest;

namespace {

// Notes the scene messages it receives.
class Listener : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The methods are registered under the names the messages carry, which lets a message find them
  // on this type.
  static void describe(engine::TypeBuilder<Listener>& b) {
    b.method("sceneCompletelyShowed", &Listener::sceneCompletelyShowed)
        .method("sceneCompletelyLoaded", &Listener::sceneCompletelyLoaded);
  }
  // The frame number goes into the entry so that frameOf can compare the announcement with the
  // marks left by the transition steps.
  void sceneCompletelyShowed() { journal.push_back({world().frame(), "showed"}); }
  void sceneCompletelyLoaded() { journal.push_back({world().frame(), "loaded"}); }
};

class Steps : public SceneTest {
 protected:
  // The base registers its own types first; Listener is added so that the JSON scenes can name it
  // as a component type.
  void registerTestTypes(engine::Registry& r) override {
    SceneTest::registerTestTypes(r);
    r.add<Listener>("Listener");
  }
  // The flag is static and the tap arrow test raises it, so it is lowered before the base tears
  // down.
  void TearDown() override {
    game::DataSync::atLeastOneLoad = false;
    SceneTest::TearDown();
  }
  // The bare name finds the veil under either parent used here, "Solo" or "S".
  game::FullscreenFade* veil() { return world().find("Veil")->getComponent<game::FullscreenFade>(); }
  // The listener sits on the same object as the fade, where it hears the announcement that the
  // scene is completely shown.
  static std::string veilChild() {
    return R"({"name": "Veil", "components": [{"type": "FullscreenFade"}, {"type": "Listener"}]})";
  }
  // The text starts with a comma because it is appended to a component list. `fields` needs its
  // own leading comma and must leave the object open, since the closing brace is added here.
  static std::string fadeStep(const std::string& fields) {
    return R"(, {"type": "FadeScene", "fadeEffect": "Solo/Veil")" + fields + "}";
  }
  engine::Input& device() { return world().service<engine::Input>(); }
};

TEST_F(Steps, switchingStepsActOnTheirListsAndTheContentIsActivatedInTheFrameTheLevelBegins) {
  writeLoader();
  // A starts inactive and both listeners start disabled, so the states checked after the change
  // must come from the steps.
  writeRootScene("S", step("mark", 0) + R"(, {"type": "EnableComponentsInFade", "components": ["S/A"]},
                         {"type": "SceneEnableBehaviours", "behaviours": ["S/B"]},
                         {"type": "DisableComponentsInFade", "components": ["S/A", "S/B"]},
                         {"type": "EnableInScene"})",
                 R"({"name": "A", "active": false, "components": [{"type": "Listener", "enabled": false}]},
                    {"name": "B", "components": [{"type": "Listener", "enabled": false}]})");
  start();
  changeTo("S");
  engine::Object* a = world().find("S/A");
  engine::Object* b = world().find("S/B");
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(a->getComponent<Listener>()->enabled());
  EXPECT_TRUE(b->getComponent<Listener>()->enabled());
  // The mark step has level 0, so its "in" entry dates the beginning of that level; the content
  // has to be told in the same frame.
  EXPECT_EQ(frameOf("loaded"), frameOf("mark in"));
  EXPECT_EQ(countOf("loaded"), 2);  // both children hear it
  // Leaving the scene is what triggers DisableComponentsInFade. It lists A and B as well, yet both
  // were still enabled after the way in.
  current()->exitSwap();
  EXPECT_FALSE(a->getComponent<Listener>()->enabled());
  EXPECT_FALSE(b->getComponent<Listener>()->enabled());
}

TEST_F(Steps, fadeInHoldsBlackForTheSkippedFramesThenClearsOverItsTimeAndAnnouncesTheLastFrame) {
  for (int skip : {0, 3}) {
    // Entries of the previous pass would make the count of "showed" wrong and end the sampling
    // loop at once.
    journal.clear();
    // 0.11 s lies between the sixth and the seventh frame of 1/60 s.
    loadScene(rootScene("Solo", fadeStep(R"(, "fadeTime": 0.11, "skipFrames": )" + std::to_string(skip)), veilChild()));
    const long begin = world().frame();
    // factors[i] is the veil's value after i frames, with index 0 taken right after loading,
    // before a frame has run.
    std::vector<float> factors{veil()->factor()};
    // The bound of 40 ends the loop should the announcement never come; the longest expected run
    // is 3 + 7 = 10 frames.
    while (countOf("showed") == 0 && factors.size() < 40) {
      steps(1);
      factors.push_back(veil()->factor());
    }
    ASSERT_EQ(countOf("showed"), 1) << skip;
    // At 60 frames a second 0.11 s is 6.6 frames, so the seventh frame is the first to reach the
    // end. Three skipped frames move that to the tenth.
    EXPECT_EQ(frameOf("showed") - begin, skip + 7) << skip;
    EXPECT_EQ(factors.back(), 0) << skip;
    // With skip 3 the samples 0 to 3 must be black: the state after loading and the three skipped
    // frames.
    for (int i = 0; i <= skip; ++i) EXPECT_EQ(factors[i], 1) << skip << " frame " << i;
    // The last sample is left out because it is already 0. With skip 0 this covers samples 1 to 6,
    // which must fall strictly without touching 0.
    for (size_t i = skip + 1; i + 1 < factors.size(); ++i) {
      EXPECT_GT(factors[i], 0) << skip << " frame " << i;
      EXPECT_LT(factors[i], factors[i - 1]) << skip << " frame " << i;
    }
  }
}

TEST_F(Steps, aFadeSwitchedOffStillAnnouncesTheSceneInTheFrameItsLevelBegins) {
  writeLoader();
  writeRootScene("S", step("mark", 0) + R"(, {"type": "FadeScene", "fadeEffect": "S/Veil", "fadeInFadeIn": false})",
                 veilChild());
  start();
  changeTo("S");
  // With fadeInFadeIn off there is no fade to wait for, but listeners still depend on the message,
  // so it comes at once and the veil is clear.
  EXPECT_EQ(frameOf("showed"), frameOf("mark in"));
  EXPECT_EQ(veil()->factor(), 0);
}

TEST_F(Steps, fadeOutReachesBlackAlsoWhileTimeIsStopped) {
  loadScene(rootScene("Solo", fadeStep(R"(, "fadeInFadeIn": false, "fadeTime": 0.1)"), veilChild()));
  // At time scale 0 scaled time stands still, so a fade-out measured in it would never progress.
  world().setTimeScale(0);
  world().find("Solo")->getComponent<game::SwapScene>()->exitSwap();
  // Twelve frames are 0.2 s of real time, twice the fade time of 0.1 s.
  steps(12);
  EXPECT_EQ(veil()->factor(), 1);
}

class Loader : public Steps {
 protected:
  // Scenes A and B carry a step that writes to the journal, so a test can count entries such as "a
  // in" and see that the scene was entered once.
  void SetUp() override {
    Steps::SetUp();
    useShippedResource("TouchManager");
    writeRootScene("A", step("a", 0));
    writeRootScene("B", step("b", 0));
  }
  game::GameData* game() { return current()->DataType<game::GameData>(); }
  // Down and up use the same touch id, so the lift ends the touch that was begun.
  void finger(bool down) {
    if (down) device().touchDown(1, {100, 100});
    else device().touchUp(1);
  }
};

TEST_F(Loader, movesOnAfterItsTimeToTheContinueSceneOnlyWhenOneIsSetAndTheGameCanBeContinued) {
  // The cases leave out one condition at a time: no continue scene, then no account, then both
  // present. Only the last may lead to B.
  struct Case {
    std::string continueScene;
    bool withAccount;
    std::string expected;
  } cases[] = {{"", true, "A"}, {"B", false, "A"}, {"B", true, "B"}};
  for (auto& c : cases) {
    // The scene manager keeps its state in statics, so what the previous pass left must go before
    // a new start.
    game::MySceneManager::resetStatics();
    journal.clear();
    // The level-0 step gives a frame to set the record before the timed step chooses.
    writeLoader(step("hold", 0, 1) + R"(, {"type": "SwapSceneAfterTime", "level": 1, "time": 1, "sceneName": "A",
                                         "continueSceneName": ")" +
                c.continueScene + "\"}");
    start();
    // The record is set after the start, while the level-0 step still holds back the timed step
    // that reads it.
    game()->withAccount = c.withAccount;
    // 55 frames are about 0.92 s, just short of the one second. The ten frames that follow bring
    // it to about 1.08 s.
    steps(55);
    EXPECT_EQ(current()->sceneName, "Loader");
    EXPECT_EQ(manager()->change(), game::MySceneManager::Change::Idle);
    steps(10);
    settle();
    EXPECT_EQ(current()->sceneName, c.expected) << c.continueScene << c.withAccount;
    world().destroy(managerObject());
    steps(1);
  }
}

TEST_F(Loader, aTapCountsOnlyOnceTheArrowIsShownAndAFingerHeldFromBeforeMustLiftFirst) {
  for (bool heldFromBefore : {true, false}) {
    game::MySceneManager::resetStatics();
    journal.clear();
    writeLoader(R"(, {"type": "SwapSceneAfterTouch", "sceneName": "A", "dummy": "Loader/Arrow"})",
                inputStackChild() + R"(, {"name": "Arrow", "active": false})");
    // Pressed before the start, so the finger is already down when the touch step first looks.
    if (heldFromBefore) finger(true);
    start();
    // The arrow is reached through the step's own reference because a search by path does not find
    // an inactive object.
    engine::Object* arrow = current()->getComponent<game::SwapSceneAfterTouch>()->dummy.get();
    ASSERT_NE(arrow, nullptr);
    if (!heldFromBefore) {  // a tap while the arrow is hidden
      finger(true);
      steps(3);
      finger(false);
    }
    steps(3);
    arrow->setActive(true);
    // The arrow is visible now, but no new touch has begun. Neither the finger still held nor the
    // earlier tap on the hidden arrow may change the scene.
    steps(3);
    EXPECT_EQ(current()->sceneName, "Loader") << heldFromBefore;
    if (heldFromBefore) {
      // The input stack does see the held finger, so the scene stays because of the rule and not
      // because the touch was lost.
      EXPECT_EQ(current()->inputStack()->touchCount(), 1u);
      // Lifting the old finger is no tap in itself; it only makes the next press count as fresh.
      finger(false);
      steps(3);
      EXPECT_EQ(current()->sceneName, "Loader");
    }
    finger(true);
    steps(1);
    finger(false);
    settle();
    EXPECT_EQ(current()->sceneName, "A") << heldFromBefore;
    EXPECT_EQ(countOf("a in"), 1);
    world().destroy(managerObject());
    steps(1);
  }
}

TEST_F(Loader, theEndOfAVideoChangesTheSceneBeforeAnyTouch) {
  writeResource("videos/intro", R"({"kind": "videoClip", "length": 0.5})");
  writeLoader(R"(, {"type": "SwapSceneAfterTouch", "sceneName": "A"})",
              R"({"name": "Video", "components": [{"type": "VideoPlayer", "clipName": "intro"},
                                                  {"type": "SwapAfterVideo"}]})");
  start();
  // A Ref is kept instead of a plain pointer because the loader is destroyed during the test, and
  // the Ref then tests false.
  engine::Ref<game::SwapSceneAfterTouch> touch = current()->getComponent<game::SwapSceneAfterTouch>();
  steps(25);  // the clip lasts 30 frames
  EXPECT_FALSE(touch->swapping);
  steps(6);
  EXPECT_FALSE(touch);  // the loader has gone
  settle();
  EXPECT_EQ(current()->sceneName, "A");
  EXPECT_EQ(countOf("a in"), 1);
}

TEST_F(Loader, theTapArrowShowsAtOnceWithoutConnectingElseAfterItsTimeOrTheFirstCloudLoad) {
  struct Case {
    bool connect;
    float seconds;
    bool cloudLoadAt10;
    int shownByFrame;  // -1: not within 20 s
  } cases[] = {
      {false, 15, false, 0}, {true, 15, false, 900}, {true, 15, true, 10}, {true, -1, false, -1}, {true, -1, true, 10}};
  // The cases vary three things: whether services connect, the waiting time, and a cloud load at
  // frame 10. With -1 seconds no time limit applies and only the cloud load shows the arrow.
  for (auto& c : cases) {
    game::MySceneManager::resetStatics();
    game::DataSync::atLeastOneLoad = false;
    writeLoader("", R"({"name": "Arrow", "active": false}, {"name": "Skip", "components": [{"type": "SkipArrow",
        "seconds": )" + std::to_string(c.seconds) +
                        R"(, "activateObjects": ["Loader/Arrow"]}]})");
    // The scene is loaded directly so that `connected` can be set before the first frame runs and
    // the arrow component acts on it.
    ASSERT_TRUE(world().loadScene("Loader"));
    current()->DataType<game::PlayGames::PlayGamesData>()->connected = c.connect;
    engine::Object* arrow = world().find("Loader/Skip")->getComponent<game::SkipArrow>()->activateObjects.at(0).get();
    int shownAt = -1;
    // Frames count from 0 at 60 a second, so 15 s is frame 900 and the bound of 1200 is 20 s.
    // shownAt keeps -1 if the arrow never appears.
    for (int f = 0; f <= 1200 && shownAt < 0; ++f) {
      if (f == 10 && c.cloudLoadAt10) game::DataSync::atLeastOneLoad = true;
      steps(1);
      if (arrow->activeSelf()) shownAt = f;
    }
    if (c.shownByFrame < 0) EXPECT_EQ(shownAt, -1) << c.connect << c.seconds;
    else EXPECT_NEAR(shownAt, c.shownByFrame, 1) << c.connect << c.seconds << c.cloudLoadAt10;
    // The loader never moves on here, so it has to be destroyed along with the manager before the
    // next case loads it again.
    world().destroy(managerObject());
    world().destroy(world().find("Loader"));
    steps(1);
  }
}

// The loader as it ships.
class ShippedLoader : public testing_support::WorldFixture {
 protected:
  // A second world is built on the shipped data folder with the fixture's registry, clock and
  // application folder. The statics are cleared first, since they would carry over from earlier
  // tests.
  void SetUp() override {
    game::MySceneManager::resetStatics();
    game::TextBoxShower::resetAll();
    game::DataSync::atLeastOneLoad = false;
    engine::WorldConfig config;
    config.dataRoot = GAME_DATA_DIR;
    bundled = std::make_unique<engine::World>(registry, config);
    bundled->setClock(&clock, &clock);
    bundled->app().dataFolder = appData.string();
  }
  // The world is destroyed first, while the statics are still in place; clearing them afterwards
  // also removes whatever its destruction leaves there.
  void TearDown() override {
    bundled.reset();
    game::MySceneManager::resetStatics();
  }
  game::SwapScene* current() { return game::MySceneManager::current.get(); }
  // Press and lift get a frame each, so the press is seen before it ends.
  void tap() {
    bundled->service<engine::Input>().touchDown(1, {540, 960});
    bundled->step();
    bundled->service<engine::Input>().touchUp(1);
    bundled->step();
  }
  // Frames until the loader asks for the next scene, at most `limit`.
  int framesUntilTheLoaderMovesOn(int limit) {
    // The check comes before the step, so 0 means the change was requested before the call. A
    // result equal to `limit` means no request was seen.
    for (int f = 0; f < limit; ++f) {
      if (game::MySceneManager::getManager()->change() != game::MySceneManager::Change::Idle) return f;
      bundled->step();
    }
    return limit;
  }
  std::unique_ptr<engine::World> bundled;
};

TEST_F(ShippedLoader, fadesInFromBlackAndMovesOnAfterFourSecondsWhenATapComesBeforeTheArrow) {
  ASSERT_TRUE(bundled->loadScene("Loader"));
  auto* veil = bundled->find("Loader/Veil")->getComponent<game::FullscreenFade>();
  EXPECT_EQ(veil->factor(), 1);
  // One second of the four passes here and the tap takes two more frames, so about 240 - 62 = 178
  // frames are left to count.
  for (int i = 0; i < 60; ++i) bundled->step();
  EXPECT_EQ(veil->factor(), 0);
  tap();  // the services are to be connected: the arrow waits for 15 s or a cloud load
  // Four seconds from the fade-in's start, which is a frame or two after the load.
  EXPECT_THAT(framesUntilTheLoaderMovesOn(400), testing::AllOf(testing::Ge(176), testing::Le(182)));
  for (int i = 0; i < 60; ++i) bundled->step();
  EXPECT_EQ(current()->sceneName, "Title");  // a fresh start goes to the title screen
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(ShippedLoader, aFreshTapMovesOnOnceTheArrowIsShown) {
  ASSERT_TRUE(bundled->loadScene("Loader"));
  current()->DataType<game::PlayGames::PlayGamesData>()->connected = false;  // the arrow shows at once
  // Half a second is far below the four-second limit, so the move that follows can only come from
  // the tap.
  for (int i = 0; i < 30; ++i) bundled->step();
  EXPECT_TRUE(bundled->find("Loader/TapArrow")->activeSelf());
  tap();
  // Zero means the request was already made within the two frames of the tap.
  EXPECT_EQ(framesUntilTheLoaderMovesOn(400), 0);
}

}  // namespace
