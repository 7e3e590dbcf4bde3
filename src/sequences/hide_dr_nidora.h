#pragma once
// The doctor's text panel, which slides up and down between its natural height and a hidden one, and the
// two small drivers that slide it: a component that follows its own enabled state, and a script step.
#include "controls/editor_event.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "scene/easer.h"
#include "sequences/sequence.h"

namespace game {

class HideDrNidora : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HideDrNidora>& b);

  float speed = 0.1f;  // share of the slide done per second
  EaserEase curve = EaserEase::InSine;
  bool startClosed = true;
  engine::Ref<engine::Object> hiddenReference;  // its world height is the hidden height
  EditorEvent<> showed;                         // a slide in begins
  EditorEvent<> hidden;                         // a slide out begins

  // Run time.
  float naturalPosition = 0;  // world heights
  float hiddenPosition = 0;
  bool expanded = false;  // the result of the last completed slide: true when shown

  // No slide is in progress.
  bool completed() const { return completed_; }
  // Slides in, unless shown or already sliding in; reverses a slide out.
  void enable();
  // Slides out, unless hidden or already sliding out; reverses a slide in. `fast` changes nothing.
  void disable(bool fast);

  void awake() override;
  // A slide cut short by deactivation lands at once where it was going, so nobody waits on it for ever.
  void onDisable() override;

 private:
  void initialize();
  void startSlide(bool in);
  engine::Routine slide(bool in);
  void place(float q);
  // Ends the slide in progress at its target.
  void land();

  bool initialized_ = false;
  bool completed_ = true;
  bool slidingIn_ = false;  // the direction of the slide in progress
  engine::RoutineHandle slide_;
};

// Slides the panel in while enabled and out when disabled.
class HideDrNidoraHelper : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<HideDrNidoraHelper>& b);

  engine::Ref<HideDrNidora> box;

  void onEnable() override;
  void onDisable() override;
};

// A script step that slides the panel in (`activate`) or out, and ends at once.
class SequenceShowHideDrNidora : public SequenceAction {
 public:
  using Base = SequenceAction;
  static void describe(engine::TypeBuilder<SequenceShowHideDrNidora>& b);

  engine::Ref<HideDrNidora> drNidora;
  bool activate = false;

  engine::Routine act(SwapScene* scene) override;
};

}  // namespace game
