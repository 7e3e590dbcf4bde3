// The settings panel's actions: the sign-in toggle takes the cloud copy on a device without a baby and falls
// back to the signed-out state on a failure; each cloud option acts once per press; the rating reminder's
// period test across the binary date form.
#include <gmock/gmock.h>

#include "cloud_fixture.h"
#include "controls/wait.h"
#include "engine/app.h"
#include "engine/preferences.h"
#include "engine/services/device_services.h"
#include "engine/ui/selectable.h"
#include "input/input_stack.h"
#include "state/objects_data.h"
#include "state/settings_actions.h"
#include "state/sync_box.h"

using statetest::CloudTest;

namespace {

class SettingsActionsTest : public CloudTest {
 protected:
  template <class T>
  T* at(const std::string& path) {
    return testing_support::objectAt(world(), path)->getComponent<T>();
  }
  // A cloud save text of another device whose "game" record has a baby named `name`.
  std::string cloudWithBaby(const std::string& name) {
    // The other device's data gets its own file system in memory, so nothing it writes can reach
    // the files of the device under test.
    engine::MemoryFileSystem scratch;
    engine::Object* o = world().instantiate("data");
    auto* other = o->getComponent<game::Data>();
    other->setFileSystem(&scratch);
    other->getData<game::BabyData>("baby")->name = name;
    other->getData<game::GameData>("game")->withAccount = true;
    auto* s = other->getData<game::DataSync::DataSyncData>("sync");
    // Numbers unlike the defaults of -1 and 0, so the text looks like a copy that has been
    // synchronised before.
    s->sync = 3;
    s->seed = 9;
    std::string text = game::Data::composeData(other->writeString());
    // The second data object uses the local file system above, so it has to be gone before this
    // function returns; the text has already been taken from it.
    world().destroyImmediate(o);
    // The cloud slot holds the composed text as UTF-16 bytes, so the helper returns the encoded
    // form and not the string.
    return game::DataSync::encodeUtf16(text);
  }
  // The player switches the sign-in toggle on (it showed the record's state when the scene loaded).
  void pressSignIn() {
    auto* t = at<engine::Toggle>("Loader/Toggles/In");
    // Switching it off silently first makes the next line a real change from off to on, whatever
    // the toggle showed before, without starting the sign-out side.
    t->setIsOnWithoutNotify(false);
    t->setIsOn(true);
  }
};

// The leading comma is needed because the fragment is appended to the children already listed in
// the test scene. The two toggles name each other by full path, so renaming a node means changing
// both paths.
constexpr const char* kToggles = R"(, {"name": "Toggles", "components": [{"type": "ToggleGroup"}], "children": [
    {"name": "In", "components": [{"type": "Toggle", "isOn": false}, {"type": "PlayGamesToggle", "logIn": true,
      "otherButton": "Loader/Toggles/Out"}]},
    {"name": "Out", "components": [{"type": "Toggle", "isOn": false}, {"type": "PlayGamesToggle", "logIn": false,
      "otherButton": "Loader/Toggles/In"}]}]})";

TEST_F(SettingsActionsTest, signingInOnADeviceWithoutABabyTakesTheCloudCopy) {
  start(kToggles);
  sync()->stopDataSync();
  store()->getData<game::PlayGames::PlayGamesData>("playGames")->connected = false;
  store()->getData<game::GameData>("game")->withAccount = false;
  // The two copies carry different names, so the check at the end shows which of them won.
  baby()->name = "Local";
  putCloud(cloudWithBaby("Cloud"));
  answer();  // the silent sign-in of the start has been answered
  auto* in = at<game::PlayGamesToggle>("Loader/Toggles/In");
  std::vector<bool> outcomes;
  in->onChangeState.listeners.add([&](bool ok) { outcomes.push_back(ok); });
  pressSignIn();
  // The flag goes up within the press itself, before any service has answered.
  EXPECT_TRUE(in->doingOperations);
  for (int i = 0; i < 4; ++i) answer();
  // Exactly one result must be reported, although the sign-in and the cloud copy are answered over
  // several rounds.
  EXPECT_THAT(outcomes, testing::ElementsAre(true));
  EXPECT_FALSE(in->doingOperations);
  EXPECT_EQ(baby()->name, "Cloud");
  EXPECT_TRUE(store()->getData<game::GameData>("game")->withAccount);
  EXPECT_TRUE(store()->getData<game::PlayGames::PlayGamesData>("playGames")->connected);
  EXPECT_TRUE(playGames()->isConnected());
}

TEST_F(SettingsActionsTest, aFailedSignInSwitchesBackToSignedOutWithoutSigningOut) {
  start(kToggles);
  sync()->stopDataSync();
  store()->getData<game::PlayGames::PlayGamesData>("playGames")->connected = false;
  services().cancelInteractiveSignIn = true;
  auto* in = at<game::PlayGamesToggle>("Loader/Toggles/In");
  auto* out = at<game::PlayGamesToggle>("Loader/Toggles/Out");
  std::vector<std::string> heard;
  in->onChangeState.listeners.add([&](bool ok) { heard.push_back(std::string("in ") + (ok ? "ok" : "failed")); });
  // This listener is here to stay silent: if switching the other toggle on started its sign-out
  // action, its entry would show up in the list.
  out->onChangeState.listeners.add([&](bool ok) { heard.push_back("out ran"); });
  pressSignIn();
  answer();
  answer();
  EXPECT_THAT(heard, testing::ElementsAre("in failed"));
  EXPECT_FALSE(at<engine::Toggle>("Loader/Toggles/In")->isOn());
  EXPECT_TRUE(at<engine::Toggle>("Loader/Toggles/Out")->isOn());
  // The switch back must use up its own skip; one left standing would carry over to a later press
  // by the player.
  EXPECT_FALSE(out->skipNextSet);
  EXPECT_FALSE(in->doingOperations);
}

// A cloud option's answer arrives later: it closes this option's busy wait once, and notifications of the
// timed polling or of another reader leave someone else's wait and the input mode alone.
struct CloudOptionCase {
  // Also used as the test's name suffix, so it may hold only letters, digits and underscores.
  const char* what;
  const char* option;  // "load" or "save"
};

class CloudOption : public SettingsActionsTest, public testing::WithParamInterface<CloudOptionCase> {};

TEST_P(CloudOption, actsOncePerPressAndIgnoresLaterNotifications) {
  // The option's name becomes the field name in the scene text, so one test body covers both
  // fields; a case must therefore spell it exactly as the component reads it.
  start(std::string(R"(, {"name": "Option", "components": [{"type": "ChangeOptions", ")") + GetParam().option +
        R"(": true}]})");
  sync()->stopDataSync();
  signIn();
  answer();
  game::Wait* wait = root()->waiter();
  ASSERT_NE(wait, nullptr);
  // Holding a wait of its own makes the count telling: 1 before the press, 2 while the option is
  // busy and 1 again after its answer. A second close would take it to 0.
  wait->startWait(true);  // another caller's busy wait, open throughout
  auto* option = at<game::ChangeOptions>("Loader/Option");
  option->ActionSelected();
  EXPECT_EQ(wait->counter, 2);
  EXPECT_TRUE(root()->inputStack()->exclusiveMode);
  answer();
  answer();
  EXPECT_EQ(wait->counter, 1);
  // With nothing pending, the option has to ignore whatever the events report from now on.
  EXPECT_FALSE(option->pending);

  root()->inputStack()->disableInputs({}, true, false);  // someone else's exclusive mode
  // Both events are raised by hand, with success and with failure, as another reader would cause
  // them. An option still reacting would close the foreign wait or end the exclusive mode set just
  // above.
  sync()->loaded.raise(true);
  sync()->saved.raise(true);
  sync()->loaded.raise(false);
  EXPECT_EQ(wait->counter, 1);
  EXPECT_TRUE(root()->inputStack()->exclusiveMode);
}

INSTANTIATE_TEST_SUITE_P(Settings, CloudOption,
                         testing::Values(CloudOptionCase{"load", "load"}, CloudOptionCase{"save", "save"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SettingsActionsTest, deviceOptionsStoreTheirValue) {
  start(R"(, {"name": "MusicOff", "components": [{"type": "ChangeOptions", "changeMusic": true, "music": false}]},
            {"name": "SyncOff", "components": [{"type": "ChangeOptions", "changeSync": true, "sync": false}]})");
  auto* game = store()->getData<game::GameData>("game");
  // Both settings must start as true: the options store false, and a setting that was already
  // false would prove nothing.
  ASSERT_TRUE(game->withMusic);
  ASSERT_TRUE(game->autoSync);
  at<game::ChangeOptions>("Loader/MusicOff")->ActionSelected();
  EXPECT_FALSE(game->withMusic);
  // Each option writes only the setting its own change flag selects, so the music button leaves
  // the sync setting as it was.
  EXPECT_TRUE(game->autoSync);
  at<game::ChangeOptions>("Loader/SyncOff")->ActionSelected();
  EXPECT_FALSE(game->autoSync);
}

TEST_F(SettingsActionsTest, erasingTheAccountEmptiesTheItemsAndDeletesEveryBackup) {
  start(R"(, {"name": "Erase", "components": [{"type": "ChangeOptions", "eraseAccount": true}]})");
  auto* game = store()->getData<game::GameData>("game");
  game->withAccount = true;
  game->change();
  auto* objects = store()->getData<game::ObjectsData>("objects");
  objects->setObjects({game::ObjectsData::Item(game::ItemCounts{"rattle"})});
  ASSERT_FALSE(objects->objects.empty());
  // The backups are looked at only after this call, and the loop checks that both exist before it
  // uses them.
  store()->initialize(false);
  for (game::Data* b : {store()->backup1.get(), store()->backup2.get()}) {
    ASSERT_NE(b, nullptr);
    // Each backup is given an account and saved, and the checks below confirm that both count as
    // ready. Without that, the later checks for false would pass even if erasing deleted nothing.
    b->getData<game::GameData>("game")->withAccount = true;
    b->save();
  }
  ASSERT_TRUE(store()->backupReady(0));
  ASSERT_TRUE(store()->backupReady(1));
  at<game::ChangeOptions>("Loader/Erase")->ActionSelected();
  EXPECT_FALSE(game->withAccount);
  EXPECT_TRUE(objects->objects.empty());
  EXPECT_FALSE(store()->backupReady(0));
  EXPECT_FALSE(store()->backupReady(1));
}

// The reminder's period, with "remindRate" stored as the binary form of a local date (a negative number).
struct ReminderCase {
  const char* what;
  double hoursAgo;       // below 0: no "remindRate" stored
  const char* ratedFor;  // "lastRatedVersion", or null
  bool asks;
};

class RatingReminder : public SettingsActionsTest, public testing::WithParamInterface<ReminderCase> {};

TEST_P(RatingReminder, asksForAReviewOnceAPeriodHasPassedWithoutARating) {
  const ReminderCase& c = GetParam();
  // A local time two hours away from UTC exposes a stored date that is read back without its
  // offset.
  clock.setUtcOffset(engine::TimeSpan::fromHours(2));
  world().app().version = "2.0";
  auto& prefs = world().preferences();
  if (c.hoursAgo >= 0) {
    const auto then = clock.localNow() - engine::TimeSpan::fromHours(c.hoursAgo);
    const int64_t binary = engine::toBinary(then, clock.utcOffset());
    // Guards the premise of the cases: the binary form of a local date has its top bit set and so
    // is negative, and the reader has to cope with the minus sign in the stored text.
    ASSERT_LT(binary, 0);
    prefs.setString(game::rating::kRemindRate, std::to_string(binary));
  }
  if (c.ratedFor) prefs.setString(game::rating::kLastRatedVersion, c.ratedFor);
  // The preferences and the version are set before the scene starts, because the component does
  // its check as part of the start.
  start(R"(, {"name": "Sync", "components": [{"type": "TextBoxShowerSyncronizer"}]})");
  answer();
  EXPECT_EQ(world().service<engine::ReviewService>().shownCount(), c.asks ? 1 : 0);
  EXPECT_TRUE(prefs.hasKey(game::rating::kRemindRate));  // a first period starts when none was stored
}

// 23 and 25 hours lie on either side of the period. A rating stops the question only for the
// version it was given to: the app is at 2.0, so a rating for 1.0 still lets it ask.
INSTANTIATE_TEST_SUITE_P(Settings, RatingReminder,
                         testing::Values(ReminderCase{"firstStart", -1, nullptr, false},
                                         ReminderCase{"after23Hours", 23, nullptr, false},
                                         ReminderCase{"after25Hours", 25, nullptr, true},
                                         ReminderCase{"after25HoursRatedThisVersion", 25, "2.0", false},
                                         ReminderCase{"after25HoursRatedAnOlderVersion", 25, "1.0", true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SettingsActionsTest, rateButtonsStoreTheAnswer) {
  start();
  world().app().version = "2.0";
  auto& prefs = world().preferences();
  engine::Object* o = world().createObject("Rate");
  auto* later = world().addComponent<game::RateAction>(*o);
  later->action = game::RateAction::ActionType::RemindsLater;
  later->ActionSelected();
  ASSERT_TRUE(prefs.hasKey(game::rating::kRemindRate));
  // The stored text must convert back to the very same local time, which works because the test's
  // clock does not advance between the press and this check.
  EXPECT_EQ(engine::fromBinary(std::stoll(prefs.getString(game::rating::kRemindRate)), clock.utcOffset()),
            clock.localNow());
  auto* never = world().addComponent<game::RateAction>(*o);
  never->action = game::RateAction::ActionType::DontRate;
  never->ActionSelected();
  EXPECT_EQ(prefs.getString(game::rating::kLastRatedVersion), "2.0");
  // The first button stored this key, as asserted above, so its absence shows that declining to
  // rate removes the running reminder as well as recording the version.
  EXPECT_FALSE(prefs.hasKey(game::rating::kRemindRate));
}

}  // namespace
