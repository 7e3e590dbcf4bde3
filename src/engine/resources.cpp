#include "engine/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace engine {

std::optional<Json> readJsonFile(const std::string& file, bool reportMissing) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (reportMissing) Log::error(file + ": cannot open the file");
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return Json::parse(ss.str());
  } catch (const Json::parse_error& e) {
    Log::error(file + ": malformed JSON: " + e.what());
    return std::nullopt;
  }
}

Resources::Resources(std::string root) : root_(std::move(root)) {
  addKind("template", [](const Json& j, const std::string& file) -> std::shared_ptr<Resource> {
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
  // Names stay inside the resource folder.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos) return nullptr;
  std::string file = fileOf(name);
  if (!std::filesystem::exists(file)) return nullptr;
  auto content = readJsonFile(file);
  if (!content) return nullptr;
  std::string kind = "template";
  if (content->is_object() && content->contains("kind")) {
    if (!(*content)["kind"].is_string()) {
      Log::error(file + ": $.kind: expected a string");
      return nullptr;
    }
    kind = (*content)["kind"].get<std::string>();
  }
  auto loader = kinds_.find(kind);
  if (loader == kinds_.end()) {
    Log::error(file + ": $.kind: unknown resource kind \"" + kind + "\"");
    return nullptr;
  }
  auto r = loader->second(*content, file);
  if (!r) return nullptr;
  r->setName(std::string(name));
  cache_.emplace(std::string(name), r);
  return r;
}

void Resources::add(const std::string& name, std::shared_ptr<Resource> r) {
  if (!r) return;
  r->setName(name);
  cache_[name] = std::move(r);
}

int Resources::releaseUnused() {
  int n = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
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
