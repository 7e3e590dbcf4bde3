/*
 * Runs each demonstration as a group of cooperating routines. onEnable() starts baseLoop(), which
 * starts two watches and then the subclass's BaseDraw(). CheckInputs() and CheckBar() each add one
 * to showHandCounter while their reason to hide the hand lasts, and baseLoop() stops the drawing
 * while the count is above zero and restarts it when it is back at zero. The drawing routines
 * describe their strokes as Points and leave the frame-by-frame movement to
 * InterpolatePositions(). onDisable() stops the whole group and clears the count.
 */
#include "controls/move_hand.h"

#include <algorithm>
#include <string>

#include "controls/bar_drag_info.h"
#include "controls/hand_base.h"
#include "controls/hand_movements.h"
#include "controls/my_button.h"
#include "engine/app.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "scene/reference.h"
#include "scene/swap_scene.h"

namespace game {

// BaseDraw is registered through a pointer to a virtual method, so starting it by name runs the
// override of the actual subclass. The routine names here must match those used in baseLoop().
void MoveHandBase::describe(engine::TypeBuilder<MoveHandBase>& b) {
  b.field("onEnable", &MoveHandBase::onEnableEvent)
      .field("onDisable", &MoveHandBase::onDisableEvent)
      .field("inputObject", &MoveHandBase::inputObject)
      .field("hand", &MoveHandBase::hand)
      .field("firstWait", &MoveHandBase::firstWait)
      .field("handBar", &MoveHandBase::handBar)
      .field("showHandCounter", &MoveHandBase::showHandCounter)
      .field("inputStack", &MoveHandBase::inputStack)
      .method("Setup", &MoveHandBase::Setup)
      .routine("BaseDraw", &MoveHandBase::BaseDraw)
      .routine("CheckInputs", &MoveHandBase::CheckInputs)
      .routine("CheckBar", &MoveHandBase::CheckBar);
}

// The co_return makes this a routine that ends at once.
engine::Routine MoveHandBase::BaseDraw(bool /*fast*/) { co_return; }

HandBase* MoveHandBase::requireHand() {
  // The search is repeated on each call while the hand is missing, but reportedHand_ is never
  // reset, so the error appears once per component.
  if (!hand) hand = object().getComponentInParent<HandBase>(true);
  if (!hand && !reportedHand_) {
    reportedHand_ = true;
    engine::logError(*this, "hand: no HandBase configured or on this object or its parents, nothing is shown");
  }
  return hand.get();
}

void MoveHandBase::Setup(bool enable) {
  // Without this return, disabling a component that never had a hand would search for one and log
  // the error.
  if (!enable && !hand) return;  // nothing to hide
  if (HandBase* h = requireHand()) h->setVisible(enable);
}

engine::Vec2 MoveHandBase::Get3DPosition(const engine::Camera& camera, engine::Vec3 position) {
  const engine::Vec3 screen = camera.worldToScreenPoint(position);
  return {screen.x, screen.y};
}

engine::Vec2 MoveHandBase::ButtonPosition(const MyButton& button, engine::Vec2 relative) {
  const engine::Rect area = button.area();
  // An area with minimum (100, 50) and size (200, 80) gives (200, 90) for relative (0.5, 0.5).
  return area.min() + relative * area.size();
}

engine::Routine MoveHandBase::InterpolatePositions(Point start, Point stop, float time) {
  // Passing false for turning leaves the hand's rotation as it is; the two zeros are not used.
  return interpolate(std::move(start), std::move(stop), false, 0, 0, time);
}

engine::Routine MoveHandBase::InterpolatePositions(Point start, Point stop, float rotationStart, float rotationStop,
                                                   float time) {
  return interpolate(std::move(start), std::move(stop), true, rotationStart, rotationStop, time);
}

// The points are taken by value so that they live in the routine's own frame; references to the
// caller's temporaries would dangle after the first yield.
engine::Routine MoveHandBase::interpolate(Point start, Point stop, bool turning, float rotationStart,
                                          float rotationStop, float time) {
  HandBase* h = requireHand();
  if (!h) co_return;
  const double begin = world().time();
  for (;;) {
    // Progress is measured from the start time rather than summed per frame, so uneven frames add
    // no drift. With time 0.5, a frame 0.1 s after the start gives a = 0.2, which puts a stroke
    // from (0, 0) to (100, 50) at (20, 10).
    const float a = time > 0 ? static_cast<float>((world().time() - begin) / time) : 1.0f;
    const engine::Vec2 from = start();
    const engine::Vec2 to = stop();
    if (a >= 1) {
      h->setPosition(to);
      if (turning) h->setRotation(rotationStop);
      co_return;
    }
    h->setPosition(from + (to - from) * a);
    if (turning) h->setRotation(rotationStart + (rotationStop - rotationStart) * a);
    co_yield nullptr;
  }
}

void MoveHandBase::onEnable() {
  if (SwapScene* root = SwapScene::GetScene()) inputStack = root->inputStack();
  startRoutine("base", baseLoop());
  onEnableEvent.raise();
}

void MoveHandBase::onDisable() {
  onDisableEvent.raise();
  // The routines stop before the hand is hidden, since one still running could show it again.
  stopAllRoutines();
  Setup(false);
  if (HandDragBar* b = handBar.get()) b->setEnabled(false);
  // The watches that raised the counter have just been stopped: a count left over would keep the hand
  // hidden for good after the next enabling.
  showHandCounter = 0;
}

engine::Routine MoveHandBase::baseLoop() {
  if (firstWait > 0) co_yield engine::WaitSeconds{firstWait};
  startRoutine("CheckInputs");
  startRoutine("CheckBar");
  Setup(true);
  // The argument false marks the first showing; restarts below pass true, which lets a finished
  // demonstration stay finished.
  startRoutine("BaseDraw", engine::MessageArg(false));
  // Each pass handles one interruption. The reasons add up: if the input and the bar both hide the
  // hand, the count is 2 and the demonstration waits until both have gone.
  for (;;) {
    while (showHandCounter <= 0) co_yield nullptr;
    // The drawing is stopped before hiding because it makes the hand visible itself at the start
    // of each repetition.
    stopRoutine("BaseDraw");
    Setup(false);
    while (showHandCounter > 0) co_yield nullptr;
    Setup(true);
    startRoutine("BaseDraw", engine::MessageArg(true));
  }
}

engine::Routine MoveHandBase::CheckInputs() {
  // Checked once: an input object assigned later is not watched until the component is enabled
  // again.
  if (!inputObject) co_return;
  // This watch's own share of the counter, 0 or 1. The counter is changed only when the state
  // flips, so a gesture lasting many frames still counts once.
  bool raised = false;
  for (;;) {
    bool capturing = false;
    // Both references are read again each frame. If either is gone, capturing turns false and the
    // share already added is given back.
    InputStack* stack = inputStack.get();
    InputObject* in = inputObject.get();
    if (stack && in) {
      const InputSpecialization* current = stack->CurrentInputSpecialization();
      const auto handlers = in->getAllTheElements();
      // The match is by identity: the stack's current handler must be one of the handlers
      // belonging to this input object.
      capturing = current && std::find(handlers.begin(), handlers.end(), current) != handlers.end();
    }
    if (capturing != raised) {
      showHandCounter += capturing ? 1 : -1;
      raised = capturing;
    }
    co_yield nullptr;
  }
}

engine::Routine MoveHandBase::CheckBar() {
  HandDragBar* barHand = handBar.get();
  if (!barHand) co_return;
  if (!barHand->bar) {
    engine::logError(*this, "handBar: the bar hand has no bar, the demonstration does not wait for it");
    co_return;
  }
  // The loop below touches the bar hand only on a change. If the bar is already fully open there
  // is no change, so the starting state has to be set here.
  barHand->setEnabled(barHand->bar->expansion < 1);
  bool raised = false;
  for (;;) {
    barHand = handBar.get();
    BarDragInfo* bar = barHand ? barHand->bar.get() : nullptr;
    // An expansion of 1 is fully open. At 0.4 closed is true, the counter rises and the bar hand
    // is on; on reaching 1 the counter drops again and the bar hand goes off. A lost bar counts as
    // open, so it cannot keep the hand hidden.
    const bool closed = bar && bar->expansion < 1;
    if (closed != raised) {
      showHandCounter += closed ? 1 : -1;
      raised = closed;
      if (barHand) barHand->setEnabled(closed);
    }
    co_yield nullptr;
  }
}

namespace {
// The result can still be null when no main camera exists; callers check for it.
engine::Camera* cameraOr(const engine::Ref<engine::Camera>& configured, engine::World& world) {
  return configured ? configured.get() : engine::Camera::main(world);
}
// With times = 3 this is true from i = 2 on; a negative times has no last repetition.
bool lastOf(int i, int times) { return times >= 0 && i + 1 >= times; }
}  // namespace

void MoveHandButton::describe(engine::TypeBuilder<MoveHandButton>& b) {
  b.field("button", &MoveHandButton::button)
      .field("reference1", &MoveHandButton::reference1)
      .field("reference2", &MoveHandButton::reference2)
      .field("rotation", &MoveHandButton::rotation)
      .field("oneWayTime", &MoveHandButton::oneWayTime);
}

engine::Routine MoveHandButton::BaseDraw(bool /*fast*/) {
  HandBase* h = requireHand();
  if (!h) co_return;
  if (!button) {
    engine::logError(*this, "button: no button to show the press on");
    co_return;
  }
  // Strokes of no length would follow each other within one frame.
  engine::checkPeriod(*this, "oneWayTime", oneWayTime, 0.5f);
  // Set once, because the strokes below use the overload that does not turn the hand.
  h->setRotation(rotation);
  // Remembers the latest computed point, so the hand stays where it was if the button disappears
  // during a stroke. The points refer to this local, which works because this routine waits for
  // each stroke and so outlives it.
  engine::Vec2 last = ButtonPosition(*button, reference1);
  auto at = [this, &last](engine::Vec2 relative) -> Point {
    // relative is captured by value, since it is a parameter of the outer lambda and is gone by
    // the time the point is evaluated.
    return [this, &last, relative] {
      if (MyButton* b = button.get()) last = ButtonPosition(*b, relative);
      return last;
    };
  };
  for (;;) {
    co_yield InterpolatePositions(at(reference1), at(reference2), oneWayTime);
    co_yield InterpolatePositions(at(reference2), at(reference1), oneWayTime);
  }
}

void MoveHandDragButton::describe(engine::TypeBuilder<MoveHandDragButton>& b) {
  b.field("button", &MoveHandDragButton::button)
      .field("referenceButton", &MoveHandDragButton::referenceButton)
      .field("referenceCamera", &MoveHandDragButton::referenceCamera)
      .field("referenceID", &MoveHandDragButton::referenceID)
      .field("reference3D", &MoveHandDragButton::reference3D)
      .field("rotationStart", &MoveHandDragButton::rotationStart)
      .field("rotationEnd", &MoveHandDragButton::rotationEnd)
      .field("oneWayTime", &MoveHandDragButton::oneWayTime)
      .field("waitBeforeDrag", &MoveHandDragButton::waitBeforeDrag)
      .field("waitAfterDrag", &MoveHandDragButton::waitAfterDrag)
      .field("waitBetweenDrags", &MoveHandDragButton::waitBetweenDrags)
      .field("times", &MoveHandDragButton::times)
      .field("completed", &MoveHandDragButton::completed);
}

engine::Routine MoveHandDragButton::BaseDraw(bool fast) {
  if (fast && completed) co_return;  // the hand stays still where the last drag left it
  // An unfinished run starts over in full: with times = 3, an interruption during the second drag
  // is followed by three more.
  completed = false;
  HandBase* h = requireHand();
  if (!h) co_return;
  engine::Camera* camera = cameraOr(referenceCamera, world());
  if (referenceID >= 0) {
    Reference* found = reference3D ? Reference::find(*reference3D, referenceID) : nullptr;
    if (!found) {
      engine::logError(*this, "referenceID " + std::to_string(referenceID) +
                                  ": no Reference with that number below reference3D, the drag is not shown");
      h->setVisible(false);
      co_return;
    }
    // The found target replaces the search root and the number is cleared, so a restart uses the
    // target directly instead of searching below it.
    reference3D = found->referenced ? found->referenced.get() : &found->object();
    referenceID = -1;
  }
  if (!button || !reference3D || !camera) {
    engine::logError(*this, !button        ? "button: no bar button to start the drag from"
                            : !reference3D ? "reference3D: no target to drag onto"
                                           : "referenceCamera: no camera configured and no main camera");
    // baseLoop() has already made the hand visible, so giving up has to hide it again.
    h->setVisible(false);
    co_return;
  }
  // The camera is held as a reference and asked for on each frame, because it may be destroyed
  // while the routine waits.
  engine::Ref<engine::Camera> seenBy = camera;
  engine::Vec2 lastStart = ButtonPosition(*button, referenceButton);
  engine::Vec2 lastEnd = Get3DPosition(*camera, reference3D->transform().position());
  const Point start = [this, &lastStart] {
    if (MyButton* b = button.get()) lastStart = ButtonPosition(*b, referenceButton);
    return lastStart;
  };
  // If the target or the camera is lost during a drag, the last projected point is used and the
  // stroke still completes.
  const Point end = [this, &lastEnd, &seenBy] {
    engine::Object* target = reference3D.get();
    if (engine::Camera* c = seenBy.get(); c && target) lastEnd = Get3DPosition(*c, target->transform().position());
    return lastEnd;
  };
  for (int i = 0;; ++i) {
    // The check comes before the drag, so times = 0 completes without showing one.
    if (times >= 0 && i >= times) {
      completed = true;
      co_return;
    }
    h->setPosition(start());
    h->setVisible(true);
    co_yield engine::WaitSeconds{waitBeforeDrag};
    co_yield InterpolatePositions(start, end, rotationStart, rotationEnd, oneWayTime);
    co_yield engine::WaitSeconds{waitAfterDrag};
    h->setVisible(false);
    // No pause follows the last drag, so completed is set right away; an interruption during such
    // a pause would make the whole series run again.
    if (!lastOf(i, times)) co_yield engine::WaitSeconds{waitBetweenDrags};
  }
}

void MoveHandDragInPlace::describe(engine::TypeBuilder<MoveHandDragInPlace>& b) {
  b.field("referenceCamera", &MoveHandDragInPlace::referenceCamera)
      .field("reference", &MoveHandDragInPlace::reference)
      .field("updated", &MoveHandDragInPlace::updated)
      .field("displacement", &MoveHandDragInPlace::displacement)
      .field("bothSides", &MoveHandDragInPlace::bothSides)
      .field("oneWayTime", &MoveHandDragInPlace::oneWayTime)
      .field("waitStillStart", &MoveHandDragInPlace::waitStillStart)
      .field("waitStillEnd", &MoveHandDragInPlace::waitStillEnd)
      .field("waitBetweenMovements", &MoveHandDragInPlace::waitBetweenMovements)
      .field("times", &MoveHandDragInPlace::times)
      .field("completed", &MoveHandDragInPlace::completed);
}

engine::Routine MoveHandDragInPlace::BaseDraw(bool fast) {
  if (fast && completed) co_return;
  completed = false;
  HandBase* h = requireHand();
  if (!h) co_return;
  engine::Camera* camera = cameraOr(referenceCamera, world());
  if (!reference || !camera) {
    engine::logError(*this, !reference ? "reference: no object to show the drag over"
                                       : "referenceCamera: no camera configured and no main camera");
    h->setVisible(false);
    co_return;
  }
  engine::Ref<engine::Camera> seenBy = camera;
  // Gives the object's current screen point, or the fallback once the object or the camera is
  // gone.
  auto project = [this, &seenBy](engine::Vec2 fallback) {
    engine::Object* target = reference.get();
    engine::Camera* c = seenBy.get();
    return target && c ? Get3DPosition(*c, target->transform().position()) : fallback;
  };
  const engine::App& app = world().app();
  engine::Vec2 from = project({0, 0});
  // Fractions become pixels here, once per run: a displacement of (0.25, 0) on a 1920 by 1080
  // screen is a drag of (480, 0).
  engine::Vec2 drag =
      displacement * engine::Vec2(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight));
  for (int i = 0;; ++i) {
    if (times >= 0 && i >= times) {
      completed = true;
      co_return;
    }
    h->setPosition(from);
    h->setVisible(true);
    co_yield engine::WaitSeconds{waitStillStart};
    // Both ends are copied, so the stroke stays fixed on the screen even if the object moves
    // meanwhile.
    const engine::Vec2 a = from, b = from + drag;
    co_yield InterpolatePositions([a] { return a; }, [b] { return b; }, oneWayTime);
    co_yield engine::WaitSeconds{waitStillEnd};
    h->setVisible(false);
    if (!lastOf(i, times)) co_yield engine::WaitSeconds{waitBetweenMovements};
    // Without updated, each repetition starts from the point projected when the run began. If the
    // projection fails, the previous start is kept.
    if (updated) from = project(from);
    // Only the direction flips, not the start: from x = 500 with a drag of 480, the strokes end in
    // turn at 980 and 20.
    if (bothSides) drag = -drag;
  }
}

}  // namespace game
