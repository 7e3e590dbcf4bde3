/*
 * Runs hand demonstrations as routines on the hand itself: moveHand yields the handles of wait and
 * move, so one stopAllRoutines ends the loop together with the step it is waiting on. The drag-bar
 * hand repeats its swipe until it is stopped. Its update hides it while the screen is touched or
 * the bar moves and starts the loop afresh afterwards, and barExpansion passes the opening on to
 * the tutorial step.
 */
#include "controls/hand_movements.h"

#include <algorithm>

#include "controls/bar_drag_info.h"
#include "engine/component_log.h"
#include "engine/device/input.h"
#include "engine/render/sprite.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "sequences/sequence_expand_bar.h"

namespace game {

void HandMovements::describe(engine::TypeBuilder<HandMovements>& b) {
  b.method("startAnimation", &HandMovements::startAnimation)
      .method("stopAnimation", &HandMovements::stopAnimation)
      .routine("moveHand", &HandMovements::moveHand);
}

void HandMovements::stopAnimation() {
  stopAllRoutines();
  setVisible(false);
}

// The stop is virtual: for HandDragBar it also disables the hand, which moveHand undoes when
// hideWhenDragBar is set.
void HandMovements::startAnimation() {
  stopAnimation();
  startRoutine("moveHand");
}

engine::Routine HandMovements::moveHand() { co_return; }

engine::RoutineHandle HandMovements::wait(float time) {
  return startRoutine([time]() -> engine::Routine { co_yield engine::WaitSeconds{time}; });
}

engine::RoutineHandle HandMovements::move(Movement action, float time) {
  return startRoutine([this, action = std::move(action), time]() -> engine::Routine {
    const double begin = world().time();
    for (;;) {
      // The fraction comes from elapsed time, not from a frame count: 0.5 s into a 2 s move is
      // 0.25. A time of 0 cannot be divided by, so 2 is used and the move ends on its first pass.
      const float fraction = time > 0 ? static_cast<float>((world().time() - begin) / time) : 2.0f;
      if (fraction > 1) {
        setPosition(action(1));
        co_return;
      }
      setPosition(action(fraction));
      co_yield nullptr;
    }
  });
}

HandMovements::Movement HandMovements::linearMovement(engine::Vec2 start, engine::Vec2 stop) {
  return [start, stop](float t) { return start + (stop - start) * std::clamp(t, 0.0f, 1.0f); };
}

void HandDragBar::describe(engine::TypeBuilder<HandDragBar>& b) {
  b.field("bar", &HandDragBar::bar)
      .field("displacement", &HandDragBar::displacement)
      .field("endDisplacement", &HandDragBar::endDisplacement)
      .field("firstWait", &HandDragBar::firstWait)
      .field("transitionTime", &HandDragBar::transitionTime)
      .field("secondWait", &HandDragBar::secondWait)
      .field("hiddenWait", &HandDragBar::hiddenWait)
      .field("startingHidden", &HandDragBar::startingHidden)
      .field("hideWhenDragBar", &HandDragBar::hideWhenDragBar)
      .field("signalExpansion", &HandDragBar::signalExpansion)
      .field("hidden", &HandDragBar::hidden)
      .field("inputObject", &HandDragBar::inputObject)
      .field("baseTexture", &HandDragBar::baseTexture)
      .field("caller", &HandDragBar::caller)
      .field("lastExpansion", &HandDragBar::lastExpansion)
      .method("barExpansion", &HandDragBar::barExpansion);
}

void HandDragBar::stopAnimation() {
  Base::stopAnimation();
  setEnabled(false);
  lastExpansion = 1;
}

engine::Routine HandDragBar::moveHand() {
  BarDragInfo* b = bar.get();
  if (!b) {
    engine::logError(*this, "bar: no item bar to show the swipe on");
    co_return;
  }
  if (hideWhenDragBar) setEnabled(true);
  if (signalExpansion) b->receiver = this;
  if (InputObject* in = inputObject.get()) in->setEnabled(true);
  // The end fraction is read here, not only once the hand has been active: a hand that starts disabled
  // would otherwise swipe to a full bar height below the area.
  const engine::Rect a = b->area;
  // With displacement 0.25 and a negative endDisplacement, an area at y 0 with height 400 gives a
  // swipe from 300 to 100. The rectangle is copied once, so a later change shows only after a
  // restart.
  const engine::Vec2 from{a.x + a.width / 2, a.y + a.height * (1 - displacement)};
  const engine::Vec2 to{a.x + a.width / 2, a.y + a.height * endFraction()};
  setSprite(baseTexture);
  co_yield wait(startingHidden);
  for (;;) {
    setPosition(from);
    setVisible(true);
    co_yield wait(firstWait);
    co_yield move(linearMovement(from, to), transitionTime);
    co_yield wait(secondWait);
    setVisible(false);
    co_yield wait(hiddenWait);
  }
}

void HandDragBar::barExpansion(bool expanded) {
  BarDragInfo* b = bar.get();
  // Only the bar's current receiver reacts, and clearing the receiver below keeps a second message
  // from reporting again. A closing bar leaves the hand waiting.
  if (!b || b->receiver.get() != this || !expanded) return;
  b->receiver = nullptr;
  if (InputObject* in = inputObject.get()) in->setEnabled(false);
  if (SequenceExpandBar* step = caller.get()) step->ended = true;
}

void HandDragBar::start() {
  if (endDisplacement < 0) endDisplacement = displacement;
}

void HandDragBar::update() {
  BarDragInfo* b = bar.get();
  if (!b) return;
  const bool moved = b->expansion != lastExpansion;
  // Stored even while hidden, so the next update compares with this one. After stopAnimation the
  // value is 1, so a bar at 0 counts as moved in the first update.
  lastExpansion = b->expansion;
  const bool touched = world().service<engine::Input>().touchCount() > 0;
  if (touched || moved) {
    if (hidden) return;
    stopAllRoutines();
    setVisible(false);
    hidden = true;
  } else if (hidden) {
    hidden = false;
    // The routine is started directly, because startAnimation would first disable the hand.
    stopAllRoutines();
    startRoutine("moveHand");
  }
}

void HandDragBar::onDisable() {
  stopAllRoutines();
  setVisible(false);
  // Marked as hidden so that the first quiet update after enabling starts the demonstration again.
  hidden = true;
}

}  // namespace game
