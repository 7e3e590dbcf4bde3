#pragma once
// A text parameter whose value other components set by name, through a table kept for the whole run.
#include <string>

#include "engine/registry.h"
#include "text/internationalization_string_parameter.h"

namespace game {

class InternationalizationNamedParameter : public InternationalizationStringParameter {
 public:
  using Base = InternationalizationStringParameter;
  static void describe(engine::TypeBuilder<InternationalizationNamedParameter>& b);

  std::string parameterName;
  std::string defaultValue = kMissing;       // the text while nothing is stored under the name
  bool getFromInternationalization = false;  // the stored text is a key, looked up (current language)

  // The stored text, defaultValue when none is stored, or with getFromInternationalization its translation.
  std::string ToString() override;
  // Stores value under this component's parameterName.
  void setupValue(std::string value);

  // The table: a later value replaces an earlier one; nothing is ever removed but by resetValues.
  static void setupValue(const std::string& name, const std::string& value);
  // The stored text, or "DEFAULT" when none is stored.
  static std::string getValue(const std::string& name);
  // Empties the table (between tests).
  static void resetValues();
};

}  // namespace game
