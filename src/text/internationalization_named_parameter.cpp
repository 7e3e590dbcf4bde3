/*
 * Keeps one table of texts by name for all components of this class, so a text stored through one
 * of them or through the static calls reaches each component with that parameterName when its
 * ToString next runs.
 */
#include "text/internationalization_named_parameter.h"

#include <unordered_map>

namespace game {
namespace {

// Built at the first call, so code that runs during static initialisation can already use it.
std::unordered_map<std::string, std::string>& table() {
  static std::unordered_map<std::string, std::string> values;
  return values;
}

}  // namespace

void InternationalizationNamedParameter::describe(engine::TypeBuilder<InternationalizationNamedParameter>& b) {
  // setupValue is overloaded; the typed pointer picks the one-argument form for registration.
  void (InternationalizationNamedParameter::*setup)(std::string) = &InternationalizationNamedParameter::setupValue;
  b.field("parameterName", &InternationalizationNamedParameter::parameterName)
      .field("defaultValue", &InternationalizationNamedParameter::defaultValue)
      .field("getFromInternationalization", &InternationalizationNamedParameter::getFromInternationalization)
      .method("setupValue", setup);
}

std::string InternationalizationNamedParameter::ToString() {
  // An empty stored text counts as stored, so defaultValue does not replace it.
  auto it = table().find(parameterName);
  if (it == table().end()) return defaultValue;
  if (!getFromInternationalization) return it->second;
  return translate(it->second);
}

void InternationalizationNamedParameter::setupValue(std::string value) { setupValue(parameterName, value); }

void InternationalizationNamedParameter::setupValue(const std::string& name, const std::string& value) {
  table()[name] = value;
}

// Uses find rather than operator[], so asking for an unknown name does not add it.
std::string InternationalizationNamedParameter::getValue(const std::string& name) {
  auto it = table().find(name);
  return it == table().end() ? std::string(kMissing) : it->second;
}

void InternationalizationNamedParameter::resetValues() { table().clear(); }

}  // namespace game
