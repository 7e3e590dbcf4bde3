/*
 * Loads JSON resources on request, turns each into an object through the loader registered for its
 * kind, and keeps the result by name. A request tries the cache, then the set of failed names, and
 * only then the disk: path check, JSON read with its nesting check, kind lookup, loader. A success
 * is cached and a reported failure is remembered, so its error is logged once; releasing unused
 * resources empties the failed set. Further kinds have to be registered before a file of that kind
 * is requested, since an unknown kind counts as a failure.
 */
#include "engine/resources.h"

#include <filesystem>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

// With limit 2, {"a": [[1]]} gives "$.a[0]": the document is level 1, the array under "a" level 2,
// and its first element would be level 3.
std::optional<std::string> tooDeeplyNested(const Json& j, int limit) {
  // Depth first with an explicit stack of the open arrays and objects, never more than `limit` of them; each
  // level's `at` is the member being walked.
  struct Level {
    const Json* value;
    Json::const_iterator at;
    size_t index = 0;
  };
  auto container = [](const Json& v) { return v.is_array() || v.is_object(); };
  if (!container(j)) return std::nullopt;
  if (limit < 1) return "$";
  std::vector<Level> stack{{&j, j.begin()}};
  while (!stack.empty()) {
    Level& top = stack.back();
    if (top.at == top.value->end()) {
      stack.pop_back();
      // The parent's cursor stays on an open child until that child is finished, so the `at` and
      // `index` of the stacked levels always spell the path to the current member.
      if (!stack.empty()) ++stack.back().at, ++stack.back().index;
      continue;
    }
    const Json& member = *top.at;
    if (!container(member)) {
      ++top.at, ++top.index;
      continue;
    }
    if (static_cast<int>(stack.size()) >= limit) {
      std::string path = "$";
      // An array iterator has no key, hence the separately counted index.
      for (const Level& l : stack) path += l.value->is_array() ? "[" + std::to_string(l.index) + "]" : "." + l.at.key();
      return path;
    }
    stack.push_back({&member, member.begin()});  // `top` is not used after this
  }
  return std::nullopt;
}

std::optional<Json> readJsonFile(const std::string& file, bool reportMissing) {
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) {
    if (reportMissing) Log::error(file + ": cannot open the file");
    return std::nullopt;
  }
  std::optional<Json> content;
  try {
    // The parser keeps its own stack, so any nesting parses; the depth is checked on the result.
    content = Json::parse(readRegularFile(file));
  } catch (const FileError& e) {
    Log::error(e.what());
    return std::nullopt;
  } catch (const Json::parse_error& e) {
    Log::error(file + ": malformed JSON: " + e.what());
    return std::nullopt;
  }
  if (auto at = tooDeeplyNested(*content)) {
    Log::error(file + ": " + *at + ": nested deeper than " + std::to_string(kMaxDataNesting) + " levels");
    return std::nullopt;
  }
  return content;
}

std::optional<std::string> readFileNextTo(const std::string& resourceFile, const std::string& name,
                                          std::string& error) {
  // The check has to come before the join below: joining an absolute name would discard the
  // resource's folder.
  if (std::string fault = pathFault(name); !fault.empty()) {
    error = "refused \"" + name + "\": " + fault;
    return std::nullopt;
  }
  std::string path = (std::filesystem::path(resourceFile).parent_path() / name).string();
  try {
    return readRegularFile(path);
  } catch (const FileError& e) {
    error = "cannot open " + path + ": " + e.cause();
    return std::nullopt;
  }
}

Resources::Resources(std::string root) : root_(std::move(root)) {
  addKind("template", [](const Json& j, const std::string& file) -> std::shared_ptr<Resource> {
    // contains() is false for a value that is not an object too, so a file holding a bare array
    // ends here.
    if (!j.contains("object") || !j["object"].is_object()) {
      Log::error(file + ": $.object: a template needs an \"object\" member holding an object");
      return nullptr;
    }
    auto t = std::make_shared<TemplateResource>();
    t->object = j["object"];
    t->file = file;
    return t;
  });
  addKind("data", [](const Json& j, const std::string&) -> std::shared_ptr<Resource> {
    auto d = std::make_shared<DataAsset>();
    d->data = j;
    return d;
  });
}

void Resources::addKind(std::string kind, Loader loader) { kinds_[std::move(kind)] = std::move(loader); }

std::string Resources::fileOf(std::string_view name) const { return root_ + "/" + std::string(name) + ".json"; }

std::shared_ptr<Resource> Resources::load(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  if (failed_.contains(name)) return nullptr;  // reported once already
  auto r = loadFile(name);
  if (r) cache_.emplace(std::string(name), r);
  return r;
}

std::shared_ptr<Resource> Resources::loadFile(std::string_view name) {
  auto fail = [&](const std::string& line) -> std::shared_ptr<Resource> {
    // An empty line means that the reason was already logged further down; the name is remembered
    // all the same.
    if (!line.empty()) Log::error(line);
    failed_.emplace(name);
    return nullptr;
  };
  // Names stay inside the resource folder.
  if (std::string fault = pathFault(name); !fault.empty())
    return fail("Resource \"" + std::string(name) + "\" refused: " + fault);
  std::string file = fileOf(name);
  std::error_code ec;
  // A missing file is not put into the failed set, so the next request looks on disk again and
  // finds a file created meanwhile.
  if (!std::filesystem::exists(file, ec)) return nullptr;
  auto content = readJsonFile(file);
  if (!content) return fail("");
  std::string kind = "template";
  if (content->is_object() && content->contains("kind")) {
    if (!(*content)["kind"].is_string()) return fail(file + ": $.kind: expected a string");
    kind = (*content)["kind"].get<std::string>();
  }
  auto loader = kinds_.find(kind);
  if (loader == kinds_.end()) return fail(file + ": $.kind: unknown resource kind \"" + kind + "\"");
  std::shared_ptr<Resource> r;
  try {
    r = loader->second(*content, file);
  } catch (const Json::exception& e) {
    // A reader that met a member of another type than it reads: the resource is refused, not the scene
    // or the frame that loads it.
    return fail(file + ": a member of the wrong type: " + e.what());
  }
  if (!r) return fail("");
  r->setName(std::string(name));
  return r;
}

void Resources::add(const std::string& name, std::shared_ptr<Resource> r) {
  // A null resource changes nothing: one already cached under the name stays.
  if (!r) return;
  r->setName(name);
  failed_.erase(name);
  cache_[name] = std::move(r);
}

void Resources::remove(const std::string& name) {
  cache_.erase(name);
  failed_.erase(name);
}

int Resources::releaseUnused() {
  failed_.clear();  // a file mended meanwhile loads again
  int n = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A count of 1 is the cache's own reference. A resource held only by one erased here goes in
    // the same pass if its name sorts after its holder's; otherwise it stays until the next call.
    if (it->second.use_count() == 1) {
      it = cache_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  released_ += n;
  return n;
}

}  // namespace engine
