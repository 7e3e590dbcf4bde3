/*
 * Keeps the baby's points, dates and extra days, and passes points on when they are saved. Saving
 * streams the values and then runs pushPoints(), which sends a changed pair to the leaderboards
 * and lets the room controller update the gifts; loading does neither.
 */
#include "state/baby_status_data.h"

#include "engine/log.h"
#include "engine/world.h"
#include "state/play_games.h"

namespace game {

// Shared by all status records; while it is empty, the world is searched instead.
std::function<PlayGames*()> BabyStatusData::playGamesLocator;

// lastGrowthCalculated copies creationTime, which is declared and so initialised first; both hold
// the same instant.
BabyStatusData::BabyStatusData() : creationTime(localNow()), lastGrowthCalculated(creationTime) {}

void BabyStatusData::dataStream() {
  dataInt(happyPoints, "happyPoints");
  dataInt(parentPoints, "parentPoints");
  dataDateTime(creationTime, "creationTime");
  if (loading()) lastGrowthCalculated = creationTime;  // a text without the key gives the creation time
  dataDateTime(lastGrowthCalculated, "lastGrowthCalculated");
  dataBool(hadBirthday, "hadBirthday");
  dataIntWithin(extraDays, "extraDays", 0, kMaxDays);
  if (!loading()) pushPoints();
}

void BabyStatusData::pushPoints() {
  // An exception here is logged and goes no further, so the save that is under way still
  // completes.
  try {
    if (!playGames) {
      if (playGamesLocator) playGames = playGamesLocator();
      if (!playGames)
        if (engine::World* w = world()) playGames = w->findObjectOfType<PlayGames>();
    }
    // The old pair starts at -1, so a first save with 0 points is sent too. If sending throws, the
    // old pair stays and the next save tries again.
    if (playGames && (happyPoints != oldHappyPoints || parentPoints != oldParentPoints))
      playGames->sendTimedPoints(parentPoints, happyPoints);
    oldHappyPoints = happyPoints;
    oldParentPoints = parentPoints;
    if (generateChildren) generateChildren->updateGifts();
  } catch (const std::exception& e) {
    engine::Log::error(std::string("Saving the points failed to update the leaderboards or gifts: ") + e.what());
  }
}

// Added in 64 bits, so two large ints cannot overflow before the result is narrowed.
int BabyStatusData::points() const { return saturatedInt(int64_t{happyPoints} + parentPoints); }

int BabyStatusData::days() const { return (localNow() - creationTime).days(); }

std::string BabyStatusData::ToString() const { return std::to_string(days()); }

std::string BabyStatusData::dataString(Entry entry) const {
  switch (entry) {
    case Entry::happyPoints: return std::to_string(happyPoints);
    case Entry::parentPoints: return std::to_string(parentPoints);
  }
  return "STATUS";
}

void BabyStatusData::setExtraDays(int value) {
  extraDays = value;
  change();
}

void BabyStatusData::reset() {
  // The old pair is left alone, so the next save sees the zeros as a change.
  happyPoints = 0;
  parentPoints = 0;
  extraDays = 0;
  creationTime = localNow();
  lastGrowthCalculated = creationTime;
  hadBirthday = false;
}

void BabyStatusData::Reset() {
  reset();
  change();
}

std::span<const RecordProperty> BabyStatusData::properties() const {
  using K = RecordProperty::Kind;
  static const RecordProperty table[] = {
      {"points", K::Int,
       [](const BaseData& r) -> PropertyValue { return static_cast<const BabyStatusData&>(r).points(); }, nullptr},
      {"days", K::Int, [](const BaseData& r) -> PropertyValue { return static_cast<const BabyStatusData&>(r).days(); },
       nullptr},
      {"ExtraDays", K::Int,
       [](const BaseData& r) -> PropertyValue { return static_cast<const BabyStatusData&>(r).extraDays; },
       [](BaseData& r, const PropertyValue& v) { static_cast<BabyStatusData&>(r).setExtraDays(std::get<int>(v)); }},
  };
  return table;
}

}  // namespace game
