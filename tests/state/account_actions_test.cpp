// The title and set-up screens: a new baby replaces the old one only when the player confirms, the creation
// screens decide sex, name and next scene from the choices, and erasing the account leaves no old save behind.
#include <gmock/gmock.h>

#include "cloud_fixture.h"
#include "controls/selectable_text.h"
#include "controls/text_box.h"
#include "engine/device/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text/rich_text.h"
#include "scene/back_stack.h"
#include "state/account_actions.h"
#include "state/objects_data.h"
#include "state/sync_box.h"

using statetest::CloudTest;

namespace {

// An option group of `n` options under `parent`, the `on`-th activated (-1 none).
std::string group(const std::string& name, int n, int on) {
  // Each option starts with a comma, so the result must follow another child in the array; that is
  // why the scenes below put a dummy such as "x" or "z" first. group("Skin", 3, 1) gives Skin0,
  // Skin1 and Skin2 with Skin1 alone activated.
  std::string out;
  for (int i = 0; i < n; ++i)
    out += R"(, {"name": ")" + name + std::to_string(i) +
           R"(", "components": [{"type": "RichText", "text": "o"}, {"type": "SelectableText", "activated": )" +
           (i == on ? "true" : "false") + "}]}";
  return out;
}
// Builds a JSON array of scene paths numbered like the objects of group(), so the position in the
// array is the option's number: refs("A/", "T", 2) gives ["A/T0", "A/T1"]. Both calls need the
// same name and count.
std::string refs(const std::string& path, const std::string& name, int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? ", \"" : "\"") + path + name + std::to_string(i) + "\"";
  return out + "]";
}
// An object with a text and, when named, a second component.
std::string field(const std::string& name, const std::string& component, const std::string& text) {
  // The text goes into the JSON unescaped, so it must hold no quotes or backslashes. Like group(),
  // the result starts with a comma and needs a sibling before it.
  return R"(, {"name": ")" + name + R"(", "components": [{"type": "RichText", "text": ")" + text + "\"}" +
         (component.empty() ? std::string() : R"(, {"type": ")" + component + "\"}") + "]}";
}

class AccountTest : public CloudTest {
 protected:
  void SetUp() override {
    CloudTest::SetUp();
    // The screens under test end by asking for one of these scenes, so both must exist for the
    // change to finish. Each root carries its own scene name, which sceneAfterChange() reads back.
    for (const char* scene : {"Nursery", "stanzetta"})
      writeScene(scene, std::string(R"({"objects": [{"name": ")") + scene +
                            R"(", "components": [{"type": "SwapScene", "sceneName": ")" + scene + "\"}]}]}");
  }
  // The current scene once the change asked for has settled.
  std::string sceneAfterChange() {
    // The bound of 200 frames turns a change that never settles into a failed comparison instead
    // of a hanging test.
    for (int i = 0; i < 200 && game::MySceneManager::getManager()->change() != game::MySceneManager::Change::Idle; ++i)
      steps(1);
    steps(2);
    return root() ? root()->sceneName : "";
  }
  // Reads the save file itself rather than the store, so a value changed only in memory does not
  // pass. Strings come back bare and other values as JSON text, which is why a boolean is compared
  // with "true" or "false".
  std::string onDisk(const std::string& section, const std::string& key) {
    store()->waitForWrites();
    std::string file = world().files().read(store()->getPath(0));
    // A UTF-8 byte-order mark at the start is dropped first, so that getData() sees the text from
    // its first real character.
    if (file.rfind("\xEF\xBB\xBF", 0) == 0) file = file.substr(3);
    auto j = engine::Json::parse(game::Data::getData(file));
    return j[section][key].is_string() ? j[section][key].get<std::string>() : j[section][key].dump();
  }
  // The starting state the tests compare against: a baby called "Old" and an account that is
  // present. It works on the loaded store, so start() has to run before it.
  void oldBaby() {
    baby()->name = "Old";
    baby()->change();
    auto* game = store()->getData<game::GameData>("game");
    game->setWithAccount(true);
    steps(1);
  }
  engine::TouchScreenKeyboard& keyboard() { return world().service<engine::Input>().keyboard; }
  // Typing and closing the keyboard fall in separate frames, so the box gets one update with the
  // text while the keyboard is open and another once it is done.
  void type(game::TextBox* box, const std::string& text) {
    box->act();
    keyboard().typeText(text);
    steps(1);
    keyboard().done();
    steps(1);
  }
};

// Walks the whole panel: SetupNewAccount moves through three canvases, while GameCreationAction on
// the same object reads the boxes and options. The baby must stay "Old" through every step until
// ActionSelected() runs.
TEST_F(AccountTest, newBabyReplacesTheOldOneOnlyAfterTheConfirmingStep) {
  const std::string p = "Loader/Panel/";
  start(
      R"(, {"name": "Panel", "active": false, "components": [{"type": "CanvasGroup"}, {"type": "FadeCanvas", "fadeTime": 0.1},
      {"type": "SetupNewAccount", "canvases": [")" +
      p + "Names\", \"" + p + "Looks\", \"" + p + "Start\"]}, {\"type\": \"GameCreationAction\", \"parentName\": \"" +
      p + "Names/Parent\", \"lastName\": \"" + p + "Names/Last\", \"babyMaleName\": \"" + p +
      "Names/Boy\", \"babyFemaleName\": \"" + p + "Names/Girl\", \"skin\": " + refs(p + "Looks/", "Skin", 3) +
      ", \"eye\": " + refs(p + "Looks/", "Eye", 3) + ", \"hair\": " + refs(p + "Looks/", "Hair", 3) +
      ", \"tutorial\": " + refs(p + "Start/", "Tutorial", 2) +
      R"(, "tutorialScene": "Nursery"}],
      "children": [{"name": "Names", "components": [{"type": "Canvas"}], "children": [{"name": "Inputs0"})" +
      field("Parent", "TextBox", "") + field("Last", "TextBox", "") + field("Boy", "TextBox", "") +
      field("Girl", "TextBox", "") + R"(]},
        {"name": "Looks", "components": [{"type": "Canvas"}], "children": [{"name": "x"})" +
      group("Skin", 3, 1) + group("Eye", 3, 2) + group("Hair", 3, 0) + R"(]},
        {"name": "Start", "components": [{"type": "Canvas"}], "children": [{"name": "y"})" +
      group("Tutorial", 2, 0) + "]}]}");
  oldBaby();
  engine::Object* panel = testing_support::objectAt(world(), "Loader/Panel");
  auto* setup = panel->getComponent<game::SetupNewAccount>();
  auto* creation = panel->getComponent<game::GameCreationAction>();
  auto canvas = [&](const char* step) {
    return testing_support::objectAt(world(), std::string("Loader/Panel/") + step)->getComponent<engine::Canvas>();
  };

  // The panel is loaded inactive and shown only after the old baby is in place, so its first step
  // opens over an existing account.
  panel->setActive(true);
  steps(1);
  EXPECT_TRUE(canvas("Names")->enabled());
  EXPECT_FALSE(canvas("Looks")->enabled());
  type(testing_support::objectAt(world(), p + "Names/Parent")->getComponent<game::TextBox>(), "Ada");
  type(testing_support::objectAt(world(), p + "Names/Last")->getComponent<game::TextBox>(), "Rossi");
  type(testing_support::objectAt(world(), p + "Names/Boy")->getComponent<game::TextBox>(), "Leo");
  type(testing_support::objectAt(world(), p + "Names/Girl")->getComponent<game::TextBox>(), "Mia");
  // One step hides the current canvas and shows the next, taking the index from 0 to 1. The index
  // is what the back key check below relies on.
  setup->Step();
  EXPECT_FALSE(canvas("Names")->enabled());
  EXPECT_TRUE(canvas("Looks")->enabled());
  // The back key past the first step leaves the panel as it is.
  root()->backStack()->goBack();
  EXPECT_TRUE(setup->enabled());
  EXPECT_EQ(setup->current, 1);
  // Moves on to the last canvas, "Start", where the tutorial options are; reaching it must still
  // write nothing.
  setup->Step();

  // Everything chosen, nothing confirmed: the old baby is untouched, in memory and on disk.
  steps(2);
  EXPECT_EQ(baby()->name, "Old");
  EXPECT_EQ(onDisk("baby", "name"), "Old");
  EXPECT_EQ(onDisk("game", "withAccount"), "true");

  // This is the confirming step: names, sex and tutorial choice reach the store and the disk here,
  // and the scene change is asked for.
  creation->ActionSelected();
  // The scene offers no choice of sex and both names were typed, so the expected name follows the
  // sex the baby ended up with: "Leo" for a boy, "Mia" for a girl.
  const std::string expected = baby()->male ? "Leo" : "Mia";
  EXPECT_EQ(baby()->name, expected);
  EXPECT_EQ(baby()->parentName, "Ada");
  EXPECT_EQ(baby()->lastName, "Rossi");
  EXPECT_EQ(onDisk("baby", "name"), expected);
  EXPECT_TRUE(store()->getData<game::GameData>("game")->withTutorial);  // tutorial option 0
  EXPECT_EQ(sceneAfterChange(), "Nursery");
}

// The counterpart of the previous test, where the back key came at index 1 and did nothing. At
// index 0 it disables the panel and sets goneBack, and the baby keeps its name.
TEST_F(AccountTest, backKeyOnTheFirstStepClosesThePanelAndChangesNothing) {
  start(R"(, {"name": "Panel", "active": false, "components": [{"type": "SetupNewAccount",
      "canvases": ["Loader/Panel/One", "Loader/Panel/Two"]}],
      "children": [{"name": "One", "components": [{"type": "Canvas"}]}, {"name": "Two", "components": [{"type": "Canvas"}]}]})");
  oldBaby();
  engine::Object* panel = testing_support::objectAt(world(), "Loader/Panel");
  auto* setup = panel->getComponent<game::SetupNewAccount>();
  panel->setActive(true);
  steps(1);
  root()->backStack()->goBack();
  steps(1);
  EXPECT_FALSE(setup->enabled());
  EXPECT_TRUE(setup->goneBack);
  EXPECT_EQ(baby()->name, "Old");
  // Shown again, the panel starts at its first step and is on the stack once more; closed from code it
  // takes itself off without closing twice.
  setup->setEnabled(true);
  EXPECT_EQ(setup->current, 0);
  setup->setEnabled(false);
  // Collects the errors of the whole test, so a complaint from the back stack about either closing
  // would show up here.
  EXPECT_EQ(errorLines(), "");
}

struct CreationCase {
  // The activated tutorial option, or -1 when none is. Only option 1 declines the tutorial; -1
  // counts as accepting it, like 0.
  int tutorialChoice;
  // The texts of the two name fields; an empty one stands for a field the player left blank.
  const char* boy;
  const char* girl;
  int male;  // 1 boy, 0 girl, -1 drawn
  // The baby's name afterwards. "Old" means the action left the name alone, even though both
  // fields were filled in.
  const char* name;
  const char* scene;
};

class FirstCreationScreen : public AccountTest, public testing::WithParamInterface<CreationCase> {};

TEST_P(FirstCreationScreen, sexNameAndSceneFollowTheChoices) {
  const CreationCase& c = GetParam();
  const std::string p = "Loader/Create/";
  // The name fields are plain texts already filled in, not text boxes, so no typing through the
  // keyboard is needed before the action.
  start(R"(, {"name": "Create", "components": [{"type": "CreateAndPlay", "parentFirstName": ")" + p +
        R"(First", "parentLastName": ")" + p + R"(Last", "maleName": ")" + p + R"(Boy", "femaleName": ")" + p +
        R"(Girl", "tutorial": )" + refs(p, "T", 2) + R"(}], "children": [{"name": "z"})" + field("First", "", "Ada") +
        field("Last", "", "Rossi") + field("Boy", "", c.boy) + field("Girl", "", c.girl) +
        group("T", 2, c.tutorialChoice) + "]}");
  oldBaby();
  auto* objects = store()->getData<game::ObjectsData>("objects");
  // A value other than zero, so that the zero expected below proves the reset took place.
  objects->winCoins = 40;
  testing_support::objectAt(world(), "Loader/Create")->getComponent<game::CreateAndPlay>()->ActionSelected();
  // With -1 the sex is not fixed by the choices, so it is left unchecked.
  if (c.male >= 0) EXPECT_EQ(baby()->male, c.male == 1);
  EXPECT_EQ(baby()->name, c.name);
  EXPECT_EQ(baby()->parentName, "Ada");
  auto* game = store()->getData<game::GameData>("game");
  // oldBaby() had set this to true, so false shows that the creation screen cleared it.
  EXPECT_FALSE(game->withAccount);
  EXPECT_EQ(game->withTutorial, c.tutorialChoice != 1);
  EXPECT_EQ(objects->winCoins, 0);  // the light reset
  EXPECT_EQ(onDisk("baby", "name"), c.name);
  EXPECT_EQ(sceneAfterChange(), c.scene);
}

// Without the tutorial the filled field decides the sex: only "Mia" gives a girl, only "Leo" a
// boy, and two blanks a boy with an empty name. With the tutorial, chosen or by default, the name
// stays "Old" and the next scene is "Nursery".
INSTANTIATE_TEST_SUITE_P(Account, FirstCreationScreen,
                         testing::Values(CreationCase{1, "", "Mia", 0, "Mia", "stanzetta"},
                                         CreationCase{1, "", "", 1, "", "stanzetta"},
                                         CreationCase{1, "Leo", "", 1, "Leo", "stanzetta"},
                                         CreationCase{0, "Leo", "Mia", -1, "Old", "Nursery"},
                                         CreationCase{-1, "Leo", "Mia", -1, "Old", "Nursery"}));

// Ten older save files are planted beside the current one. Answering No must keep them all;
// answering Yes must remove them while the current save file stays, with its account flag cleared.
TEST_F(AccountTest, erasingTheAccountRemovesTheBackupsAndTheRollingSaves) {
  start(R"(, {"name": "Erase", "components": [{"type": "Button"}, {"type": "EraseAccount"}]})");
  oldBaby();
  auto* erase = testing_support::objectAt(world(), "Loader/Erase")->getComponent<game::EraseAccount>();
  erase->OnPanelOpening();
  EXPECT_TRUE(erase->button->interactable);
  const std::string saved = world().files().read(store()->getPath(0));
  std::vector<std::string> old;
  // Gives backup10 to backup12 and backup20 to backup22, six files; the next loop adds a sample of
  // four rolling saves, numbers 0 to 59.
  for (const char* stem : {"backup1", "backup2"})
    for (int i = 0; i < 3; ++i) old.push_back(stem + std::to_string(i));
  for (int i : {0, 1, 7, 59}) old.push_back("progressive" + std::to_string(i));
  for (const auto& f : old) world().files().write(f, saved);

  erase->ConfirmErase(game::Box::YesNo::No);
  for (const auto& f : old) EXPECT_TRUE(world().files().exists(f)) << f;

  erase->ConfirmErase(game::Box::YesNo::Yes);
  // Checked before any frame passes, because the frames run below may write new rolling saves
  // under the same names.
  for (const auto& f : old) EXPECT_FALSE(world().files().exists(f)) << f;
  // The rolling saves written afterwards hold the erased state.
  steps(3);
  // A name that exists again is no failure in itself; what counts is that its content no longer
  // has the account.
  for (const auto& f : old)
    if (world().files().exists(f)) {
      std::string file = world().files().read(f);
      if (file.rfind("\xEF\xBB\xBF", 0) == 0) file = file.substr(3);
      EXPECT_EQ(engine::Json::parse(game::Data::getData(file))["game"]["withAccount"], false) << f;
    }
  EXPECT_TRUE(world().files().exists(store()->getPath(0)));
  EXPECT_EQ(onDisk("game", "withAccount"), "false");
  EXPECT_EQ(onDisk("baby", "name"), "Old");  // the baby and the points stay
  EXPECT_FALSE(erase->button->interactable);
}

}  // namespace

namespace {

// The outcome of a forced save is shown in a message box, so this fixture adds the shipped files
// for the box and the loading screen to the account set-up.
class ForceSaveTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    for (const char* f :
         {"BoxPlain.json", "Box/boy.json", "Box/boy.png", "Box/boyTexture.json", "Box/girl.json", "Box/girl.png",
          "Box/girlTexture.json", "LoadingScreen.json", "LoadingScreen/controller.json", "LoadingScreen/veil.json"})
      useShippedFile(f);
  }
  // The text of the message box on screen, or "none".
  std::string boxText() {
    auto* box = world().findObjectOfType<game::Box>();
    return box && box->text ? box->text->text : "none";
  }
  // Expected texts go through the same translation as the box, so the checks do not depend on the
  // wording or the language in use.
  static std::string translated(const char* key) { return game::ExtendedBehaviour::TranslatedString(key); }
};

TEST_F(ForceSaveTest, buttonWorksOnlyWhenSignedInWithoutAConflictAndReportsTheOutcome) {
  start(R"(, {"name": "Cloud", "components": [{"type": "Button"},
      {"type": "ForceSave", "successString": "cloud_save_ok", "failureString": "cloud_save_failed"}]})");
  auto* force = testing_support::objectAt(world(), "Loader/Cloud")->getComponent<game::ForceSave>();
  EXPECT_FALSE(force->button->interactable);  // signed out
  signIn();
  // Polling is stopped so that no load of its own touches the cloud copy or the counters while the
  // button is tested.
  sync()->stopDataSync();
  // Setup() works out again whether the button can be used. It is called after each change of
  // state here, first for the sign-in and then for the conflict.
  force->Setup();
  EXPECT_TRUE(force->button->interactable);
  sync()->manageConflict();
  force->Setup();
  EXPECT_FALSE(force->button->interactable);
  // Clears the flag by hand, without choosing a side, so that the save below is not held back by
  // the conflict.
  sync()->conflicting = false;

  baby()->name = "Now";
  force->Save();
  answer();
  EXPECT_EQ(boxText(), translated("cloud_save_ok"));
  EXPECT_EQ(cloud().name, "Now");
  EXPECT_EQ(game::DataSync::onSnapshotSaved.count(), 1);  // only the cloud copy's own handler is left

  // The first box must be gone before the second save, or boxText() could find it and read the
  // earlier success message.
  world().destroy(&world().findObjectOfType<game::Box>()->object());
  steps(1);
  services().offline = "no network";
  force->Save();
  answer();
  EXPECT_EQ(boxText(), translated("cloud_save_failed"));
  EXPECT_EQ(cloud().name, "Now");
}

TEST_F(AccountTest, conflictBoxTakesTheCloudCopyByReloadingTheScene) {
  writeScene("Room", R"({"objects": [{"name": "Room", "components": [{"type": "SwapScene", "sceneName": "Room"}],
      "children": [{"name": "Take", "components": [{"type": "SyncBoxAction", "remote": true}]}]}]})");
  start();
  // The test moves from the loader to "Room" first, so that the action below has an ordinary scene
  // to reload.
  game::MySceneManager::getManager()->loadScene("Room");
  ASSERT_EQ(sceneAfterChange(), "Room");
  // Leaves the local copy at counter 6 with a change and the cloud copy at 8, both with seed 5.
  makeConflict();
  ASSERT_TRUE(sync()->conflicting);

  // Taking the cloud copy: the scene is reloaded and the cloud copy taken between unloading and loading.
  testing_support::objectAt(world(), "Room/Take")->getComponent<game::SyncBoxAction>()->ActionSelected();
  EXPECT_EQ(sceneAfterChange(), "Room");
  EXPECT_FALSE(sync()->conflicting);
  EXPECT_EQ(baby()->name, "Cloud");
  // The counter is the cloud copy's own 8, not 9: taking a copy adopts its counter, while an
  // upload would raise it.
  EXPECT_EQ(local()->sync, 8);
}

}  // namespace
