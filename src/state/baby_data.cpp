/*
 * Streams the baby's look and body to and from its save section, and draws a new baby's values.
 * The hair tables tie hair numbers to colours for each sex, so the sex must be set before a hair
 * colour is read or drawn. generateChildren() sets the chosen look and then hands over to
 * GenerateChildren() for the body; neither saves, so the caller must. The property table at the
 * end lets other code read and set values by name, through the same setters.
 */
#include "state/baby_data.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "engine/format.h"

namespace game {

BabyData::BabyData() = default;

// The order of these calls is the order of the members in the saved object. Keeping it the same
// from save to save lets the base class reuse the object it wrote last.
void BabyData::dataStream() {
  dataString(name, "name");
  dataString(lastName, "lastName");
  dataString(parentName, "parentName");
  dataBool(male, "male");
  dataInt(color, "color");
  dataInt(hairNumber, "hairNumber");
  dataInt(eyeNumber, "eyeNumber");
  dataFloat(weight, "weight");
  dataFloatArray(deformations, "deformations");
  dataInt(deltaSeconds, "deltaSeconds");
  dataIntWithin(daysForWeight, "daysForWeight", 0, kMaxDays);
  dataInt(firstTooth, "firstTooth");
  dataIntArray(teethNextCouples, "teethNextCouples");
  dataInt(talkingAbility, "talkingAbility");
}

std::string BabyData::ToString(Entry entry) const {
  switch (entry) {
    case Entry::Name: return name;
    case Entry::LastName: return lastName;
    case Entry::ParentName: return parentName;
    // One decimal is shown, so a weight of 3.14 reads "3.1".
    case Entry::Weight: return engine::format("{0:F1}", weight);
  }
  return "";
}

void BabyData::setMale(bool value) {
  male = value;
  change();
}

void BabyData::setBlack(bool value) {
  color = value ? 2 : 0;
  change();
}

void BabyData::setWeight(float value) {
  weight = value;
  change();
}

void BabyData::setFirstTooth(int value) {
  firstTooth = value;
  change();
}

void BabyData::setTeethNextCouples(std::vector<int> value) {
  teethNextCouples = std::move(value);
  change();
}

namespace {
// The hair tables of one colour: main and extra, for boys and girls.
struct HairTables {
  // Pointers to members, so one constant table serves all BabyData objects and reads the lists of
  // the object it is applied to.
  std::vector<int> BabyData::*male;
  std::vector<int> BabyData::*female;
  std::vector<int> BabyData::*maleExtra;
  std::vector<int> BabyData::*femaleExtra;
};
// The row index is the hair colour: black 0, blond 1, red 2, brown 3. Reordering the rows would
// change what the colour numbers mean.
constexpr HairTables kHairTables[] = {
    {&BabyData::blackHairMale, &BabyData::blackHairFemale, &BabyData::blackHairMaleExtra,
     &BabyData::blackHairFemaleExtra},
    {&BabyData::blondHairMale, &BabyData::blondHairFemale, &BabyData::blondHairMaleExtra,
     &BabyData::blondHairFemaleExtra},
    {&BabyData::redHairMale, &BabyData::redHairFemale, &BabyData::redHairMaleExtra, &BabyData::redHairFemaleExtra},
    {&BabyData::brownHairMale, &BabyData::brownHairFemale, &BabyData::brownHairMaleExtra,
     &BabyData::brownHairFemaleExtra},
};
// Returned by reference for a colour without a row, so it must outlive the callers' use of it.
const std::vector<int> kNoHair;
}  // namespace

const std::vector<int>& BabyData::mainTable(int colour) const {
  if (colour < 0 || colour >= static_cast<int>(std::size(kHairTables))) return kNoHair;
  return this->*(male ? kHairTables[colour].male : kHairTables[colour].female);
}

const std::vector<int>& BabyData::extraTable(int colour) const {
  if (colour < 0 || colour >= static_cast<int>(std::size(kHairTables))) return kNoHair;
  return this->*(male ? kHairTables[colour].maleExtra : kHairTables[colour].femaleExtra);
}

// The same number can mean different colours for the two sexes: with the default lists, 5 is blond
// (1) for a boy and red (2) for a girl. The extra tables count too, so a boy's 33 is black (0).
int BabyData::HairColor() const {
  auto holds = [&](const std::vector<int>& table) {
    return std::find(table.begin(), table.end(), hairNumber) != table.end();
  };
  for (int colour = 0; colour < 4; ++colour)
    if (holds(mainTable(colour)) || holds(extraTable(colour))) return colour;
  return -1;
}

void BabyData::setHairColor(int value) {
  const std::vector<int>& table = mainTable(value);
  // A colour without hair numbers keeps the current hair, and no draw is made from an empty range.
  if (table.empty()) return;
  hairNumber = table[static_cast<size_t>(rand.next(static_cast<int>(table.size())))];
}

void BabyData::generateChildren(int colour, int eyes, int hair, std::optional<bool> isMale) {
  bool boy = isMale ? *isMale : rand.next(2) == 0;
  color = colour;
  // Must come before setHairColor(), which picks the boys' or girls' table by this field.
  male = boy;
  eyeNumber = eyes;
  setHairColor(hair);
  GenerateChildren();
}

void BabyData::GenerateChildren() {
  deltaSeconds = 0;
  // A draw of 0.5 between 2.8 and 3.2 gives about 3.0. The clamp keeps float rounding from leaving
  // the range.
  weight = std::clamp(weightMin + (weightMax - weightMin) * rand.nextFloat(), weightMin, weightMax);
  daysForWeight = 0;
  firstTooth = -1;
  teethNextCouples.clear();
  int total = std::max(deformationsTotalLenght, 0);
  // Never more than the array holds. With the defaults 18 of 19 values are drawn and the last
  // stays at -1.
  int drawn = std::clamp(deformationsLenght, 0, total);
  deformations.assign(static_cast<size_t>(total), -1.0f);
  for (int i = 0; i < drawn; ++i) {
    // Box-Muller in single precision; u1 in (0, 1] keeps the logarithm finite.
    float u1 = 1.0f - rand.nextFloat();
    float u2 = rand.nextFloat();
    float z = std::sqrt(-2.0f * std::log(u1)) * std::sin(2.0f * std::numbers::pi_v<float> * u2);
    // The values centre on 0.5: with a deviation of 0.1, z = 2 gives 0.7.
    deformations[static_cast<size_t>(i)] = std::clamp(0.5f + standardDeviation * z, -1.0f, 1.0f);
  }
  talkingAbility = 0;
}

std::span<const RecordProperty> BabyData::properties() const {
  using K = RecordProperty::Kind;
  // Shared by all records, so the functions take the record as an argument and cast it down. The
  // type a setter gets out of the variant must match the row's kind, to which SetValue() converts
  // first. A null setter makes the property read-only.
  static const RecordProperty table[] = {
      {"Male", K::Bool, [](const BaseData& r) -> PropertyValue { return static_cast<const BabyData&>(r).male; },
       [](BaseData& r, const PropertyValue& v) { static_cast<BabyData&>(r).setMale(std::get<bool>(v)); }},
      {"black", K::Bool, [](const BaseData& r) -> PropertyValue { return static_cast<const BabyData&>(r).black(); },
       [](BaseData& r, const PropertyValue& v) { static_cast<BabyData&>(r).setBlack(std::get<bool>(v)); }},
      {"Color", K::Int, [](const BaseData& r) -> PropertyValue { return static_cast<const BabyData&>(r).color; },
       nullptr},
      {"HairNumber", K::Int,
       [](const BaseData& r) -> PropertyValue { return static_cast<const BabyData&>(r).hairNumber; }, nullptr},
      {"EyeNumber", K::Int,
       [](const BaseData& r) -> PropertyValue { return static_cast<const BabyData&>(r).eyeNumber; }, nullptr},
      {"Weight", K::Float, [](const BaseData& r) -> PropertyValue { return static_cast<const BabyData&>(r).weight; },
       [](BaseData& r, const PropertyValue& v) { static_cast<BabyData&>(r).setWeight(std::get<float>(v)); }},
      {"FirstTooth", K::Int,
       [](const BaseData& r) -> PropertyValue { return static_cast<const BabyData&>(r).firstTooth; },
       [](BaseData& r, const PropertyValue& v) { static_cast<BabyData&>(r).setFirstTooth(std::get<int>(v)); }},
      {"HairColor", K::Int,
       [](const BaseData& r) -> PropertyValue { return static_cast<const BabyData&>(r).HairColor(); },
       [](BaseData& r, const PropertyValue& v) { static_cast<BabyData&>(r).setHairColor(std::get<int>(v)); }},
  };
  return table;
}

}  // namespace game
