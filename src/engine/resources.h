#pragma once
// Resources from data/resources/: the path below that folder, without ".json", is the resource name
// ("Box/Plain", "animations/baby"). A file holds {"kind": K, ...}; a file with an "object" member and no kind
// is an object template. Loaded resources are cached by name. A missing or wrong-typed resource gives none,
// with no log line; a malformed file is an error naming the file and the JSON path. Nothing is loaded
// asynchronously; the release of unused resources is (see World::unloadUnusedAssets).
#include <functional>
#include <map>
#include <memory>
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
  void remove(const std::string& name) { cache_.erase(name); }
  // Drops every cached resource that nothing else holds; returns how many went.
  int releaseUnused();
  int loadedCount() const { return static_cast<int>(cache_.size()); }
  int releasedCount() const { return released_; }
  const std::string& root() const { return root_; }
  std::string fileOf(std::string_view name) const;

 private:
  std::string root_;
  std::map<std::string, Loader, std::less<>> kinds_;
  std::map<std::string, std::shared_ptr<Resource>, std::less<>> cache_;
  int released_ = 0;
};

// Reads a JSON file; on failure logs an error naming the file (and the parse position) and returns nullopt.
// A missing file is reported only when `reportMissing`.
std::optional<Json> readJsonFile(const std::string& file, bool reportMissing = true);

}  // namespace engine
