/*
 * Moves an item bar for the tutorial and reacts when the movement ends. The routine makes the step
 * the bar's receiver before it starts the movement, then may poll `ended`. The bar answers through
 * `barExpansion`, which starts the hand or, without one, sets `ended`.
 */
#include "sequences/sequence_expand_bar.h"

#include "controls/bar_drag_info.h"
#include "controls/hand_base.h"
#include "controls/hand_movements.h"
#include "engine/component_log.h"

namespace game {

void SequenceExpandBar::describe(engine::TypeBuilder<SequenceExpandBar>& b) {
  b.field("bar", &SequenceExpandBar::bar)
      .field("additionalBar", &SequenceExpandBar::additionalBar)
      .field("contract", &SequenceExpandBar::contract)
      .field("hand", &SequenceExpandBar::hand)
      .field("waitEnd", &SequenceExpandBar::waitEnd)
      .field("skipFirstExpansion", &SequenceExpandBar::skipFirstExpansion)
      .field("waitPreviousBar", &SequenceExpandBar::waitPreviousBar)
      .field("ended", &SequenceExpandBar::ended)
      .method("barExpansion", &SequenceExpandBar::barExpansion);
}

engine::Routine SequenceExpandBar::act(SwapScene* /*scene*/) {
  // Cleared first, since a step run a second time would otherwise pass its wait at once.
  ended = false;
  BarDragInfo* b = bar.get();
  if (!b && !skipFirstExpansion) {
    // Nothing would ever report the movement: the script goes on rather than wait for good.
    engine::logError(*this, "bar: no item bar to move, the step is passed over");
    co_yield nullptr;
    co_return;
  }
  if (waitPreviousBar && b) {
    // Closing expects a fully open bar (1), opening a fully closed one (0). The bar is fetched
    // anew each frame and may be null afterwards.
    const float previousEnd = contract ? 1.0f : 0.0f;
    while ((b = bar.get()) && b->expansion != previousEnd) co_yield nullptr;
  }
  if ((hand || waitEnd) && b) b->receiver = this;
  if (!skipFirstExpansion) {
    if (b) b->animate(contract);
    if (BarDragInfo* other = additionalBar.get()) other->animate(contract);
  } else if (HandMovements* h = hand.get()) {
    h->startAnimation();
  }
  if (!waitEnd) {
    co_yield nullptr;
    co_return;
  }
  while (!ended) co_yield nullptr;
  if (HandMovements* h = hand.get()) {
    h->stopAnimation();
    co_return;
  }
  co_yield nullptr;
}

void SequenceExpandBar::barExpansion(bool expanded) {
  BarDragInfo* b = bar.get();
  // Opening has `contract` false, so a report of true is taken and false is ignored.
  if (!b || b->receiver.get() != this || expanded == contract) return;
  // Cleared so that later movements of the bar do not start the hand again.
  b->receiver = nullptr;
  if (HandMovements* h = hand.get()) h->startAnimation();
  else ended = true;
}

void SequenceNewHand::describe(engine::TypeBuilder<SequenceNewHand>& b) { b.field("hand", &SequenceNewHand::hand); }

engine::Routine SequenceNewHand::act(SwapScene* /*scene*/) { co_return; }

}  // namespace game
