#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string errnoText(int err) { return std::strerror(err); }

std::string parentOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Makes the folder's entries (a new, renamed or removed file) durable. Best effort: some file systems
// cannot sync a folder, and the file's own bytes are already synced.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void makeParent(const std::string& fullPath) {
  std::string parent = parentOf(fullPath);
  if (parent.empty()) return;
  std::error_code ec;
  fs::create_directories(parent, ec);
  if (ec) throw FileError(fullPath, "cannot create its folder: " + ec.message());
}
}  // namespace

FileError::FileError(const std::string& path, const std::string& cause)
    : std::runtime_error("file '" + path + "': " + cause), path_(path) {}

// ---- FileSystem ----

std::string FileSystem::checkedPath(const std::string& path, bool allowRoot) {
  if (path.find('\0') != std::string::npos) throw FileError(path, "refused: the path has a NUL character");
  if (!path.empty() && path.front() == '/') throw FileError(path, "refused: the path is absolute");
  std::string result;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view part(path.data() + start, end - start);
    if (part == "..") throw FileError(path, "refused: the path leaves the data folder");
    if (!part.empty() && part != ".") {
      if (!result.empty()) result += '/';
      result += part;
    }
    start = end + 1;
  }
  if (result.empty() && !allowRoot) throw FileError(path, "refused: the path names no file");
  return result;
}

std::string FileSystem::readText(const std::string& path) {
  std::string bytes = read(path);
  if (bytes.starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
  return bytes;
}

void FileSystem::writeText(const std::string& path, std::string_view text) {
  std::string bytes;
  bytes.reserve(kByteOrderMark.size() + text.size());
  bytes += kByteOrderMark;
  bytes += text;
  write(path, bytes);
}

// ---- DiskFileSystem ----

DiskFileSystem::DiskFileSystem(std::string root) : root_(root.empty() ? "." : std::move(root)) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (ec) throw FileError(root_, "cannot create the data folder: " + ec.message());
}

std::string DiskFileSystem::full(const std::string& path, bool allowRoot) const {
  std::string relative = checkedPath(path, allowRoot);
  return relative.empty() ? root_ : root_ + "/" + relative;
}

std::string DiskFileSystem::read(const std::string& path) {
  std::string name = full(path);
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(name, "cannot open: " + errnoText(errno));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      throw FileError(name, "cannot read: " + errnoText(err));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void DiskFileSystem::write(const std::string& path, std::string_view bytes) { writeBytes(path, bytes, true); }

void DiskFileSystem::writeUnsynced(const std::string& path, std::string_view bytes) { writeBytes(path, bytes, false); }

void DiskFileSystem::writeBytes(const std::string& path, std::string_view bytes, bool sync) {
  std::string name = full(path);
  makeParent(name);
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw FileError(name, "cannot open for writing: " + errnoText(errno));
  auto fail = [&](const char* what) {
    int err = errno;
    ::close(fd);
    throw FileError(name, std::string(what) + ": " + errnoText(err));
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot write");
    done += static_cast<size_t>(n);
  }
  if (sync && syncing_ && ::fsync(fd) != 0) fail("cannot flush to disk");
  if (::close(fd) != 0) throw FileError(name, "cannot close: " + errnoText(errno));
  if (sync && syncing_) syncFolder(parentOf(name));
}

void DiskFileSystem::flush(const std::string& path) {
  if (!syncing_) return;
  std::string name = full(path);
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    int failed = ::fsync(fd);
    int err = errno;
    ::close(fd);
    if (failed != 0) throw FileError(name, "cannot flush to disk: " + errnoText(err));
  } else if (errno != ENOENT && errno != ENOTDIR) {
    throw FileError(name, "cannot open to flush: " + errnoText(errno));
  }
  syncFolder(parentOf(name));
}

void DiskFileSystem::createEmpty(const std::string& path) { write(path, {}); }

bool DiskFileSystem::exists(const std::string& path) {
  std::string name = full(path);
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw FileError(name, "cannot look up: " + errnoText(errno));
  }
  return S_ISREG(info.st_mode);
}

bool DiskFileSystem::remove(const std::string& path) { return removeFile(path, true); }

bool DiskFileSystem::removeUnsynced(const std::string& path) { return removeFile(path, false); }

bool DiskFileSystem::removeFile(const std::string& path, bool sync) {
  std::string name = full(path);
  if (::unlink(name.c_str()) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw FileError(name, "cannot remove: " + errnoText(errno));
  }
  if (sync && syncing_) syncFolder(parentOf(name));
  return true;
}

std::vector<std::string> DiskFileSystem::list(const std::string& folder) {
  std::string name = full(folder, true);
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(name, ec);
  if (ec == std::errc::no_such_file_or_directory) return names;
  if (ec) throw FileError(name, "cannot list: " + ec.message());
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  if (ec) throw FileError(name, "cannot list: " + ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

void DiskFileSystem::move(const std::string& from, const std::string& to) {
  std::string source = full(from);
  std::string target = full(to);
  struct stat info;
  if (::stat(source.c_str(), &info) != 0) throw FileError(source, "cannot move: " + errnoText(errno));
  if (!S_ISREG(info.st_mode)) throw FileError(source, "cannot move: not a file");
  makeParent(target);
  if (::rename(source.c_str(), target.c_str()) != 0)
    throw FileError(source, "cannot move to '" + target + "': " + errnoText(errno));
  if (!syncing_) return;
  syncFolder(parentOf(target));
  if (parentOf(source) != parentOf(target)) syncFolder(parentOf(source));
}

// ---- MemoryFileSystem ----

namespace {
// True when some file lies inside `folder`.
bool hasFilesUnder(const std::map<std::string, std::string>& files, const std::string& folder) {
  std::string prefix = folder + "/";
  auto it = files.lower_bound(prefix);
  return it != files.end() && it->first.starts_with(prefix);
}

// Refuses a file where a folder is, or under a name that is a file; as on disk.
void checkPlace(const std::map<std::string, std::string>& files, const std::string& path) {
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
  if (hasFilesUnder(files_, name)) throw FileError(name, "cannot remove: is a folder");
  return files_.erase(name) > 0;
}

std::vector<std::string> MemoryFileSystem::list(const std::string& folder) {
  std::string name = checkedPath(folder, true);
  if (files_.count(name)) throw FileError(name, "cannot list: not a folder");
  std::string prefix = name.empty() ? "" : name + "/";
  std::vector<std::string> names;
  for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.starts_with(prefix); ++it) {
    std::string rest = it->first.substr(prefix.size());
    if (rest.find('/') == std::string::npos) names.push_back(rest);
  }
  return names;  // the map keeps them sorted
}

void MemoryFileSystem::move(const std::string& from, const std::string& to) {
  std::string source = checkedPath(from);
  std::string target = checkedPath(to);
  auto it = files_.find(source);
  if (it == files_.end()) throw FileError(source, "cannot move: no such file");
  if (source == target) return;
  checkPlace(files_, target);
  std::string bytes = std::move(it->second);
  files_.erase(it);
  files_[target] = std::move(bytes);
}

// ---- FaultyFileSystem ----

void FaultyFileSystem::failAt(int n) {
  if (n >= 1) failures_.push_back(operations_ + n);
}

void FaultyFileSystem::crashAt(int n, bool tornWrite) {
  if (n < 1) return;
  crashAt_ = operations_ + n;
  tornWrite_ = tornWrite;
}

void FaultyFileSystem::restart() {
  crashed_ = false;
  crashAt_.reset();
  tornWrite_ = false;
  failures_.clear();
}

void FaultyFileSystem::crash(const char* mark) {
  journal_.back() += mark;
  throw SimulatedCrash{journal_.back()};
}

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
        inner_.write(path, writeBytes->substr(0, writeBytes->size() / 2));
      } catch (const FileError&) {
      }
      crash(" (torn)");
    }
    crash(" (crashed)");
  }
  auto due = std::find(failures_.begin(), failures_.end(), operations_);
  if (due != failures_.end()) {
    failures_.erase(due);
    journal_.back() += " (failed)";
    throw FileError(path, "simulated failure");
  }
}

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
  begin(folder.empty() ? std::string("list") : "list " + folder, folder);
  return pass([&] { return inner_.list(folder); });
}

void FaultyFileSystem::move(const std::string& from, const std::string& to) {
  begin("move " + from + " " + to, from);
  pass([&] { inner_.move(from, to); });
}

void FaultyFileSystem::writeUnsynced(const std::string& path, std::string_view bytes) {
  begin("writeUnsynced " + path, path, bytes);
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
