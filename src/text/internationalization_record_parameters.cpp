/*
 * Reads save records and other components at the moment the text is asked for, keeping no copy, so
 * each ToString shows the current state. The record kinds share one path: sectionRecord looks up
 * the named section as the expected class, a null gives kMissing, and otherwise the record
 * supplies the text or number. The object kind borrows the text of another component instead, and
 * the affection index combines two records into a key that it translates.
 */
#include "text/internationalization_record_parameters.h"

#include "engine/object.h"
#include "engine/ui/text/markup.h"
#include "state/objects_data.h"
#include "text/internationalization_value.h"

namespace game {

void InternationalizationStringParameterFromBaby::describe(
    engine::TypeBuilder<InternationalizationStringParameterFromBaby>& b) {
  b.field("babyDataString", &InternationalizationStringParameterFromBaby::babyDataString)
      .field("entry", &InternationalizationStringParameterFromBaby::entry);
}

std::string InternationalizationStringParameterFromBaby::ToString() {
  const BabyData* baby = sectionRecord<BabyData>(babyDataString);
  // Every entry goes through literalMarkup, not just the names; the missing text does not.
  return baby ? engine::literalMarkup(baby->ToString(entry)) : kMissing;
}

void InternationalizationStringParameterFromBabySex::describe(
    engine::TypeBuilder<InternationalizationStringParameterFromBabySex>& b) {
  b.field("babyDataString", &InternationalizationStringParameterFromBabySex::babyDataString)
      .field("maleString", &InternationalizationStringParameterFromBabySex::maleString)
      .field("femaleString", &InternationalizationStringParameterFromBabySex::femaleString);
}

std::string InternationalizationStringParameterFromBabySex::ToString() {
  const BabyData* baby = sectionRecord<BabyData>(babyDataString);
  if (!baby) return kMissing;
  // The chosen word is returned as it stands, without a translate call, so the fields hold text
  // and not keys.
  return baby->Male() ? maleString : femaleString;
}

void InternationalizationStringParameterFromBabyStatus::describe(
    engine::TypeBuilder<InternationalizationStringParameterFromBabyStatus>& b) {
  b.field("babyStatusString", &InternationalizationStringParameterFromBabyStatus::babyStatusString)
      .field("entry", &InternationalizationStringParameterFromBabyStatus::entry);
}

std::string InternationalizationStringParameterFromBabyStatus::ToString() {
  const BabyStatusData* status = sectionRecord<BabyStatusData>(babyStatusString);
  return status ? status->dataString(entry) : kMissing;
}

void InternationalizationStringParameterFromObjectsData::describe(
    engine::TypeBuilder<InternationalizationStringParameterFromObjectsData>& b) {
  b.field("objectsDataString", &InternationalizationStringParameterFromObjectsData::objectsDataString)
      .field("entry", &InternationalizationStringParameterFromObjectsData::entry);
}

std::string InternationalizationStringParameterFromObjectsData::ToString() {
  const ObjectsData* objects = sectionRecord<ObjectsData>(objectsDataString);
  // An entry value other than Coins, which a registered field could be given, is treated like a
  // missing record.
  if (!objects || entry != Entry::Coins) return kMissing;
  return std::to_string(objects->unusedCoins());
}

void InternationalizationStringParameterFromObjectiveData::describe(
    engine::TypeBuilder<InternationalizationStringParameterFromObjectiveData>& b) {
  b.field("objectiveDataString", &InternationalizationStringParameterFromObjectiveData::objectiveDataString)
      .field("entry", &InternationalizationStringParameterFromObjectiveData::entry);
}

std::string InternationalizationStringParameterFromObjectiveData::ToString() {
  const auto* objectives = sectionRecord<ObjectiveManager::ObjectiveData>(objectiveDataString);
  return objectives ? objectives->ToString(entry, rootStore(true)) : kMissing;
}

void InternationalizationStringParameterFromData::describe(
    engine::TypeBuilder<InternationalizationStringParameterFromData>& b) {
  b.field("propertyName", &InternationalizationStringParameterFromData::propertyName);
}

std::string InternationalizationStringParameterFromData::ToString() {
  const BaseData* record = sectionRecord<BaseData>(propertyName, false);
  // The kind of record is not known here, so its whole text is made literal.
  return record ? engine::literalMarkup(record->ToString()) : kMissing;
}

void InternationalizationStringParameterFromObject::describe(
    engine::TypeBuilder<InternationalizationStringParameterFromObject>& b) {
  b.field("obj", &InternationalizationStringParameterFromObject::obj);
}

// Guards against a chain of objects that leads back here. If A points at B and B at A, A sets its
// flag and asks B, B asks A, and A answers kMissing at once; both then return "DEFAULT". Without
// the flag the calls would not end.
std::string InternationalizationStringParameterFromObject::ToString() {
  engine::Component* c = obj.get();
  if (!c || inToString_) return kMissing;
  inToString_ = true;
  std::string text;
  // The two text kinds are tried first because the last branch fits any component: one of type
  // Lamp on an object named Desk would give "Desk (Lamp)".
  if (auto* p = dynamic_cast<InternationalizationStringParameter*>(c)) text = p->ToString();
  else if (auto* v = dynamic_cast<InternationalizationValue*>(c)) text = v->ToString();
  else text = c->object().name() + " (" + c->typeName() + ")";
  inToString_ = false;
  return text;
}

void InternationalizationAffectionIndex::describe(engine::TypeBuilder<InternationalizationAffectionIndex>& b) {
  b.field("babyStatusDataString", &InternationalizationAffectionIndex::babyStatusDataString)
      .field("objectiveDataString", &InternationalizationAffectionIndex::objectiveDataString)
      .field("unknownString", &InternationalizationAffectionIndex::unknownString)
      .field("baseStrings", &InternationalizationAffectionIndex::baseStrings)
      .field("values", &InternationalizationAffectionIndex::values);
}

// With values 1 and 2 and keys a, b and c, 6 points in 4 days make 1.5: the bound 1 is not
// greater, 2 is, so the answer is b. With 8 points the ratio is 2, no bound is greater, and the
// last key, c, is taken. A ratio equal to a bound thus belongs to the next band.
std::string InternationalizationAffectionIndex::key(int days, int points) const {
  // Tested before the division below, which would otherwise divide by zero.
  if (days == 0) return unknownString;
  // Keeps back() at the end from being called on an empty list.
  if (baseStrings.empty()) return {};
  // Both are cast first; whole-number division would turn 6 points in 4 days into 1 and pick a
  // different band.
  const float ratio = static_cast<float>(points) / static_cast<float>(days);
  // Stops at the shorter list, so surplus bounds never index past the keys.
  for (size_t i = 0; i < values.size() && i < baseStrings.size(); ++i)
    if (values[i] > ratio) return baseStrings[i];
  return baseStrings.back();
}

std::string InternationalizationAffectionIndex::ToString() {
  const auto* objectives = sectionRecord<ObjectiveManager::ObjectiveData>(objectiveDataString);
  const BabyStatusData* status = sectionRecord<BabyStatusData>(babyStatusDataString);
  // Both records are needed for the ratio, so one missing is enough to give up.
  if (!objectives || !status) return kMissing;
  return translate(key(objectives->daysNumber(), status->points()));
}

}  // namespace game
