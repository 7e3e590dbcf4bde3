/*
 * Runs the day's objectives: restores the saved set, draws a new one when the game day changes,
 * books payments and shows their cards. initialize() runs load() once; after that update()
 * compares the stored day with the calculated one and calls generate() when they differ. change()
 * gathers the objectives' texts into the record, while addPoints() books a payment and may queue a
 * card for the objectiveShower routine. The flags loading_, holdChanges_ and inAddPoints hold work
 * back while a restore, a round of resets or a bonus scan is under way.
 */
#include "care/objective_manager.h"

#include <algorithm>

#include "baby/character_base.h"
#include "baby/generate_children.h"
#include "care/objective.h"
#include "care/objective_shower.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "input/input_stack.h"
#include "scene/fullscreen_fade.h"
#include "scene/swap_scene.h"
#include "state/baby_status_data.h"
#include "state/data.h"
#include "state/objects_data.h"

namespace game {

// ---- The record ----

ObjectiveManager::ObjectiveData::ObjectiveData() : date(localNow()) {}

// The key strings, "lastDay" and "failedbjectives" included, belong to the save format: a changed
// key no longer finds the stored value. The card queue showObjectives is not streamed and so lives
// in memory alone.
void ObjectiveManager::ObjectiveData::dataStream() {
  dataDateTime(date, "date");
  dataStringDictionary(objectives, "objectives");
  dataInt(currentDay, "lastDay");
  dataStringArray(currentObjectives, "currentObjectives");
  dataStringArray(failedObjectives, "failedbjectives");
  dataInt(extraPointsState, "extraPointsState");
  // An empty set counts as no saved day, which makes load() draw a first one with generate(0).
  loaded = !currentObjectives.empty();
}

// Moving the date forward lowers the day number: after changeDays(2), day 5 reads as day 3. Saving
// is left to the caller.
void ObjectiveManager::ObjectiveData::changeDays(int days) { date = date + engine::TimeSpan::make(days, 0, 0, 0); }

int ObjectiveManager::ObjectiveData::daysNumber() const {
  // Counts from the start of the game day that holds the record's date. With a day change at 14400
  // (04:00), a record dated Monday 03:00 first gets Monday 04:00, which lies after it, and is
  // moved back to Sunday 04:00. Monday 03:30 is then still day 0, and Monday 05:00 is day 1.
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
  // Widened before adding, so that a large extraDays cannot overflow an int.
  return std::to_string(static_cast<long long>(daysNumber()) + extra);
}

// ---- The engine ----

void ObjectiveManager::describe(engine::TypeBuilder<ObjectiveManager>& b) {
  b.field("objectiveDataName", &ObjectiveManager::objectiveDataName)
      .field("babyStatusDataName", &ObjectiveManager::babyStatusDataName)
      .field("objectsDataName", &ObjectiveManager::objectsDataName)
      .field("secondsToChangeDay", &ObjectiveManager::secondsToChangeDay)
      .field("scene", &ObjectiveManager::scene)
      .field("dynamicNumber", &ObjectiveManager::dynamicNumber)
      .field("happyPoints", &ObjectiveManager::happyPoints)
      .field("parentPoints", &ObjectiveManager::parentPoints)
      .field("extraHappyPoints", &ObjectiveManager::extraHappyPoints)
      .field("extraParentPoints", &ObjectiveManager::extraParentPoints)
      .field("baby", &ObjectiveManager::baby)
      .field("generateChildren", &ObjectiveManager::generateChildren)
      .field("rescanFailedObjectivesTime", &ObjectiveManager::rescanFailedObjectivesTime)
      .field("secondsBeforeShowing", &ObjectiveManager::secondsBeforeShowing)
      .field("fades", &ObjectiveManager::fades)
      // The load fills the pool from the objectives it finds; a preset one serves lookups before that.
      .field("dynamicObjectives", &ObjectiveManager::dynamicObjectives)
      .field("showBlocked", &ObjectiveManager::showBlocked)
      .method("initialize", &ObjectiveManager::initialize)
      .method("pubblicateMissingDays", &ObjectiveManager::pubblicateMissingDays)
      .method("rescanFailedObjectives", &ObjectiveManager::rescanFailedObjectives)
      .method("updateFailedObjectives", &ObjectiveManager::updateFailedObjectives);
}

Objective* ObjectiveManager::objective(const std::string& name) const {
  // Uses find() because operator[] would add an empty entry for an unknown name.
  auto it = objectives.find(name);
  return it == objectives.end() ? nullptr : it->second.get();
}

Objective* ObjectiveManager::at(const std::vector<engine::Ref<Objective>>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

Data* ObjectiveManager::store() const {
  if (scene) return scene->data();
  // Without a configured root the current one is searched for, once: the objectives ask at every test.
  if (!storeLooked_) {
    store_ = SwapScene::GetData();
    // Set whatever the search returned, so a search that found nothing is not repeated either.
    storeLooked_ = true;
  }
  return store_.get();
}

template <class T>
T* ObjectiveManager::record(const std::string& section) const {
  Data* s = store();
  return s ? s->getData<T>(section) : nullptr;
}

BabyStatusData* ObjectiveManager::babyStatus() const { return record<BabyStatusData>(babyStatusDataName); }

void ObjectiveManager::initialize() {
  if (initialized_) return;
  // Set before load(), because load() reaches generate() and change(), which call initialize()
  // again and would otherwise start a second load.
  initialized_ = true;
  if (engine::Object* b = baby.get()) babyBehaviour = b->getComponentInChildren<CharacterBase>(true);
  load();
}

void ObjectiveManager::update() {
  initialize();
  // Stored day 4 and calculated day 6 pass 2 to generate(). A clock set back differs too and
  // passes a negative number. generate() stores the new day, so the next update finds both equal.
  if (data && data->currentDay != data->daysNumber()) generate(data->daysNumber() - data->currentDay);
}

int ObjectiveManager::daysNumber() {
  initialize();
  return data ? data->daysNumber() : 0;
}

// The time of day on the game clock: the room controller's, else the device's local time.
namespace {
float clockSeconds(engine::World& world, GenerateChildren* clock) {
  if (clock) return clock->getSeconds(false);
  return static_cast<float>(world.clock().localNow().timeOfDay().totalSeconds());
}
}  // namespace

bool ObjectiveManager::inTime(int start, int stop) {
  initialize();
  return GenerateChildren::inSpan(clockSeconds(world(), generateChildren.get()), static_cast<float>(start),
                                  static_cast<float>(stop));
}

bool ObjectiveManager::tooLate(int stop) {
  const float s = clockSeconds(world(), generateChildren.get());
  const float d = static_cast<float>(secondsToChangeDay), end = static_cast<float>(stop);
  // The limit lies after the day change. With the change at 14400 (04:00) and a limit of 72000
  // (20:00), 21:00 is too late, and so is 02:00, which still belongs to the evening before; 10:00
  // is not.
  if (d < end) return s < d || s > end;
  // With a limit of 7200 (02:00) just the time between 02:00 and 04:00 is too late, while 23:00 is
  // not. A limit equal to the day change is never passed.
  return end < s && s < d;  // the window ends in the small hours
}

bool ObjectiveManager::isObjectiveAlreadyFailed(const Objective& o) const {
  if (!data) return false;
  // This is the list stored by the last scan, so it can lag behind what failed() would answer now.
  const std::vector<std::string>& failed = data->failedObjectives;
  return std::find(failed.begin(), failed.end(), o.name()) != failed.end();
}

void ObjectiveManager::change(bool changeData) {
  initialize();
  if (!data || holdChanges_) return;
  // Built anew from owners_, so names that this engine does not hold drop out of the record.
  StringDictionary parameters;
  for (const auto& ref : owners_)
    if (Objective* o = ref.get()) parameters[o->name()] = o->parameter();
  data->objectives = std::move(parameters);
  // Without changeData the record in memory is up to date, but no save is asked for.
  if (changeData) data->change();
}

std::string ObjectiveManager::names(const std::vector<engine::Ref<Objective>>& list) const {
  std::string text;
  for (const auto& o : list)
    if (o) text += (text.empty() ? "" : ", ") + o->name();
  return text.empty() ? "none" : text;
}

// ---- Payments ----

void ObjectiveManager::addPoints(Objective& caller, int points, bool end, int coins, bool addExtraPoints,
                                 bool changeData) {
  // payAllDone() asks done(), which can run code of its own. A payment arriving during that scan
  // is dropped whole, so the scan is not entered a second time.
  if (inAddPoints) return;
  initialize();
  // An objective with showOnlyAtEnd queues a card for its final payment and none for the partial
  // ones.
  if (data && caller.shower && (!caller.showOnlyAtEnd || end))
    data->showObjectives.push_back({caller.name(), addExtraPoints});
  BabyStatusData* status = babyStatus();
  // Partial and final payments both add parent points; happy points and coins come with the final
  // one.
  if (status) status->parentPoints += points;
  if (end) {
    if (status) status->happyPoints += happyPoints;
    if (objectsData) {
      objectsData->winCoins += coins;
      if (changeData) objectsData->change();
    }
    engine::Log::info("objectives: " + caller.name() + " done, +" + std::to_string(points) + " parent points, +" +
                      std::to_string(happyPoints) + " happy points" +
                      (coins ? ", +" + std::to_string(coins) + " coins" : ""));
  }
  // While the load restores the day, the day's set is not complete yet: the scan waits for the end of the load.
  if (loading_) deferredAllDone_ = deferredAllDone_ || addExtraPoints;
  else payAllDone(addExtraPoints);
  // Comes last so that the save also covers a bonus that payAllDone() has just added to the same
  // record.
  if (changeData && status) status->change();
}

void ObjectiveManager::payAllDone(bool addExtraPoints) {
  inAddPoints = true;
  bool finished = true;
  for (const auto& ref : currentObjectives) {
    Objective* o = ref.get();
    // A single objective that is open, active and not marked skipPoints holds the bonus back. An
    // empty set has none and counts as finished.
    if (o && !o->done() && !o->inactive() && !o->skipPoints) {
      finished = false;
      break;
    }
  }
  // State 2 means that the day's bonus is settled, so later scans pay nothing until generate()
  // sets the state back to 1.
  if (finished && addExtraPoints && data && data->extraPointsState != 2) {
    if (BabyStatusData* status = babyStatus()) {
      status->parentPoints += extraParentPoints;
      status->happyPoints += extraHappyPoints;
    }
    data->extraPointsState = 2;
    data->change();
    engine::Log::info("objectives: all done, +" + std::to_string(extraParentPoints) + " parent points, +" +
                      std::to_string(extraHappyPoints) + " happy points");
  }
  inAddPoints = false;
}

// ---- Load and draw ----

void ObjectiveManager::load() {
  // 1. The records.
  data = record<ObjectiveData>(objectiveDataName);
  objectsData = record<ObjectsData>(objectsDataName);
  if (!data) {
    engine::Log::error("ObjectiveManager on " + object().path() + ": the save store has no section \"" +
                       objectiveDataName + "\" holding an objectives record; the day is kept in memory only");
    // data is a plain pointer, so ownData_ has to keep this record alive for the engine.
    ownData_ = std::make_unique<ObjectiveData>();
    data = ownData_.get();
  }
  // 2. Every objective below the engine.
  std::vector<Objective*> found = object().getComponentsInChildren<Objective>(true);
  objectives.clear();
  fixedObjectives.clear();
  dynamicObjectives.clear();
  for (Objective* o : found) {
    // When two objectives share a name, the one found later takes the map entry, though both join
    // the lists below.
    objectives[o->name()] = o;
    (o->baseObjective ? fixedObjectives : dynamicObjectives).emplace_back(o);
  }
  // Holds just the objective that won its name in the map, so that change() writes one text per
  // name and a namesake cannot overwrite it.
  owners_.clear();
  for (Objective* o : found)
    if (objective(o->name()) == o) owners_.emplace_back(o);
  // 3-5. The saved parameters (same game day, or kept across days) and today's set.
  currentObjectives.clear();
  currentDynamicObjectives.clear();
  // daysNumber() depends on this value, so it has to be in place before the comparison below.
  data->secondsToChangeDay = secondsToChangeDay;
  loading_ = true;
  const bool sameDay = data->currentDay == data->daysNumber();
  // A copy, because change() replaces data->objectives and must not do so under the loop.
  const StringDictionary saved = data->objectives;
  for (const auto& [name, text] : saved)
    if (Objective* o = objective(name))
      if (sameDay || o->continuous) o->setParameter(text);
  // Stays true when the state is 0 and each restored objective is done, inactive or marked
  // skipPoints. An empty set keeps it true as well, but the first draw then sets the state to 1.
  bool bonusWaiver = data->extraPointsState == 0;
  for (const std::string& name : data->currentObjectives) {
    Objective* o = objective(name);
    // Names this engine does not know, and repeated names, are passed over.
    if (!o || std::find(currentObjectives.begin(), currentObjectives.end(), o) != currentObjectives.end()) continue;
    currentObjectives.emplace_back(o);
    o->setActived(true);
    if (!o->baseObjective) currentDynamicObjectives.emplace_back(o);
    o->testGoDone();
    if (!o->done() && !o->inactive()) bonusWaiver = bonusWaiver && o->skipPoints;
  }
  loading_ = false;
  // 6. A finished day of an older save gets no bonus.
  if (bonusWaiver) {
    data->extraPointsState = 2;
    data->change();
  }
  // 7. Every objective initialised.
  data->secondsToChangeDay = secondsToChangeDay;
  for (Objective* o : found) o->init();
  // 8. A new day, or the first one.
  if (data->loaded) {
    if (data->daysNumber() != data->currentDay) generate(data->daysNumber() - data->currentDay);
  } else {
    generate(0);
  }
  // 9. The completions asked for.
  completeGoDone(true);
  // A scan held back during the restore runs now, after the requested completions, so that it sees
  // their result. If one of them has already brought the bonus, state 2 prevents a second payment.
  if (deferredAllDone_) {
    deferredAllDone_ = false;
    payAllDone(true);
  }
  // 10-11. The routines, the end of the set-up, a save.
  rescanFailedObjectives();
  // Runs once the day's set and counts are in place: ObjectiveBuggy, for one, adds its finished
  // walk to the count here. The save that follows then includes the new texts.
  for (Objective* o : found) o->endInitialization();
  change(true);
  // On an inactive object the routine is not started and firstStart keeps its value.
  if (firstStart && object().activeInHierarchy()) {
    startRoutine("objectiveShower", objectiveShower());
    firstStart = false;
  }
}

void ObjectiveManager::completeGoDone(bool onlyOpen) {
  doneSetup = true;
  // Walks a copy, so that a completion that changes the set cannot upset the loop.
  for (const auto& ref : std::vector<engine::Ref<Objective>>(currentObjectives)) {
    Objective* o = ref.get();
    // With onlyOpen, an objective that is already done is skipped and its request stays set;
    // without it, setDone() is called for that one too.
    if (o && o->goDone && (!onlyOpen || !o->done())) {
      // Cleared before setDone(), so that the request is not carried out again if the completion
      // leads back here.
      o->goDone = false;
      o->setDone(true);
    }
  }
  doneSetup = false;
}

void ObjectiveManager::generate(int days) {
  initialize();
  // 1.
  engine::Random random = engine::Random::fromClock();
  currentObjectives.clear();
  currentDynamicObjectives.clear();
  int n = dynamicNumber;
  std::vector<Objective*> pool;
  data->failedObjectives.clear();
  // 2-3. The resets write their texts; step 8 stores and saves them all at once.
  holdChanges_ = true;
  // Dynamic objectives are all reset, drawn or not, and enter the pool once per unit of weight; a
  // weight of 0 keeps one out of the draw.
  for (const auto& ref : std::vector<engine::Ref<Objective>>(dynamicObjectives))
    if (Objective* o = ref.get()) {
      o->setActived(false);
      o->reset(days);
      for (int w = o->weight(); w > 0; --w) pool.push_back(o);
    }
  for (const auto& ref : std::vector<engine::Ref<Objective>>(fixedObjectives))
    if (Objective* o = ref.get()) {
      o->setActived(false);
      // Fixed objectives join the day without a draw and stand ahead of the dynamic ones.
      currentObjectives.emplace_back(o);
      o->reset(days);
    }
  holdChanges_ = false;
  // 4. Each entry its own key; ascending keys, equal keys in pool order.
  std::vector<std::pair<int, size_t>> keys;
  keys.reserve(pool.size());
  // A random key per entry shuffles the pool. For the entries A, A, B with the keys 70, 10, 40 the
  // order becomes A, B, A, and the second A is passed over later. More entries give a better
  // chance of an early place.
  for (size_t i = 0; i < pool.size(); ++i) keys.emplace_back(random.next(), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // 5. The pick. An objective entered several times is drawn once: the test is this draw's own list, since an
  // inactive objective never reads as in play.
  for (const auto& [key, i] : keys) {
    Objective* o = pool[i];
    if (!o->generable()) continue;
    const bool drawn = std::find(currentDynamicObjectives.begin(), currentDynamicObjectives.end(), o) !=
                       currentDynamicObjectives.end();
    if (drawn || o->actived() || o->unselectable) continue;
    currentObjectives.emplace_back(o);
    currentDynamicObjectives.emplace_back(o);
    o->setActived(true);
    // With dynamicNumber 2 the loop ends right after the second pick. If too few candidates
    // qualify, the keys run out and the day has fewer objectives.
    if (--n <= 0) break;
  }
  // 6-8.
  data->currentObjectives.clear();
  for (const auto& o : currentObjectives)
    if (o) data->currentObjectives.push_back(o->name());
  // Stored before the save below, so that the new set and its day number are written together.
  data->currentDay = data->daysNumber();
  engine::Log::info("objectives: day " + std::to_string(data->currentDay) + ": " + names(currentObjectives));
  change(true);
  // 9-10.
  completeGoDone(false);
  // Opens the bonus for the new day. As this follows completeGoDone(), a scan triggered by those
  // completions still sees the earlier state.
  data->extraPointsState = 1;
  data->change();
}

// ---- Routines ----

void ObjectiveManager::pubblicateMissingDays() { world().send(&object(), "pubblicateMissingDay", {}, true); }

void ObjectiveManager::rescanFailedObjectives() {
  if (!object().activeInHierarchy()) return;
  // Stopping the old routine first keeps a repeated call from leaving two scans running.
  stopRoutine("failedRescan");
  startRoutine("failedRescan", failedRescan());
}

engine::Routine ObjectiveManager::failedRescan() {
  // Yields once before the first scan, which lets load() finish its remaining steps.
  co_yield nullptr;
  while (true) {
    updateFailedObjectives();
    co_yield engine::WaitSeconds{rescanFailedObjectivesTime};
  }
}

void ObjectiveManager::updateFailedObjectives() {
  initialize();
  std::vector<std::string> list;
  for (const auto& ref : currentObjectives)
    if (Objective* o = ref.get(); o && o->failed()) list.push_back(o->name());
  // Sorted and without repeats, the list can be compared with the stored one whatever the order of
  // the day's set, and a save is made just when the failures differ.
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  if (list == data->failedObjectives) return;
  data->failedObjectives = list;
  data->change();
  std::string text;
  for (const std::string& name : list) text += (text.empty() ? "" : ", ") + name;
  engine::Log::info("objectives: failed: " + (text.empty() ? std::string("none") : text));
}

bool ObjectiveManager::getFade() const {
  for (const auto& f : fades)
    if (f && f->factor() > 0) return true;
  return false;
}

engine::Routine ObjectiveManager::objectiveShower() {
  co_yield engine::WaitSeconds{secondsBeforeShowing};
  int passes = 0;
  while (true) {
    // Looked up on each pass, since without a configured scene the current one may have changed.
    SwapScene* root = scene ? scene.get() : SwapScene::GetScene();
    InputStack* input = root ? root->inputStack() : nullptr;
    const bool ready =
        data && !data->showObjectives.empty() && (!input || input->isInBasecondition()) && !getFade() && !showBlocked;
    // Two ready passes in a row are needed: the first raises passes to 1 and yields, and an
    // unready pass sets it back to 0. A moment that is ready for a single pass therefore shows
    // nothing.
    if (!ready || ++passes < 2) {
      if (!ready) passes = 0;
      co_yield nullptr;
      continue;
    }
    passes = 0;
    // The queue outlives its scenes: a card whose objective this engine does not hold is dropped.
    engine::Ref<ObjectiveShower> card;
    // Kept as a copy, because the queue can change while the card is on show.
    std::string name;
    while (!card && !data->showObjectives.empty()) {
      name = data->showObjectives.front().objectiveName;
      if (Objective* o = objective(name)) card = o->shower;
      if (!card) data->showObjectives.erase(data->showObjectives.begin());
    }
    // The queue is empty at this point, so the next pass is not ready and yields; the loop does
    // not spin.
    if (!card) continue;
    // Enabling takes effect at once: a card that is not enabled right after has refused to show (it has no
    // shared card to show on), and the queue goes on without it rather than waiting for it.
    card->setEnabled(true);
    // A card takes the inputs only when its show begins, which may be seconds after its enabling: the next
    // card waits until this one has ended. Its entry leaves the queue only then, so a card cut short by the
    // scene's end is shown again by the next engine.
    while (card && card->terminated()) co_yield nullptr;
    if (card && card->enabled()) {
      engine::Log::warning("objectives: the card of " + name + " is on an inactive object; it is skipped");
      card->setEnabled(false);
    }
    if (!data) continue;
    auto& queue = data->showObjectives;
    // Searched by name, as the entry need not be at the front after the wait. Just the first match
    // goes, so a second payment of the same objective keeps its own card.
    auto shown = std::find_if(queue.begin(), queue.end(), [&](const auto& e) { return e.objectiveName == name; });
    if (shown != queue.end()) queue.erase(shown);
  }
}

}  // namespace game
