/*
 * Holds a list of quality level names and the index of the current one, read from an optional data
 * resource and then changed by index or by name. The list is never empty and the index is clamped
 * into it, which levelName relies on when it indexes without a check.
 */
#include "engine/render/quality.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

const std::vector<std::string>& QualitySettings::defaultNames() {
  static const std::vector<std::string> names{"Fastest",   "Fast",      "Simple", "Good",
                                              "Beautiful", "Fantastic", "Room",   "High"};
  return names;
}

QualitySettings::QualitySettings(World& world) : names_(defaultNames()) {
  level_ = static_cast<int>(names_.size()) - 1;
  auto data = world.resources().load<DataAsset>("QualitySettings");
  if (!data) return;
  const Json& j = data->data;
  // Names go before the level, because the level is clamped to the list in force: with three
  // names, a level of 5 becomes 2.
  if (j.contains("names")) {
    std::vector<std::string> names;
    if (j["names"].is_array())
      for (const auto& n : j["names"])
        if (n.is_string()) names.push_back(n.get<std::string>());
    // One entry that is not a string makes the counts differ, so the whole list is refused rather
    // than shortened.
    if (names.empty() || names.size() != j["names"].size())
      Log::error(world.resources().fileOf("QualitySettings") + ": $.names: expected an array of level names");
    else setNames(std::move(names));
  }
  if (j.contains("level")) {
    if (j["level"].is_number_integer())
      level_ = std::clamp(j["level"].get<int>(), 0, static_cast<int>(names_.size()) - 1);
    else Log::error(world.resources().fileOf("QualitySettings") + ": $.level: expected a level index");
  }
}

void QualitySettings::setNames(std::vector<std::string> names) {
  if (names.empty()) return;
  names_ = std::move(names);
  level_ = std::clamp(level_, 0, static_cast<int>(names_.size()) - 1);
}

const std::string& QualitySettings::levelName() const { return names_[level_]; }

void QualitySettings::setLevel(int index, bool applyExpensiveChanges) {
  level_ = std::clamp(index, 0, static_cast<int>(names_.size()) - 1);
  lastExpensive_ = applyExpensiveChanges;
  // Counts calls, even when the level stays the same.
  ++changes_;
}

bool QualitySettings::setLevel(std::string_view name, bool applyExpensiveChanges) {
  auto it = std::find(names_.begin(), names_.end(), name);
  if (it == names_.end()) {
    Log::warning("Quality level \"" + std::string(name) + "\" does not exist");
    return false;
  }
  setLevel(static_cast<int>(it - names_.begin()), applyExpensiveChanges);
  return true;
}

}  // namespace engine
