#include "care/objective_manager.h"

#include "care/objective.h"
#include "state/baby_status_data.h"
#include "state/data.h"

namespace game {

ObjectiveManager::ObjectiveData::ObjectiveData() : date(localNow()) {}

void ObjectiveManager::ObjectiveData::dataStream() {
  dataDateTime(date, "date");
  dataStringDictionary(objectives, "objectives");
  dataInt(currentDay, "lastDay");
  dataStringArray(currentObjectives, "currentObjectives");
  dataStringArray(failedObjectives, "failedbjectives");
  dataInt(extraPointsState, "extraPointsState");
  loaded = !currentObjectives.empty();
}

void ObjectiveManager::ObjectiveData::changeDays(int days) { date = date + engine::TimeSpan::make(days, 0, 0, 0); }

int ObjectiveManager::ObjectiveData::daysNumber() const {
  engine::DateTime start = date.date().addTicks(int64_t{secondsToChangeDay} * engine::TimeSpan::kTicksPerSecond);
  if (start > date) start = start - engine::TimeSpan::make(1, 0, 0, 0);
  return (localNow() - start).days();
}

void ObjectiveManager::ObjectiveData::reset() {
  date = localNow();
  objectives = StringDictionary();
  currentDay = 0;
  currentObjectives.clear();
}

void ObjectiveManager::ObjectiveData::Reset() {
  reset();
  change();
}

void ObjectiveManager::ObjectiveData::setExtraPointsState(int value) {
  extraPointsState = value;
  change();
}

std::string ObjectiveManager::ObjectiveData::ToString(Entry entry, Data* store) const {
  if (entry != Entry::DaysNumber) return "";
  int extra = 0;
  if (store)
    if (auto* status = store->getData<BabyStatusData>("babyStatus")) extra = status->extraDays;
  return std::to_string(static_cast<long long>(daysNumber()) + extra);
}

void ObjectiveManager::describe(engine::TypeBuilder<ObjectiveManager>& b) {
  b.field("dynamicObjectives", &ObjectiveManager::dynamicObjectives)
      .method("initialize", &ObjectiveManager::initialize);
}

Objective* ObjectiveManager::objective(const std::string& name) const {
  auto it = objectives.find(name);
  return it == objectives.end() ? nullptr : it->second.get();
}

Objective* ObjectiveManager::at(const std::vector<engine::Ref<Objective>>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

void ObjectiveManager::initialize() {
  if (initialized_) return;
  initialized_ = true;
  for (Objective* o : object().getComponentsInChildren<Objective>(true)) objectives[o->object().name()] = o;
}

}  // namespace game
