#include "care/illness_objective.h"

#include <string_view>
#include <vector>

#include "engine/format.h"

namespace game {

namespace {
// Field `index` (from 0) of the blank-separated parameter text; empty when the text has no such field.
std::string_view field(const std::string& text, size_t index) {
  std::vector<std::string_view> fields;
  std::string_view rest(text);
  while (!rest.empty()) {
    size_t end = rest.find(' ');
    if (end != 0) fields.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return index < fields.size() ? fields[index] : std::string_view();
}
}  // namespace

void IllnessObjective::describe(engine::TypeBuilder<IllnessObjective>& b) {}

int IllnessObjective::daysToIllness() const { return engine::parseInt(field(parameter, 0)).value_or(-1); }

int IllnessObjective::currentDisease() const { return engine::parseInt(field(parameter, 1)).value_or(0); }

int64_t IllnessObjective::healtyAtTicks() const {
  if (currentDisease() >= 0) return -1;
  return engine::parseInt64(field(parameter, 2)).value_or(-1);
}

}  // namespace game
