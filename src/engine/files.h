#pragma once
// All file access of the game goes through FileSystem: paths relative to its root, '/'-separated, never
// absolute, empty or with "..". Every failure reaches the caller as FileError; removing a missing file is not one.
// Only regular files are read and written, never through a symbolic link below the root, and none larger
// than kMaxFileBytes is read. FaultyFileSystem injects failures and simulated crashes at a chosen operation,
// for testing crash safety.
#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A file operation that failed; what() names the path and the cause.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& path, const std::string& cause);
  const std::string& path() const { return path_; }
  const std::string& cause() const { return cause_; }

 private:
  std::string path_;
  std::string cause_;
};

// The largest file read whole; a bigger one is refused (data files and saves are far smaller).
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// Why `path` cannot name something below a root (it is empty, absolute, has a ".." part or a NUL character),
// or "" when it can. With allowRoot an empty path is fine.
std::string pathFault(std::string_view path, bool allowRoot = false);

// The whole regular file at `fullPath`, a path of the machine (the bundled data, which may be installed
// through links); FileError when it is missing, not a regular file (a folder, a device, a pipe) or larger
// than `limit`.
std::string readRegularFile(const std::string& fullPath, std::size_t limit = kMaxFileBytes);

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole file as bytes; a missing file is a FileError.
  virtual std::string read(const std::string& path) = 0;
  // Replaces the content (creating the file and its folders); the bytes are flushed and closed on return.
  // A file the write creates is durable under its name too: on the journaling file systems of the devices,
  // flushing a new file also records its entry in its folder.
  virtual void write(const std::string& path, std::string_view bytes) = 0;
  // Creates the file, or truncates it to nothing.
  virtual void createEmpty(const std::string& path) = 0;
  // True when a file (not a folder) is at the path.
  virtual bool exists(const std::string& path) = 0;
  // True when anything is at the path: a file, or what exists refuses (a folder, a link, a device).
  virtual bool occupied(const std::string& path) { return exists(path); }
  // Deletes the file; false when it was not there.
  virtual bool remove(const std::string& path) = 0;
  // Names of the files directly in the folder ("" is the root), sorted; subfolders are not listed.
  // A missing folder lists nothing.
  virtual std::vector<std::string> list(const std::string& folder = "") = 0;
  // Renames a file, replacing the target; a missing source is a FileError.
  virtual void move(const std::string& from, const std::string& to) = 0;

  // write and remove without waiting for the change to reach the disk; flush() makes it durable. For
  // callers that order their own flushes. By default the same as the durable forms.
  virtual void writeUnsynced(const std::string& path, std::string_view bytes) { write(path, bytes); }
  virtual bool removeUnsynced(const std::string& path) { return remove(path); }
  // Makes the file's bytes and its entry in its folder (or, for a missing file, its removal) durable.
  virtual void flush(const std::string& path) {}

  // True when another thread may run operations on this object while this one does too (the save store's
  // writer runs a save's operations while the frame goes on). Test doubles that count or record their
  // operations are not.
  virtual bool threadSafe() const { return false; }

  // UTF-8 text; a leading byte-order mark is skipped.
  std::string readText(const std::string& path);
  // UTF-8 text written with a byte-order mark.
  void writeText(const std::string& path, std::string_view text);

  // The path in canonical form ("a//./b" -> "a/b"); FileError for a path that is empty, absolute or has a
  // ".." component. With allowRoot, an empty path names the root (for folders).
  static std::string checkedPath(const std::string& path, bool allowRoot = false);
};

// Files in a real folder, created with its parents when missing. Below the root nothing follows a symbolic
// link: a link where a file or a folder of the path is expected is refused (FileError naming the path), so a
// link planted in the folder is never read or written through. The first one made sets the process to
// ignore the file-size-limit signal, so a write past the limit fails as a FileError instead of ending it.
class DiskFileSystem : public FileSystem {
 public:
  explicit DiskFileSystem(std::string root);
  const std::string& root() const { return root_; }

  std::string read(const std::string& path) override;
  void write(const std::string& path, std::string_view bytes) override;
  void createEmpty(const std::string& path) override;
  bool exists(const std::string& path) override;
  bool occupied(const std::string& path) override;
  bool remove(const std::string& path) override;
  std::vector<std::string> list(const std::string& folder = "") override;
  void move(const std::string& from, const std::string& to) override;
  void writeUnsynced(const std::string& path, std::string_view bytes) override;
  bool removeUnsynced(const std::string& path) override;
  void flush(const std::string& path) override;
  // It keeps no state but its root: every operation opens what it needs and closes it again.
  bool threadSafe() const override { return true; }
  // With syncing off nothing waits for the disk, not even write and remove (for measurements only).
  void setSyncing(bool on) { syncing_ = on; }

 private:
  std::string full(const std::string& path, bool allowRoot = false) const;
  // The open folder at the checked relative path `folder`, reached without following links; -1 (errno set)
  // when it is missing and not `create`d. FileError naming `name` when a part is a link or a file.
  int openFolder(const std::string& folder, bool create, const std::string& name) const;
  // What is at the path, looked up without following links; Blocked: a link or a file stands where a folder
  // of the path should be.
  enum class Entry { None, Blocked, Regular, Other };
  Entry entryAt(const std::string& path) const;
  void writeBytes(const std::string& path, std::string_view bytes, bool sync);
  bool removeFile(const std::string& path, bool sync);
  std::string root_;
  bool syncing_ = true;
};

// Files in memory, for tests. Folders exist implicitly through the files in them.
class MemoryFileSystem : public FileSystem {
 public:
  std::string read(const std::string& path) override;
  void write(const std::string& path, std::string_view bytes) override;
  void createEmpty(const std::string& path) override;
  bool exists(const std::string& path) override;
  bool remove(const std::string& path) override;
  std::vector<std::string> list(const std::string& folder = "") override;
  void move(const std::string& from, const std::string& to) override;

  const std::map<std::string, std::string>& files() const { return files_; }

 private:
  std::map<std::string, std::string> files_;
};

// Thrown by FaultyFileSystem in place of a killed process. Deliberately not a std::exception, so code
// that catches std::exception lets it through.
struct SimulatedCrash {
  std::string operation;  // the journal entry of the operation that crashed
};

// Wraps another file system and counts its operations (each read, write, createEmpty, exists, remove, list
// and move counts one, numbered from 1, and so do writeUnsynced, removeUnsynced and flush). The journal
// records each as "write save1", "move a b", "list" (root), "list saves", "writeUnsynced save1",
// "removeUnsynced save1" or "flush save1", marked " (failed)" when it threw FileError, " (crashed)" when it threw
// SimulatedCrash, " (torn)" for a crash that left half of a write behind. readText/writeText count as one.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // The n-th operation from now (1 = the next) throws FileError without effect; later ones work.
  void failAt(int n);
  // The n-th operation from now throws SimulatedCrash; with tornWrite and a write there, the first half of
  // the bytes reaches the inner file system first. From then on every operation throws SimulatedCrash.
  void crashAt(int n, bool tornWrite = false);
  // Back up after a crash, as after a restart of the process; scheduled failures and crashes are dropped.
  void restart();
  bool crashed() const { return crashed_; }

  int operations() const { return operations_; }
  const std::vector<std::string>& journal() const { return journal_; }
  void clearJournal() { journal_.clear(); }

  std::string read(const std::string& path) override;
  void write(const std::string& path, std::string_view bytes) override;
  void createEmpty(const std::string& path) override;
  bool exists(const std::string& path) override;
  // Passed through uncounted: a look-up that follows exists, so that the operations keep their numbers.
  bool occupied(const std::string& path) override { return inner_.occupied(path); }
  bool remove(const std::string& path) override;
  std::vector<std::string> list(const std::string& folder = "") override;
  void move(const std::string& from, const std::string& to) override;
  void writeUnsynced(const std::string& path, std::string_view bytes) override;
  bool removeUnsynced(const std::string& path) override;
  void flush(const std::string& path) override;

 private:
  // Counts and journals an operation, throwing when a failure or crash is due at it. For a write, the
  // bytes are given so a torn crash can leave their first half behind.
  void begin(std::string entry, const std::string& path, std::optional<std::string_view> writeBytes = {});
  [[noreturn]] void crash(const char* mark);
  // Runs the inner operation, marking the journal entry when it fails.
  template <class F>
  auto pass(F&& operation);

  FileSystem& inner_;
  int operations_ = 0;
  std::vector<int> failures_;  // absolute operation numbers
  std::optional<int> crashAt_;
  bool tornWrite_ = false;
  bool crashed_ = false;
  std::vector<std::string> journal_;
};

}  // namespace engine
