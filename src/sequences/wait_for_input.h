#pragma once
// Tap-to-continue waits. A wait is armed (`skipAnimation`) while it may act: a tap, or the end of a drag,
// registered on its input object triggers its action on the wait's next frame, once. A wait may hand over
// to a successor (`swapWait`), which then arms itself whatever its own `autoSkipAnimation` says.
//
// Per frame, while enabled and armed: when `changeWait()` reports true and a successor is set, the wait
// hands over and does nothing more that frame; otherwise a registered tap runs `action()` and disarms it.
// `canStop` is cleared only by enabling, so a tap registered before the wait was armed still counts.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "input/drag_gesture.h"
#include "input/touch_gesture.h"

namespace game {

class InputObject;
class SequenceDialogue;

class WaitForInput : public engine::Behaviour, public TouchGesture::ITouchGesture, public DragGesture::IDragGesture {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<WaitForInput>& b);

  bool skipAnimation = true;      // armed
  bool autoSkipAnimation = true;  // enabled on its own, the wait arms itself; when false it switches itself off
  bool activatedWait = false;     // a predecessor is handing over to this wait
  engine::Ref<WaitForInput> successiveWait;
  engine::Ref<InputObject> input;  // the one on the same object when not set
  bool canStop = false;            // a tap or a finished drag since the wait was enabled

  // A tap on the input object.
  void act() override;
  // A drag report; only its end counts.
  void drag(const DragGesture::DragInfo& info) override;
  // Whether to hand over to the successor now; the base never does.
  virtual bool changeWait();
  // Arms the wait: always after a handover, else as `autoSkipAnimation` says (which also sets the enabled
  // state).
  virtual void setWait();
  // What the wait does when it is released.
  virtual void action() = 0;
  // Disarms and switches off this wait, and arms and switches on the successor, if any.
  void swapWait();

  void onEnable() override;
  void onDisable() override;
  void update() override;

 protected:
  InputObject* inputObject();
};

// The second wait of a dialogue page: releasing it ends the page.
class WaitForNextMessage : public WaitForInput {
 public:
  using Base = WaitForInput;
  static void describe(engine::TypeBuilder<WaitForNextMessage>& b);

  engine::Ref<SequenceDialogue> sequence;  // the dialogue whose page ends; set by the dialogue

  void action() override;
};

}  // namespace game
