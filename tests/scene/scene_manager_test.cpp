// The scene manager: start-up, scene changes one at a time, requests during a change, and the small launch
// and scene-change components.
#include <filesystem>

#include "engine/audio/audio_mixer.h"
#include "engine/render/quality.h"
#include "scene/change_shadows.h"
#include "scene/dont_shut_down_screen.h"
#include "scene/load_scene.h"
#include "scene_fixture.h"
#include "state/game_data.h"

using namespace scenetest;
using game::MySceneManager;
using game::SwapScene;
using testing::ElementsAre;

namespace {

// Adds nothing to SceneTest but the suite name. SetUp resets the manager's statics and clears the
// journal, so each test's events and counts are its own.
class SceneManager : public SceneTest {};

TEST_F(SceneManager, launchGoesFromTheFirstSceneThroughTheLoaderAndFadesItIn) {
  writeScene("Boot", R"({"objects": [{"name": "Boot", "components": [{"type": "LoadLoader"}]}]})");
  writeLoader(step("loader", 0), inputStackChild());
  ASSERT_TRUE(world().loadScene("Boot"));
  steps(1);  // the launcher starts and replaces its scene with the loader
  EXPECT_THAT(world().app().requestedPermissions, ElementsAre("android.permission.RECORD_AUDIO"));
  ASSERT_NE(manager(), nullptr);
  // Being in the persistent scene is what lets the manager survive scene changes; the roots belong
  // to the scene that gets replaced.
  EXPECT_EQ(managerObject()->scene(), world().persistentScene());
  SwapScene* loader = current();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->sceneName, "Loader");
  EXPECT_FALSE(loader->enabled());  // the loader's root stays disabled; its pipeline runs all the same
  EXPECT_THAT(events(), ElementsAre("loader changeScene"));  // announced at the root's creation
  steps(1);                                                  // the manager starts: the loader fades in
  // The journal is cumulative: its first entry is still the announcement from the previous frame,
  // and the manager's start adds a second one ahead of the fade-in. With inFrames at 0 the step
  // has no wait, so "in" and "in end" fall in the same frame.
  EXPECT_THAT(events(), ElementsAre("loader changeScene", "loader changeScene", "loader in", "loader in end"));
  EXPECT_TRUE(log.contains("scene: Loader"));
  EXPECT_FALSE(loader->enabled());
  EXPECT_EQ(waiter()->counter, 0);
  EXPECT_FALSE(loader->inputStack()->exclusiveMode);
}

TEST_F(SceneManager, twoChangesInARowEachFadeOutThenEnterWithTheBusyCountBalanced) {
  writeLoader(step("loader", 0), inputStackChild());
  writeRootScene("A", step("a", 0, 2, 2), inputStackChild());
  writeRootScene("B", step("b", 0, 1, 1), inputStackChild());
  start();
  // Held as a Ref because the root is destroyed by the change: the Ref then tests false, where a
  // raw pointer would dangle.
  engine::Ref<SwapScene> loader = current();
  changeTo("A");
  engine::Ref<SwapScene> a = current();
  ASSERT_TRUE(a);
  EXPECT_FALSE(loader);
  EXPECT_EQ(a->sceneName, "A");
  EXPECT_TRUE(a->enabled());
  // settle() returns as soon as the manager is idle with nothing queued, which says nothing about
  // the fade-in. Without these frames the request for B could cut it short, and "a in end" would
  // be missing from the list below.
  steps(3);  // A's fade-in takes two frames
  changeTo("B");
  steps(2);
  EXPECT_FALSE(a);
  EXPECT_EQ(current()->sceneName, "B");
  EXPECT_TRUE(log.contains("scene: Loader -> A"));
  EXPECT_TRUE(log.contains("scene: A -> B"));
  std::vector<std::string> moves;
  // The changeScene announcements are dropped so that the list holds just the fades, whose strict
  // order shows that a scene is completely faded out before the next one fades in.
  for (auto& e : events())
    if (e.find("changeScene") == std::string::npos) moves.push_back(e);
  EXPECT_THAT(moves, ElementsAre("loader in", "loader in end", "loader out", "loader out end", "a in", "a in end",
                                 "a out", "a out end", "b in", "b in end"));
  // The count has gone up and down over two complete changes; a raise without its matching release
  // would leave a remainder here.
  EXPECT_EQ(waiter()->counter, 0);
  EXPECT_FALSE(current()->inputStack()->exclusiveMode);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(SceneManager, aRequestDuringTheFadeOutRestartsItAndEndsInTheLatestScene) {
  writeLoader(step("loader", 0, 0, 3) + step("second", 1));
  writeRootScene("A", step("a", 0));
  writeRootScene("B", step("b", 0));
  start();
  manager()->loadScene("A");
  // One frame is enough to start the fade-out but not to end it: the loader's step needs three
  // frames, so the pipeline is still on level 0 and "second" on level 1 has not been reached.
  steps(1);
  EXPECT_EQ(manager()->change(), MySceneManager::Change::FadingOut);
  manager()->loadScene("B");
  settle();
  EXPECT_EQ(current()->sceneName, "B");
  // The first target was replaced before it was loaded, so A's root never existed and its step
  // noted nothing.
  EXPECT_EQ(countOf("a in"), 0);
  // The old fade-out started over from its first level; the level above ran only once, in the second run.
  EXPECT_EQ(countOf("loader out"), 2);
  EXPECT_EQ(countOf("second out"), 1);
  EXPECT_EQ(waiter()->counter, 0);
  EXPECT_TRUE(log.contains("scene: Loader -> B"));
}

TEST_F(SceneManager, aRequestAfterTheFadeOutClosedIsCarriedOutOnceTheNextSceneIsIn) {
  writeLoader(step("loader", 0));
  writeRootScene("A", step("a", 0));
  writeRootScene("B", step("b", 0));
  writeRootScene("C", step("c", 0));
  start();
  manager()->loadScene("A");
  while (manager()->change() != MySceneManager::Change::Loading) world().step();
  // In the Loading state the fade-out is over and A is already on its way, so this request cannot
  // redirect the change. It is queued instead, and the queue holds a single name that the next
  // request overwrites.
  manager()->loadScene("C");
  manager()->loadScene("B");  // the latest wins
  EXPECT_EQ(manager()->queued(), "B");
  // settle() also waits for the queue to empty, so it runs past A's entry and through the whole
  // second change to B.
  settle();
  EXPECT_EQ(current()->sceneName, "B");
  EXPECT_EQ(countOf("loader out"), 1);
  EXPECT_EQ(countOf("a in"), 1);
  EXPECT_EQ(countOf("c in"), 0);
  EXPECT_TRUE(log.contains("scene: Loader -> A"));
  EXPECT_TRUE(log.contains("scene: A -> B"));
  // One fade-out, one shade: the busy count never runs one too high.
  EXPECT_EQ(waiter()->counter, 0);
}

TEST_F(SceneManager, aStepThatAsksForTheNextSceneEndsTheFadeInBeforeTheHigherLevels) {
  // The fade-out takes frames: the root lives on. The sibling after the asking step in the same level would
  // end its fade-in in the same frame, were the stopped pipeline to go on advancing.
  writeLoader(step("ask", 0, 1, 2, "A") + step("sibling", 0, 1) + step("late", 1));
  writeRootScene("A");
  start();
  // start() ran the frame in which both level 0 steps reached their one wait. In this frame "ask"
  // resumes first and calls loadScene("A") from inside its own fade-in, before "sibling" gets its
  // turn.
  steps(1);  // the asking step ends its fade-in
  EXPECT_EQ(countOf("ask in end"), 1);
  EXPECT_EQ(countOf("sibling in end"), 0);
  // The fade-out begins within that same frame and includes a step whose fade-in was cut off.
  EXPECT_EQ(countOf("sibling out"), 1);
  settle();
  EXPECT_EQ(current()->sceneName, "A");
  EXPECT_EQ(countOf("sibling in end"), 0);
  EXPECT_EQ(countOf("late in"), 0);
  EXPECT_EQ(countOf("ask out"), 1);
  // "late" fades out although it never faded in: the fade-out goes through all levels, however far
  // the fade-in got.
  EXPECT_EQ(countOf("late out"), 1);
}

TEST_F(SceneManager, everyNewSceneStartsWithTimeRunning) {
  writeLoader();
  writeRootScene("A");
  start();
  // The change has to run to its end while the scale is still 0; settle() fails the test if it
  // takes more than 100 frames.
  world().setTimeScale(0);
  changeTo("A");
  EXPECT_EQ(world().timeScale(), 1);
}

TEST_F(SceneManager, theLoaderIsNeverLoadedAgain) {
  writeLoader(step("loader", 0));
  start();
  // Refused because the loader's file contains the manager itself, so loading it again would
  // create a second one.
  manager()->loadScene("Loader");
  steps(5);
  EXPECT_EQ(manager()->change(), MySceneManager::Change::Idle);
  EXPECT_EQ(countOf("loader out"), 0);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "\"Loader\" holds the scene manager"), 1);
  EXPECT_EQ(world().findObjectsOfType<MySceneManager>().size(), 1u);
  // Loaded behind the manager's back, the loader brings a second manager, which removes itself.
  MySceneManager* first = manager();
  loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "Ex"},
      {"type": "LoadExamples"}]}]})",
            "Ex");
  // LoadExample loads the scene directly, without asking the manager, so the refusal above does
  // not apply.
  world().find("Root")->getComponent<game::LoadExamples>()->LoadExample("Loader");
  // The surplus manager is gone from the world after this frame; the first one stays registered as
  // the manager.
  steps(1);
  EXPECT_EQ(manager(), first);
  EXPECT_EQ(world().findObjectsOfType<MySceneManager>().size(), 1u);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "A second scene manager"), 1);
}

TEST_F(SceneManager, aSceneThatCannotBeLoadedLeadsBackToThePreviousOne) {
  writeLoader();
  writeRootScene("A");
  // The file exists, so the request is accepted and the failure shows up at loading, when A has
  // already been left. That is why the manager has to go back rather than stay.
  writeScene("Nowhere", "{ broken");
  start();
  changeTo("A");
  changeTo("Nowhere");
  EXPECT_EQ(current()->sceneName, "A");
  EXPECT_TRUE(log.contains("Nowhere.json"));
  EXPECT_TRUE(log.contains("going back to \"A\""));
}

TEST_F(SceneManager, aSceneThatIsNotThereIsRefusedAndTheGameGoesOn) {
  writeLoader();
  writeRootScene("A");
  start();
  engine::Ref<SwapScene> loader = current();
  manager()->loadScene("nosuch");  // from the loader, which cannot be gone back to
  // No frame has run since the request: a missing scene is turned down inside loadScene itself,
  // before any fade-out starts.
  EXPECT_EQ(manager()->change(), MySceneManager::Change::Idle);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "\"nosuch\" couldn't be loaded"), 1);
  EXPECT_TRUE(log.contains("nosuch.json); staying in \"Loader\""));
  manager()->loadScene("../Loader");  // a name from outside the scenes is no scene
  EXPECT_EQ(log.count(engine::LogLevel::Error, "\"../Loader\" couldn't be loaded: there is no such scene"), 1);
  // Gives a change that had been started by mistake time to show; the Ref below would then have
  // gone false.
  steps(3);
  EXPECT_TRUE(loader);
  EXPECT_EQ(countOf("loader out"), 0);
  changeTo("A");  // later requests are carried out
  EXPECT_EQ(current()->sceneName, "A");
}

TEST_F(SceneManager, aBrokenSceneWithNothingToGoBackToEndsTheChange) {
  writeLoader();
  writeRootScene("A");
  // Well-formed JSON, but "objects" is not a list, so this too passes the check for existence and
  // fails at loading.
  writeScene("Broken", R"({"objects": 3})");
  start();
  changeTo("Broken");  // the loader has faded out and gone; nothing to go back to
  EXPECT_EQ(log.count(engine::LogLevel::Error, "there is no scene to go back to"), 1);
  changeTo("A");
  EXPECT_EQ(current()->sceneName, "A");
  // The failed change left no current scene, hence "(none)" as the origin; the manager must still
  // accept requests in that state.
  EXPECT_TRUE(log.contains("scene: (none) -> A"));
}

TEST_F(SceneManager, sceneLoadedComparesWithTheRootsOwnName) {
  writeLoader();
  // File name and sceneName differ on purpose, to tell apart the two names the manager deals with:
  // isSceneLoaded() uses the root's "Alpha", while sceneLoadedString keeps the requested "A".
  writeScene("A", R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "Alpha"}]}]})");
  start();
  changeTo("A");
  EXPECT_TRUE(manager()->isSceneLoaded("Alpha"));
  EXPECT_FALSE(manager()->isSceneLoaded("A"));
  EXPECT_EQ(manager()->sceneLoadedString, "A");
}

TEST_F(SceneManager, reloadEntersTheSameSceneAgainAndClearsTheForcedRefresh) {
  writeLoader();
  writeRootScene("A", step("a", 0));
  start();
  changeTo("A");
  engine::Ref<SwapScene> first = current();
  manager()->reloadAndForceUpdate();
  settle();
  // The name is the same before and after, so the expired Ref and the second "a in" are what prove
  // that the scene was really entered anew.
  EXPECT_FALSE(first);
  EXPECT_EQ(current()->sceneName, "A");
  EXPECT_EQ(countOf("a in"), 2);
  EXPECT_FALSE(manager()->forceUpdate);
}

TEST_F(SceneManager, sceneChangeComponentsGoThroughTheManagerOnlyWhenAllowed) {
  writeLoader(R"(, {"type": "LoadScene", "sceneName": "A"})");
  writeRootScene("A", R"(, {"type": "SceneLoader"})");
  writeRootScene("B");
  start();
  auto* button = current()->getComponent<game::LoadScene>();
  button->setEnabled(false);
  // The method is called directly, so the component itself has to check that it is enabled.
  button->ActionSelected();
  EXPECT_EQ(manager()->change(), MySceneManager::Change::Idle);
  button->setEnabled(true);
  button->ActionSelected();
  settle();
  EXPECT_EQ(current()->sceneName, "A");
  // A scene loader bound in a scene event.
  current()->getComponent<game::SceneLoader>()->Load("B");
  settle();
  EXPECT_EQ(current()->sceneName, "B");
}

TEST_F(SceneManager, withoutAManagerSceneChangesByNameDoNothing) {
  loadScene(R"({"objects": [{"name": "Root", "components": [{"type": "SwapScene", "sceneName": "Solo"},
      {"type": "SceneLoader"}]}]})");
  // A exists, so it is the absent manager and not a missing file that keeps "Solo" in place.
  writeRootScene("A");
  world().find("Root")->getComponent<game::SceneLoader>()->Load("A");
  steps(5);
  EXPECT_EQ(game::SwapScene::GetScene()->sceneName, "Solo");
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(SceneManager, shadowsFollowTheGameRecordAndAStoredChoiceIsSaved) {
  writeLoader();
  start();  // a fresh save: no shadows
  auto& quality = world().service<engine::QualitySettings>();
  // Level 7 goes with shadows off and level 2 with shadows on.
  EXPECT_EQ(quality.level(), 7);
  manager()->setupShadows(true);
  EXPECT_EQ(quality.level(), 2);
  EXPECT_TRUE(quality.lastApplyExpensiveChanges());
  EXPECT_TRUE(current()->DataType<game::GameData>()->withShadows);
  EXPECT_TRUE(std::filesystem::exists(appData / "save0"));
  // Without an argument the stored choice is applied. It was set to true above, so the level stays
  // at 2; a return to the fresh save's value would give 7.
  manager()->setupShadows();
  EXPECT_EQ(quality.level(), 2);
}

TEST_F(SceneManager, enteringASceneArmsTheStoresCloudMarkOnlyWhenTheSceneAllowsIt) {
  // Written out by hand because writeLoader() takes no extra fields for the root.
  writeScene("Loader", R"({"objects": [{"name": "SceneManager", "tag": "DontDestroy", "components": [
      {"type": "MySceneManager", "firstScene": "Loader"}]}, )" +
                           rootObject("Loader", "", "", R"(, "canChangeSaving": false)") + "]}");
  // A does not set canChangeSaving, so the default applies, which allows it: the mark goes from
  // false in the loader to true here.
  writeRootScene("A");
  start();
  EXPECT_FALSE(current()->data()->canChangeSaving);
  changeTo("A");
  EXPECT_TRUE(current()->data()->canChangeSaving);
}

TEST_F(SceneManager, musicSnapshotMovesAtOnceWhenAManagedSceneIsLeftAndNotWhenOneIsEntered) {
  auto mixer = writeMixer();
  writeLoader();
  writeRootScene("A", "", "", R"(, "musicMixer": "mixer")");
  writeRootScene("B");
  start();
  // Set in the loader, but read when A is left: the game record carries over from scene to scene.
  current()->DataType<game::GameData>()->withMusic = false;
  changeTo("A");
  steps(3);  // entering a managed scene leaves the mixer alone
  EXPECT_EQ(mixer->currentSnapshot()->name, "WithMusic");
  manager()->loadScene("B");
  // Checked without running a frame: the snapshot is switched inside loadScene(), and as a jump,
  // not a blend, so no transition is in progress.
  EXPECT_EQ(mixer->currentSnapshot()->name, "WithoutMusic");
  EXPECT_FALSE(mixer->transitioning());
}

TEST_F(SceneManager, screenSleepFollowsStoppedTime) {
  loadScene(R"({"objects": [{"name": "Screen", "components": [{"type": "DontShutDownScreen"}]}]})");
  auto* screen = world().find("Screen")->getComponent<game::DontShutDownScreen>();
  steps(1);
  EXPECT_EQ(world().app().sleepTimeout, engine::App::kNeverSleep);
  world().setTimeScale(0);
  // The component picks up the changed time scale in its per-frame work, so a frame must pass
  // before the checks.
  steps(1);
  EXPECT_TRUE(screen->Pause());
  EXPECT_EQ(world().app().sleepTimeout, engine::App::kSystemSetting);
  // The pause state is derived from the time scale, so clearing it by hand has no lasting effect
  // while the scale is 0.
  screen->setPause(false);  // time is still stopped
  EXPECT_TRUE(screen->Pause());
  world().setTimeScale(1);
  steps(1);
  EXPECT_FALSE(screen->Pause());
  EXPECT_EQ(world().app().sleepTimeout, engine::App::kNeverSleep);
}

}  // namespace
