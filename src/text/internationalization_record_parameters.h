#pragma once
// Text parameters over the save records and over other components. A section that does not hold a record of
// the expected class gives "DEFAULT". The names the player typed, read back from the save, are given as
// literal text (engine::literalMarkup), so the localised text they fill shows them as typed.
#include <string>
#include <vector>

#include "care/objective_manager.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "state/baby_data.h"
#include "state/baby_status_data.h"
#include "text/internationalization_string_parameter.h"

namespace game {

// The baby's names and weight.
class InternationalizationStringParameterFromBaby : public InternationalizationStringParameter {
 public:
  using Base = InternationalizationStringParameter;
  static void describe(engine::TypeBuilder<InternationalizationStringParameterFromBaby>& b);
  std::string babyDataString = "baby";
  BabyData::Entry entry = BabyData::Entry::Name;
  std::string ToString() override;
};

// One of two words by the baby's sex.
class InternationalizationStringParameterFromBabySex : public InternationalizationStringParameter {
 public:
  using Base = InternationalizationStringParameter;
  static void describe(engine::TypeBuilder<InternationalizationStringParameterFromBabySex>& b);
  std::string babyDataString = "baby";
  std::string maleString;
  std::string femaleString;
  std::string ToString() override;
};

// Happy or parent points.
class InternationalizationStringParameterFromBabyStatus : public InternationalizationStringParameter {
 public:
  using Base = InternationalizationStringParameter;
  static void describe(engine::TypeBuilder<InternationalizationStringParameterFromBabyStatus>& b);
  std::string babyStatusString = "babyStatus";
  BabyStatusData::Entry entry = BabyStatusData::Entry::happyPoints;
  std::string ToString() override;
};

// The coin balance.
class InternationalizationStringParameterFromObjectsData : public InternationalizationStringParameter {
 public:
  using Base = InternationalizationStringParameter;
  enum class Entry { Coins = 0 };
  static void describe(engine::TypeBuilder<InternationalizationStringParameterFromObjectsData>& b);
  std::string objectsDataString = "objects";
  Entry entry = Entry::Coins;
  std::string ToString() override;
};

// The game-day number (with the baby's extra days).
class InternationalizationStringParameterFromObjectiveData : public InternationalizationStringParameter {
 public:
  using Base = InternationalizationStringParameter;
  static void describe(engine::TypeBuilder<InternationalizationStringParameterFromObjectiveData>& b);
  std::string objectiveDataString = "objectives";
  ObjectiveManager::ObjectiveData::Entry entry = ObjectiveManager::ObjectiveData::Entry::DaysNumber;
  std::string ToString() override;
};

// The text form of a section's record. Reads only the scene root given by "changeScene".
class InternationalizationStringParameterFromData : public InternationalizationStringParameter {
 public:
  using Base = InternationalizationStringParameter;
  static void describe(engine::TypeBuilder<InternationalizationStringParameterFromData>& b);
  std::string propertyName;  // the section
  std::string ToString() override;
};

// The text form of a component: a text parameter's or a localisation value's text, else its object's name
// and type.
class InternationalizationStringParameterFromObject : public InternationalizationStringParameter {
 public:
  using Base = InternationalizationStringParameter;
  static void describe(engine::TypeBuilder<InternationalizationStringParameterFromObject>& b);
  engine::Ref<engine::Component> obj;
  std::string ToString() override;

 private:
  bool inToString_ = false;
};

// The text of a key chosen by the points earned per game day.
class InternationalizationAffectionIndex : public InternationalizationStringParameter {
 public:
  using Base = InternationalizationStringParameter;
  static void describe(engine::TypeBuilder<InternationalizationAffectionIndex>& b);
  std::string babyStatusDataString = "babyStatus";
  std::string objectiveDataString = "objectives";
  std::string unknownString;             // the key on day 0
  std::vector<std::string> baseStrings;  // keys, one per band
  std::vector<float> values;             // ascending upper bounds of the bands
  std::string ToString() override;
  // The key for a number of game days and points: unknownString on day 0, else the key of the first band
  // whose bound is greater than the points per day, else the last key.
  std::string key(int days, int points) const;
};

}  // namespace game
