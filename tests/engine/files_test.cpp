/*
 * Checks the engine's file systems through their public calls, where a refused or failed operation
 * shows as a FileError. The FilesContract tests run once against DiskFileSystem and once against
 * MemoryFileSystem, so both must agree on names, contents, listings and refusals. The disk tests
 * plant real files, links and pipes in a temporary folder and inspect the results with standard
 * streams, past the code under test. The last group wraps a file system in FaultyFileSystem,
 * schedules failures or crashes by operation count, and compares the journal with what reached the
 * wrapped one.
 */
#include "engine/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {
using namespace engine;
namespace stdfs = std::filesystem;

// A fresh folder under the system's temporary folder, removed again at the end.
class TempFolder {
 public:
  // The process id keeps parallel test processes apart and the counter keeps folders within one
  // process apart. The folder is only named here, not created; whoever uses it makes it.
  TempFolder() {
    static int counter = 0;
    path_ = stdfs::temp_directory_path() /
            ("engine_files_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    // An earlier process may have had the same id and left its folder behind.
    stdfs::remove_all(path_);
  }
  ~TempFolder() {
    // With an error code a failed removal is ignored; the throwing overload would end the process
    // if it threw out of a destructor.
    std::error_code ec;
    stdfs::remove_all(path_, ec);
  }
  const stdfs::path& path() const { return path_; }

 private:
  stdfs::path path_;
};

// Reads a file without the engine, so a test sees the bytes really on disk, including a byte order
// mark. A file that cannot be opened gives an empty string, not an error.
std::string slurp(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- What every file system does, on disk and in memory ----

class FilesContract : public testing::TestWithParam<std::string> {
 protected:
  // The disk's root is a folder below the temporary one, so that "../escaped" would land in temp_
  // itself, where a test can look for it and the destructor still removes it.
  void SetUp() override {
    if (GetParam() == "disk") fs_ = std::make_unique<DiskFileSystem>((temp_.path() / "data").string());
    else fs_ = std::make_unique<MemoryFileSystem>();
  }
  FileSystem& fs() { return *fs_; }

  // Declared before fs_, so the file system is destroyed before its folder is removed.
  TempFolder temp_;
  std::unique_ptr<FileSystem> fs_;
};

// The parameter itself becomes the test's name suffix, so a failure shows whether "disk" or
// "memory" broke the contract.
INSTANTIATE_TEST_SUITE_P(Files, FilesContract, testing::Values("disk", "memory"),
                         [](const auto& info) { return info.param; });

TEST_P(FilesContract, WriteReplacesContentAndKeepsEveryByte) {
  // The length is given because the text holds a zero byte, at which the constructor would
  // otherwise stop. The line ending, the invalid UTF-8 byte and the cut-off byte order mark at the
  // end must all survive as they are.
  std::string bytes("a\0b\xff\r\n\xEF\xBB", 8);
  // Longer than the second content, so a write that failed to truncate would leave a tail behind.
  fs().write("saves/slot1", "a much longer first content");
  fs().write("saves/slot1", bytes);
  EXPECT_EQ(fs().read("saves/slot1"), bytes);
  // Doubled slashes and "." steps are dropped, so this names the same file.
  EXPECT_EQ(fs().read("saves//./slot1"), bytes);

  // On an existing file createEmpty discards the content instead of keeping it.
  fs().createEmpty("saves/slot1");
  EXPECT_TRUE(fs().exists("saves/slot1"));
  EXPECT_EQ(fs().read("saves/slot1"), "");
}

TEST_P(FilesContract, TextCarriesAByteOrderMarkThatReadingSkips) {
  fs().writeText("with", "h\xC3\xA9llo");
  // The raw read shows the three mark bytes that writeText put in front.
  EXPECT_EQ(fs().read("with"), "\xEF\xBB\xBFh\xC3\xA9llo");
  EXPECT_EQ(fs().readText("with"), "h\xC3\xA9llo");

  fs().write("without", "plain");
  EXPECT_EQ(fs().readText("without"), "plain");
  // Only the leading mark is the encoding's; one in the text stays.
  fs().writeText("twice", "\xEF\xBB\xBFx");
  // The file now starts with two marks: one added by writeText and one from the text. Reading
  // removes exactly one.
  EXPECT_EQ(fs().readText("twice"), "\xEF\xBB\xBFx");
  // Two of the mark's three bytes are not a mark, so they come back as text.
  fs().write("short", "\xEF\xBB");
  EXPECT_EQ(fs().readText("short"), "\xEF\xBB");
}

TEST_P(FilesContract, RefusesPathsOutsideTheDataFolder) {
  // Gives the move onto a bad path a source that exists, so that it can fail only because of its
  // target.
  fs().write("inside", "x");
  const std::vector<std::function<void(const std::string&)>> operations = {
      [&](const std::string& p) { fs().read(p); },
      [&](const std::string& p) { fs().write(p, "escaped"); },
      [&](const std::string& p) { fs().createEmpty(p); },
      [&](const std::string& p) { fs().exists(p); },
      [&](const std::string& p) { fs().remove(p); },
      [&](const std::string& p) { fs().move("inside", p); },
      [&](const std::string& p) { fs().move(p, "inside2"); },
  };
  // A ".." step is refused even where the path would stay inside, as in "a/../b". The path with a
  // zero byte needs its length given; a C string call would see only "a".
  for (const std::string& path :
       std::vector<std::string>{"", "/", ".", "./", "/tmp/escaped", "..", "../escaped", "a/../../escaped", "a/..",
                                "a/../b", std::string("a\0b", 3)}) {
    for (size_t i = 0; i < operations.size(); ++i)
      EXPECT_THROW(operations[i](path), FileError) << "path \"" << path << "\", operation " << i;
  }
  // Listing has its own refusals, because unlike a file operation it may name the data folder
  // itself, which is what list() without an argument does.
  for (std::string folder : {"..", "../", "/", "/tmp", "sub/../.."})
    EXPECT_THROW(fs().list(folder), FileError) << folder;

  // The refused moves left the source in place, and nothing was created under any other name.
  EXPECT_EQ(fs().list(), std::vector<std::string>{"inside"});
  EXPECT_FALSE(stdfs::exists(temp_.path() / "escaped"));
  EXPECT_FALSE(stdfs::exists("/tmp/escaped"));
}

TEST_P(FilesContract, RemoveTellsWhetherTheFileWasThere) {
  EXPECT_FALSE(fs().remove("missing"));
  // A missing folder on the way counts as a missing file, not as an error.
  EXPECT_FALSE(fs().remove("no/such/folder/file"));
  fs().write("present", "x");
  EXPECT_TRUE(fs().remove("present"));
  EXPECT_FALSE(fs().exists("present"));
  EXPECT_FALSE(fs().remove("present"));
}

TEST_P(FilesContract, ListsTheFilesOfOneFolderSorted) {
  // Each file's content is its own name; only the names matter here.
  for (auto name : {"b", "a", "C", "saves/2", "saves/1", "saves/old/0"}) fs().write(name, name);
  // The order is by byte value, so the capital "C" comes before "a". Files in subfolders are left
  // out.
  EXPECT_EQ(fs().list(), (std::vector<std::string>{"C", "a", "b"}));
  EXPECT_EQ(fs().list("saves"), (std::vector<std::string>{"1", "2"}));
  // A trailing slash is accepted, and names come back relative to the listed folder.
  EXPECT_EQ(fs().list("saves/old/"), std::vector<std::string>{"0"});
  // Listing a folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(fs().list("nothing").empty());
  EXPECT_FALSE(fs().exists("saves"));  // a folder is not a file
}

TEST_P(FilesContract, MissingFilesAreErrorsThatNameThePath) {
  try {
    fs().read("saves/missing");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("saves/missing"), std::string::npos) << e.what();
    // The path is also available on its own, so a caller need not search the message for it.
    EXPECT_NE(e.path().find("saves/missing"), std::string::npos);
  }
  EXPECT_THROW(fs().move("missing", "target"), FileError);
  // A failed move must not leave an empty target behind.
  EXPECT_FALSE(fs().exists("target"));
}

TEST_P(FilesContract, MoveReplacesTheTarget) {
  fs().write("save.tmp", "new");
  fs().write("save", "old");
  fs().move("save.tmp", "save");
  EXPECT_EQ(fs().read("save"), "new");
  EXPECT_FALSE(fs().exists("save.tmp"));

  // The target's folder does not exist yet; move makes it, as write does.
  fs().move("save", "backup/save");
  EXPECT_EQ(fs().read("backup/save"), "new");
  // Empty because the only file left is in "backup", and folders are not listed.
  EXPECT_EQ(fs().list(), std::vector<std::string>{});
}

TEST_P(FilesContract, AFileAndAFolderCannotShareAName) {
  // This makes "slot" a folder. The memory file system must refuse the same clashes that a real
  // disk does, or code tested against it could fail on disk.
  fs().write("slot/data", "x");
  EXPECT_THROW(fs().write("slot", "y"), FileError);
  EXPECT_THROW(fs().read("slot"), FileError);
  EXPECT_THROW(fs().write("slot/data/inner", "y"), FileError);
  EXPECT_THROW(fs().list("slot/data"), FileError);
  EXPECT_EQ(fs().read("slot/data"), "x");
}

// ---- The disk ----

TEST(DiskFiles, WorksInARealFolderMadeWithItsParents) {
  TempFolder temp;
  stdfs::path root = temp.path() / "deep" / "data";
  DiskFileSystem disk(root.string());
  // The constructor made both levels, as the temporary folder did not exist before either.
  EXPECT_TRUE(stdfs::is_directory(root));

  disk.writeText("saves/slot0", "{}");
  // Read past the engine, so the mark written by writeText is visible.
  EXPECT_EQ(slurp(root / "saves" / "slot0"), "\xEF\xBB\xBF{}");
  // The stream is a temporary, closed at the end of the statement, so the bytes are on disk before
  // the next read.
  std::ofstream(root / "outside_written", std::ios::binary) << "by hand";
  EXPECT_EQ(disk.read("outside_written"), "by hand");

  // A second instance over the same folder sees the same files.
  DiskFileSystem again(root.string() + "/");
  // The trailing slash on the root makes no difference, and "saves/slot0" is missing from the list
  // because it lies in a subfolder.
  EXPECT_EQ(again.list(), std::vector<std::string>{"outside_written"});
  EXPECT_EQ(again.readText("saves/slot0"), "{}");
}

TEST(DiskFiles, ARootThatCannotBeMadeIsAFileError) {
  TempFolder temp;
  // TempFolder only names its folder, and no DiskFileSystem has made it here.
  stdfs::create_directories(temp.path());
  std::ofstream(temp.path() / "file") << "x";
  // "file" is a regular file, so no folder "data" can be made below it. The error comes from the
  // constructor, before any operation.
  EXPECT_THROW(DiskFileSystem((temp.path() / "file" / "data").string()), FileError);
}

// A data folder with links planted in it, pointing at files and a folder outside it.
class PlantedLinks : public testing::Test {
 protected:
  // Runs after the members are built, so disk_ has already made the data folder in which the links
  // are planted.
  void SetUp() override {
    stdfs::create_directories(temp_.path() / "outside_folder");
    std::ofstream(outside_, std::ios::binary) << "precious";
    std::ofstream(temp_.path() / "outside_folder" / "save0", std::ios::binary) << "precious";
    stdfs::create_symlink(outside_, data_ / "progressive8");
    stdfs::create_symlink(outside_, data_ / "save1");
    stdfs::create_symlink(outside_, data_ / "save0.tmp");
    stdfs::create_symlink(temp_.path() / "outside_folder", data_ / "saves");
  }
  // The FileError of `operation`, which must throw one.
  std::string errorOf(const std::function<void()>& operation) {
    try {
      operation();
    } catch (const FileError& e) {
      return e.what();
    }
    // Returned instead of failing at once, so the comparison in the caller shows which case went
    // through. Exceptions of other types pass on to the test.
    return "no error";
  }
  // Called after each case, so a write that slips through a link is pinned to the operation that
  // did it.
  void expectOutsideUntouched() {
    EXPECT_EQ(slurp(outside_), "precious");
    EXPECT_EQ(slurp(temp_.path() / "outside_folder" / "save0"), "precious");
    EXPECT_EQ(stdfs::directory_iterator(temp_.path() / "outside_folder")->path().filename(), "save0");
  }

  TempFolder temp_;
  // Declared after temp_ and before disk_, because members are initialized in this order and each
  // needs the earlier ones.
  stdfs::path data_ = temp_.path() / "data";
  stdfs::path outside_ = temp_.path() / "outside";
  DiskFileSystem disk_{data_.string()};
};

TEST_F(PlantedLinks, AreNeitherReadNorWrittenThrough) {
  struct Case {
    std::string what;
    std::function<void()> operation;
    std::string error;
  };
  std::string dataRoot = data_.string();
  // The exact messages tell the refusals apart: a link as the file itself, a link among its
  // folders, and a move whose source is no regular file. The cases share one folder and run in
  // order, so the file "new" written before the move into "saves" is still there afterwards.
  std::vector<Case> cases = {
      {"write at a link", [&] { disk_.writeText("progressive8", "save text"); },
       "file '" + dataRoot + "/progressive8': refused: a symbolic link"},
      {"unsynced write at a link", [&] { disk_.writeUnsynced("progressive8", "save text"); },
       "file '" + dataRoot + "/progressive8': refused: a symbolic link"},
      {"read of a link", [&] { disk_.read("save1"); }, "file '" + dataRoot + "/save1': refused: a symbolic link"},
      {"empty file at a link", [&] { disk_.createEmpty("save1"); },
       "file '" + dataRoot + "/save1': refused: a symbolic link"},
      {"write of the temporary file", [&] { disk_.write("save0.tmp", "new"); },
       "file '" + dataRoot + "/save0.tmp': refused: a symbolic link"},
      {"write into a linked folder", [&] { disk_.write("saves/save0", "new"); },
       "file '" + dataRoot + "/saves/save0': refused: its folder 'saves' is a symbolic link or not a folder"},
      {"read from a linked folder", [&] { disk_.read("saves/save0"); },
       "file '" + dataRoot + "/saves/save0': refused: its folder 'saves' is a symbolic link or not a folder"},
      {"remove in a linked folder", [&] { disk_.remove("saves/save0"); },
       "file '" + dataRoot + "/saves/save0': refused: its folder 'saves' is a symbolic link or not a folder"},
      {"list of a linked folder", [&] { disk_.list("saves"); },
       "file '" + dataRoot + "/saves': refused: its folder 'saves' is a symbolic link or not a folder"},
      {"move of a link", [&] { disk_.move("save1", "save2"); },
       "file '" + dataRoot + "/save1': cannot move: not a regular file"},
      {"move into a linked folder",
       [&] {
         disk_.write("new", "x");
         disk_.move("new", "saves/save0");
       },
       "file '" + dataRoot + "/saves/save0': refused: its folder 'saves' is a symbolic link or not a folder"},
      {"flush of a link", [&] { disk_.flush("save1"); }, "file '" + dataRoot + "/save1': refused: a symbolic link"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf(c.operation), c.error) << c.what;
    expectOutsideUntouched();
  }
  // A link is no file: not there, not listed.
  EXPECT_FALSE(disk_.exists("save1"));
  // The file does exist behind the linked folder, but is not reached through it.
  EXPECT_FALSE(disk_.exists("saves/save0"));
  // Left over from the refused move: its source stays where it was. The links "progressive8",
  // "save1", "save0.tmp" and "saves" do not appear.
  EXPECT_EQ(disk_.list(), std::vector<std::string>{"new"});

  // A write through a temporary file and a rename replaces a link at the target, never what it points at.
  disk_.write("save1.tmp", "save text");
  disk_.move("save1.tmp", "save1");
  EXPECT_EQ(disk_.read("save1"), "save text");
  EXPECT_FALSE(stdfs::is_symlink(data_ / "save1"));
  // Removing a link removes the link.
  EXPECT_TRUE(disk_.remove("progressive8"));
  EXPECT_FALSE(stdfs::is_symlink(data_ / "progressive8"));
  expectOutsideUntouched();
}

TEST(DiskFiles, ReadsOnlyRegularFilesOfBoundedSize) {
  TempFolder temp;
  DiskFileSystem disk(temp.path().string());
  // The folder already exists here, as the constructor of disk made it.
  ASSERT_EQ(::mkfifo((temp.path() / "pipe").c_str(), 0644), 0);
  stdfs::create_directories(temp.path() / "folder");
  std::ofstream(temp.path() / "huge", std::ios::binary).close();
  // One byte over the limit, which the message below gives as 67108864, that is 64 * 1024 * 1024.
  stdfs::resize_file(temp.path() / "huge", kMaxFileBytes + 1);  // sparse: no disk space taken
  std::string root = temp.path().string();
  struct Case {
    std::string path, error;
  };
  for (const Case& c : std::vector<Case>{
           {"pipe", "file '" + root + "/pipe': refused: not a regular file"},
           {"folder", "file '" + root + "/folder': refused: not a regular file"},
           {"huge", "file '" + root + "/huge': refused: larger than 67108864 bytes"},
       }) {
    try {
      disk.read(c.path);  // a pipe without a writer must not block
      ADD_FAILURE() << c.path << " was read";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  EXPECT_THROW(disk.write("pipe", "x"), FileError);
  // A device that never ends, so it must be refused by its type; reading to the end would never
  // finish. The free function applies the same rule without a data folder.
  EXPECT_THROW(readRegularFile("/dev/zero"), FileError);
}

// Writes past a file-size limit; exits 0 when the write failed as a FileError saying why.
[[noreturn]] void writePastTheSizeLimit(const std::string& root) {
  DiskFileSystem disk(root);
  rlimit limit{};
  // The limit of 1000 bytes lets the file be opened but stops the 5000-byte write partway.
  limit.rlim_cur = limit.rlim_max = 1000;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  try {
    disk.write("save0", std::string(5000, 'x'));
  } catch (const FileError& e) {
    // Exit code 2 means a FileError with another text, and 1 below means that nothing was thrown.
    // _Exit ends the child at once, without running exit handlers.
    std::_Exit(std::string(e.what()).find("save0': cannot write: File too large") != std::string::npos ? 0 : 2);
  }
  std::_Exit(1);
}

TEST(DiskFiles, AWritePastTheFileSizeLimitIsAFileErrorNotTheEnd) {
  TempFolder temp;
  // In a child process, so that the limit binds nothing else.
  EXPECT_EXIT(writePastTheSizeLimit(temp.path().string()), testing::ExitedWithCode(0), "");
}

// ---- Injected failures and crashes ----

class FaultyFiles : public testing::Test {
 protected:
  // Declared first because faulty refers to it. Tests look at inner directly to see what really
  // arrived, without adding to the count or the journal.
  MemoryFileSystem inner;
  FaultyFileSystem faulty{inner};
};

TEST_F(FaultyFiles, CountsAndJournalsEveryOperation) {
  // Goes past the wrapper, so it is missing from the journal.
  inner.write("a", "1");
  struct Case {
    std::string entry;
    std::function<void()> operation;
  };
  // The text variants are journaled under the plain names "read" and "write", and each counts as
  // one operation. A call that fails in the wrapped file system is counted too and marked
  // "(failed)".
  std::vector<Case> cases = {
      {"read a", [&] { EXPECT_EQ(faulty.read("a"), "1"); }},
      {"read a", [&] { EXPECT_EQ(faulty.readText("a"), "1"); }},
      {"write b", [&] { faulty.write("b", "2"); }},
      {"write c", [&] { faulty.writeText("c", "3"); }},
      {"createEmpty d", [&] { faulty.createEmpty("d"); }},
      {"exists d", [&] { EXPECT_TRUE(faulty.exists("d")); }},
      {"remove d", [&] { EXPECT_TRUE(faulty.remove("d")); }},
      {"remove d", [&] { EXPECT_FALSE(faulty.remove("d")); }},
      {"list",
       [&] {
         EXPECT_EQ(faulty.list(), (std::vector<std::string>{"a", "b", "c"}));
       }},
      {"list saves", [&] { EXPECT_TRUE(faulty.list("saves").empty()); }},
      {"move b e", [&] { faulty.move("b", "e"); }},
      {"read missing (failed)", [&] { EXPECT_THROW(faulty.read("missing"), FileError); }},
  };
  std::vector<std::string> expected;
  for (auto& c : cases) {
    int before = faulty.operations();
    c.operation();
    EXPECT_EQ(faulty.operations(), before + 1) << c.entry;
    expected.push_back(c.entry);
  }
  EXPECT_EQ(faulty.journal(), expected);
  EXPECT_EQ(inner.read("e"), "2");
  // The literal is split because a hex escape takes in every hex digit that follows; "\xBF3" would
  // be one escape.
  EXPECT_EQ(inner.read("c"),
            "\xEF\xBB\xBF"
            "3");
}

TEST_F(FaultyFiles, AFailureHitsOnlyTheChosenOperationAndChangesNothing) {
  faulty.write("save1", "old");
  // The write above does not count, so "save0" is operation 1 and the second write of "save1" is
  // operation 2.
  faulty.failAt(2);  // counted from now
  faulty.write("save0", "0");
  try {
    faulty.write("save1", "new");
    FAIL() << "no failure";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("save1"), std::string::npos);
  }
  faulty.write("save2", "2");
  EXPECT_EQ(inner.read("save1"), "old");
  EXPECT_EQ(faulty.read("save1"), "old");

  // Several failures may be pending, and any operation can be the one.
  faulty.failAt(1);
  faulty.failAt(3);
  EXPECT_THROW(faulty.remove("save0"), FileError);
  EXPECT_TRUE(faulty.exists("save0"));
  EXPECT_THROW(faulty.move("save0", "save3"), FileError);
  EXPECT_TRUE(inner.exists("save0"));
  EXPECT_FALSE(inner.exists("save3"));
  EXPECT_EQ(faulty.journal(),
            (std::vector<std::string>{"write save1", "write save0", "write save1 (failed)", "write save2", "read save1",
                                      "remove save0 (failed)", "exists save0", "move save0 save3 (failed)"}));
}

TEST_F(FaultyFiles, ACrashStopsEverythingUntilRestart) {
  faulty.write("save1", "old");
  // The read is operation 1 and the write is operation 2. The crash comes before the write reaches
  // inner, so the old content stays.
  faulty.crashAt(2);
  faulty.read("save1");
  EXPECT_THROW(faulty.write("save1", "new"), SimulatedCrash);
  EXPECT_EQ(inner.read("save1"), "old");
  EXPECT_TRUE(faulty.crashed());

  // Once crashed, every kind of operation throws, reads included, as a program that is gone can do
  // nothing more.
  EXPECT_THROW(faulty.read("save1"), SimulatedCrash);
  EXPECT_THROW(faulty.exists("save1"), SimulatedCrash);
  EXPECT_THROW(faulty.list(), SimulatedCrash);
  EXPECT_THROW(faulty.remove("save1"), SimulatedCrash);
  EXPECT_THROW(faulty.move("save1", "save2"), SimulatedCrash);
  EXPECT_THROW(faulty.createEmpty("save3"), SimulatedCrash);
  EXPECT_EQ(inner.list(), std::vector<std::string>{"save1"});

  // Clears the crash but not the wrapped files, the journal or the count.
  faulty.restart();
  EXPECT_FALSE(faulty.crashed());
  EXPECT_EQ(faulty.read("save1"), "old");
  EXPECT_EQ(faulty.journal(),
            (std::vector<std::string>{"write save1", "read save1", "write save1 (crashed)", "read save1 (crashed)",
                                      "exists save1 (crashed)", "list (crashed)", "remove save1 (crashed)",
                                      "move save1 save2 (crashed)", "createEmpty save3 (crashed)", "read save1"}));
  // Three operations up to the crash, six refused after it, and one read after the restart.
  EXPECT_EQ(faulty.operations(), 10);
}

TEST_F(FaultyFiles, ATornWriteLeavesTheFirstHalf) {
  faulty.write("save1", "old content");
  faulty.crashAt(1, true);
  EXPECT_THROW(faulty.write("save1", "0123456789"), SimulatedCrash);
  // Ten bytes give the first five. The old content is lost, which is the damage that saving
  // through a temporary file must survive.
  EXPECT_EQ(inner.read("save1"), "01234");
  EXPECT_EQ(faulty.journal().back(), "write save1 (torn)");
  // The tear happens once; after it this write is refused as after any crash and changes nothing.
  EXPECT_THROW(faulty.write("save1", "again"), SimulatedCrash);
  EXPECT_EQ(inner.read("save1"), "01234");

  // Torn only means something for a write; any other operation just crashes.
  faulty.restart();
  faulty.crashAt(1, true);
  EXPECT_THROW(faulty.remove("save1"), SimulatedCrash);
  EXPECT_EQ(inner.read("save1"), "01234");
}

// SimulatedCrash must not derive from std::exception. Otherwise a handler meant for file errors
// would swallow the crash and the code would carry on as if still running.
TEST_F(FaultyFiles, ACrashIsNotCaughtAsAStandardException) {
  faulty.crashAt(1);
  auto gameCode = [&] {
    try {
      faulty.write("save1", "x");
    } catch (const std::exception&) {
      // game code recovering from file errors
    }
  };
  EXPECT_THROW(gameCode(), SimulatedCrash);
}

TEST_F(FaultyFiles, RestartDropsScheduledFaults) {
  faulty.failAt(2);
  faulty.crashAt(3);
  faulty.restart();
  // Four writes pass both scheduled positions, 2 and 3, so a fault that survived the restart would
  // strike.
  for (int i = 0; i < 4; ++i) faulty.write("save" + std::to_string(i), "x");
  EXPECT_EQ(inner.list().size(), 4u);
}

TEST(FaultyFilesOverDisk, PassesThroughToTheRealFolder) {
  TempFolder temp;
  DiskFileSystem disk(temp.path().string());
  FaultyFileSystem faulty(disk);
  faulty.write("saves/slot1", "data");
  EXPECT_EQ(slurp(temp.path() / "saves" / "slot1"), "data");
  faulty.crashAt(1, true);
  EXPECT_THROW(faulty.write("saves/slot1", "abcdefgh"), SimulatedCrash);
  // Half of the eight bytes, as in memory: the tear is made by the wrapper and not by the file
  // system below it.
  EXPECT_EQ(slurp(temp.path() / "saves" / "slot1"), "abcd");
}

}  // namespace
