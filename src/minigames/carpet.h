#pragma once
// The play carpet. The player picks toys the baby owns in the toy viewer and drops them into the carpet's
// slots; once no toy has been added for a moment the screen goes dark and the baby plays with every waiting
// toy in turn, in random order: it walks to the toy, plays with it while the toy's own clips and sounds run,
// and earns the toy's coin, committed to the save at once. A second after a batch of play, when no toy is
// playable any more, the game closes itself. Each slot carries a coin and an objective of the day; a slot
// whose objective is no longer current stays hidden and its coin counts as already collected.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "minigames/minigame_action.h"

namespace engine {
class AnimationClip;
}

namespace game {

class BarDragInfo;
class CollectCoin;
class HelpSlides;
class InputSpecialization;
class ObjectViewer;
class ObjectViewerInfo;
class ObjectsData;
class Objective;
class SimpleWalkCycle;
class SlotPositioning;
class TextMonitor;

// One toy's play on the carpet: where the baby walks to and sits, what runs while it plays, its coin.
class CarpetObject : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<CarpetObject>& b);

  engine::Ref<engine::Object> gameTarget;         // in front of the toy: the walk ends near it
  engine::Ref<engine::Object> defaultBabyTarget;  // where the baby sits to play
  engine::Ref<engine::Object> parentBabyTarget;   // the play set: its clips and sounds run during play
  std::string babyTargetName;                     // the seat below the play set when defaultBabyTarget is unset
  int gameId = 0;                                 // the baby's currentGame while it plays with this toy
  float distanceRatio = 0;                        // distance from gameTarget at which the walk ends
  std::shared_ptr<engine::AnimationClip> animationClip;
  float animationTimes = 3;            // clip lengths the play lasts
  float animationCorrection = -1.05f;  // seconds added to the play time
  engine::Ref<CollectCoin> referenceCoin;
  engine::Ref<ObjectViewerInfo> info;  // the toy's item

  // defaultBabyTarget, else the first object named babyTargetName below the play set (inactive included).
  engine::Object* babyTarget() const;
  // Seconds of play: the clip's length times animationTimes plus the correction (1 stands for no clip).
  float animationTime() const;
  // The item is owned, the play set is on and the coin's objective is not current.
  bool isPositionable() const;
};

class CarpetAction : public MinigameController {
 public:
  using Base = MinigameController;
  static void describe(engine::TypeBuilder<CarpetAction>& b);

  // Configured (the frame's fields are MinigameController's).
  engine::Ref<engine::Object> target;  // the baby's place on the carpet
  engine::Ref<HelpSlides> slides;      // shown the first time only; may be absent
  std::string objectsDataString = "objects";
  engine::Ref<InputSpecialization> input;  // on only while the game runs; may be absent
  float waitAtEnd = 1;                     // seconds from the end of the game to going back
  engine::Ref<ObjectViewer> exclusiveShower;
  engine::Ref<BarDragInfo> showerBar;  // while it is dragged no batch begins
  float waitForWalking = 1;            // seconds before the baby walks to a toy
  float waitForDrags = 1;              // seconds without a new toy before a batch begins
  engine::Ref<engine::Object> centralTarget;
  std::vector<engine::Ref<SlotPositioning>> games;  // the carpet's toy slots
  std::vector<engine::Ref<engine::Object>> coins;   // the coin on each slot, same order
  std::vector<engine::Ref<Objective>> showCoins;    // the objective of each slot, same order; none: always in play
  engine::Ref<TextMonitor> coinMonitor;
  engine::Ref<engine::Object> objectsReference;          // parent of every toy's CarpetObject
  std::vector<engine::Ref<engine::Object>> backActions;  // their back-stack elements are closed at the end

  // Run time.
  engine::Ref<SimpleWalkCycle> walkCycle;
  std::vector<engine::Ref<CarpetObject>> allObjects;
  std::vector<engine::Ref<CarpetObject>> waitingObjects;  // placed and not yet played
  bool canGoBack = false;
  bool ended = true;
  bool gameStarted = false;
  std::vector<engine::Ref<engine::Object>> oldExtraReceivers;
  bool oldFastRotation = false;
  engine::Ref<CarpetObject> currentCarpetObject;  // the toy now being played
  engine::Ref<CarpetObject> currentObject;        // the toy last picked in the viewer
  engine::Ref<ObjectViewerInfo> currentInfo;      // and its item
  bool played = false;                            // a toy was played in this game
  bool over = false;                              // no toy is left to play

  // From the entry animation: false on the way in, true on the way out.
  void startPlayAnimationUse(bool reverse);
  void endPlayAnimationUse(bool reverse);
  // From the viewer: an item was picked (its box collider).
  void objectSelectedExtra(engine::Component* o);
  // From a carpet slot: the picked item landed in it.
  void objectAdded(engine::Object* t);
  // The game's objects and input on (or off), the help silenced and the slides allowed (or the reverse).
  void setup(bool show);
  void removeObjects();
  // A uniformly random waiting toy, taken out of the list; null when none waits.
  CarpetObject* peekObject();
  // Pays the toy's coin and commits it to the save at once.
  void addCoin(CarpetObject* toy);
  // Empty: the game runs in the frame loop.
  engine::Routine animate();
  // The game may no longer close itself; after waitAtEnd it goes back to the room.
  engine::Routine goBackLater();

  void awake() override;
  void start() override;
  void update() override;

 private:
  engine::Routine startGame();
  engine::Routine stopGame();
  engine::Routine batch();
  engine::Routine play(CarpetObject* toy);
  void endCheck();
  void writeGame(bool carpet, int currentGame);
  engine::Random& random();
  ObjectsData* objectsData();

  std::optional<engine::Random> r_;  // seeded at its first draw
  size_t seenWaiting_ = 0;           // waiting toys last seen by the loop
  double seenAt_ = 0;                // when that count last changed
  bool inBatch_ = false;
};

}  // namespace game
