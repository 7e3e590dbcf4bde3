#pragma once
// ObjectiveManager: the scene's daily objectives engine, with its saved record.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/datetime.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "state/base_data.h"

namespace game {

class Data;
class Objective;

class ObjectiveManager : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The saved record, section "objectives": the game-day anchor and the day's objectives.
  class ObjectiveData : public BaseData {
   public:
    enum class Entry { DaysNumber = 0 };
    ObjectiveData();

    engine::DateTime date;                       // "date": local; the anchor of the game-day count (now)
    StringDictionary objectives;                 // "objectives": objective name -> its parameter text
    int currentDay = 0;                          // "lastDay": game-day number of the last draw
    std::vector<std::string> currentObjectives;  // "currentObjectives": today's set
    std::vector<std::string> failedObjectives;   // "failedbjectives": today's failed ones
    int extraPointsState = 0;                    // "extraPointsState"

    // Not saved.
    int secondsToChangeDay = 0;  // seconds after local midnight at which a game day begins
    bool loaded = false;         // after each stream: currentObjectives is not empty

    void dataStream() override;
    // Moves date by days x 24 h; does not save.
    void changeDays(int days);
    // Whole days from the start of the game day of `date` to now.
    int daysNumber() const;
    void updateCurrentDay() { currentDay = daysNumber(); }
    // date now, objectives and today's set emptied, day 0; reset() does not save, Reset() does.
    void reset();
    void Reset();
    int ExtraPointsState() const { return extraPointsState; }
    void setExtraPointsState(int value);
    // For DaysNumber: the day number plus the baby's extra days of the store's "babyStatus" record.
    std::string ToString(Entry entry, Data* store) const;
  };

  static void describe(engine::TypeBuilder<ObjectiveManager>& b);

  std::vector<engine::Ref<Objective>> currentDynamicObjectives;        // the day's drawn dynamic objectives
  std::vector<engine::Ref<Objective>> dynamicObjectives;               // the pool of dynamic objectives
  std::unordered_map<std::string, engine::Ref<Objective>> objectives;  // every objective, by object name
  ObjectiveData* data = nullptr;                                       // the "objectives" record once bound

  // The objective of that name under the engine; null when there is none (or it has gone).
  Objective* objective(const std::string& name) const;
  // Entry `index` of a dynamic list; null when out of range (or gone).
  static Objective* at(const std::vector<engine::Ref<Objective>>& list, int index);

  // First call: collects the objectives below the engine; later calls do nothing.
  void initialize();
  bool initialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

}  // namespace game
