#pragma once
// The cot quilt: keeps whether it is folded back in the room record, tells the baby's behaviour whether the
// quilt covers it, decides when the quilt may be dragged and flips the baby's `awake` flag in the cot on
// random timers. Pulling the quilt over a baby in pyjamas completes the sleep objective, and a forced nap
// under the quilt counts time for a day objective.
#include <string>

#include "engine/component.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace game {

class CharacterBase;
class DataField;
class DragAnimation;
class CharacterManageDresses;
class GUIInfo;
class InputObject;
class Objective;
class ObjectiveHug;
class RoomData;
class SwapScene;

class QuiltState : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<QuiltState>& b);

  std::string roomDataString = "room";  // section of the room record
  engine::Ref<SwapScene> scene;         // the scene root whose store is read; the current one when unset
  engine::Ref<engine::Object> child;    // the baby object
  // The initial delays of the eyes' toggling, seconds; a bad configured range (not 0 <= min <= max) or period (not
  // above 0) is reported where it is read and takes these.
  static constexpr float kMinTimeAwakeOn = 3, kMaxTimeAwakeOn = 15, kMinTimeAwakeOff = 15, kMaxTimeAwakeOff = 180;
  static constexpr float kReSetupTime = 1;
  float minTimeAwakeOn = kMinTimeAwakeOn, maxTimeAwakeOn = kMaxTimeAwakeOn;      // while the eyes are closed
  float minTimeAwakeOff = kMinTimeAwakeOff, maxTimeAwakeOff = kMaxTimeAwakeOff;  // while the eyes are open
  float reSetupTime = kReSetupTime;                                              // period of the repeated check
  engine::Ref<GUIInfo> guiInfo;                                                  // the interface context
  engine::Ref<Objective> objective;        // completed by pulling the quilt over a baby in pyjamas
  engine::Ref<ObjectiveHug> objectiveDay;  // counts the time of a forced nap under the quilt

  engine::Ref<CharacterBase> characterBase;           // the baby behaviour the quilt reads and writes
  engine::Ref<CharacterManageDresses> manageDresses;  // the baby's garments, found with characterBase
  engine::Ref<DragAnimation> dragAnimation;           // on the same object
  engine::Ref<InputObject> inputObject;               // on the same object
  bool firstSetup = false;                            // true only while the saved state is applied at start

  // The quilt is folded back (the baby is not covered): the room record's quiltExpanded.
  bool expanded();
  bool sleeping() const { return sleeping_; }
  // The baby fell asleep or woke: re-decides whether the quilt may be dragged, re-arms the awake timers.
  void setSleeping(bool value);
  bool initialized() const { return initialized_; }

  // Cancels the pending awake toggles and arms the next one ("lateAwakeOn" while the eyes are closed,
  // "lateAwakeOff" while open); unless fast, first re-applies the quilt to the baby's state.
  void setupAwake(bool fast);
  // Lets the quilt's input and drag work when the quilt covers the baby or the baby sleeps with its eyes
  // closed, else only during a forced nap; then, unless fast, re-applies the quilt to the baby's state
  // (skipped when nothing changed).
  void setup(bool fast);
  // Lets the quilt be dragged when it covers the baby, or when the baby sleeps with its eyes closed, else
  // only during a forced nap.
  void setupSleep();
  void stopLateAwakes();
  void lateAwakeOn() { lateAwake(true); }
  void lateAwakeOff() { lateAwake(false); }
  // From the drag-to-open object: the quilt's new state.
  void changeExpansion(bool expanded);
  // From the drag-to-open object: the player's drag ends, the quilt going to `expand`.
  void draggedExpansion(bool expand);

  void awake() override;
  void update() override;

 private:
  RoomData* room();
  void lateAwake(bool awake);
  float drawDelay(bool awake);
  void armToggle(bool toggleToAwake, float delay);
  engine::Routine firstActivation();

  engine::Ref<DataField> roomField_;  // the section holding the room record, fetched on first use
  engine::Random random_ = engine::Random::fromClock();
  bool sleeping_ = false;
  bool initialized_ = false;
};

}  // namespace game
