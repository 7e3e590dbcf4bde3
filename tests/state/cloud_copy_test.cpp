// The cloud copy of the save: what a load decides for each state of the local copy and of the cloud copy, that
// the local save is never lost to a damaged or a rival copy, and that an upload carries the device's newest text.
#include <gmock/gmock.h>

#include "cloud_fixture.h"
#include "state/game_data.h"

using statetest::CloudTest;

namespace {

// The states the cloud copy can be in before the load. Missing has no copy at all and NoMd5Line is
// still a valid one; OddBytes, BadSurrogate, BadJson, WrongMd5 and CorruptRead are damage, each
// meant to be caught by a different check.
enum class Cloud { Copy, Missing, OddBytes, BadSurrogate, BadJson, WrongMd5, NoMd5Line, CorruptRead };

// One row of the table below. The rows are filled by position, so a field added or moved here must
// be added or moved in every row.
struct Situation {
  const char* what;
  // The counter of the local copy, -1 when it has never been synced. The seed beside it names the
  // lineage, with 0 for none yet.
  int64_t localSync;
  int localSeed;
  bool localUpdated;
  Cloud cloud;
  int64_t cloudSync;
  int cloudSeed;
  // Outcome.
  const char* localName;  // the baby in the local store afterwards
  // An upload raises the local counter by one, a taken cloud copy brings its own counter, and a
  // conflict leaves the local one as it was.
  int64_t syncAfter;      // the local counter afterwards
  bool conflict;
  const char* cloudName;  // the baby in the cloud copy afterwards ("" none readable)
  bool loadedRead;        // the value `loaded` was raised with
};

// Counters are compared only within one lineage: 9 against 2 is still a conflict when the seeds
// are 5 and 77. A damaged copy's counter is ignored, so local 3 against a damaged 9 goes up as 4,
// not 10.
const Situation kSituations[] = {
    {"local newer: kept and uploaded one higher", 7, 5, false, Cloud::Copy, 6, 5, "Local", 8, false, "Local", true},
    {"equal counters: the local copy is uploaded one higher", 7, 5, true, Cloud::Copy, 7, 5, "Local", 8, false, "Local",
     true},
    {"cloud newer, no local change: the cloud copy is taken", 6, 5, false, Cloud::Copy, 8, 5, "Cloud", 8, false,
     "Cloud", true},
    {"cloud newer and a local change: the player chooses", 6, 5, true, Cloud::Copy, 8, 5, "Local", 6, true, "Cloud",
     true},
    {"different lineages: the player chooses", 9, 5, false, Cloud::Copy, 2, 77, "Local", 9, true, "Cloud", true},
    {"never synced, cloud copy there: taken", -1, 0, false, Cloud::Copy, 5, 123, "Cloud", 5, false, "Cloud", true},
    {"never synced with a new baby, cloud copy there: the player chooses", -1, 0, true, Cloud::Copy, 5, 123, "Local",
     -1, true, "Cloud", true},
    {"cloud copy missing: first upload", -1, 0, true, Cloud::Missing, 0, 0, "Local", 0, false, "Local", false},
    {"odd number of bytes: the local copy replaces it", 3, 5, false, Cloud::OddBytes, 9, 5, "Local", 4, false, "Local",
     false},
    {"unpaired surrogate: the local copy replaces it", 3, 5, false, Cloud::BadSurrogate, 9, 5, "Local", 4, false,
     "Local", false},
    {"JSON that does not parse: the local copy replaces it", 3, 5, false, Cloud::BadJson, 9, 5, "Local", 4, false,
     "Local", false},
    {"wrong MD5 line: the local copy replaces it", 3, 5, false, Cloud::WrongMd5, 9, 5, "Local", 4, false, "Local",
     false},
    {"damaged on the way: the local copy replaces it", 3, 5, false, Cloud::CorruptRead, 9, 5, "Local", 4, false,
     "Local", false},
    {"no MD5 line is accepted", 6, 5, false, Cloud::NoMd5Line, 8, 5, "Cloud", 8, false, "Cloud", true},
};

class Reconciliation : public CloudTest, public testing::WithParamInterface<Situation> {};

TEST_P(Reconciliation, decidesByCounterSeedAndChangeAndNeverLosesTheLocalSave) {
  const Situation& s = GetParam();
  start();
  signIn();
  sync()->stopDataSync();
  store()->getData<game::GameData>("game")->withMusic = false;  // a device setting that always stays
  baby()->name = "Local";
  baby()->change();
  steps(1);
  const std::string text = cloudText("Cloud", s.cloudSync, s.cloudSeed);
  switch (s.cloud) {
    case Cloud::Copy: putCloud(game::DataSync::encodeUtf16(text)); break;
    case Cloud::Missing: break;
    case Cloud::OddBytes: putCloud(game::DataSync::encodeUtf16(text) + "x"); break;
    case Cloud::BadSurrogate: {
      std::string bytes = game::DataSync::encodeUtf16(text);
      // Byte 40 is even, so the two bytes form a whole unit and the rest stays aligned. The length
      // stays even too, leaving the lone surrogate as the one defect.
      bytes.insert(40, std::string("\x00\xD8", 2));  // a high surrogate followed by an ordinary unit
      putCloud(bytes);
      break;
    }
    case Cloud::BadJson: {
      // The JSON is cut short before its MD5 line is composed, so the digest matches and only
      // parsing can reject the copy.
      const std::string json = "{\"baby\": {\"name\": \"Cloud\"";
      putCloud(game::DataSync::encodeUtf16(game::Data::composeData(json)));
      break;
    }
    case Cloud::WrongMd5: {
      std::string damaged = text;
      // Changes one letter after the digest was computed. "Kloud" still parses and has the same
      // length, so the MD5 comparison alone can notice.
      damaged[damaged.find("Cloud")] = 'K';
      putCloud(game::DataSync::encodeUtf16(damaged));
      break;
    }
    case Cloud::NoMd5Line: putCloud(game::DataSync::encodeUtf16(game::Data::getData(text))); break;
    case Cloud::CorruptRead:
      putCloud(game::DataSync::encodeUtf16(text));
      // The stored bytes are intact here; the damage happens once, while they are being read.
      services().corruptNextRead = true;
      break;
  }
  // The sync record is set last, so that the preparation above, change() included, cannot alter
  // the counter, seed or flag the case is about.
  local()->sync = s.localSync;
  local()->seed = s.localSeed;
  local()->updated = s.localUpdated;
  std::vector<bool> heard;
  sync()->loaded.add([&](bool read) { heard.push_back(read); });

  sync()->load();
  answer();

  EXPECT_EQ(baby()->name, s.localName);
  EXPECT_EQ(local()->sync, s.syncAfter);
  EXPECT_EQ(sync()->conflicting, s.conflict);
  // Also requires that `loaded` was raised exactly once, since a second entry would fail the
  // match.
  EXPECT_THAT(heard, testing::ElementsAre(s.loadedRead));
  EXPECT_EQ(sync()->currentLoadings, 0);
  EXPECT_FALSE(store()->getData<game::GameData>("game")->withMusic);
  // cloud() picks the copy with the latest save time. The planted one is dated a minute back, so
  // an upload made by the load takes precedence over it.
  const auto copy = cloud();
  EXPECT_EQ(copy.name, s.cloudName);
  if (!s.conflict) {
    EXPECT_FALSE(local()->updated);
    // A lineage must exist after any settled load, also in the first upload, which started from
    // seed 0.
    EXPECT_NE(local()->seed, 0);
    // When the cloud copy is taken its seed comes along: a device at counter -1 and seed 0 that
    // takes copy 5 ends up with seed 123.
    if (s.cloud == Cloud::Copy && s.cloudSeed != 0 && s.cloudSync > s.localSync) EXPECT_EQ(local()->seed, s.cloudSeed);
    // The cloud holds what the device holds, counter and lineage included.
    EXPECT_EQ(copy.sync, local()->sync);
    EXPECT_EQ(copy.seed, local()->seed);
  }
  // The decision is on disk: a fresh load of the save files finds the same baby.
  store()->waitForWrites();
  std::string file = world().files().read(store()->getPath(0));
  if (file.rfind("\xEF\xBB\xBF", 0) == 0) file = file.substr(3);
  EXPECT_EQ(game::Data::getMD5(file), game::Data::md5(game::Data::getData(file)));
  EXPECT_EQ(engine::Json::parse(game::Data::getData(file))["baby"]["name"], s.localName);
}

// Cases are named by index, case0 being the first row, because the descriptions hold spaces and
// punctuation that test names may not contain.
INSTANTIATE_TEST_SUITE_P(CloudCopy, Reconciliation, testing::ValuesIn(kSituations),
                         [](const testing::TestParamInfo<Situation>& i) { return "case" + std::to_string(i.index); });

TEST_F(CloudTest, conflictIsKeptUntilChosenAndKeepingUploadsTheLocalCopyOneHigher) {
  start();
  makeConflict();
  ASSERT_TRUE(sync()->conflicting);

  // A further load while the conflict waits: reported as not read, nothing else.
  std::vector<bool> heard;
  sync()->loaded.add([&](bool read) { heard.push_back(read); });
  sync()->loadNow();
  answer();
  EXPECT_THAT(heard, testing::ElementsAre(false));
  EXPECT_EQ(baby()->name, "Local");
  EXPECT_EQ(cloud().name, "Cloud");

  sync()->discardUpdate(true);
  answer();
  EXPECT_FALSE(sync()->conflicting);
  // The cloud stands at 8 and the device at 6. The kept copy goes up as 9, one above the higher of
  // the two; 7 would rank below the copy it replaces.
  EXPECT_EQ(local()->sync, 9);
  EXPECT_EQ(cloud().name, "Local");
  EXPECT_EQ(cloud().sync, 9);
}

TEST_F(CloudTest, takingTheCloudCopyBeforeAnyWasReadKeepsTheLocalCopy) {
  start();
  baby()->name = "Local";
  // No load has run, so there is no cloud copy in memory to take; the request ends in an error
  // line and the baby is kept.
  sync()->forceUpdate(true);
  EXPECT_EQ(baby()->name, "Local");
  EXPECT_THAT(errorLines(), testing::HasSubstr("none has been read"));
}

TEST_F(CloudTest, signedOutLoadsAndUploadsReportFailureAndTouchNothing) {
  start();
  baby()->name = "Local";
  std::vector<std::string> heard;
  sync()->loaded.add([&](bool r) { heard.push_back(std::string("loaded ") + (r ? "true" : "false")); });
  sync()->saved.add([&](bool r) { heard.push_back(std::string("saved ") + (r ? "true" : "false")); });
  sync()->load();
  sync()->save();
  answer();
  EXPECT_THAT(heard, testing::ElementsAre("loaded false", "saved false"));
  // The failed attempt counts as a load too, so code waiting for the first one is not held up when
  // the player is signed out.
  EXPECT_TRUE(game::DataSync::atLeastOneLoad);
  EXPECT_EQ(sync()->currentLoadings, 0);
  EXPECT_EQ(local()->sync, -1);
}

TEST_F(CloudTest, pollingStartsOnceSignedInAndLoadsEveryTenMinutes) {
  start();
  putCloud(game::DataSync::encodeUtf16(cloudText("Cloud", 3, 9)));
  int loads = 0;
  sync()->loaded.add([&](bool) { ++loads; });
  (void)runUntil([] { return false; }, 3);
  EXPECT_EQ(loads, 0);  // signed out: the start-up keeps checking
  signIn();
  ASSERT_TRUE(runUntil([&] { return loads == 1; }, 3));
  EXPECT_TRUE(sync()->inUpdating);
  EXPECT_EQ(baby()->name, "Cloud");
  // The second load is due 600 seconds after the first. At 590 it must not have come yet, and the
  // next 20 seconds must bring it.
  world().advance(590);
  EXPECT_EQ(loads, 1);
  ASSERT_TRUE(runUntil([&] { return loads == 2; }, 20));
}

TEST_F(CloudTest, explicitUploadSendsTheNewestLocalTextNotTheMirrorsOlderOne) {
  start();
  signIn();
  sync()->stopDataSync();
  baby()->name = "Before";
  sync()->load();  // no cloud copy: the first upload
  answer();
  ASSERT_EQ(cloud().name, "Before");
  // Kept as a starting point, so the checks below say "one higher" without depending on what the
  // first upload made of the counter.
  const int64_t counter = local()->sync;

  // Changes after the last reconciliation, then "save to the cloud now".
  baby()->name = "After";
  baby()->change();
  std::vector<bool> outcome;
  // The event is static and shared, so the handler is removed by its id afterwards; left in place,
  // it would add a second entry to `outcome` in the conflict part below.
  const int id = game::DataSync::onSnapshotSaved.add([&](bool ok, std::string) { outcome.push_back(ok); });
  sync()->SaveOnCloud();
  answer();
  game::DataSync::onSnapshotSaved.remove(id);
  EXPECT_THAT(outcome, testing::ElementsAre(true));
  EXPECT_EQ(cloud().name, "After");
  EXPECT_EQ(cloud().sync, counter + 1);
  EXPECT_EQ(local()->sync, counter + 1);
  EXPECT_FALSE(local()->updated);

  // While a conflict waits nothing is sent: the player's choice is still open.
  sync()->manageConflict();
  baby()->name = "During";
  outcome.clear();
  game::DataSync::onSnapshotSaved.add([&](bool ok, std::string) { outcome.push_back(ok); });
  sync()->SaveOnCloud();
  answer();
  EXPECT_THAT(outcome, testing::ElementsAre(false));
  EXPECT_EQ(cloud().name, "After");
}

TEST_F(CloudTest, offlineUploadReportsTheFailureText) {
  start();
  signIn();
  // Set after the sign-in, so that it is the upload that fails and not the sign-in.
  services().offline = "no network";
  std::vector<std::string> texts;
  game::DataSync::onSnapshotSaved.add([&](bool ok, std::string t) { texts.push_back((ok ? "ok " : "failed ") + t); });
  sync()->SaveOnCloud();
  answer();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_THAT(texts[0], testing::StartsWith("failed Failure in requesting game data while saving: "));
}

TEST(CloudBytes, utf16RoundTripsAndDamageBecomesReplacementCharacters) {
  const std::string text = "ab\n{\"name\": \"Chloé 👶\"}";
  const std::string bytes = game::DataSync::encodeUtf16(text);
  // The explicit length of 4 is needed because the text contains zero bytes, at which a plain
  // literal would end.
  EXPECT_EQ(bytes.substr(0, 4), std::string("a\0b\0", 4));  // low byte first, no byte-order mark
  EXPECT_EQ(game::DataSync::decodeUtf16(bytes), text);
  // A low surrogate without a high one before it, and in the next line a single byte left over at
  // the end, each become one U+FFFD, which is EF BF BD in UTF-8. The valid "a" before it is kept.
  EXPECT_EQ(game::DataSync::decodeUtf16(std::string("a\0\x00\xDC", 4)), "a\xEF\xBF\xBD");
  EXPECT_EQ(game::DataSync::decodeUtf16(std::string("a\0b", 3)), "a\xEF\xBF\xBD");
}

}  // namespace
