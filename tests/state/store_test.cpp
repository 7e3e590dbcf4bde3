// The save store: the order of a save's file operations, crash safety, the load's repairs and fallbacks,
// the retry schedule, daily backups and rolling saves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>

#include "engine/random.h"
#include "state/data_sync.h"
#include "state/save_text.h"
#include "store_fixture.h"

namespace statetest {
namespace {
using game::Data;

// The two saves differ from each other and from kDefaults in every field, so a mix such as
// {"Anna", 2, 10} equals none of them and shows up in a comparison.
const Content kA{"Anna", 1, 10};
const Content kB{"Bruno", 2, 20};

// save2 is the marker for an unfinished commit copy, save1 that copy, save0 the save itself. The
// marker goes only after the copy is synced, and save0 is removed only after that, so at each step
// either save0 or a finished save1 can be loaded. Swapping two of these operations opens a gap in
// which a crash loses both.
TEST_F(StoreTest, saveWritesTheSlotsInTheCrashSafeOrder) {
  Data* store = makeStore();
  store->initialize(false);
  // The load has its own file operations, so the journal is emptied after it and holds the save
  // alone.
  faulty.clearJournal();
  ASSERT_TRUE(store->save());
  std::vector<std::string> expected{"writeUnsynced save2",  "removeUnsynced save1", "write save1",
                                    "removeUnsynced save2", "removeUnsynced save0", "write save0",
                                    "removeUnsynced save1"};
  EXPECT_EQ(faulty.journal(), expected);
  // A store loaded from an empty disk counts as empty; a successful save ends that.
  EXPECT_FALSE(store->isEmpty());
  EXPECT_TRUE(has("save0"));
  EXPECT_FALSE(has("save1"));
  EXPECT_FALSE(has("save2"));
}

TEST_F(StoreTest, saveFileIsBomMd5LineAndCompactJsonInSectionOrder) {
  Data* store = makeStore();
  fill(*store, kA);
  for (auto& f : store->fields) f->data();  // records exist once used; a text holds the existing ones
  ASSERT_TRUE(store->save());
  const std::string& bytes = disk.files().at("save0");
  ASSERT_TRUE(bytes.starts_with(kBom));
  // The layout is fixed: bytes 0 to 2 are the BOM, 3 to 34 the 32 hex digits, 35 the line feed,
  // and the JSON starts at 36. The digest covers the JSON alone, without the BOM or its own line.
  std::string md5 = bytes.substr(3, 32);
  EXPECT_EQ(bytes[35], '\n');
  std::string json = bytes.substr(36);
  EXPECT_EQ(md5, game::save_text::md5Hex(json));
  for (char c : md5) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << md5;
  // Parsing and writing the text again must give the same bytes, which fails on extra blanks, a
  // changed member order or a number written in another form.
  EXPECT_EQ(game::save_text::toJson(*game::save_text::parseObject(json)), json) << "not compact: " << json;
  // Sections in the resource's order, then version and the universal time of writing.
  size_t at = 0;
  for (const char* key :
       {"room", "baby", "language", "game", "objectives", "babyStatus", "objects", "playGames", "dressed", "sync"}) {
    // The search starts at the previous section's position, so a section that is present but
    // stands too early is reported as missing.
    size_t next = json.find("\"" + std::string(key) + "\":{", at);
    ASSERT_NE(next, std::string::npos) << key << " missing or out of order in " << json;
    at = next;
  }
  EXPECT_TRUE(json.ends_with(",\"version\":1,\"date\":\"2024-05-01 10:00:00Z\"}")) << json;
  EXPECT_NE(json.find("\"happyPoints\":\"1\""), std::string::npos) << "ints are decimal strings";
}

TEST_F(StoreTest, md5LineIsUppercaseHexOfTheJsonBytes) {
  EXPECT_EQ(Data::md5(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Data::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Data::composeData("{}"), Data::md5("{}") + "\n{}");
  // The MD5 line is what stands before the first line feed, returned as it is: "ABC" is accepted
  // here although it is no digest. Comparing it with the data is left to the caller.
  EXPECT_EQ(Data::getMD5("ABC\n{}"), "ABC");
  EXPECT_EQ(Data::getMD5("{\"a\":1}"), std::nullopt);
  EXPECT_EQ(Data::getMD5("no line feed"), std::nullopt);
  EXPECT_EQ(Data::getData("ABC\n{}"), "{}");
  // A line feed inside the JSON does not end an MD5 line, so a text that starts with the brace
  // comes back whole instead of being cut to "1}".
  EXPECT_EQ(Data::getData("{\"a\":\n1}"), "{\"a\":\n1}");
  EXPECT_EQ(Data::getData("no line feed"), "no line feed");
  EXPECT_THROW(Data::getData(""), std::invalid_argument);
}

// A crash at each file operation of a save in turn, whole or with half a write on disk: a fresh load
// gives the previous content or the new one, never a mix and never defaults while a save existed. The
// load's own repairs are crashed at each of their operations too.
TEST_F(StoreTest, crashAtAnyOperationOfASaveKeepsTheOldOrTheNewContent) {
  // With firstSave there is no earlier save, so falling back to the defaults is a correct result;
  // otherwise the defaults would mean a lost save.
  for (bool firstSave : {false, true}) {
    for (bool torn : {false, true}) {
      // Count the operations of one save.
      disk = {};
      faulty.restart();
      // A probe store measures how many operations a save takes. The assertion on 7 stops the test
      // when the save's steps change, before the crash loop runs with a bound that no longer fits.
      Data* probe = makeStore();
      probe->initialize(false);
      int before = faulty.operations();
      probe->save();
      int operations = faulty.operations() - before;
      ASSERT_EQ(operations, 7);
      for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE(testing::Message() << "first save " << firstSave << ", torn " << torn << ", crash at " << n);
        disk = {};
        faulty.restart();
        Content previous = kDefaults;
        if (!firstSave) {
          disk.write("save0", saveFile(kA));
          previous = kA;
        }
        Data* store = makeStore();
        store->initialize(false);
        fill(*store, kB);
        // The crash is set after the load, so n counts the operations of the save and n = 1 hits
        // the writing of the marker.
        faulty.crashAt(n, torn);
        EXPECT_THROW(store->save(), engine::SimulatedCrash);
        faulty.restart();
        // The disk as the crash left it. Each round of the inner loop starts from this copy, since
        // a load may repair, and so change, the files.
        auto files = disk.files();
        // The repairing load, crashed at each of its own operations, then loaded again.
        for (int m = 1;; ++m) {
          restore(files);
          faulty.crashAt(m);
          bool crashed = false;
          try {
            freshLoad();
          } catch (const engine::SimulatedCrash&) {
            crashed = true;
          }
          // Clears the fault, so that the second load runs to its end as the next start of the
          // game would.
          faulty.restart();
          Content got = freshLoad();
          EXPECT_TRUE(got == previous || got == kB) << "got " << got << " after a load crashed at " << m;
          if (!crashed) break;
        }
      }
    }
  }
}

// An app data folder where a crash keeps what was flushed plus any part of what was not: each operation
// since the last synced one may or may not have reached the disk, and the one that was running may be
// missing, half done or complete. A synced write or remove flushes everything before it.
class LossyDisk : public engine::FileSystem {
 public:
  // One change to the disk: a write of `bytes` to `path`, or a removal when `write` is false, with
  // `bytes` empty. It owns its strings because the string_view handed to a write need not outlive
  // the call.
  struct Op {
    bool write;
    std::string path, bytes;
  };
  // What a crash cannot take away. `pending` holds the later operations in the order they were
  // issued; a commit moves them in here.
  engine::MemoryFileSystem durable;
  std::vector<Op> pending;
  std::optional<Op> running;  // the operation a crash interrupted
  int crashAt = 0;            // 1-based operation number; 0 never

  // The running program sees its own unflushed changes, so reads go to the durable files with the
  // pending operations applied. Reads are not counted for crashAt.
  std::string read(const std::string& path) override { return view().read(path); }
  bool exists(const std::string& path) override { return view().exists(path); }
  std::vector<std::string> list(const std::string& folder) override { return view().list(folder); }
  // A move has no model of what a crash leaves of it, so it is refused instead of giving outcomes
  // that mean nothing.
  void move(const std::string&, const std::string&) override { throw engine::FileError("move", "not used"); }
  void createEmpty(const std::string& path) override { write(path, {}); }
  void write(const std::string& path, std::string_view bytes) override {
    issue({true, path, std::string(bytes)}, true);
  }
  void writeUnsynced(const std::string& path, std::string_view bytes) override {
    issue({true, path, std::string(bytes)}, false);
  }
  bool remove(const std::string& path) override {
    // The answer is taken before the removal is issued, because afterwards the file is gone from
    // the view as well.
    bool there = exists(path);
    issue({false, path, {}}, true);
    return there;
  }
  bool removeUnsynced(const std::string& path) override {
    bool there = exists(path);
    issue({false, path, {}}, false);
    return there;
  }
  // Flushing one path commits the operations on every path, and it is not an operation that
  // crashAt can hit.
  void flush(const std::string&) override { commit(); }

  // Every state the disk may be in after the crash.
  std::vector<std::map<std::string, std::string>> outcomes() const {
    std::vector<std::map<std::string, std::string>> out;
    // Each bit of the mask says whether that pending operation reached the disk, so n pending
    // operations give 2^n subsets. A crash in the third operation of a save has two pending
    // (marker written, old copy removed) and a write running: 4 subsets times 3 states of the
    // write make 12 outcomes. The shift needs fewer than 32 pending operations; a save syncs after
    // two.
    for (unsigned mask = 0; mask < (1u << pending.size()); ++mask) {
      engine::MemoryFileSystem fs = durable;
      // A chosen subset is applied in the order of issue, so when two operations touch the same
      // file the later one wins.
      for (size_t i = 0; i < pending.size(); ++i)
        if (mask & (1u << i)) apply(fs, pending[i]);
      // The state in which nothing of the interrupted operation arrived. Without an interrupted
      // operation it is the only one for this subset.
      out.push_back(fs.files());
      if (!running) continue;
      // The complete operation goes onto a copy, because `fs` is still needed without it for the
      // half-done write below.
      engine::MemoryFileSystem whole = fs;
      apply(whole, *running);
      out.push_back(whole.files());
      // A removal and the write of an empty file have no half-done state, so they add two outcomes
      // instead of three.
      if (running->write && !running->bytes.empty()) {
        Op half = *running;
        half.bytes.resize(half.bytes.size() / 2);
        apply(fs, half);
        out.push_back(fs.files());
      }
    }
    return out;
  }

 private:
  static void apply(engine::MemoryFileSystem& fs, const Op& op) {
    if (op.write) fs.write(op.path, op.bytes);
    else fs.remove(op.path);
  }
  // Builds a new copy on each call, so that looking at the files never turns a pending operation
  // into a durable one.
  engine::MemoryFileSystem view() const {
    engine::MemoryFileSystem fs = durable;
    for (auto& op : pending) apply(fs, op);
    return fs;
  }
  void commit() {
    for (auto& op : pending) apply(durable, op);
    pending.clear();
  }
  void issue(Op op, bool synced) {
    // The counter falls with every change: with crashAt = 3 it reads 2, 1, then 0, and the third
    // operation throws. A start value of 0 goes to -1 and on downwards, so it does not trigger.
    if (--crashAt == 0) {
      // The interrupted operation is kept apart from `pending`, because outcomes() must also treat
      // it as half done. It is recorded before the throw, and nothing of it is applied here.
      running = std::move(op);
      throw engine::SimulatedCrash{"lossy"};
    }
    // The operation joins the queue before the commit, so a synced one flushes itself along with
    // what came before it.
    pending.push_back(std::move(op));
    if (synced) commit();
  }
};

TEST_F(StoreTest, crashLosingUnflushedOperationsKeepsTheOldOrTheNewContent) {
  for (bool firstSave : {false, true}) {
    // Seven is the number of operations of one save, as the order test above fixes it. With a
    // larger n the save would finish and the expected crash would not come.
    for (int n = 1; n <= 7; ++n) {
      LossyDisk lossy;
      Content previous = kDefaults;
      if (!firstSave) {
        // Put straight into the durable files: the old save is on the disk for certain and does
        // not count as an operation.
        lossy.durable.write("save0", saveFile(kA));
        previous = kA;
      }
      Data* store = makeStore(&lossy);
      store->initialize(false);
      fill(*store, kB);
      // Set after the load, so that its operations cannot use up the count.
      lossy.crashAt = n;
      EXPECT_THROW(store->save(), engine::SimulatedCrash);
      // The store keeps a pointer to `lossy`, which ends with this round, so it has to go first.
      world().destroyImmediate(&store->object());
      // Each possible disk is copied to the fixture's own disk and loaded there by a fresh store.
      // A single outcome that gives a mix, or the defaults over an existing save, fails the test.
      for (auto& files : lossy.outcomes()) {
        restore(files);
        Content got = freshLoad();
        EXPECT_TRUE(got == previous || got == kB) << "crash at " << n << (firstSave ? " of the first save" : "")
                                                  << " with files " << testing::PrintToString([&] {
                                                       // Lists each file with its size, for example
                                                       // "save1:120", which tells a half-written copy from
                                                       // a complete one when a case fails.
                                                       std::vector<std::string> names;
                                                       for (auto& [name, bytes] : files)
                                                         names.push_back(name + ":" + std::to_string(bytes.size()));
                                                       return names;
                                                     }())
                                                  << " loads " << got;
      }
    }
  }
}

// The slot files a load finds, what it loads and which files it leaves. "A" is the previous save, "B" a
// newer one, "R" the newest rolling save, "K" the first backup store's save.
struct LoadCase {
  const char* what;
  std::map<std::string, std::string> files;  // file -> "A", "B", "R", "K", "torn B", "bad", "empty", "marker"
  std::string loaded;                        // "A", "B", "R", "K" or "" for defaults
  // The expected isEmpty() after the load, which does not say whether content was found. It is
  // false when slot 0 or a backup was loaded, and true after a recovery from the commit copy or a
  // rolling save, as well as when there was nothing.
  bool empty;
  // Compared as a whole and in the order save0, save1, save2, so a file that is left over fails a
  // case just as a missing one does.
  std::vector<std::string> left;  // slot files present afterwards
  bool again = true;              // a second load gives the same content
  // GoogleTest prints the parameter through this function when a case fails; the text in `what` is
  // more use there than the raw members.
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }
};

class LoadBranches : public StoreTest, public testing::WithParamInterface<LoadCase> {};

// Lays out the files of one case, loads them with a fresh store, then checks three things: the
// source that was chosen, the empty flag and the slots that remain.
TEST_P(LoadBranches, loadsTheRightFileAndRepairsOnlyWhatItMay) {
  const LoadCase& c = GetParam();
  // The four sources have different contents, so the loaded content shows which file it came from.
  std::map<std::string, Content> contents{{"A", kA}, {"B", kB}, {"R", {"Rolling", 3, 30}}, {"K", {"Kept", 4, 40}}};
  for (auto& [file, kind] : c.files) {
    // "torn B" keeps the BOM, the whole MD5 line and at most 164 bytes of JSON, so the digest no
    // longer fits. "no md5" is a good save without its digest line. "not json" has a fitting
    // digest over a broken text, so it passes the MD5 check and has to be caught by the parser.
    std::string bytes;
    if (kind == "marker" || kind == "empty") bytes = "";
    else if (kind == "torn B") bytes = saveFile(kB).substr(0, 200);
    else if (kind == "bad") {
      // The byte 20 from the end is the third digit of the year in the closing date, so 2024
      // becomes 2034. The text stays valid JSON, and the digest is the one thing that gives the
      // damage away.
      bytes = saveFile(kA);
      bytes[bytes.size() - 20] ^= 1;  // the JSON changed under an intact MD5 line
    } else if (kind == "no md5") bytes = kBom + game::Data::getData(saveFile(kA).substr(3));
    else if (kind == "not json") bytes = kBom + game::Data::composeData("{\"baby\":{\"name\":\"A\"");
    else bytes = saveFile(contents.at(kind));
    disk.write(file, bytes);
  }
  Data* store = nullptr;
  faulty.clearJournal();
  // The store is kept because isEmpty() is asked below; without the argument freshLoad would have
  // destroyed it.
  Content got = freshLoad(&store);
  EXPECT_EQ(got, c.loaded.empty() ? kDefaults : contents.at(c.loaded));
  EXPECT_EQ(store->isEmpty(), c.empty);
  std::vector<std::string> left;
  for (const char* f : {"save0", "save1", "save2"})
    if (has(f)) left.push_back(f);
  EXPECT_EQ(left, c.left);
  if (c.again) {
    // Loads once more from what the first load left, to show that a repair did not cost the
    // content.
    EXPECT_EQ(freshLoad(), got) << "a repaired store loads the same again";
  }
}

// The marker decides between two good slots: save0 "A" with save1 "B" loads B, and the same pair
// with save2 present loads A. The order of preference is the slots, then the newest rolling save,
// then the backups. Leftovers are removed after a usable slot was found or when slot 0 is missing;
// beside a damaged save0 with no good copy everything stays. Test names use the index because
// GoogleTest allows no blanks or punctuation in them.
INSTANTIATE_TEST_SUITE_P(
    Slots, LoadBranches,
    testing::Values(
        LoadCase{"nothing", {}, "", true, {}}, LoadCase{"a save", {{"save0", "A"}}, "A", false, {"save0"}},
        LoadCase{"crash while writing the commit copy",
                 {{"save0", "A"}, {"save1", "torn B"}, {"save2", "marker"}},
                 "A",
                 false,
                 {"save0"}},
        LoadCase{"crash before the marker went",
                 {{"save0", "A"}, {"save1", "B"}, {"save2", "marker"}},
                 "A",
                 false,
                 {"save0"}},
        LoadCase{"first save crashed, torn copy: what is left goes, rolling save",
                 {{"save1", "torn B"}, {"save2", "marker"}, {"progressive0", "R"}},
                 "R",
                 true,
                 {}},
        LoadCase{"marker alone: rolling save", {{"save2", "marker"}, {"progressive0", "R"}}, "R", true, {}},
        LoadCase{"marker alone, no rolling save: first ready backup",
                 {{"save2", "marker"}, {"backup10", "K"}},
                 "K",
                 false,
                 {}},
        LoadCase{"first save crashed, complete copy", {{"save1", "B"}, {"save2", "marker"}}, "B", true, {"save0"}},
        LoadCase{"damaged save, complete copy",
                 {{"save0", "bad"}, {"save1", "B"}, {"save2", "marker"}},
                 "B",
                 true,
                 {"save0"}},
        LoadCase{"damaged save, torn copy: rolling save, files kept",
                 {{"save0", "bad"}, {"save1", "torn B"}, {"save2", "marker"}, {"progressive0", "R"}},
                 "R",
                 true,
                 {"save0", "save1", "save2"}},
        LoadCase{"crash after the marker went", {{"save0", "A"}, {"save1", "B"}}, "B", true, {"save0"}},
        LoadCase{"crash after slot 0 was removed", {{"save1", "B"}}, "B", true, {"save0"}},
        LoadCase{"damaged commit copy never replaces the save",
                 {{"save0", "A"}, {"save1", "torn B"}},
                 "A",
                 false,
                 {"save0", "save1"}},
        LoadCase{"damaged save: rolling save", {{"save0", "bad"}, {"progressive0", "R"}}, "R", true, {"save0"}},
        LoadCase{"empty save: rolling save", {{"save0", "empty"}, {"progressive0", "R"}}, "R", true, {"save0"}},
        LoadCase{"truncated save: rolling save", {{"save0", "torn B"}, {"progressive0", "R"}}, "R", true, {"save0"}},
        LoadCase{"save that is not JSON: rolling save",
                 {{"save0", "not json"}, {"progressive0", "R"}},
                 "R",
                 true,
                 {"save0"}},
        LoadCase{"save without MD5 line is read unchecked", {{"save0", "no md5"}}, "A", false, {"save0"}},
        LoadCase{"damaged save, no rolling save: first ready backup",
                 {{"save0", "bad"}, {"backup10", "K"}},
                 "K",
                 false,
                 {"save0"}},
        LoadCase{"damaged save, backup store holding only its commit copy: that backup",
                 {{"save0", "torn B"}, {"backup11", "K"}},
                 "K",
                 false,
                 {"save0"}},
        LoadCase{"damaged save, damaged rolling save: backup",
                 {{"save0", "bad"}, {"progressive0", "bad"}, {"backup10", "K"}},
                 "K",
                 false,
                 {"save0"}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(StoreTest, trackedChangesMarkTheCloudCopyOnlyWhereAllowed) {
  disk.write("save0", saveFile(kA));
  Data* store = makeStore();
  // With "sync" first, its rewritten member visibly moves behind the other sections.
  std::rotate(store->fields.begin(), store->fields.end() - 1, store->fields.end());
  // The rotation moved the last section to the front. This guards the position that the checks on
  // the JSON below depend on.
  ASSERT_EQ(store->fields[0]->fieldName, "sync");
  store->initialize(false);
  auto* sync = store->getData<game::DataSync::DataSyncData>("sync");
  auto* settings = store->getData<game::GameData>("game");
  auto* baby = store->getData<game::BabyData>("baby");
  store->save();  // takes the marks the first streams raise (the diaper-help flag of this old text)
  ASSERT_FALSE(sync->updated);

  settings->withMusic = false;  // a device setting
  store->canChangeSaving = true;
  store->save();
  EXPECT_FALSE(sync->updated);

  // The account flag is a change that would count for the cloud copy. Saving while canChangeSaving
  // is false takes the mark without setting `updated`, and allowing it later does not bring the
  // mark back.
  store->canChangeSaving = false;
  settings->withAccount = false;
  store->save();
  EXPECT_FALSE(sync->updated) << "the mark is taken but may not be used";
  store->canChangeSaving = true;
  store->save();
  EXPECT_FALSE(sync->updated) << "a taken mark is gone";

  baby->name = "changed";
  // Composing the text is enough to set the flag; no save is needed. "sync" is streamed first
  // here, before the change in "baby" is noticed, so its section has to be written again once the
  // others are done.
  std::string json = store->writeString();
  EXPECT_TRUE(sync->updated);
  // The first "sync" in the text is already the one with updated true, so no older version of the
  // section stands before it. The next two lines place it behind the last other section and before
  // the version.
  EXPECT_EQ(json.find("\"sync\":"), json.find("\"sync\":{\"updated\":true"));
  EXPECT_GT(json.find("\"sync\":"), json.find("\"dressed\":"));
  EXPECT_LT(json.find("\"sync\":"), json.find("\"version\":"));
  store->save();

  baby->name = "again";
  store->save();
  // The change mark of the record stays up because `updated` already says what it would say. Code
  // that reads changed() must not take it for an unsaved change.
  EXPECT_TRUE(baby->changed()) << "once updated, marks are no longer taken";
  Data* fresh = nullptr;
  freshLoad(&fresh);
  EXPECT_TRUE(fresh->getData<game::DataSync::DataSyncData>("sync")->updated);
}

// The first backup is readable and comes first in order, so its missing account is the one reason
// to pass over it. Slot 0 holds neither an MD5 line nor JSON, which makes the load look at the
// backups at all.
TEST_F(StoreTest, backupWithoutAccountIsNotTakenOver) {
  disk.write("save0", "garbage");
  disk.write("backup10", saveFile({"NoAccount", 5, 5}, false));
  disk.write("backup20", saveFile(kB));
  EXPECT_EQ(freshLoad(), kB);
}

// With three slots the saves roll0 to roll3 go to slots 0, 1, 2 and 0 again. Slot 2 has the
// highest number but holds roll2; the newest is roll3 in slot 0. Moving the clock after each save
// gives them different dates.
TEST_F(StoreTest, newestRollingSaveIsFoundByDateNotNumber) {
  Data* store = makeStore();
  fill(*store, kA);
  store->numberOfProgressiveSaves = 3;
  store->save();
  for (int i = 0; i < 4; ++i) {  // the fourth overwrites slot 0
    store->getData<game::BabyData>("baby")->name = "roll" + std::to_string(i);
    store->saveProgressive();
    clock.advance(61);
  }
  EXPECT_EQ(store->currentProgressiveSave, 0);
  // Without a usable slot 0 the load has to turn to the rolling saves.
  disk.write("save0", "damaged");
  EXPECT_EQ(freshLoad().name, "roll3");
}

// The first rolling save comes with the first steps, the next one when 60 seconds have passed: 59
// are too few, two more are enough.
TEST_F(StoreTest, rollingSavesFollowTheClockAndNeedANameFormat) {
  Data* store = makeStore();
  fill(*store, kA);
  store->save();
  steps(3);
  EXPECT_TRUE(has("progressive0"));
  EXPECT_FALSE(has("progressive1"));
  clock.advance(59);
  steps(1);
  EXPECT_FALSE(has("progressive1"));
  clock.advance(2);
  steps(1);
  EXPECT_TRUE(has("progressive1"));

  // The first store would go on writing rolling saves during the steps below and spoil the check
  // of the journal.
  world().destroyImmediate(&store->object());
  disk = {};
  Data* plain = makeStore();
  // No name format means no rolling saves. Each step below moves the clock by 100 seconds, so with
  // a format one would be due every time.
  plain->progressiveSaves.clear();
  fill(*plain, kA);
  plain->save();
  faulty.clearJournal();
  for (int i = 0; i < 5; ++i) {
    clock.advance(100);
    steps(1);
  }
  for (auto& op : faulty.journal()) EXPECT_EQ(op.find("progressive"), std::string::npos) << op;
}

TEST_F(StoreTest, failedSaveIsRetriedAfterDoublingFrameCountsAndIsNeverDone) {
  Data* store = makeStore();
  // Rolling saves would add file operations of their own, and the loop below takes any operation
  // in a frame for an attempt to save.
  store->progressiveSaves.clear();
  store->initialize(false);
  for (int k = 1; k <= 5; ++k) faulty.failAt(k);  // the next five attempts fail at their first operation
  // This call uses up the first fault. The retries at frames 1, 3, 7 and 15 meet the other four,
  // and the one at frame 31 finds none left.
  EXPECT_FALSE(store->save());
  EXPECT_TRUE(store->isEmpty());
  EXPECT_TRUE(store->pendingSave);
  std::vector<long> attempts;
  long start = world().frame();
  // Forty steps are enough to reach frame 31; the limit keeps a store that never retries from
  // looping for ever.
  for (int i = 0; i < 40 && attempts.size() < 5; ++i) {
    int before = faulty.operations();
    steps(1);
    if (faulty.operations() != before) attempts.push_back(world().frame() - start);
  }
  // Steps 2, 4, 8, 16 after the first retry one frame later; the fifth attempt succeeds.
  EXPECT_EQ(attempts, (std::vector<long>{1, 3, 7, 15, 31}));
  EXPECT_FALSE(store->pendingSave);
  EXPECT_FALSE(store->isEmpty());
  EXPECT_TRUE(has("save0"));
}

TEST_F(StoreTest, retryWaitsAtMostTheTimeCap) {
  Data* store = makeStore();
  store->progressiveSaves.clear();
  store->initialize(false);
  // With a step of 1000 frames the frame count cannot be what brings the retry within three steps,
  // which leaves the 300 seconds of maxTimeToSave.
  store->incrementalFramesToSave = 1000;
  faulty.failAt(1);
  store->save();
  int before = faulty.operations();
  world().step(100);
  world().step(100);
  EXPECT_EQ(faulty.operations(), before);
  world().step(100);  // 300 s since the failure
  EXPECT_GT(faulty.operations(), before);
  EXPECT_EQ(store->incrementalFramesToSave, 1000) << "the time cap does not grow the step";
}

TEST_F(StoreTest, changesWithinOneFrameAreWrittenOnceWithTheNewestContent) {
  Data* store = makeStore();
  store->progressiveSaves.clear();
  // Saved without an account, so that no daily backup adds operations to the journal.
  fill(*store, kA, false);
  store->save();
  auto* baby = store->getData<game::BabyData>("baby");
  // One handler changes the record a thousand times early in the frame, the other once during
  // rendering. The save has to come after both, or the file would lack the name "late".
  int early = world().addPhaseHandler(engine::Phase::Input, [&] {
    for (int i = 1; i <= 1000; ++i) {
      baby->daysForWeight = i;
      baby->change();
    }
  });
  int late = world().addPhaseHandler(engine::Phase::Rendering, [&] {
    baby->name = "late";
    baby->change();
  });
  faulty.clearJournal();
  steps(1);
  world().removePhaseHandler(early);
  world().removePhaseHandler(late);
  // The blank before the name keeps files such as "backup10" out; what remains has to be the seven
  // operations of a single save.
  std::vector<std::string> saves;
  for (auto& op : faulty.journal())
    if (op.ends_with(" save0") || op.ends_with(" save1") || op.ends_with(" save2")) saves.push_back(op);
  EXPECT_EQ(saves, (std::vector<std::string>{"writeUnsynced save2", "removeUnsynced save1", "write save1",
                                             "removeUnsynced save2", "removeUnsynced save0", "write save0",
                                             "removeUnsynced save1"}));
  faulty.clearJournal();
  // The handlers are gone by now, so two more frames show that the change marks were cleared by
  // the save.
  steps(2);
  EXPECT_TRUE(faulty.journal().empty()) << "nothing changed, nothing written";
  Data* fresh = nullptr;
  EXPECT_EQ(freshLoad(&fresh).name, "late");
  EXPECT_EQ(fresh->getData<game::BabyData>("baby")->daysForWeight, 1000);
}

// A disk that refuses every write while it is full, and notes in which frame each write was tried.
class FullDisk : public engine::FileSystem {
 public:
  // Holds references to both, so the inner disk and the world must outlive it.
  FullDisk(engine::FileSystem& inner, engine::World& world) : inner_(inner), world_(world) {}
  bool full = false;
  std::vector<long> saveFrames, rollingFrames;  // frames of the tried full saves (their first write) and rolling saves

  std::string read(const std::string& path) override { return inner_.read(path); }
  bool exists(const std::string& path) override { return inner_.exists(path); }
  std::vector<std::string> list(const std::string& folder) override { return inner_.list(folder); }
  void move(const std::string& from, const std::string& to) override { inner_.move(from, to); }
  // Removing files works on a full disk too; the refusal covers writes alone.
  bool remove(const std::string& path) override { return inner_.remove(path); }
  bool removeUnsynced(const std::string& path) override { return inner_.removeUnsynced(path); }
  void createEmpty(const std::string& path) override { write(path, {}); }
  // tried() runs first: it notes the attempt and throws when the disk is full, so the inner disk
  // never sees a refused write.
  void write(const std::string& path, std::string_view bytes) override { tried(path), inner_.write(path, bytes); }
  void writeUnsynced(const std::string& path, std::string_view bytes) override {
    tried(path), inner_.writeUnsynced(path, bytes);
  }

 private:
  void tried(const std::string& path) {
    // A save writes save2 once and before anything else, so this gives one entry for each attempt,
    // including an attempt that fails right there.
    if (path == "save2") saveFrames.push_back(world_.frame());
    if (path.starts_with("progressive")) rollingFrames.push_back(world_.frame());
    if (full) throw engine::FileError(path, "no space left on the device");
  }
  engine::FileSystem& inner_;
  engine::World& world_;
};

// The distances between neighbouring frames: 5, 6, 8 gives 1, 2. Fewer than two frames give an
// empty list.
std::vector<long> gaps(const std::vector<long>& frames) {
  std::vector<long> out;
  for (size_t i = 1; i < frames.size(); ++i) out.push_back(frames[i] - frames[i - 1]);
  return out;
}

TEST_F(StoreTest, onAFullDiskSavesAndRollingSavesRetryAfterDoublingFrameCounts) {
  FullDisk full(disk, world());
  Data* store = makeStore(&full);
  fill(*store, kA, false);
  store->save();
  full.full = true;
  full.saveFrames.clear();
  auto* status = store->getData<game::BabyStatusData>("babyStatus");
  // A new change in every frame puts pressure on the schedule: if a change restarted or shortened
  // the wait, the gaps would not double.
  int changing = world().addPhaseHandler(engine::Phase::Input, [&] {
    ++status->happyPoints;
    status->change();
  });
  // The six gaps add up to 63 frames, so seven attempts fit into 70 steps and the next one, 64
  // frames later, does not.
  steps(70);
  const std::vector<long> doubling{1, 2, 4, 8, 16, 32};
  EXPECT_EQ(gaps(full.saveFrames), doubling) << "a change does not hasten the retry";
  EXPECT_EQ(gaps(full.rollingFrames), doubling);
  full.full = false;
  // Long enough for the retry that is due 64 frames after the last failed one. The disk has room
  // again, so that attempt goes through.
  steps(140);
  world().removePhaseHandler(changing);
  steps(1);
  EXPECT_FALSE(store->pendingSave);
  EXPECT_EQ(freshLoad().happyPoints, status->happyPoints) << "the retry wrote the newest content";
  EXPECT_TRUE(has("progressive0"));
}

// Values of the schedule that would save every frame or look at billions of rolling slots.
TEST_F(StoreTest, scheduleValuesOutOfRangeAreRefusedWithTheirDefaults) {
  // One refused value: `set` puts it into the store, `isDefault` tells whether the default took
  // its place.
  struct Case {
    const char* field;
    std::function<void(Data&)> set;
    std::function<bool(const Data&)> isDefault;
  };
  // Values at or below zero, one far too large, and a NaN, for which every ordered comparison is
  // false, so that a plain test for "too small" would let it pass.
  const Case cases[] = {
      {"timeBetweenProgressiveSaves", [](Data& d) { d.timeBetweenProgressiveSaves = 0; },
       [](const Data& d) { return d.timeBetweenProgressiveSaves == 60; }},
      {"timeBetweenProgressiveSaves", [](Data& d) { d.timeBetweenProgressiveSaves = -1; },
       [](const Data& d) { return d.timeBetweenProgressiveSaves == 60; }},
      {"numberOfProgressiveSaves", [](Data& d) { d.numberOfProgressiveSaves = 2'000'000'000; },
       [](const Data& d) { return d.numberOfProgressiveSaves == 60; }},
      {"numberOfProgressiveSaves", [](Data& d) { d.numberOfProgressiveSaves = 0; },
       [](const Data& d) { return d.numberOfProgressiveSaves == 60; }},
      {"maxTimeToSave", [](Data& d) { d.maxTimeToSave = 0; }, [](const Data& d) { return d.maxTimeToSave == 300; }},
      {"incrementalFramesToSave", [](Data& d) { d.incrementalFramesToSave = -1; },
       [](const Data& d) { return d.incrementalFramesToSave == 1; }},
      {"secondsForEachBackup", [](Data& d) { d.secondsForEachBackup = std::nanf(""); },
       [](const Data& d) { return d.secondsForEachBackup == 60; }},
  };
  for (const Case& c : cases) {
    log.clear();
    Data* store = makeStore();
    // Set before initialize(), which is where the values are checked and the backup stores are
    // given theirs.
    c.set(*store);
    store->initialize(false);
    EXPECT_TRUE(c.isDefault(*store)) << c.field;
    // Exactly one line: the backup stores receive the corrected value and have nothing to report
    // again.
    EXPECT_EQ(log.count(engine::LogLevel::Error, c.field), 1) << c.field << "\n" << errorLines();
    EXPECT_TRUE(c.isDefault(*store->backup1)) << "the backup stores copy the checked value";
    world().destroyImmediate(&store->object());
  }
}

// Saves whose values are valid but absurd: what loads and which error line says so.
TEST_F(StoreTest, absurdAgesAndCountsLoadWithinTheirBounds) {
  // One value put into an otherwise good save. Whole numbers are given as strings because that is
  // how a save holds them.
  struct Case {
    const char* section;
    const char* key;
    engine::Json value;
    std::function<bool(Data&)> loaded;
    const char* error;  // a fragment of the one error line, or "" for none
  };
  auto baby = [](Data& d) { return d.getData<game::BabyData>("baby"); };
  auto status = [](Data& d) { return d.getData<game::BabyStatusData>("babyStatus"); };
  const int maxDays = game::BaseData::kMaxDays;
  // A value outside the range goes to the nearer bound with one error line: -5 becomes 0 and
  // 2147483647 becomes 3652058. The bound itself and the earliest date are valid and load without
  // a message.
  const Case cases[] = {
      {"baby", "daysForWeight", "-2147483648", [&](Data& d) { return baby(d)->daysForWeight == 0; },
       "\"daysForWeight\" -2147483648 is out of range (0 to 3652058); 0 is used"},
      {"baby", "daysForWeight", "2147483647", [&](Data& d) { return baby(d)->daysForWeight == maxDays; },
       "\"daysForWeight\" 2147483647 is out of range"},
      {"babyStatus", "extraDays", "2147483647", [&](Data& d) { return status(d)->extraDays == maxDays; },
       "\"extraDays\" 2147483647 is out of range (0 to 3652058); 3652058 is used"},
      {"babyStatus", "extraDays", "-5", [&](Data& d) { return status(d)->extraDays == 0; },
       "\"extraDays\" -5 is out of range"},
      {"babyStatus", "extraDays", "3652058", [&](Data& d) { return status(d)->extraDays == maxDays; }, ""},
      {"babyStatus", "creationTime", "0001-01-01 00:00:00Z",
       [&](Data& d) { return status(d)->creationTime == engine::DateTime::make(1, 1, 1); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + game::save_text::toJson(c.value));
    engine::MemoryFileSystem scratch;
    Data* writer = makeStore(&scratch);
    fill(*writer, kA);
    auto root = game::save_text::parseObject(writer->writeString());
    // The writer points to `scratch`, which ends with this round.
    world().destroyImmediate(&writer->object());
    ASSERT_TRUE(root);
    (*root)[c.section][c.key] = c.value;
    disk = {};
    // The digest is made anew over the changed text. With the old one the file would be rejected
    // as damaged and the value would never reach its record.
    disk.write("save0", kBom + Data::composeData(game::save_text::toJson(*root)));
    log.clear();
    Data* store = nullptr;
    EXPECT_EQ(freshLoad(&store), kA) << "the rest of the save loads";
    EXPECT_TRUE(c.loaded(*store));
    if (*c.error) {
      EXPECT_EQ(log.count(engine::LogLevel::Error, c.error), 1) << errorLines();
      EXPECT_EQ(log.count(engine::LogLevel::Error, "Save section \"" + std::string(c.section) + "\""), 1);
    } else {
      EXPECT_EQ(errorLines(), "");
    }
    world().destroyImmediate(&store->object());
  }
}

// A gift updater that changes another record and saves it while the status record streams, as the room
// controller does.
struct ChangingUpdater : game::GiftsUpdater {
  // Not owned; the record has to live as long as the updater is attached.
  game::BaseData* record = nullptr;
  std::function<bool()> changeIt;  // true when it changed something
  void updateGifts() override {
    // change() is called only after a real change. Calling it on every stream would ask for
    // another save each time, and saving would not come to an end.
    if (changeIt()) record->change();
  }
};

TEST_F(StoreTest, saveRequestedWhileSavingNeverInterleavesAndIsNotLost) {
  for (bool earlierSection : {false, true}) {
    SCOPED_TRACE(earlierSection ? "changes a section written before" : "changes a section written after");
    disk = {};
    Data* store = makeStore();
    store->progressiveSaves.clear();
    fill(*store, kA);
    store->save();
    ChangingUpdater updater;
    auto* objects = store->getData<game::ObjectsData>("objects");
    auto* baby = store->getData<game::BabyData>("baby");
    int calls = 0;
    // "baby" stands before "babyStatus" in the file, so a change made while the status streams can
    // come too late for the text being built and needs a second save. "objects" comes after it, so
    // its change still gets into the same text.
    if (earlierSection) {  // changes on its first two calls, the second one after "baby" was written
      updater.record = baby;
      updater.changeIt = [&] {
        if (++calls > 2) return false;
        baby->name = "gift" + std::to_string(calls);
        return true;
      };
    } else {
      updater.record = objects;
      updater.changeIt = [&] {
        if (objects->extraGifts == 7) return false;
        objects->extraGifts = 7;
        return true;
      };
    }
    // The updater is a local of this round, so the pointer is taken back below before it ends.
    store->getData<game::BabyStatusData>("babyStatus")->generateChildren = &updater;
    faulty.clearJournal();
    EXPECT_TRUE(store->save());
    // Whole saves only, one after another.
    const auto& ops = faulty.journal();
    // A save that started inside another would break up the blocks of seven. Each block has to
    // begin with the marker; the late change gives 14 operations, the other case 7.
    ASSERT_EQ(ops.size() % 7, 0u) << testing::PrintToString(ops);
    for (size_t i = 0; i < ops.size(); i += 7) EXPECT_EQ(ops[i], "writeUnsynced save2");
    EXPECT_EQ(ops.size() / 7, earlierSection ? 2u : 1u);
    store->getData<game::BabyStatusData>("babyStatus")->generateChildren = nullptr;
    Data* fresh = nullptr;
    freshLoad(&fresh);
    if (earlierSection) EXPECT_EQ(contentOf(*fresh).name, "gift2");
    else EXPECT_EQ(fresh->getData<game::ObjectsData>("objects")->extraGifts, 7);
    world().destroyImmediate(&store->object());
    world().destroyImmediate(&fresh->object());
  }
}

TEST_F(StoreTest, changeBeforeTheStoreIsBoundNeverOverwritesTheSaveWithDefaults) {
  disk.write("save0", saveFile(kA));
  Data* store = makeStore();
  // Taken straight from the list, because looking the record up through getData() would load the
  // store first and remove the situation under test.
  game::DataField* baby = store->fields[1].get();
  ASSERT_EQ(baby->fieldName, "baby");
  baby->dataAs<game::BabyData>()->weight = 9;
  baby->change();  // not bound yet: remembered
  // This lookup loads the store. The save wins over the weight set before, and the remembered
  // change has not written the default name over "Anna".
  EXPECT_EQ(contentOf(*store), kA);
  EXPECT_EQ(freshLoad(), kA);
}

// Corrupted save texts: the load never crashes and never writes a file.
TEST_F(StoreTest, randomlyCorruptedSavesLoadSafely) {
  Data* full = makeStore(&disk);
  fill(*full, kA);
  full->getData<game::BabyData>("baby")->GenerateChildren();
  auto* objects = full->getData<game::ObjectsData>("objects");
  // Twenty entries give the text a longer map for the edits to hit.
  for (int i = 0; i < 20; ++i) objects->owned["item" + std::to_string(i)] = i;
  std::string json = full->writeString();
  // The fixed seed makes every run use the same 300 texts, so a failure can be repeated.
  engine::Random random(2024);
  // Characters that matter to a JSON reader: brackets, quotes, digits, the letters of true, false
  // and null, and the backslash with u. The two bytes of a UTF-8 letter are picked one at a time,
  // so broken sequences occur, and the last one is a control character.
  const std::string alphabet = "{}[]\",:0123456789.-eE truefalsnl\\u\xC3\xA9\x01";
  for (int round = 0; round < 300; ++round) {
    std::string text = json;
    int edits = 1 + random.next(4);
    // An erase may empty the text; then there is no position left to choose and the edits stop.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      int at = random.next(static_cast<int>(text.size()));
      switch (random.next(4)) {
        case 0: text[at] = alphabet[random.next(static_cast<int>(alphabet.size()))]; break;
        case 1: text.erase(at, 1 + random.next(20)); break;
        case 2: text.insert(at, 1, alphabet[random.next(static_cast<int>(alphabet.size()))]); break;
        // Copies up to 30 characters from another place, which gives repeated keys and unbalanced
        // brackets. substr makes a copy, so inserting into the same string is no problem.
        case 3: text.insert(at, text.substr(random.next(static_cast<int>(text.size())), 1 + random.next(30))); break;
      }
    }
    // Mostly with a matching MD5 line, so that the damage reaches the JSON reader and the records.
    std::string bytes = random.next(4) == 0 ? kBom + "0123\n" + text : kBom + Data::composeData(text);
    disk = {};
    disk.write("save0", bytes);
    faulty.clearJournal();
    Data* store = nullptr;
    ASSERT_NO_THROW(freshLoad(&store)) << text;
    // Looking and reading is all a load may do with such a save; a write or a removal would
    // destroy what could still be rescued from it.
    for (auto& op : faulty.journal())
      ASSERT_TRUE(op.starts_with("exists") || op.starts_with("read")) << op << " while loading " << text;
    world().destroyImmediate(&store->object());
  }
}

TEST_F(StoreTest, dailyBackupNeedsAnAccountAndADayAndShiftsTheFirstIntoTheSecond) {
  Data* store = makeStore();
  store->progressiveSaves.clear();
  fill(*store, kA, false);
  store->save();
  auto* game = store->getData<game::GameData>("game");
  // Two days old, so that the missing account is the one thing in the way of a backup.
  game->lastBackup = clock.localNow().addDays(-2);
  store->tryNewBackup();
  EXPECT_FALSE(has("backup10")) << "no backup without an account";

  game->withAccount = true;
  game->lastBackup = clock.localNow();
  store->tryNewBackup();  // an empty first backup is made at once, however recent the last one
  ASSERT_TRUE(has("backup10"));
  EXPECT_FALSE(has("backup20"));
  EXPECT_EQ(contentOf(*store->backup1), kA);

  fill(*store, kB);
  store->save();
  // One hour after the backup, then a day more: 90000 seconds in all, which is past the limit of a
  // day.
  clock.advance(3600);
  store->tryNewBackup();
  EXPECT_EQ(contentOf(*store->backup1), kA) << "less than a day later nothing changes";
  clock.advance(86400);
  store->tryNewBackup();
  // The new content goes into the first backup and the former first one moves to the second, so
  // the two hold different days.
  EXPECT_EQ(contentOf(*store->backup1), kB);
  EXPECT_EQ(contentOf(*store->backup2), kA);
  EXPECT_TRUE(store->backupReady(0));
  EXPECT_TRUE(store->backupReady(1));

  // Backups are counted from 0 here, so 1 is the second one. Loading it also writes it to the
  // slots, as the fresh load shows.
  store->loadBackup(1);
  EXPECT_EQ(contentOf(*store), kA);
  EXPECT_EQ(freshLoad(), kA);
}

TEST_F(StoreTest, backupStoresAreSeparateStoresWithTheirOwnFiles) {
  Data* store = makeStore();
  store->initialize(false);
  ASSERT_TRUE(store->backup1 && store->backup2);
  EXPECT_EQ(store->backup1->saveString, "backup1");
  EXPECT_EQ(store->backup2->saveString, "backup2");
  // A backup store must not make backups of its own, or each new store would create two more
  // without end.
  EXPECT_FALSE(store->backup1->instantiateBackups);
  EXPECT_EQ(store->backup1->object().parent(), &store->object());
  EXPECT_EQ(store->backup2->object().parent(), &store->object());
  EXPECT_EQ(store->backup1->backup1, nullptr);
  // The sections are copies with their own objects. Shared ones would let a change in the game
  // alter the backup as well.
  EXPECT_NE(store->backup1->fields[1].get(), store->fields[1].get());
  EXPECT_EQ(store->backup1->fields[1]->object().parent(), &store->backup1->object());
  EXPECT_EQ(store->backup1->gameData->fieldName, "game");
}

TEST_F(StoreTest, deleteSaveRemovesTheSlotsAndEmptiesTheStore) {
  Data* store = makeStore();
  fill(*store, kA);
  store->save();
  // A finished save leaves no save1, so one is planted. It has to go too: a valid save1 without a
  // save0 would be loaded as the save, and the deleted game would be back.
  disk.write("save1", "x");
  store->deleteSave();
  EXPECT_TRUE(store->isEmpty());
  EXPECT_FALSE(has("save0") || has("save1") || has("save2"));
}

TEST_F(StoreTest, sectionLookupByKeyAndByType) {
  Data* store = makeStore();
  EXPECT_EQ((*store)["missing"], nullptr);
  ASSERT_NE((*store)["babyStatus"], nullptr);
  EXPECT_EQ(store->dataType<game::BabyStatusData>(), (*store)["babyStatus"]->data());
  // Nobody called initialize(); a lookup does it. This is why the tests above can fill a store
  // straight after making it.
  EXPECT_TRUE(store->initialized);
}

// Something other than a file in slot 0's place on a real disk: the load names it in an error line instead of
// starting over as if there were no save, and leaves what the link points at alone.
TEST_F(StoreTest, slotThatIsNoFileIsNamedNotTakenForMissing) {
  namespace fs = std::filesystem;
  const std::string good = saveFile({"Mia", 3, 4});
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
  };
  // Three things that are not plain files. Opening a pipe for reading normally waits for a writer,
  // so a load that simply opened the slot could hang here.
  const Case cases[] = {
      {"a link to a save",
       [&](const fs::path& slot) {
         // The stream is a temporary and closes at the end of this statement, so the bytes are
         // written before the link is made.
         std::ofstream(slot.parent_path() / "elsewhere", std::ios::binary) << good;
         fs::create_symlink(slot.parent_path() / "elsewhere", slot);
       }},
      {"a folder", [](const fs::path& slot) { fs::create_directory(slot); }},
      {"a pipe", [](const fs::path& slot) { ASSERT_EQ(::mkfifo(slot.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    const fs::path folder = appData / "slots";
    // Clears what the previous case left, because creating the link, folder or pipe fails when
    // "save0" already exists.
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.plant(folder / "save0");
    engine::DiskFileSystem onDisk(folder.string());
    log.clear();
    Data* store = makeStore(&onDisk);
    store->skipSaving = true;
    store->initialize(false);
    EXPECT_EQ(contentOf(*store), kDefaults) << c.what;
    EXPECT_EQ(log.count(engine::LogLevel::Error, "Save file \"save0\" cannot be read"), 1) << c.what << "\n"
                                                                                           << errorLines();
    // `onDisk` ends with this round and the store still points to it.
    world().destroyImmediate(&store->object());
    // Present in the link case alone. Its bytes have to be unchanged, since following the link for
    // a write or repair would alter a file outside the slots.
    if (fs::exists(folder / "elsewhere")) {
      std::ifstream in(folder / "elsewhere", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good) << c.what;
    }
  }
}

}  // namespace
}  // namespace statetest
