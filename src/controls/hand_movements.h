#pragma once
// Pointing hands that animate themselves. `HandMovements` gives the pieces of a demonstration (waits and
// timed moves, as routines on the hand) and runs the subclass's demonstration "moveHand" in a loop;
// `HandDragBar` shows the swipe that opens an item bar and tells the tutorial step when the player has
// opened it.
#include <functional>
#include <memory>

#include "controls/hand_base.h"
#include "engine/routine.h"

namespace game {

class BarDragInfo;
class InputObject;
class SequenceExpandBar;

class HandMovements : public HandBase {
 public:
  using Base = HandBase;
  using Movement = std::function<engine::Vec2(float)>;  // the hand's point at a fraction 0..1 of a move
  static void describe(engine::TypeBuilder<HandMovements>& b);

  // Stops every routine of the hand and hides it.
  virtual void stopAnimation();
  // stopAnimation(), then starts the routine "moveHand".
  virtual void startAnimation();
  // The demonstration; the base shows nothing.
  virtual engine::Routine moveHand();

  void loadHand(std::shared_ptr<engine::Sprite> s) { setSprite(std::move(s)); }
  // Starts a routine on the hand that waits `time` seconds; yield the handle to wait for it.
  engine::RoutineHandle wait(float time);
  // Starts a routine that puts the hand at action(elapsed / time) each frame from its start and, once that
  // fraction passes 1, at action(1) and ends. A time of 0 or less places the end point at once.
  engine::RoutineHandle move(Movement action, float time);
  // t -> start + (stop - start) * clamp(t, 0, 1).
  static Movement linearMovement(engine::Vec2 start, engine::Vec2 stop);
};

class HandDragBar : public HandMovements {
 public:
  using Base = HandMovements;
  static void describe(engine::TypeBuilder<HandDragBar>& b);

  engine::Ref<BarDragInfo> bar;                 // the item bar whose opening is shown
  float displacement = 0.25f;                   // the swipe starts at (1 - this) of the bar area's height
  float endDisplacement = -1;                   // ... and ends at this fraction; negative: `displacement`
  float firstWait = 0.2f;                       // rest at the start point
  float transitionTime = 2;                     // the swipe
  float secondWait = 0.2f;                      // rest at the end point
  float hiddenWait = 0.2f;                      // hidden between rounds
  float startingHidden = 0.1f;                  // hidden before the first round
  bool hideWhenDragBar = false;                 // the demonstration switches the hand on, so that its watch runs
  bool signalExpansion = false;                 // the demonstration makes the hand the bar's receiver of "barExpansion"
  bool hidden = false;                          // hidden because the screen is touched or the bar moves
  engine::Ref<InputObject> inputObject;         // on while the hand runs, off once the bar has opened
  std::shared_ptr<engine::Sprite> baseTexture;  // the hand picture of the demonstration
  engine::Ref<SequenceExpandBar> caller;        // the tutorial step told that the bar has opened
  float lastExpansion = 0;                      // the bar's expansion in the previous frame

  // Also switches the hand off and takes the bar as open (lastExpansion 1).
  void stopAnimation() override;
  // Endless swipe down the middle of the bar's open screen area.
  engine::Routine moveHand() override;
  // From the bar at the end of a movement: once the bar this hand waits on is open, the bar forgets the
  // hand, the input object goes off and the caller's `ended` is set.
  void barExpansion(bool expanded);

  // The swipe's end, as a fraction of the bar area's height: a negative `endDisplacement` reads as
  // `displacement`.
  float endFraction() const { return endDisplacement < 0 ? displacement : endDisplacement; }

  void start() override;
  // The watch: hidden while a finger is on the screen or the bar moves, restarted once both stop.
  void update() override;
  void onDisable() override;
};

}  // namespace game
