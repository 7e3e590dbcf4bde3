#pragma once
// Resources from data/resources/: the path below that folder, without ".json", is the resource name
// ("Box/Plain", "animations/baby"). A file holds {"kind": K, ...}; a file with an "object" member and no kind
// is an object template. Loaded resources are cached by name. A missing or wrong-typed resource gives none,
// with no log line; a malformed file is an error naming the file and the JSON path, given once: the failure
// is remembered until the next release of unused resources. A name that would leave the folder (absolute, with
// a ".." part) is an error naming it. Nothing is loaded asynchronously; the release of unused resources is (see
// World::unloadUnusedAssets).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/field_codec.h"

namespace engine {

class Resource {
 public:
  virtual ~Resource() = default;
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

 private:
  std::string name_;
};

// An object tree to instantiate: {"object": {...}} in the scene object format.
class TemplateResource : public Resource {
 public:
  Json object;
  std::string file;
};

// Any other JSON document: {"kind": "data", ...}.
class DataAsset : public Resource {
 public:
  Json data;
};

class Resources {
 public:
  // Builds a resource of one kind from its parsed file; null (after an error line) when the content is bad.
  using Loader = std::function<std::shared_ptr<Resource>(const Json& content, const std::string& file)>;
  explicit Resources(std::string root);
  void addKind(std::string kind, Loader loader);
  std::shared_ptr<Resource> load(std::string_view name);
  template <class T>
  std::shared_ptr<T> load(std::string_view name) {
    return std::dynamic_pointer_cast<T>(load(name));
  }
  // Adds an asset made at run time under a name (it replaces a cached one of that name).
  void add(const std::string& name, std::shared_ptr<Resource> r);
  // Forgets the resource of that name (a failed load of it too).
  void remove(const std::string& name);
  // Drops every cached resource that nothing else holds and forgets failed loads; returns how many went.
  int releaseUnused();
  int loadedCount() const { return static_cast<int>(cache_.size()); }
  int releasedCount() const { return released_; }
  const std::string& root() const { return root_; }
  std::string fileOf(std::string_view name) const;

 private:
  std::string root_;
  std::map<std::string, Loader, std::less<>> kinds_;
  std::shared_ptr<Resource> loadFile(std::string_view name);

  std::map<std::string, std::shared_ptr<Resource>, std::less<>> cache_;
  std::set<std::string, std::less<>> failed_;  // names whose load was reported as an error
  int released_ = 0;
};

// The deepest nesting of arrays and objects a data file may have (the bundled data nests about a dozen
// levels); a deeper file is refused, which bounds every walk over data and over the objects built from it.
inline constexpr int kMaxDataNesting = 256;

// The JSON path of the first array or object nested deeper than `limit` levels (the document itself is level
// 1), or nullopt. Walks without recursion.
std::optional<std::string> tooDeeplyNested(const Json& j, int limit = kMaxDataNesting);

// Reads a JSON data file (a regular file of at most kMaxFileBytes, nested at most kMaxDataNesting levels); on
// failure logs an error naming the file (and the parse position or the JSON path) and returns nullopt. A missing
// file is reported only when `reportMissing`.
std::optional<Json> readJsonFile(const std::string& file, bool reportMissing = true);

// The bytes of the file that a field of the resource file `resourceFile` names, relative to that file's folder
// and never outside it (no absolute name, no ".." part); a regular file of at most kMaxFileBytes. On failure
// nullopt, with `error` saying why and naming the file.
std::optional<std::string> readFileNextTo(const std::string& resourceFile, const std::string& name, std::string& error);

}  // namespace engine
