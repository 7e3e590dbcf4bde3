/*
 * Checks a store of typed key-value settings kept in a JSON file, with an in-memory file system in
 * place of the disk. Many tests write through one Preferences and read through a second built on
 * the same file system, so a pass shows that the value went through the file and not just the
 * first instance's memory. The failure tests put a wrapper around that file system which fails or
 * crashes at a chosen operation, then compare what is left in memory and in the file.
 */
#include "engine/preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/log.h"

namespace {
using namespace engine;

class PreferencesStore : public testing::Test {
 protected:
  MemoryFileSystem files;
};

TEST_F(PreferencesStore, ValuesSurviveANewInstance) {
  {
    Preferences prefs(files);
    prefs.setInt("zeta", INT_MIN);
    prefs.setInt("max", INT_MAX);
    prefs.setFloat("volume", 0.1f);
    prefs.setFloat("tiny", 1.17549435e-38f);
    // JSON has no number literal for infinity or NaN, so these two values need a form of their own
    // in the file to come back.
    prefs.setFloat("infinite", -std::numeric_limits<float>::infinity());
    prefs.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.setString("name", "Zo\xC3\xAB \"the\" \\ one\n");
    prefs.setString("", "empty key");
  }
  Preferences prefs(files);
  EXPECT_EQ(prefs.getInt("zeta"), INT_MIN);
  EXPECT_EQ(prefs.getInt("max"), INT_MAX);
  EXPECT_EQ(prefs.getFloat("volume"), 0.1f);
  EXPECT_EQ(prefs.getFloat("tiny"), 1.17549435e-38f);
  EXPECT_EQ(prefs.getFloat("infinite"), -std::numeric_limits<float>::infinity());
  // NaN compares unequal even to itself, so EXPECT_EQ could not be used here.
  EXPECT_TRUE(std::isnan(prefs.getFloat("nan")));
  EXPECT_EQ(prefs.getString("name"), "Zo\xC3\xAB \"the\" \\ one\n");
  EXPECT_EQ(prefs.getString(""), "empty key");

  // Keys stay in the order they were first set; floats in their short form.
  std::string text = files.read("preferences.json");
  EXPECT_LT(text.find("\"zeta\""), text.find("\"max\"")) << text;
  // 0.1f widened to double would print as 0.10000000149011612; the newline straight after the
  // digits rules that out.
  EXPECT_NE(text.find("0.1\n"), std::string::npos) << text;
}

TEST_F(PreferencesStore, EachChangeIsSavedAtOnce) {
  Preferences prefs(files, "settings/prefs.json");
  prefs.setInt("level", 3);
  // Read while prefs is still alive, so a save left until its destructor would fail here.
  EXPECT_EQ(Preferences(files, "settings/prefs.json").getInt("level"), 3);
  prefs.setInt("level", 4);
  prefs.setString("other", "x");
  prefs.deleteKey("other");
  Preferences seen(files, "settings/prefs.json");
  EXPECT_EQ(seen.getInt("level"), 4);
  EXPECT_FALSE(seen.hasKey("other"));

  prefs.deleteAll();
  EXPECT_FALSE(prefs.hasKey("level"));
  EXPECT_FALSE(Preferences(files, "settings/prefs.json").hasKey("level"));
  // Clearing leaves no file at all, not a file with an empty object.
  EXPECT_TRUE(files.files().empty());
}

TEST_F(PreferencesStore, AKeyHoldsOneTypeAndOtherGetsGiveTheDefault) {
  Preferences prefs(files);
  prefs.setInt("i", 7);
  prefs.setFloat("f", 2.5f);
  prefs.setString("s", "12");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // Nothing is converted between types: "s" holds the text "12", yet getInt gives the default -1.
  // Each key is read from the instance that set it and from one loaded from the file, since the
  // two could disagree.
  for (auto c :
       {Case{"i", 7, -1, "def"}, Case{"f", -1, 2.5f, "def"}, Case{"s", -1, -1, "12"}, Case{"missing", -1, -1, "def"}}) {
    for (bool fromFile : {false, true}) {
      Preferences reloaded(files);
      Preferences& q = fromFile ? reloaded : prefs;
      EXPECT_EQ(q.getInt(c.key, -1), c.asInt) << c.key;
      EXPECT_EQ(q.getFloat(c.key, -1), c.asFloat) << c.key;
      EXPECT_EQ(q.getString(c.key, "def"), c.asString) << c.key;
    }
  }
  EXPECT_EQ(prefs.getInt("missing"), 0);
  EXPECT_EQ(prefs.getFloat("missing"), 0);
  EXPECT_EQ(prefs.getString("missing"), "");

  // A set of another type changes the key's type.
  prefs.setString("i", "seven");
  EXPECT_EQ(Preferences(files).getInt("i", -1), -1);
  EXPECT_EQ(Preferences(files).getString("i"), "seven");
}

TEST_F(PreferencesStore, AMissingFileMeansNoPreferencesAndIsNotWritten) {
  LogCapture log;
  Preferences prefs(files);
  EXPECT_FALSE(prefs.hasKey("anything"));
  EXPECT_EQ(prefs.getInt("anything", 5), 5);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(files.files().empty());
}

TEST_F(PreferencesStore, ACorruptFileWarnsOnceAndStartsEmpty) {
  // In turn: cut-off JSON, a root that is not an object, an empty file, an entry that is not an
  // object, text for an int, an int written with an exponent, an int above INT_MAX (2147483647),
  // an unknown type and unknown text for a float.
  for (std::string corrupt :
       {"{\"a\": {\"type\": \"int\", \"value\": 1", "[1, 2]", "", "{\"a\": 5}",
        "{\"a\": {\"type\": \"int\", \"value\": \"one\"}}", "{\"a\": {\"type\": \"int\", \"value\": 1e3}}",
        "{\"a\": {\"type\": \"int\", \"value\": 3000000000}}", "{\"a\": {\"type\": \"bool\", \"value\": true}}",
        "{\"a\": {\"type\": \"float\", \"value\": \"fast\"}}"}) {
    SCOPED_TRACE(corrupt);
    files.write("preferences.json", corrupt);
    LogCapture log;
    Preferences prefs(files);
    EXPECT_EQ(log.count(LogLevel::Warning, "preferences.json"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(prefs.hasKey("a"));

    // The first set after a bad load replaces the corrupt file, so the next instance loads it
    // without a second warning.
    prefs.setInt("b", 2);
    Preferences fresh(files);
    EXPECT_EQ(fresh.getInt("b"), 2);
    EXPECT_FALSE(fresh.hasKey("a"));
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
  }
}

TEST_F(PreferencesStore, ReadsAFileWithAByteOrderMark) {
  files.writeText("preferences.json", R"({"a": {"type": "float", "value": 1.5}})");
  LogCapture log;
  EXPECT_EQ(Preferences(files).getFloat("a"), 1.5f);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesStore, ReloadReplacesMemoryWithTheFile) {
  Preferences prefs(files);
  prefs.setInt("a", 1);
  Preferences other(files);
  other.setInt("b", 2);
  // other was built after "a" was saved, so it knows the key and can remove it from the file;
  // prefs still holds "a" in memory until the reload.
  other.deleteKey("a");
  prefs.reload();
  EXPECT_FALSE(prefs.hasKey("a"));
  EXPECT_EQ(prefs.getInt("b"), 2);
}

// The save takes two operations (a temporary file, then a move over the file): a failure at either.
class PreferencesStoreFailures : public testing::TestWithParam<int> {
 protected:
  MemoryFileSystem inner;
  // Must stay below inner, which it is built from: members are constructed in declaration order.
  FaultyFileSystem faulty{inner};
};

INSTANTIATE_TEST_SUITE_P(SaveSteps, PreferencesStoreFailures, testing::Values(1, 2));

TEST_P(PreferencesStoreFailures, AFailedSaveLogsAnErrorAndKeepsTheValue) {
  Preferences prefs(faulty);
  prefs.setInt("level", 1);
  LogCapture log;
  // Operations are counted from this call, so the load and first save above do not use up the
  // count.
  faulty.failAt(GetParam());
  prefs.setInt("level", 2);
  EXPECT_EQ(log.count(LogLevel::Error, "preferences.json"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(prefs.getInt("level"), 2);
  // Read through inner, past the faulty wrapper: the file still has 1 while memory has 2.
  EXPECT_EQ(Preferences(inner).getInt("level"), 1);

  // Setting the same value again retries the save.
  prefs.setInt("level", 2);
  // Memory already held 2, so a set that skipped the write for an unchanged value would leave 1 in
  // the file.
  EXPECT_EQ(Preferences(inner).getInt("level"), 2);
  EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_P(PreferencesStoreFailures, ACrashWhileSavingLeavesTheOldFile) {
  {
    Preferences prefs(faulty);
    prefs.setInt("level", 1);
    prefs.setString("name", "a long enough name to be torn in half");
    faulty.crashAt(GetParam(), true);
    EXPECT_THROW(prefs.setString("name", "another long name that gets torn"), SimulatedCrash);
  }
  faulty.restart();
  LogCapture log;
  Preferences prefs(faulty);
  EXPECT_EQ(prefs.getInt("level"), 1);
  EXPECT_EQ(prefs.getString("name"), "a long enough name to be torn in half");
  // Whatever the interrupted save left behind must not show up as a warning or error on the next
  // load.
  EXPECT_TRUE(log.lines().empty());
}

TEST(PreferencesStoreReading, AnUnreadableFileLogsAnErrorAndStartsEmpty) {
  MemoryFileSystem inner;
  FaultyFileSystem faulty(inner);
  // Written straight to inner so that it does not count as an operation on faulty, and so that
  // there is a file whose read can fail.
  Preferences(inner).setInt("a", 1);
  faulty.failAt(2);  // exists, then the read
  LogCapture log;
  Preferences prefs(faulty);
  EXPECT_EQ(log.count(LogLevel::Error, "preferences.json"), 1);
  EXPECT_FALSE(prefs.hasKey("a"));
}

}  // namespace
