#pragma once
// BabyStatusData: points, age and birthday, section "babyStatus". Saving it also pushes changed points to
// the game services and lets the room controller credit the gifts earned by points.
#include <functional>
#include <string>

#include "engine/datetime.h"
#include "engine/ref.h"
#include "state/base_data.h"

namespace game {

class PlayGames;

// What the status record needs of the room controller: crediting the gifts earned by points.
class GiftsUpdater {
 public:
  virtual ~GiftsUpdater() = default;
  virtual void updateGifts() = 0;
};

class BabyStatusData : public BaseData {
 public:
  enum class Entry { happyPoints = 0, parentPoints = 1 };

  BabyStatusData();

  int happyPoints = 0;
  int parentPoints = 0;
  engine::DateTime creationTime;          // local; now at construction
  engine::DateTime lastGrowthCalculated;  // local; now at construction, creationTime on loading
  bool hadBirthday = false;
  int extraDays = 0;

  // Not saved.
  int oldHappyPoints = -1;  // the pair last pushed to the leaderboards
  int oldParentPoints = -1;
  engine::Ref<PlayGames> playGames;          // found on first save
  GiftsUpdater* generateChildren = nullptr;  // the room controller registers itself and clears it

  // How the record finds the game-services client of the current scene; when unset or answering none, the
  // first PlayGames among the loaded objects.
  static std::function<PlayGames*()> playGamesLocator;

  void dataStream() override;
  std::string ToString() const override;
  std::string dataString(Entry entry) const;
  std::span<const RecordProperty> properties() const override;

  int points() const;
  // Whole days from creationTime to now.
  int days() const;
  engine::DateTime CreationTime() const { return creationTime; }
  int ExtraDays() const { return extraDays; }
  void setExtraDays(int value);

  // Points and extra days 0, dates now, no birthday; reset() does not save, Reset() does.
  void reset();
  void Reset();

 private:
  void pushPoints();
};

}  // namespace game
