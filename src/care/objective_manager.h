#pragma once
// ObjectiveManager: the room's daily objectives engine, with its saved record. Every Objective below its
// object belongs to it. Once per engine it loads the saved day; whenever a new game day begins (at
// secondsToChangeDay after local midnight, 04:00) it draws the day's set: every fixed objective plus
// dynamicNumber dynamic ones picked at random by weight. A payment adds parent points, happiness points and
// coins to the save records, pays a once-a-day bonus when every objective of the day is finished, queues the
// objective's card and saves. Two routines run while the engine lives: the failed rescan (every
// rescanFailedObjectivesTime seconds) and the card routine (one card at a time, while nobody touches the
// screen). Log lines: "objectives: day N: A, B, C" at a draw, "objectives: failed: A, B" when the failed
// list changes, "objectives: NAME done, +P points[, +C coins]" at a payment, "objectives: all done, +P points"
// at the bonus.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/datetime.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "state/base_data.h"

namespace game {

class BabyStatusData;
class CharacterBase;
class Data;
class FullscreenFade;
class GenerateChildren;
class Objective;
class ObjectsData;
class SwapScene;

class ObjectiveManager : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  // The saved record, section "objectives": the game-day anchor and the day's objectives.
  class ObjectiveData : public BaseData {
   public:
    enum class Entry { DaysNumber = 0 };
    // A card waiting to be shown. It names its objective rather than holding it: the queue outlives the
    // scene that filled it, and the engine that shows it looks the name up in its own table.
    struct ShowObjectiveStruct {
      std::string objectiveName;
      bool coins = false;  // the payment's addExtraPoints flag
    };
    ObjectiveData();

    engine::DateTime date;                       // "date": local; the anchor of the game-day count (now)
    StringDictionary objectives;                 // "objectives": objective name -> its parameter text
    int currentDay = 0;                          // "lastDay": game-day number of the last draw
    std::vector<std::string> currentObjectives;  // "currentObjectives": today's set
    std::vector<std::string> failedObjectives;   // "failedbjectives": today's failed ones, sorted
    int extraPointsState = 0;                    // "extraPointsState": 0 unset, 1 to pay, 2 paid or waived

    // Not saved.
    std::vector<ShowObjectiveStruct> showObjectives;  // the card queue
    int secondsToChangeDay = 0;                       // seconds after local midnight at which a game day begins
    bool loaded = false;                              // after each stream: currentObjectives is not empty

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

  // Configured.
  std::string objectiveDataName = "objectives";
  std::string babyStatusDataName = "babyStatus";
  std::string objectsDataName = "objects";
  int secondsToChangeDay = 14400;
  engine::Ref<SwapScene> scene;  // the scene root; the current one when unset
  int dynamicNumber = 2;
  int happyPoints = 50;
  int parentPoints = 100;
  int extraHappyPoints = 100;
  int extraParentPoints = 200;
  engine::Ref<engine::Object> baby;
  engine::Ref<GenerateChildren> generateChildren;  // owns the game clock; none: the local time of day
  float rescanFailedObjectivesTime = 10;
  float secondsBeforeShowing = 2;
  std::vector<engine::Ref<FullscreenFade>> fades;

  // Run time.
  std::unordered_map<std::string, engine::Ref<Objective>> objectives;  // every objective, by name
  std::vector<engine::Ref<Objective>> fixedObjectives, dynamicObjectives;
  std::vector<engine::Ref<Objective>> currentObjectives;         // today's set
  std::vector<engine::Ref<Objective>> currentDynamicObjectives;  // the day's drawn dynamic objectives
  bool doneSetup = false;                                        // completions are accepted whether current or not
  bool showBlocked = false;                                      // holds the card queue
  ObjectiveData* data = nullptr;
  ObjectsData* objectsData = nullptr;
  engine::Ref<CharacterBase> babyBehaviour;
  bool firstStart = true;
  bool inAddPoints = false;

  // The objective of that name under the engine; null when there is none (or it has gone).
  Objective* objective(const std::string& name) const;
  // Entry `index` of a list; null when out of range (or gone).
  static Objective* at(const std::vector<engine::Ref<Objective>>& list, int index);

  // First call: loads the day; later calls do nothing.
  void initialize();
  bool initialized() const { return initialized_; }
  // Stores every objective's parameter in the record; with changeData saves the store.
  void change(bool changeData);
  // Books a payment of `caller` (see the source).
  void addPoints(Objective& caller, int points, bool end, int coins, bool addExtraPoints, bool changeData);
  // The game clock lies in the span from start to stop (seconds of the day; see GenerateChildren::inSpan).
  bool inTime(int start, int stop);
  // The game clock has passed `stop` within the current game day.
  bool tooLate(int stop);
  bool isObjectiveAlreadyFailed(const Objective& objective) const;
  int daysNumber();
  // Sends "pubblicateMissingDay" to the components of the engine's object.
  void pubblicateMissingDays();
  void rescanFailedObjectives();
  void updateFailedObjectives();
  bool getFade() const;
  void generate(int days);
  void load();

  // The scene's store and its records; null when missing.
  Data* store() const;
  BabyStatusData* babyStatus() const;

  void update() override;

 private:
  engine::Routine failedRescan();
  engine::Routine objectiveShower();
  // The all-done scan of a payment; pays the bonus once per game day.
  void payAllDone(bool addExtraPoints);
  // Today's set as text, for the log.
  std::string names(const std::vector<engine::Ref<Objective>>& list) const;
  template <class T>
  T* record(const std::string& section) const;

  // The completions asked for through goDone, accepted whether current or not; `onlyOpen`: not done ones only.
  void completeGoDone(bool onlyOpen);

  bool initialized_ = false;
  mutable engine::Ref<Data> store_;  // the current root's store, when no scene is configured
  mutable bool storeLooked_ = false;
  std::vector<engine::Ref<Objective>> owners_;  // the objectives the table holds, in hierarchy order
  std::unique_ptr<ObjectiveData> ownData_;      // the record when the store has none
  bool loading_ = false;                        // the load restores the day: payments defer their all-done scan
  bool deferredAllDone_ = false;                // a payment during the restore asked for the all-done scan
  bool holdChanges_ = false;                    // the draw's resets: their parameters are stored once, after them
};

}  // namespace game
