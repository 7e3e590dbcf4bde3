// The scene root: where each service is found or made, its creation step, the disable that must not fade
// out, and the transition pipeline level by level.
#include "care/objective.h"
#include "care/shop.h"
#include "controls/wait.h"
#include "engine/animation/animator.h"
#include "input/input_manager.h"
#include "input/input_stack.h"
#include "scene/back_stack.h"
#include "scene/destroyer.h"
#include "scene/load_scene.h"
#include "scene_fixture.h"
#include "state/data_sync.h"
#include "state/game_data.h"
#include "state/play_games.h"
#include "text/language_selector.h"

using namespace scenetest;
using game::SwapScene;
using testing::ElementsAre;

namespace {

// These tests load small scenes written as JSON and check the root component, SwapScene: which
// object ends up owning each service it hands out, when its creation step runs, which ways of
// stopping it start a fade-out, and in which frames its transition steps run. Tests with a manager
// write a Loader scene and go through start() and changeTo(); the others load a scene directly,
// and its root then fades itself in. The results are read from the journal of step events, the log
// and the object tree. An engine::Ref reads as empty once its target is destroyed, so Refs carry
// whatever is checked across a scene change.
class SceneRoot : public SceneTest {};

TEST_F(SceneRoot, persistentServicesAreFoundAgainByTheNextRootAndPerSceneOnesGoWithTheirScene) {
  writeLoader();
  writeRootScene("A");
  start();
  SwapScene* loader = current();
  // Held as Refs, so a service wrongly destroyed with the loader would show up as an empty handle
  // instead of a dangling pointer.
  struct Persistent {
    engine::Ref<engine::Component> data, waiter, destroyer, shop, playGames, localisation;
  };
  // Calling an accessor is what finds or makes its service, so filling this struct on the loader's
  // root brings them all into being before the scene changes.
  auto persistent = [](SwapScene* r) {
    return Persistent{r->data(), r->waiter(), r->destroyer(), r->shop(), r->playGames(), r->internationalization()};
  };
  Persistent first = persistent(loader);
  engine::Ref<game::BackStack> loaderBackStack = loader->backStack();
  ASSERT_TRUE(loaderBackStack);
  EXPECT_EQ(loaderBackStack->object().parent(), &loader->object());
  // The loader's root is destroyed by this change, so `loader` must not be used after it; the Refs
  // taken above may still be read.
  changeTo("A");
  SwapScene* a = current();
  Persistent second = persistent(a);
  using Pair = std::pair<engine::Ref<engine::Component>, engine::Ref<engine::Component>>;
  // Each pair holds the loader's handle and the one scene A's root returned. The new handle is
  // asserted first because its object is read two lines later.
  for (auto& [was, is] : std::vector<Pair>{{first.data, second.data},
                                           {first.waiter, second.waiter},
                                           {first.destroyer, second.destroyer},
                                           {first.shop, second.shop},
                                           {first.playGames, second.playGames},
                                           {first.localisation, second.localisation}}) {
    ASSERT_TRUE(is);
    EXPECT_EQ(was, is);
    EXPECT_EQ(is->object().parent(), managerObject());
  }
  // Comparing handles cannot reveal a second copy made beside the first, so the manager's children
  // are counted as well. The back stack counts zero because by default it sits under the scene's
  // root.
  EXPECT_EQ(underManager<game::Data>(), 1);
  EXPECT_EQ(underManager<game::Wait>(), 1);
  EXPECT_EQ(underManager<game::Destroyer>(), 1);
  EXPECT_EQ(underManager<game::Shop>(), 1);
  EXPECT_EQ(underManager<game::LanguageSelector>(), 1);
  EXPECT_EQ(underManager<game::BackStack>(), 0);
  // The back stack is the scene's own; the old one went with its scene.
  EXPECT_FALSE(loaderBackStack);
  ASSERT_TRUE(a->backStack());
  EXPECT_EQ(a->backStack()->object().parent(), &a->object());
  EXPECT_EQ(a->backStack()->defaultScene.get(), a);  // announced to it
  // The input-profile manager is made under the root when first read, once, and logged.
  game::InputManager* input = a->input();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->object().parent(), &a->object());
  EXPECT_EQ(a->input(), input);
  EXPECT_EQ(log.count(engine::LogLevel::Info, "input manager InputManager"), 1);
}

TEST_F(SceneRoot, aServiceAlreadyUnderTheManagerIsTakenRatherThanMade) {
  // "Buried" comes before "OwnShop" in the tree, so a search through all descendants would reach
  // the wrong shop first.
  writeScene("Loader", R"({"objects": [{"name": "SceneManager", "tag": "DontDestroy",
      "components": [{"type": "MySceneManager", "firstScene": "Loader"}],
      "children": [{"name": "Deep", "children": [{"name": "Buried", "components": [{"type": "Shop"}]}]},
                   {"name": "OwnShop", "components": [{"type": "Shop"}]}]}, )" +
                           rootObject("Loader") + "]}");
  start();
  game::Shop* shop = current()->shop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->object().name(), "OwnShop");  // direct children only
  // The buried shop is not part of this count, so 1 means that nothing was made beside "OwnShop".
  EXPECT_EQ(underManager<game::Shop>(), 1);
}

TEST_F(SceneRoot, aBackStackThatIsNotRecreatedStaysUnderTheManager) {
  writeLoader();
  writeRootScene("A", "", "", R"(, "recreateBackStack": false)");
  writeRootScene("B", "", "", R"(, "recreateBackStack": false)");
  start();
  changeTo("A");
  engine::Ref<game::BackStack> stack = current()->backStack();
  changeTo("B");
  // A's root is gone by now, so a live handle proves that the stack was not parented to it. The
  // next check shows that B's root took over the same stack.
  ASSERT_TRUE(stack);
  EXPECT_EQ(current()->backStack(), stack.get());
  EXPECT_EQ(stack->object().parent(), managerObject());
}

TEST_F(SceneRoot, withoutAManagerEveryServiceIsTheScenesOwnAndTheSceneFadesItselfIn) {
  // The step is at level 0 and takes no frames, so the end of its fade-in is already in the
  // journal without a call to steps().
  loadScene(rootScene("Solo", step("solo", 0)));
  SwapScene* root = game::SwapScene::GetScene();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->enabled());
  EXPECT_EQ(root->manager(), nullptr);
  // The whole list is compared, so order and number both count: changeScene reaches the step
  // twice, and both calls come before its fade-in.
  EXPECT_THAT(events(), ElementsAre("solo changeScene", "solo changeScene", "solo in", "solo in end"));
  std::vector<engine::Ref<engine::Component>> services{root->data(), root->waiter(),    root->destroyer(),
                                                       root->shop(), root->playGames(), root->internationalization()};
  for (auto& s : services) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s->object().parent(), &root->object());
  }
  writeScene("Other", R"({"objects": []})");
  ASSERT_TRUE(world().loadScene("Other"));
  // With no manager to hold them the services hang under the root, so replacing the scene destroys
  // them too.
  for (auto& s : services) EXPECT_FALSE(s);
}

TEST_F(SceneRoot, theLocalisationServiceIsASelectorWhenThereIsOneElseAnyNode) {
  // TestLocalisation stands first in both lists, so the second case shows that a LanguageSelector
  // wins by its type and not by its position.
  struct Case {
    std::string components;
    std::string expected;
  } cases[] = {
      {R"([{"type": "TestLocalisation"}])", "TestLocalisation"},
      {R"([{"type": "TestLocalisation"}, {"type": "LanguageSelector"}])", "LanguageSelector"},
  };
  for (auto& c : cases) {
    writeResource("internationalization", R"({"object": {"name": "texts", "components": )" + c.components + "}}");
    // Both cases write the same resource name. Without this removal the second could be served the
    // template already loaded for the first.
    world().resources().remove("internationalization");
    loadScene(rootScene("Solo"));
    auto* node = game::SwapScene::GetScene()->internationalization();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->typeName(), c.expected);
  }
}

TEST_F(SceneRoot, readingTheMemoryCleanerFirstRunsTheCreationStepOnce) {
  engine::Object* o = world().createObject("Root");
  // The object is made inactive before the component is added, so the creation hook has not run
  // and `initialized` is still false when the accessor is called.
  o->setActive(false);
  auto* root = o->addComponent<SwapScene>();
  EXPECT_FALSE(root->initialized);
  game::Destroyer* cleaner = root->destroyer();
  ASSERT_NE(cleaner, nullptr);
  EXPECT_TRUE(root->initialized);
  // The creation step asks the cleaner for one pass, so this number also tells how often the step
  // ran: a second run on activation would make it 2.
  EXPECT_EQ(cleaner->requestedPasses(), 1);
  o->setActive(true);  // the creation hook finds the step done
  EXPECT_EQ(cleaner->requestedPasses(), 1);
}

TEST_F(SceneRoot, theInputStackIsLookedUpUntilOneIsThereInactiveOnesIncluded) {
  loadScene(rootScene("Solo", "", R"({"name": "Content", "children": [{"name": "Empty"}]})"));
  SwapScene* root = game::SwapScene::GetScene();
  EXPECT_EQ(root->inputStack(), nullptr);
  // A miss must not be remembered. If the first null were kept, the stack added below would never
  // be found.
  EXPECT_EQ(root->inputStack(), nullptr);
  engine::Object* hidden = world().createObject("Hidden", world().find("Solo/Content/Empty"));
  hidden->setActive(false);
  auto* stack = hidden->addComponent<game::InputStack>();
  EXPECT_EQ(root->inputStack(), stack);
}

TEST_F(SceneRoot, childByNameIsTheParentItselfFirstThenDepthFirst) {
  loadScene(R"({"objects": [{"name": "A", "children": [
      {"name": "B", "children": [{"name": "A"}, {"name": "C", "active": false}]}, {"name": "C"}]}]})");
  engine::Transform* a = &world().find("A")->transform();
  // Traced on this tree: "A" gives the parent itself and not A/B/A. "C" gives A/B/C, although it
  // is inactive and lies deeper than A/C, because B's subtree is finished before the next sibling
  // is looked at.
  struct Case {
    std::string name;
    std::string path;  // of the expected object; empty: none
  } cases[] = {{"A", "A"}, {"C", "A/B/C"}, {"B", "A/B"}, {"D", ""}};
  for (auto& c : cases) {
    engine::Transform* t = game::ExtendedBehaviour::GetChildByName(a, c.name);
    EXPECT_EQ(t ? t->object().path() : "", c.path) << c.name;
  }
  EXPECT_EQ(game::ExtendedBehaviour::GetChildByName(nullptr, "A"), nullptr);
}

TEST_F(SceneRoot, eachComponentShowsItsOwnLoadingOverlayMadeOnce) {
  useShippedResource("LoadingScreen");
  useShippedResource("LoadingScreen/controller");
  loadScene(R"({"objects": [{"name": "One", "components": [{"type": "SceneLoader"}]},
      {"name": "Two", "components": [{"type": "SceneLoader"}]}]})");
  auto* one = world().find("One")->getComponent<game::SceneLoader>();
  auto* two = world().find("Two")->getComponent<game::SceneLoader>();
  // One overlay is shown and hidden again, the other only shown. If the two components shared an
  // animator, the flags checked below could not differ.
  one->SetLoading(true);
  one->SetLoading(false);
  two->SetLoading(true);
  ASSERT_NE(one->loadingAnimator(), nullptr);
  ASSERT_NE(two->loadingAnimator(), nullptr);
  EXPECT_NE(one->loadingAnimator(), two->loadingAnimator());
  EXPECT_FALSE(one->loadingAnimator()->getBool("Loading"));
  EXPECT_TRUE(two->loadingAnimator()->getBool("Loading"));
  int overlays = 0;
  for (engine::Object* r : world().rootObjects())
    if (r->name() == "LoadingScreen") {
      ++overlays;
      EXPECT_EQ(r->scene(), world().persistentScene());
    }
  // Three SetLoading calls leave two overlays: the second call on `one` reused its overlay, and
  // hiding it did not destroy it.
  EXPECT_EQ(overlays, 2);
}

TEST_F(SceneRoot, recordsAreFoundByTypeAndByNameAndAMissingTypeIsAnError) {
  loadScene(rootScene("Solo"));
  SwapScene* root = game::SwapScene::GetScene();
  // SwapScene has its own data(), which returns the data service and hides the inherited one. The
  // qualified call reaches the record container.
  auto& container = root->ExtendedBehaviour::data();
  game::GameData* gameRecord = container.GetDataType<game::GameData>();
  ASSERT_NE(gameRecord, nullptr);
  EXPECT_EQ(container.GetDataFromName("game"), gameRecord);
  EXPECT_EQ(container.GetDataFromName("nothing"), nullptr);
  // The exception is caught by hand so that its message can be checked too: it must name the
  // record type that was asked for.
  try {
    container.GetDataType<game::DataSync::DataSyncData>();
    ADD_FAILURE() << "a record type the store lacks must be an error";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("game::DataSync::DataSyncData"));
  }
  // A default-constructed container answers null, whereas a filled one that lacks the type throws.
  game::ExtendedBehaviour::DataContainer empty;
  EXPECT_EQ(empty.GetDataType<game::GameData>(), nullptr);
}

TEST_F(SceneRoot, sceneEventActionsReachTheBackStackAndTheObjectives) {
  loadScene(R"({"objects": [
      {"name": "Solo", "components": [{"type": "SwapScene", "sceneName": "Solo", "boxFallback": "Solo/Box"},
                                      {"type": "SceneLoader"}],
       "children": [{"name": "Box", "components": [{"type": "TextBoxShower"}]}]},
      {"name": "Objectives", "components": [{"type": "ObjectiveManager"}],
       "children": [{"name": "Feed", "components": [{"type": "Objective", "alwaysActive": true}]}]}]})");
  SwapScene* root = game::SwapScene::GetScene();
  auto* actions = root->getComponent<game::SceneLoader>();
  auto* box = world().find("Solo/Box")->getComponent<game::TextBoxShower>();
  actions->GoBack(nullptr);  // the back key's action on an empty stack opens the fallback box
  EXPECT_TRUE(game::TextBoxShower::inShow);
  // The shown box must also be on the stack, since closing it has to remove that entry as well as
  // clear the static inShow flag.
  ASSERT_EQ(root->backStack()->stack.size(), 1u);
  actions->GoBack(box);  // closes that element
  EXPECT_FALSE(game::TextBoxShower::inShow);
  EXPECT_TRUE(root->backStack()->stack.empty());
  auto* feed = world().find("Objectives/Feed")->getComponent<game::Objective>();
  // An unknown name has to produce an error line and leave the existing objective untouched; the
  // correct name is tried afterwards on the same objective.
  actions->TryDoneObjective("Sleep");
  EXPECT_FALSE(feed->done());
  EXPECT_THAT(errorLines(), testing::HasSubstr("has no objective named \"Sleep\""));
  actions->TryDoneObjective("Feed");
  EXPECT_TRUE(feed->done());
}

// ---- Disable and destroy ----

TEST_F(SceneRoot, onlyAnExplicitDisableOfALiveRootStartsTheFadeOut) {
  // All four ways stop the root, but only the first leaves its object alive and active. In the
  // other cases a fade-out would have no live, active object to run on.
  struct Case {
    const char* how;
    int fadeOuts;
  } cases[] = {{"disable", 1}, {"deactivate", 0}, {"destroy", 0}, {"unload", 0}};
  for (auto& c : cases) {
    journal.clear();
    loadScene(rootScene("Solo", step("solo", 0)));
    SwapScene* root = game::SwapScene::GetScene();
    std::string how = c.how;
    if (how == "disable") root->setEnabled(false);
    if (how == "deactivate") root->object().setActive(false);
    if (how == "destroy") world().destroy(&root->object());
    if (how == "unload") loadScene(R"({"objects": []})", "Empty");
    // These frames give an unwanted fade-out time to reach the journal; checked at once, the zero
    // cases could pass too early.
    steps(2);
    EXPECT_EQ(countOf("solo out"), c.fadeOuts) << how;
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << how;
  }
}

// The root makes its scene's touch manager from the named template; a missing template is one error line
// naming it and the root, an empty name asks for none.
TEST_F(SceneRoot, theTouchManagerComesFromItsTemplateAndAMissingOneIsReported) {
  struct Case {
    const char* name;
    bool written;
    int made;
    const char* error;
  } cases[] = {{"Touches", true, 1, ""},
               {"Gone", false, 0, "SwapScene on \"Solo\": no object template \"Gone\" among the resources\n"},
               {"", false, 0, ""}};
  for (auto& c : cases) {
    if (c.written) service(c.name, "GestureManager");
    // errorLines() is compared with the exact expected text, so lines from the previous case have
    // to go first.
    log.clear();
    loadScene(rootScene("Solo", "", "", std::string(R"(, "touchManager": ")") + c.name + "\""));
    int made = 0;
    // The empty-name case must count nothing, so the name is tested for being empty before it is
    // compared; otherwise a nameless root object would match.
    for (engine::Object* o : world().rootObjects()) made += !std::string(c.name).empty() && o->name() == c.name;
    EXPECT_EQ(made, c.made) << c.name << c.written;
    EXPECT_EQ(errorLines(), c.error) << c.name << c.written;
  }
}

TEST_F(SceneRoot, withoutAManagerTheRootMovesTheMusicSnapshotItselfOverASecond) {
  auto mixer = writeMixer();
  // A transition of zero length puts the mixer in the opposite state first, so a later "WithMusic"
  // can only come from the root.
  mixer->findSnapshot("WithoutMusic")->transitionTo(0);
  loadScene(rootScene("Solo", "", "", R"(, "musicMixer": "mixer")"));  // its own fresh store: music on
  // Loading alone does not move the snapshot; the move begins in the next frame. After that frame
  // the target is already current while the blend is still running.
  EXPECT_EQ(mixer->currentSnapshot()->name, "WithoutMusic");
  steps(1);
  EXPECT_EQ(mixer->currentSnapshot()->name, "WithMusic");
  EXPECT_TRUE(mixer->transitioning());
}

// ---- The pipeline ----

TEST_F(SceneRoot, stepsOfALevelRunTogetherAndTheNextLevelBeginsInTheFrameTheLastOneEnds) {
  // With slowFrames 3, "slow" and "quick" both start in frame f, "slow" ends in f+3 and "later"
  // starts in that same frame, giving a difference of 3. With 0 all of this happens in frame f.
  struct Case {
    int slowFrames;         // frames the slower level-0 step takes
    long laterStartsAfter;  // frames between the fade-in's start and the level-1 step's start
  } cases[] = {{0, 0}, {1, 1}, {3, 3}};
  for (auto& c : cases) {
    journal.clear();
    loadScene(rootScene("Solo", step("slow", 0, c.slowFrames) + step("quick", 0) + step("later", 1)));
    long begin = frameOf("slow in");
    EXPECT_EQ(frameOf("quick in"), begin);
    // One frame more than the slow step needs, so a level that starts a frame late is still
    // recorded and shows up as a wrong difference.
    steps(c.slowFrames + 1);
    EXPECT_EQ(frameOf("later in") - begin, c.laterStartsAfter) << c.slowFrames;
    EXPECT_EQ(frameOf("slow in end"), frameOf("later in"));
  }
}

// A step that yields nothing for ever.
class Spinner : public game::SwapSceneAction {
 public:
  using Base = game::SwapSceneAction;
  // Yielding null asks for no wait, so a runner that simply resumed the routine each time would
  // never get out of the current frame.
  engine::Routine fadeIn() override {
    for (;;) co_yield nullptr;
  }
};

class SpinningScene : public SceneRoot {
 protected:
  // The base call keeps the shared test types registered; the scene below uses them next to
  // Spinner.
  void registerTestTypes(engine::Registry& r) override {
    SceneRoot::registerTestTypes(r);
    r.add<Spinner>("Spinner");
  }
};

TEST_F(SpinningScene, aStepThatNeverWaitsIsHeldForAFrameSoTheGameGoesOn) {
  loadScene(rootScene("Solo", R"(, {"type": "Spinner"})" + step("later", 1)));
  // Merely returning from this call shows that the endless step gave the frame back. Its level
  // never ends, so "later" at level 1 must not start.
  steps(2);
  EXPECT_EQ(world().frame(), 2);
  EXPECT_GE(log.count(engine::LogLevel::Error, "keeps yielding nothing"), 1);
  EXPECT_EQ(countOf("later in"), 0);
}

TEST_F(SceneRoot, theFadeOutSwitchesInputsOffAndReportsItsEnd) {
  // The loader's step fades in at once and takes two frames to fade out, which leaves a frame in
  // which the fade-out is seen still running.
  writeLoader(step("loader", 0, 0, 2), inputStackChild());
  writeRootScene("A");
  start();
  game::InputStack* inputs = current()->inputStack();
  game::BackStack* back = current()->backStack();
  // The wait service lives under the manager, so this pointer stays valid after the change.
  // `inputs` and `back` belong to the loader and are read only before settle().
  game::Wait* busy = current()->waiter();
  manager()->loadScene("A");
  // Exclusive mode with an empty list lets no object receive input. It is already set when
  // loadScene() returns, before any frame has run.
  EXPECT_TRUE(inputs->exclusiveMode);
  EXPECT_TRUE(inputs->exclusiveObjects.empty());
  EXPECT_FALSE(back->backWithBack);
  steps(1);
  EXPECT_FALSE(manager()->unloaded);
  EXPECT_EQ(busy->counter, 0);
  steps(1);  // the step's second frame: the fade-out closes
  EXPECT_TRUE(manager()->unloaded);
  // The counter rises when the fade-out closes, not when the change is requested, and is back at 0
  // once scene A has settled.
  EXPECT_EQ(busy->counter, 1);
  settle();
  EXPECT_EQ(current()->sceneName, "A");
  EXPECT_EQ(busy->counter, 0);
}

}  // namespace
