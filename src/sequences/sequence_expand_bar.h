#pragma once
// The tutorial's bar steps. `SequenceExpandBar` opens or closes an item bar (and a second one), starts a
// pointing hand once the bar reports the end of its movement, and can hold the script until `ended` is set
// (by this step when the bar reports and there is no hand, or by the hand once the player has opened the
// bar). `SequenceNewHand` is a step without effect that names a hand.
#include "engine/ref.h"
#include "sequences/sequence.h"

namespace game {

class BarDragInfo;
class HandBase;
class HandMovements;

class SequenceExpandBar : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceExpandBar>& b);

  engine::Ref<BarDragInfo> bar;            // the item bar to move
  engine::Ref<BarDragInfo> additionalBar;  // moved the same way; may be absent
  bool contract = false;                   // close the bars (true) or open them (false)
  engine::Ref<HandMovements> hand;         // started once the bar has moved; may be absent
  bool waitEnd = false;                    // hold the script until `ended`
  bool skipFirstExpansion = false;         // leave the bars alone and start the hand at once
  bool waitPreviousBar = false;            // first wait for the bar's previous movement to complete
  bool ended = false;                      // cleared when the step starts

  engine::Routine act(SwapScene* scene) override;
  // From the bar at the end of a movement: taken when this step is the bar's receiver and the bar moved the
  // way the step asked; the bar forgets the step, then the hand starts (no hand: `ended` is set).
  void barExpansion(bool expanded);
};

class SequenceNewHand : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceNewHand>& b);
  engine::Ref<HandBase> hand;
  // Ends at once and changes nothing.
  engine::Routine act(SwapScene* scene) override;
};

}  // namespace game
