/*
 * Keeps named files below a root on disk or in memory, plus a wrapper that makes either misbehave
 * on demand. A path is first brought to canonical form by checkedPath. The disk version then walks
 * from the root one folder at a time, holding each open, and acts on the last name relative to the
 * folder it reached, so checks and use concern the same object. The memory version looks the
 * canonical path up in a sorted map and mimics the disk's refusals. The wrapper numbers and
 * journals an operation before passing it on, so tests can aim a failure or crash at a given step.
 */
#include "engine/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Takes the error number by value; callers pass errno straight after the failing call, before
// another call can overwrite it.
std::string errnoText(int err) { return std::strerror(err); }

// "a/b/c" gives "a/b", and "a" gives "", which openFolder takes as the root and checkPlace as the
// end of its climb.
std::string parentOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string leafOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An open file descriptor, closed when it goes.
class Fd {
 public:
  // A negative number means nothing is held, so the result of a failed open can be wrapped
  // directly and tested with get().
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  // Swapping hands the old descriptor to `other`, whose destructor closes it. openFolder relies on
  // this to drop each parent folder as it steps down.
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Gives up ownership: the destructor then does nothing and the caller must close the number
  // returned.
  int release() { return std::exchange(fd_, -1); }
  // Closes now, reporting the result (a delayed write error shows here).
  int close() { return ::close(std::exchange(fd_, -1)); }

 private:
  // -1 once moved from, released or closed, which keeps a descriptor from being closed twice.
  int fd_;
};

// Makes the folder's entries (a new, renamed or removed file) durable. Best effort: some file systems
// cannot sync a folder, and the file's own bytes are already synced.
void syncFolder(int folderFd) { ::fsync(folderFd); }

// Reads an open file whole, refusing what is not a regular file or is larger than `limit`.
std::string readOpenFile(int fd, const std::string& name, std::size_t limit) {
  // Looks at the open descriptor and not at the path, so the file checked is the file read even if
  // the name is replaced meanwhile.
  struct stat info;
  if (::fstat(fd, &info) != 0) throw FileError(name, "cannot look up: " + errnoText(errno));
  if (!S_ISREG(info.st_mode)) throw FileError(name, "refused: not a regular file");
  auto tooLarge = [&] { return FileError(name, "refused: larger than " + std::to_string(limit) + " bytes"); };
  if (static_cast<std::uintmax_t>(info.st_size) > limit) throw tooLarge();
  std::string bytes;
  // The size is only a starting guess for the buffer; the loop reads until end of file, whatever
  // the size said.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal arrived before any byte was read; nothing is lost, so the read is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileError(name, "cannot read: " + errnoText(errno));
    if (n == 0) break;
    // bytes.size() never exceeds limit here, so the subtraction cannot wrap. With a limit of 100
    // and 90 bytes held, a chunk of 20 is refused because only 10 more fit.
    if (static_cast<std::size_t>(n) > limit - bytes.size()) throw tooLarge();  // it grew while being read
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// A write past the file-size limit raises a signal that ends the process unless it is ignored; ignored, the
// write fails with EFBIG and is reported like any other failure.
void ignoreFileSizeSignal() {
  // The static's initialiser runs once per process, even when several threads construct file
  // systems at the same time; later calls cost nothing.
  [[maybe_unused]] static const bool ignored = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
}

// Flags that keep an open from following a link and from blocking on a pipe or device planted in the folder.
constexpr int kSafeOpen = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// The error for a failed open of a file below the root: a link at the file is named as such.
FileError openError(const std::string& name, const char* what, int err) {
  // With O_NOFOLLOW, opening a link as the last name fails with ELOOP, whose system text would
  // speak of too many links.
  if (err == ELOOP) return FileError(name, "refused: a symbolic link");
  return FileError(name, std::string(what) + ": " + errnoText(err));
}
}  // namespace

FileError::FileError(const std::string& path, const std::string& cause)
    : std::runtime_error("file '" + path + "': " + cause), path_(path), cause_(cause) {}

std::string pathFault(std::string_view path, bool allowRoot) {
  // Tested first because the system calls take C strings, which would end at the NUL and act on a
  // shorter path than the one checked.
  if (path.find('\0') != std::string_view::npos) return "the path has a NUL character";
  if (!path.empty() && path.front() == '/') return "the path is absolute";
  bool names = false;
  size_t start = 0;
  // `<=` lets the last part, and an empty path, go through the loop once; "a/b" yields "a" and
  // "b", after which start is 4, past the size of 3.
  while (start <= path.size()) {
    size_t end = std::min(path.find('/', start), path.size());
    std::string_view part = path.substr(start, end - start);
    // Refused wherever it stands, even in "a/../b", which would stay inside: nothing here resolves
    // dots.
    if (part == "..") return "the path leaves the data folder";
    // A path such as "." or "./" has parts but no name, so it counts as the root and passes only
    // with allowRoot.
    if (!part.empty() && part != ".") names = true;
    start = end + 1;
  }
  if (!names && !allowRoot) return "the path names no file";
  return {};
}

std::string readRegularFile(const std::string& fullPath, std::size_t limit) {
  // Links are followed here, unlike below a DiskFileSystem root. O_NONBLOCK keeps the open of a
  // pipe from waiting for a writer, so readOpenFile gets to refuse it.
  Fd fd(::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) throw FileError(fullPath, "cannot open: " + errnoText(errno));
  return readOpenFile(fd.get(), fullPath, limit);
}

// ---- FileSystem ----

std::string FileSystem::checkedPath(const std::string& path, bool allowRoot) {
  // Once this passes, the rest only drops empty and "." parts. The result has no leading, trailing
  // or doubled slash, which parentOf, leafOf and the map keys in memory depend on: "saves/" and
  // "./saves" both become "saves".
  if (std::string fault = pathFault(path, allowRoot); !fault.empty()) throw FileError(path, "refused: " + fault);
  std::string result;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = std::min(path.find('/', start), path.size());
    std::string_view part(path.data() + start, end - start);
    if (!part.empty() && part != ".") {
      if (!result.empty()) result += '/';
      result += part;
    }
    start = end + 1;
  }
  return result;
}

std::string FileSystem::readText(const std::string& path) {
  std::string bytes = read(path);
  // At most one mark is removed, and only from the front; a file without one is returned
  // unchanged.
  if (bytes.starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
  return bytes;
}

void FileSystem::writeText(const std::string& path, std::string_view text) {
  // Mark and text are joined first so that they go out in a single write, which FaultyFileSystem
  // counts as one operation.
  std::string bytes;
  bytes.reserve(kByteOrderMark.size() + text.size());
  bytes += kByteOrderMark;
  bytes += text;
  write(path, bytes);
}

// ---- DiskFileSystem ----

DiskFileSystem::DiskFileSystem(std::string root) : root_(root.empty() ? "." : std::move(root)) {
  ignoreFileSizeSignal();
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  std::error_code ec;
  // Reports no error when the folder already exists; the parents are created as needed.
  fs::create_directories(root_, ec);
  if (ec) throw FileError(root_, "cannot create the data folder: " + ec.message());
}

// The result serves error messages. The file calls use the relative path through openFolder
// instead, because opening this one whole would follow links in its middle.
std::string DiskFileSystem::full(const std::string& path, bool allowRoot) const {
  std::string relative = checkedPath(path, allowRoot);
  return relative.empty() ? root_ : root_ + "/" + relative;
}

// Takes a path already through checkedPath, so no part is empty or "..". For "a/b" it opens the
// root, then "a" within it, then "b" within that; an empty folder returns the root itself.
int DiskFileSystem::openFolder(const std::string& folder, bool create, const std::string& name) const {
  // The root itself may be a link (the host chooses it); below it, every step refuses one.
  Fd at(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (at.get() < 0) return -1;
  size_t start = 0;
  while (!folder.empty() && start <= folder.size()) {
    size_t end = std::min(folder.find('/', start), folder.size());
    std::string part = folder.substr(start, end - start);
    start = end + 1;
    // An entry that already exists is accepted whatever its kind; the open below decides whether
    // it is a real folder.
    if (create && ::mkdirat(at.get(), part.c_str(), 0755) != 0 && errno != EEXIST)
      throw FileError(name, "cannot create its folder '" + part + "': " + errnoText(errno));
    Fd next(::openat(at.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (next.get() < 0) {
      if (errno == ENOENT) return -1;
      // Systems differ in which of the two they report for a link opened with both O_DIRECTORY and
      // O_NOFOLLOW, so both lead to the same refusal.
      if (errno == ELOOP || errno == ENOTDIR)
        throw FileError(name, "refused: its folder '" + part + "' is a symbolic link or not a folder");
      throw FileError(name, "cannot open its folder '" + part + "': " + errnoText(errno));
    }
    at = std::move(next);
  }
  // The caller now owns the descriptor and must wrap it in an Fd.
  return at.release();
}

std::string DiskFileSystem::read(const std::string& path) {
  std::string name = full(path);
  // Two forms of one path: `name` with the root for messages, `relative` for the walk.
  std::string relative = checkedPath(path);
  Fd folder(openFolder(parentOf(relative), false, name));
  if (folder.get() < 0) throw FileError(name, "cannot open: " + errnoText(errno));
  Fd fd(::openat(folder.get(), leafOf(relative).c_str(), O_RDONLY | kSafeOpen));
  if (fd.get() < 0) throw openError(name, "cannot open", errno);
  return readOpenFile(fd.get(), name, kMaxFileBytes);
}

void DiskFileSystem::write(const std::string& path, std::string_view bytes) { writeBytes(path, bytes, true); }

void DiskFileSystem::writeUnsynced(const std::string& path, std::string_view bytes) { writeBytes(path, bytes, false); }

// Rewrites the file in place, so a stop part way can leave it empty or cut short. Callers that
// must keep the old content write under another name, flush, and then move it over.
void DiskFileSystem::writeBytes(const std::string& path, std::string_view bytes, bool sync) {
  std::string name = full(path);
  std::string relative = checkedPath(path);
  Fd folder(openFolder(parentOf(relative), true, name));
  if (folder.get() < 0) throw FileError(name, "cannot create its folder: " + errnoText(errno));
  // Not truncated on open: what is there is checked to be a regular file first.
  Fd fd(::openat(folder.get(), leafOf(relative).c_str(), O_WRONLY | O_CREAT | kSafeOpen, 0644));
  if (fd.get() < 0) throw openError(name, "cannot open for writing", errno);
  // Reads errno when called, so it must come directly after the call that failed.
  auto fail = [&](const char* what) { throw FileError(name, std::string(what) + ": " + errnoText(errno)); };
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) fail("cannot look up");
  if (!S_ISREG(info.st_mode)) throw FileError(name, "refused: not a regular file");
  if (info.st_size != 0 && ::ftruncate(fd.get(), 0) != 0) fail("cannot truncate");  // a new file needs none
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot write");
    // A write may take fewer bytes than asked: if 4 of 10 are taken, the next round sends the
    // remaining 6 from offset 4.
    done += static_cast<size_t>(n);
  }
  // One flush: the file's own. On a journaling file system (ext4, f2fs, xfs, btrfs) it also makes the entry of
  // a file it created durable, so a write costs no flush of the folder.
  if (sync && syncing_ && ::fsync(fd.get()) != 0) fail("cannot flush to disk");
  // Closed by hand because the destructor would discard the result; on the throwing paths above,
  // the destructor does the closing.
  if (fd.close() != 0) fail("cannot close");
}

void DiskFileSystem::flush(const std::string& path) {
  if (!syncing_) return;
  std::string name = full(path);
  std::string relative = checkedPath(path);
  Fd folder(openFolder(parentOf(relative), false, name));
  if (folder.get() < 0) return;  // nothing there to make durable
  // A descriptor opened for reading is enough for fsync, which flushes the file's data whoever
  // wrote it.
  Fd fd(::openat(folder.get(), leafOf(relative).c_str(), O_RDONLY | kSafeOpen));
  if (fd.get() >= 0) {
    if (::fsync(fd.get()) != 0) throw FileError(name, "cannot flush to disk: " + errnoText(errno));
  } else if (errno != ENOENT) {
    // A missing file is not an error: the flush of the folder below then makes its removal
    // durable.
    throw openError(name, "cannot open to flush", errno);
  }
  syncFolder(folder.get());
}

void DiskFileSystem::createEmpty(const std::string& path) { write(path, {}); }

// The path is checked outside the try, so a malformed one still throws. Inside it, any FileError
// from the walk becomes Blocked, which exists answers with false and occupied with true.
DiskFileSystem::Entry DiskFileSystem::entryAt(const std::string& path) const {
  std::string name = full(path);
  std::string relative = checkedPath(path);
  Fd folder;
  try {
    folder = Fd(openFolder(parentOf(relative), false, name));
  } catch (const FileError&) {
    return Entry::Blocked;
  }
  if (folder.get() < 0) return Entry::None;
  struct stat info;
  // AT_SYMLINK_NOFOLLOW describes a link itself and not its target, so a link to a regular file
  // comes out as Other.
  if (::fstatat(folder.get(), leafOf(relative).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Entry::None;
    throw FileError(name, "cannot look up: " + errnoText(errno));
  }
  return S_ISREG(info.st_mode) ? Entry::Regular : Entry::Other;
}

// A link or a file where a folder should be is no file there, but it occupies the path.
bool DiskFileSystem::exists(const std::string& path) { return entryAt(path) == Entry::Regular; }

bool DiskFileSystem::occupied(const std::string& path) { return entryAt(path) != Entry::None; }

bool DiskFileSystem::remove(const std::string& path) { return removeFile(path, true); }

bool DiskFileSystem::removeUnsynced(const std::string& path) { return removeFile(path, false); }

// False means nothing was there, whether the file or one of its folders is missing. A folder at
// the name is an error, since unlinkat without flags removes no folders.
bool DiskFileSystem::removeFile(const std::string& path, bool sync) {
  std::string name = full(path);
  std::string relative = checkedPath(path);
  Fd folder(openFolder(parentOf(relative), false, name));
  if (folder.get() < 0) return false;
  // A link planted at the name goes itself; what it points at is untouched.
  if (::unlinkat(folder.get(), leafOf(relative).c_str(), 0) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw FileError(name, "cannot remove: " + errnoText(errno));
  }
  if (sync && syncing_) syncFolder(folder.get());
  return true;
}

std::vector<std::string> DiskFileSystem::list(const std::string& folderPath) {
  std::string name = full(folderPath, true);
  std::vector<std::string> names;
  Fd folder(openFolder(checkedPath(folderPath, true), false, name));
  if (folder.get() < 0) {
    if (errno == ENOENT) return names;
    throw FileError(name, "cannot list: " + errnoText(errno));
  }
  // closedir closes the descriptor given to fdopendir, so it gets a duplicate; `folder` stays open
  // for the look-ups in the loop and is closed by its Fd.
  DIR* dir = ::fdopendir(::dup(folder.get()));
  if (!dir) throw FileError(name, "cannot list: " + errnoText(errno));
  while (dirent* entry = ::readdir(dir)) {
    struct stat info;
    // Drops "." and "..", subfolders and links, as well as an entry that vanished after readdir
    // returned it.
    if (::fstatat(folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  // readdir promises no order; sorting gives the same order as the map in MemoryFileSystem.
  std::sort(names.begin(), names.end());
  return names;
}

// Flushes folders, not the file's own bytes: after writeUnsynced, call flush on the source first
// if its content must be durable under the new name.
void DiskFileSystem::move(const std::string& from, const std::string& to) {
  std::string source = full(from), target = full(to);
  std::string sourceRelative = checkedPath(from), targetRelative = checkedPath(to);
  Fd sourceFolder(openFolder(parentOf(sourceRelative), false, source));
  if (sourceFolder.get() < 0) throw FileError(source, "cannot move: " + errnoText(errno));
  std::string sourceLeaf = leafOf(sourceRelative), targetLeaf = leafOf(targetRelative);
  struct stat info;
  // The source is checked before the target's folders are created, so a move of a missing file
  // leaves no new folders behind.
  if (::fstatat(sourceFolder.get(), sourceLeaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    throw FileError(source, "cannot move: " + errnoText(errno));
  if (!S_ISREG(info.st_mode)) throw FileError(source, "cannot move: not a regular file");
  Fd targetFolder(openFolder(parentOf(targetRelative), true, target));
  if (targetFolder.get() < 0) throw FileError(target, "cannot create its folder: " + errnoText(errno));
  // A link planted at the target is replaced, not followed.
  if (::renameat(sourceFolder.get(), sourceLeaf.c_str(), targetFolder.get(), targetLeaf.c_str()) != 0)
    throw FileError(source, "cannot move to '" + target + "': " + errnoText(errno));
  if (!syncing_) return;
  syncFolder(targetFolder.get());
  // The target's folder goes first, so the new name is recorded before the old one's removal.
  // Within one folder a single flush covers both.
  if (parentOf(sourceRelative) != parentOf(targetRelative)) syncFolder(sourceFolder.get());
}

// ---- MemoryFileSystem ----

namespace {
// True when some file lies inside `folder`.
bool hasFilesUnder(const std::map<std::string, std::string>& files, const std::string& folder) {
  // The slash keeps "save" from matching "save1". In the sorted map, keys with this prefix are
  // neighbours, so the first key not below it settles the question.
  std::string prefix = folder + "/";
  auto it = files.lower_bound(prefix);
  return it != files.end() && it->first.starts_with(prefix);
}

// Refuses a file where a folder is, or under a name that is a file; as on disk.
void checkPlace(const std::map<std::string, std::string>& files, const std::string& path) {
  // For "a/b/c" this refuses when a key starts with "a/b/c/"; the loop then refuses when "a/b" or
  // "a" is itself a file.
  if (hasFilesUnder(files, path)) throw FileError(path, "is a folder");
  for (std::string parent = parentOf(path); !parent.empty(); parent = parentOf(parent))
    if (files.count(parent)) throw FileError(path, "'" + parent + "' is a file, not a folder");
}
}  // namespace

std::string MemoryFileSystem::read(const std::string& path) {
  std::string name = checkedPath(path);
  auto it = files_.find(name);
  if (it == files_.end()) throw FileError(name, "cannot open: no such file");
  return it->second;
}

void MemoryFileSystem::write(const std::string& path, std::string_view bytes) {
  std::string name = checkedPath(path);
  checkPlace(files_, name);
  files_[name] = std::string(bytes);
}

void MemoryFileSystem::createEmpty(const std::string& path) { write(path, {}); }

bool MemoryFileSystem::exists(const std::string& path) { return files_.count(checkedPath(path)) > 0; }

bool MemoryFileSystem::remove(const std::string& path) {
  std::string name = checkedPath(path);
  // A folder is never a key, so without this test removing one would return false where the disk
  // reports an error.
  if (hasFilesUnder(files_, name)) throw FileError(name, "cannot remove: is a folder");
  return files_.erase(name) > 0;
}

std::vector<std::string> MemoryFileSystem::list(const std::string& folder) {
  std::string name = checkedPath(folder, true);
  if (files_.count(name)) throw FileError(name, "cannot list: not a folder");
  // The root's empty prefix matches every key, so the loop then starts at the beginning and covers
  // the whole map.
  std::string prefix = name.empty() ? "" : name + "/";
  std::vector<std::string> names;
  for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.starts_with(prefix); ++it) {
    std::string rest = it->first.substr(prefix.size());
    // For folder "saves", the key "saves/a" leaves "a" and is listed, while "saves/old/b" leaves
    // "old/b" and is skipped as lying deeper.
    if (rest.find('/') == std::string::npos) names.push_back(rest);
  }
  return names;  // the map keeps them sorted
}

void MemoryFileSystem::move(const std::string& from, const std::string& to) {
  std::string source = checkedPath(from);
  std::string target = checkedPath(to);
  auto it = files_.find(source);
  if (it == files_.end()) throw FileError(source, "cannot move: no such file");
  // Comes after the look-up, so moving a missing file onto itself still fails.
  if (source == target) return;
  // Checked before anything changes, so a refused move keeps its source. The source still counts
  // here: moving "a" to "a/b" is refused because "a" is a file.
  checkPlace(files_, target);
  // Taken out before erase, which destroys the entry and invalidates the iterator.
  std::string bytes = std::move(it->second);
  files_.erase(it);
  files_[target] = std::move(bytes);
}

// ---- FaultyFileSystem ----

void FaultyFileSystem::failAt(int n) {
  // Stored as an absolute number: after 5 operations, failAt(1) records 6. Several may be pending
  // at once; n below 1 is ignored.
  if (n >= 1) failures_.push_back(operations_ + n);
}

void FaultyFileSystem::crashAt(int n, bool tornWrite) {
  if (n < 1) return;
  // Holds one crash at a time, so a later call replaces the earlier one along with its tornWrite
  // choice.
  crashAt_ = operations_ + n;
  tornWrite_ = tornWrite;
}

// The operation count and journal carry on, so numbering continues across the restart.
void FaultyFileSystem::restart() {
  crashed_ = false;
  crashAt_.reset();
  tornWrite_ = false;
  failures_.clear();
}

// Needs the entry that begin has just pushed; the thrown crash carries a copy with the mark
// already added.
void FaultyFileSystem::crash(const char* mark) {
  journal_.back() += mark;
  throw SimulatedCrash{journal_.back()};
}

// Runs before the inner operation, so throwing here leaves the inner files untouched, apart from a
// torn write. A crash takes precedence over a failure due at the same number, and operations
// refused after the crash are counted and journaled too.
void FaultyFileSystem::begin(std::string entry, const std::string& path, std::optional<std::string_view> writeBytes) {
  ++operations_;
  journal_.push_back(std::move(entry));
  if (crashed_) crash(" (crashed)");
  if (crashAt_ && *crashAt_ == operations_) {
    crashAt_.reset();
    crashed_ = true;
    if (tornWrite_ && writeBytes) {
      // The process died half way through the write: what reached the disk stays there.
      try {
        // Half is rounded down: 7 bytes leave 3, and a single byte leaves an empty file. An error
        // from the inner write is swallowed so that the crash is still what the caller sees.
        inner_.write(path, writeBytes->substr(0, writeBytes->size() / 2));
      } catch (const FileError&) {}
      crash(" (torn)");
    }
    crash(" (crashed)");
  }
  auto due = std::find(failures_.begin(), failures_.end(), operations_);
  if (due != failures_.end()) {
    // Each scheduled failure is used up once. The throw happens before pass is entered, so the
    // entry is marked a single time.
    failures_.erase(due);
    journal_.back() += " (failed)";
    throw FileError(path, "simulated failure");
  }
}

// Returns whatever the operation returns, including nothing. Being declared with `auto`, it must
// be defined above its first use.
template <class F>
auto FaultyFileSystem::pass(F&& operation) {
  try {
    return operation();
  } catch (const FileError&) {
    journal_.back() += " (failed)";
    throw;
  }
}

std::string FaultyFileSystem::read(const std::string& path) {
  begin("read " + path, path);
  return pass([&] { return inner_.read(path); });
}

void FaultyFileSystem::write(const std::string& path, std::string_view bytes) {
  begin("write " + path, path, bytes);
  pass([&] { inner_.write(path, bytes); });
}

void FaultyFileSystem::createEmpty(const std::string& path) {
  begin("createEmpty " + path, path);
  pass([&] { inner_.createEmpty(path); });
}

bool FaultyFileSystem::exists(const std::string& path) {
  begin("exists " + path, path);
  return pass([&] { return inner_.exists(path); });
}

bool FaultyFileSystem::remove(const std::string& path) {
  begin("remove " + path, path);
  return pass([&] { return inner_.remove(path); });
}

std::vector<std::string> FaultyFileSystem::list(const std::string& folder) {
  // The root is journaled as plain "list", without a trailing space.
  begin(folder.empty() ? std::string("list") : "list " + folder, folder);
  return pass([&] { return inner_.list(folder); });
}

void FaultyFileSystem::move(const std::string& from, const std::string& to) {
  // An injected failure names the source path.
  begin("move " + from + " " + to, from);
  pass([&] { inner_.move(from, to); });
}

void FaultyFileSystem::writeUnsynced(const std::string& path, std::string_view bytes) {
  begin("writeUnsynced " + path, path, bytes);
  // Calls the inner form of the same name; the base class default would go through write and be
  // journaled as one.
  pass([&] { inner_.writeUnsynced(path, bytes); });
}

bool FaultyFileSystem::removeUnsynced(const std::string& path) {
  begin("removeUnsynced " + path, path);
  return pass([&] { return inner_.removeUnsynced(path); });
}

void FaultyFileSystem::flush(const std::string& path) {
  begin("flush " + path, path);
  pass([&] { inner_.flush(path); });
}

}  // namespace engine
