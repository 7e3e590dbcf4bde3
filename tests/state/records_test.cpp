// The saved records: defaults and keys in stream order, keys that never mark the cloud copy, and what
// streaming and the records' operations do besides.
#include <gtest/gtest.h>

#include <cmath>

#include "baby/character_manage_dresses.h"
#include "care/objective_manager.h"
#include "engine/render/quality.h"
#include "objects/room_data.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "state/data_field.h"
#include "state/data_sync.h"
#include "state/game_data.h"
#include "state/objects_data.h"
#include "state/play_games.h"
#include "state/save_text.h"
#include "support/world_fixture.h"
#include "text/language.h"

namespace statetest {
namespace {
using engine::Json;
using game::DataField;
using Type = game::DataField::Type;

// Goes through the record's real save, so its side effects run too: points are pushed, gifts are
// credited and the changed mark is updated. Tests that count such effects must count each call of
// this helper.
std::string saved(game::BaseData& r) {
  auto n = std::make_shared<Json>(Json::object());
  r.save(n);
  return game::save_text::toJson(*n);
}
// The parse result is dereferenced unchecked, so the text has to be a valid JSON object. Keys left
// out of it are how the tests imitate older or partial saves.
void loadText(game::BaseData& r, std::string_view json) {
  r.load(std::make_shared<Json>(*game::save_text::parseObject(json)));
}

class Records : public testing_support::WorldFixture {
 protected:
  Records() { world(); }  // the records read the world's clock: 2024-05-01 10:00:00 local
};

TEST_F(Records, eachSectionTypeMakesItsRecordWithDefaultsAndKeysInStreamOrder) {
  // The whole text is compared, so a renamed key, another order, a different default or a number
  // that loses its quotes fails the case. Key spellings are part of the save format and have to
  // match exactly, odd ones included.
  const std::pair<Type, const char*> cases[] = {
      {Type::RoomData, R"({"objects":{},"quilt":true,"quiltNumber":"0"})"},
      {Type::BabyData,
       R"({"name":"NAME","lastName":"LAST","parentName":"PARENT","male":true,"color":"0","hairNumber":"5",)"
       R"("eyeNumber":"1","weight":3,"deformations":[],"deltaSeconds":"0","daysForWeight":"0","firstTooth":"-1",)"
       R"("teethNextCouples":[],"talkingAbility":"0"})"},
      {Type::LanguageData, R"({"language":""})"},
      {Type::GameData,
       R"({"withAccount":false,"withTutorial":false,"withMusic":true,"autoSync":true,"backup1":false,)"
       R"("backup2":false,"withShadows":false,"lastBackup":"2024-05-01 10:00:00Z","diaperHelpDone":false,)"
       R"("diaperHelpSetupDone":false})"},
      {Type::ObjectiveData, R"({"date":"2024-05-01 10:00:00Z","objectives":{},"lastDay":"0","currentObjectives":[],)"
                            R"("failedbjectives":[],"extraPointsState":"0"})"},
      {Type::BabyStatusData, R"({"happyPoints":"0","parentPoints":"0","creationTime":"2024-05-01 10:00:00Z",)"
                             R"("lastGrowthCalculated":"2024-05-01 10:00:00Z","hadBirthday":false,"extraDays":"0"})"},
      {Type::ObjectsData,
       R"({"owned":{},"buyed":{},"inserted":{},"gifts":[],"lastGift":"0001-01-01 00:00:00Z","extraGifts":"0",)"
       R"("giftsFromPoints":"0","winCoins":"0","buyedCoins":"200","usedCoins":"0","helpSlidesDone":false,)"
       R"("helpCrawlDone":false,"helpHighChairDone":false,"helpWalkerDone":false,"consumeables":{},)"
       R"("helpCarpetDone":false,"helpCarDone":false})"},
      {Type::PlayGamesData, R"({"connectAtStart":true})"},
      {Type::DressingData, R"({"dresses":[]})"},
      {Type::DataSync, R"({"updated":false,"sync":"-1","seed":"0"})"},
  };
  for (auto& [type, json] : cases) {
    auto record = DataField::makeRecord(type);
    ASSERT_NE(record, nullptr) << static_cast<int>(type);
    EXPECT_EQ(saved(*record), json);
  }
  // Types without a record give null, so a caller has to check before using the result.
  EXPECT_EQ(DataField::makeRecord(Type::Unknown), nullptr);
  EXPECT_EQ(DataField::makeRecord(Type::SocialData), nullptr);
}

TEST_F(Records, deviceSettingsNeverMarkTheCloudCopy) {
  struct Case {
    Type type;
    std::function<void(game::BaseData&)> change;
    bool marks;
    const char* what;
  };
  // These wrappers let each case take its concrete record. The cast is unchecked, so the Type of a
  // case must belong to the record its lambda expects.
  auto game = [](auto f) { return [f](game::BaseData& r) { f(static_cast<game::GameData&>(r)); }; };
  auto objects = [](auto f) { return [f](game::BaseData& r) { f(static_cast<game::ObjectsData&>(r)); }; };
  auto sync = [](auto f) { return [f](game::BaseData& r) { f(static_cast<game::DataSync::DataSyncData&>(r)); }; };
  const Case cases[] = {
      {Type::GameData, game([](game::GameData& g) {
         g.withMusic = false;
         g.autoSync = false;
         g.backup1 = true;
         g.backup2 = true;
         g.withShadows = true;
         g.lastBackup = g.lastBackup.addDays(3);
       }),
       false, "music, sync, backup flags, shadows, last backup"},
      {Type::GameData, game([](game::GameData& g) { g.withAccount = true; }), true, "account"},
      {Type::ObjectsData, objects([](game::ObjectsData& o) {
         o.helpSlidesDone = o.helpCrawlDone = o.helpHighChairDone = o.helpWalkerDone = o.helpCarpetDone =
             o.helpCarDone = true;
       }),
       false, "help flags"},
      {Type::ObjectsData, objects([](game::ObjectsData& o) { o.winCoins = 5; }), true, "coins"},
      {Type::DataSync, sync([](game::DataSync::DataSyncData& s) { s.updated = true; }), false, "updated flag"},
      {Type::DataSync, sync([](game::DataSync::DataSyncData& s) { s.seed = 3; }), true, "seed"},
  };
  for (auto& c : cases) {
    auto record = DataField::makeRecord(c.type);
    // The record is saved and loaded once before the change. The cases that expect no mark
    // therefore also prove that a plain round trip leaves none, and the mark is read only after
    // the save that follows the change.
    saved(*record);
    loadText(*record, saved(*record));
    c.change(*record);
    saved(*record);
    EXPECT_EQ(record->changed(), c.marks) << c.what;
  }
}

TEST_F(Records, statusWithoutGrowthDateTakesTheCreationTime) {
  game::BabyStatusData status;
  loadText(status, R"({"creationTime":"2023-02-03 04:05:06Z"})");
  EXPECT_EQ(status.lastGrowthCalculated, engine::DateTime::make(2023, 2, 3, 4, 5, 6));
  // From 2023-02-03 to 2024-02-03 is 365 days, and on to 2024-05-01 another 88 because 2024 has a
  // 29 February. That makes 453; the remaining hours, 04:05 to 10:00, do not count as a day.
  EXPECT_EQ(status.days(), 453);
}

// Keeps the pairs in the order parent, happy instead of submitting them, so a test can see both
// how often and with what the record calls the service.
struct CountingPlayGames : game::PlayGames {
  std::vector<std::pair<int, int>> sent;
  void sendTimedPoints(int parent, int happy) override { sent.emplace_back(parent, happy); }
};
struct CountingUpdater : game::GiftsUpdater {
  int calls = 0;
  void updateGifts() override { ++calls; }
};

TEST_F(Records, savingTheStatusPushesChangedPointsAndCreditsGifts) {
  // The record is handed no pointer to this component; it reaches the service through the world,
  // so the component has to exist before the first save.
  auto* services = world().createObject("playGames")->addComponent<CountingPlayGames>();
  game::BabyStatusData status;
  CountingUpdater updater;
  status.generateChildren = &updater;
  status.parentPoints = 3;
  saved(status);
  saved(status);
  status.happyPoints = 4;
  saved(status);
  // Three saves give two submissions: the second save finds 3 and 0 unchanged and sends nothing.
  // The gift updater has no such test and runs on each of the three.
  EXPECT_EQ(services->sent, (std::vector<std::pair<int, int>>{{3, 0}, {3, 4}}));
  EXPECT_EQ(updater.calls, 3);
  // The argument is evaluated first, so saving makes the fourth updater call and the load itself
  // must add none.
  loadText(status, saved(status));
  EXPECT_EQ(updater.calls, 4) << "loading credits nothing";
}

TEST_F(Records, gameRecordSetsShadowsOnLoadAndTheDiaperHelpOnce) {
  auto& quality = world().service<engine::QualitySettings>();
  game::GameData g;
  // The text has no diaper help keys, as in a save from before they existed, and the account flag
  // alone decides that both are set.
  loadText(g, R"({"withAccount":true,"withShadows":true})");
  EXPECT_EQ(quality.shadows, engine::ShadowQuality::HardOnly);
  EXPECT_TRUE(g.diaperHelpDone) << "an old game with an account skips the help";
  EXPECT_TRUE(g.diaperHelpSetupDone);
  g.diaperHelpDone = false;
  g.withShadows = false;
  // This text carries both diaper keys, with the setup flag already true. The account is still
  // set, yet the cleared help flag must survive the load, so the adjustment for old games happens
  // only once.
  loadText(g, saved(g));
  EXPECT_FALSE(g.diaperHelpDone);
  EXPECT_EQ(quality.shadows, engine::ShadowQuality::Disable);
}

// An item descriptor as the room holds it.
struct Item : engine::Lifetime, game::ItemCounts {
  // The parameter hides the field of the same name, so the assignment needs the explicit this.
  Item(std::string key, bool consumable, int coins) {
    index = std::move(key);
    this->consumable = consumable;
    coinReceived = coins;
  }
};

TEST_F(Records, objectsRecordCountsItemsAndCoins) {
  game::ObjectsData objects;
  loadText(objects, R"({"owned":{"x":"1"},"buyedCoins":"900","winCoins":"50","usedCoins":"30"})");
  // The saved 900 is dropped: the recount starts from the base of 200 and no bought item adds to
  // it. The unused coins are then 200 + 50 won - 30 used = 220.
  EXPECT_EQ(objects.buyedCoins, 200) << "a loaded owned map recounts";
  EXPECT_EQ(objects.unusedCoins(), 220);
  loadText(objects, R"({"owned":{},"buyedCoins":"900"})");
  EXPECT_EQ(objects.buyedCoins, 900) << "with no owned items the saved count stays until a recount";

  game::ObjectsData fresh;
  auto medicine = std::make_unique<Item>("medicine", true, 0);
  auto toy = std::make_unique<Item>("toy", false, 50);
  // Two toys bought at 50 coins each add 100 to the base of 200, which gives the 300 expected
  // below; the medicine brings no coins.
  toy->buyedObjects = 2;
  fresh.setObjects({game::ObjectsData::Item(medicine.get()), game::ObjectsData::Item(toy.get())});
  fresh.buyElement("medicine", false, true, 1, false);
  fresh.buyElement("medicine", false, true, 1, false);
  // Two bought and one consumed leaves 1, and the map entry and the live descriptor must agree on
  // it.
  fresh.consumeObject(*medicine);
  EXPECT_EQ(fresh.consumeObjects.get("medicine"), 1);
  EXPECT_EQ(medicine->buyedObjects, 1);
  EXPECT_EQ(fresh.buyedCoins, 300);

  // No descriptor exists for this key, so the purchase is kept in the saved map alone, and it must
  // not appear among the inserted ones.
  fresh.buyElement("bundle", true, false, 3, true);
  EXPECT_EQ(fresh.buyed.get("bundle"), 3);
  EXPECT_FALSE(fresh.inserted.contains("bundle"));

  // The room goes: its descriptors keep counting from the saved maps.
  toy.reset();
  // The record was given raw pointers to both descriptors. After they are destroyed, a recount has
  // to work from the maps and still reach 300 without touching the old objects.
  medicine.reset();
  fresh.changedElement();
  EXPECT_EQ(fresh.buyedCoins, 300);
  fresh.buyElement("toy", false, false, 1, false);
  // The third toy adds its 50 coins although its descriptor is gone: 200 + 3 * 50 = 350.
  EXPECT_EQ(fresh.buyedCoins, 350);
  EXPECT_EQ(fresh.inserted.get("toy"), 1);
  // A detached copy the maps do not know: its owned copies go into the maps, its bought ones count none.
  game::ItemCounts stray;
  stray.index = "stray";
  stray.ownedObjects = 2;
  stray.buyedObjects = 4;
  stray.coinReceived = 10;
  fresh.objects.emplace_back(stray);
  fresh.changedElement();
  EXPECT_EQ(fresh.owned.get("stray"), 2);
  // The default of -1 tells a missing entry from a stored zero: the key must be present with 0.
  // Counting the four bought copies would have added 4 * 10 coins, so the total stays at 350.
  EXPECT_EQ(fresh.buyed.get("stray", -1), 0);
  EXPECT_EQ(fresh.buyedCoins, 350);

  fresh.fastReset();
  EXPECT_TRUE(fresh.objects.empty() && fresh.owned.empty() && fresh.gifts.empty());
  EXPECT_EQ(fresh.buyed.get("bundle"), 3) << "bought items stay bought for the next baby";
}

TEST_F(Records, countsFromFilesNeverOverflow) {
  game::ObjectsData objects;
  auto item = std::make_unique<Item>("x", false, 1000);
  // The item is put in place before the load, so the recount during the load already has its 1000
  // coins to multiply.
  objects.objects.emplace_back(item.get());
  loadText(objects, R"({"owned":{"x":1},"buyed":{"x":2147483647},"winCoins":"2147483647","usedCoins":"-2147483648"})");
  // 2147483647 copies at 1000 coins each is far beyond 32 bits, so the total has to stop at the
  // maximum instead of wrapping round.
  EXPECT_EQ(objects.buyedCoins, INT32_MAX);
  // Subtracting a negative used count adds to the sum: 2147483647 + 2147483647 + 2147483648 =
  // 6442450942, again cut to the maximum.
  EXPECT_EQ(objects.unusedCoins(), INT32_MAX);
  objects.buyElement("x", false, false, 5, true);
  // The count is already at its maximum, so five more leave it there.
  EXPECT_EQ(objects.buyed.get("x"), INT32_MAX);
}

TEST_F(Records, babyLookAndBody) {
  game::BabyData baby;
  baby.setBlack(true);
  EXPECT_EQ(baby.color, 2);
  baby.setBlack(false);
  EXPECT_EQ(baby.color, 0);
  // Both 1 and 2 read as black, while the setter writes 2 or 0.
  baby.color = 1;
  EXPECT_TRUE(baby.black());

  baby.hairNumber = 30;
  // The colour depends on the sex as well as on the number: the same 30 gives 1 for a boy and -1,
  // no colour, for a girl.
  EXPECT_EQ(baby.HairColor(), 1) << "a boy's extra blond table";
  baby.male = false;
  EXPECT_EQ(baby.HairColor(), -1);
  baby.setHairColor(2);
  EXPECT_EQ(baby.HairColor(), 2);
  int hair = baby.hairNumber;
  baby.setHairColor(-1);
  EXPECT_EQ(baby.hairNumber, hair) << "no colour chosen keeps the hair";

  // Generation is random, so the ranges are checked over many rounds. The first 18 deformations
  // vary within -1 to 1 while the nineteenth is fixed at -1, and the weight stays within 0.2 of 3.
  for (int i = 0; i < 200; ++i) {
    baby.generateChildren(1, 2, 3, std::nullopt);
    ASSERT_EQ(baby.deformations.size(), 19u);
    EXPECT_EQ(baby.deformations.back(), -1.0f);
    for (int k = 0; k < 18; ++k) ASSERT_TRUE(baby.deformations[k] >= -1 && baby.deformations[k] <= 1);
    ASSERT_TRUE(baby.weight >= 2.8f && baby.weight <= 3.2f);
    // The third argument comes back as the hair colour and the second as the eye number.
    EXPECT_EQ(baby.HairColor(), 3);
    EXPECT_EQ(baby.eyeNumber, 2);
    EXPECT_EQ(baby.firstTooth, -1);
  }
  baby.weight = 3.04f;
  EXPECT_EQ(baby.ToString(game::BabyData::Entry::Weight), "3.0");
  EXPECT_EQ(baby.ToString(), baby.name);
}

TEST_F(Records, namedPropertiesConvertAndRefuseWhatTheyCannot) {
  game::GameData g;
  // Text is accepted in any of these letter cases and read back as "True", the same spelling the
  // records' own text forms use.
  g.SetValue("WithAccount", std::string("TRUE"));
  EXPECT_TRUE(g.withAccount);
  EXPECT_EQ(g.GetValue<std::string>("WithAccount"), "True");
  game::BabyData baby;
  EXPECT_EQ(baby.GetValue<float>("Weight"), 3.0f);
  EXPECT_EQ(baby.GetValue<std::string>("HairNumber"), "5");
  baby.SetValue("Weight", std::string("2.5"));
  EXPECT_EQ(baby.weight, 2.5f);
  EXPECT_THROW(baby.SetValue("Weight", std::string("heavy")), std::invalid_argument);
  EXPECT_THROW(baby.SetValue("Color", 1), std::invalid_argument);
  EXPECT_THROW(baby.GetValue<int>("Nothing"), std::invalid_argument);
  // A refused value must leave its field alone: the weight keeps the 2.5 set before and the colour
  // its default.
  EXPECT_EQ(baby.weight, 2.5f);
  EXPECT_EQ(baby.color, 0);
}

TEST_F(Records, objectivesCountGameDaysFromTheirAnchor) {
  game::ObjectiveManager::ObjectiveData d;
  d.date = engine::DateTime::make(2024, 5, 1, 3, 0, 0, 0, engine::DateKind::Local);
  // With the day starting at midnight, 03:00 and the world's 10:00 fall on the same date, so no
  // day has passed.
  EXPECT_EQ(d.daysNumber(), 0);
  d.secondsToChangeDay = 14400;  // the day begins at 04:00, so 03:00 belongs to the day before
  EXPECT_EQ(d.daysNumber(), 1);
  // Moving the anchor back two days adds two to the one already counted, giving 3.
  d.changeDays(-2);
  EXPECT_EQ(d.daysNumber(), 3);
  d.currentObjectives = {"hug"};
  loadText(d, saved(d));
  EXPECT_TRUE(d.loaded);
  d.reset();
  // A reset anchors the record at the world's present time, not at an empty date.
  EXPECT_EQ(d.date, engine::DateTime::make(2024, 5, 1, 10, 0, 0));
  EXPECT_TRUE(d.currentObjectives.empty());
}

TEST_F(Records, smallRecordsAndTheirTextForms) {
  game::DataSync::DataSyncData sync;
  // The order is updated, sync, seed; -1 is the sync number of a record that has never been given
  // one.
  EXPECT_EQ(sync.ToString(), "(False, -1, 0)");
  sync.updated = true;
  sync.sync = 5;
  sync.seed = 9;
  EXPECT_EQ(sync.ToString(), "(True, 5, 9)");
  EXPECT_EQ(game::GameData().ToString(), "GameData");

  game::CharacterManageDresses::DressingData dressed;
  loadText(dressed, R"({"dresses":["hat","socks"]})");
  EXPECT_EQ(dressed.Dresses(), (std::vector<std::string>{"hat", "socks"}));
  dressed.reset();
  EXPECT_TRUE(dressed.Dresses().empty());

  game::RoomData room;
  // All three loaded values differ from the defaults, so the check after the reset cannot pass by
  // accident.
  loadText(room, R"({"objects":{"shelf":"duck"},"quilt":false,"quiltNumber":"3"})");
  EXPECT_EQ(room.dict.get("shelf"), "duck");
  room.reset();
  EXPECT_TRUE(room.dict.empty() && room.quiltExpanded && room.quiltNumber == 0);
}

}  // namespace
}  // namespace statetest
