/*
 * Runs a free-look camera that is turned by dragging and zoomed by pinching, along with the button
 * that switches it on and off. ButtonRotation drives CameraRotation: a press or a drop registers
 * the button on the back stack and marks the camera active, and leaving goes through the stack, or
 * straight to back() where a fallback exists. CameraRotation turns gestures into angles and field
 * of view, and glides between poses in a routine. Both sides rely on the camera's active flag,
 * which also governs the bar's retraction hold and is mirrored in GUIInfo. Small helpers hand the
 * button to drag sources and test its state.
 */
#include "scene/camera_rotation.h"

#include <algorithm>

#include "controls/bar_drag_info.h"
#include "controls/button_input.h"
#include "controls/gui_info.h"
#include "controls/my_button.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "scene/swap_scene.h"
#include "scene/switches.h"

namespace game {

// ---- CameraRotation ----

void CameraRotation::describe(engine::TypeBuilder<CameraRotation>& b) {
  // The data names "drag" and "zoom" fill dragHandler and zoomHandler; drag itself is the method
  // that handles the gesture.
  b.field("horizontalDragPower", &CameraRotation::horizontalDragPower)
      .field("verticalDragPower", &CameraRotation::verticalDragPower)
      .field("maxHorizontal", &CameraRotation::maxHorizontal)
      .field("minHorizontal", &CameraRotation::minHorizontal)
      .field("maxVertical", &CameraRotation::maxVertical)
      .field("minVertical", &CameraRotation::minVertical)
      .field("zoomPower", &CameraRotation::zoomPower)
      .field("maxZoom", &CameraRotation::maxZoom)
      .field("minZoom", &CameraRotation::minZoom)
      .field("naturalZoom", &CameraRotation::naturalZoom)
      .field("fovCamera", &CameraRotation::fovCamera)
      .field("permitZoom", &CameraRotation::permitZoom)
      .field("baby", &CameraRotation::baby)
      .field("babyZoom", &CameraRotation::babyZoom)
      .field("drag", &CameraRotation::dragHandler)
      .field("zoom", &CameraRotation::zoomHandler)
      .field("skipEnabling", &CameraRotation::skipEnabling)
      .field("buttonRotation", &CameraRotation::buttonRotation)
      .field("behaviours", &CameraRotation::behaviours)
      .field("guiInfo", &CameraRotation::guiInfo)
      .field("buttonInput", &CameraRotation::buttonInput)
      .field("bar", &CameraRotation::bar)
      .method("resetRotation", &CameraRotation::resetRotation)
      .method("back", &CameraRotation::back)
      .method("zoomBaby", &CameraRotation::zoomBaby)
      .method("forceEnable", &CameraRotation::forceEnable)
      .method("forceDisable", &CameraRotation::forceDisable);
}

void CameraRotation::awake() {
  if (!guiInfo) guiInfo = SwapScene::FindInCurrent<GUIInfo>(true);
}

void CameraRotation::lookups() {
  // Called from both start and onEnable; a set dragHandler marks the work as done, so repeat calls
  // return here.
  if (dragHandler) return;
  if (!fovCamera) fovCamera = object().getComponent<engine::Camera>();
  dragHandler = object().getComponent<DragGesture>();
  if (!zoomHandler) zoomHandler = object().getComponent<TwoFingersGestures>();
  backStack = BackStack::getBackStack();
  if (!bar && buttonInput) bar = buttonInput->object().getComponentInParent<BarDragInfo>(true);
  initialized = true;
}

void CameraRotation::start() { lookups(); }

void CameraRotation::onEnable() {
  // The handlers must be looked up first, because forceEnable skips those that are still null.
  lookups();
  if (!skipEnabling) forceEnable();
  changed();
}

void CameraRotation::onDisable() {
  forceDisable();
  changed();
}

void CameraRotation::changed() {
  if (GUIInfo* info = guiInfo.get()) info->change();
}

void CameraRotation::setActived(bool value) {
  // The button can activate this camera before lookups has ever run, and the hold below would be
  // missed without the bar.
  if (!initialized && buttonInput && !bar) bar = buttonInput->object().getComponentInParent<BarDragInfo>(true);
  // The bar's retraction hold counts its takers: take it when the free look comes on and release it when it
  // goes off, never again for a write that changes nothing (a tap that switches off writes true first).
  if (BarDragInfo* b = bar.get(); b && value != _activated) {
    if (value) b->stopAutoRetract();
    else b->autoRetract();
  }
  if (GUIInfo* info = guiInfo.get()) info->cameraActived = value;
  // Written after the comparison above, which needs the old value, and before changed(), so that
  // whoever is notified sees the new state.
  _activated = value;
  changed();
}

void CameraRotation::forceEnable() {
  if (permitZoom && zoomHandler) zoomHandler->setEnabled(true);
  if (dragHandler) dragHandler->setEnabled(true);
  switchBehaviours(behaviours, true);
}

void CameraRotation::forceDisable() {
  if (dragHandler) dragHandler->setEnabled(false);
  if (zoomHandler) zoomHandler->setEnabled(false);
  switchBehaviours(behaviours, true);
}

// Leaves the free look from the camera's side. The button's input is unselected first, then the
// button goes back through the stack, or directly when there is no stack.
void CameraRotation::back() {
  ButtonRotation* button = buttonRotation.get();
  if (!button) return;
  if (!buttonInput) buttonInput = button->input ? button->input : button->object().getComponent<ButtonInput>();
  if (ButtonInput* in = buttonInput.get()) {
    in->unselect();
    in->skipNextDeselect2 = true;
  }
  if (!backStack) backStack = BackStack::getBackStack();
  if (BackStack* stack = backStack.get()) stack->goBack(button);
  else button->back();
}

void CameraRotation::drag(const DragGesture::DragInfo& info) {
  if (info.ping) return;
  if (info.start) {
    if (GUIInfo* g = guiInfo.get()) g->cameraReseted = false;
    changed();
    // The pose is taken once, at the start of the drag, and each later event is worked out from
    // it. The limits therefore clamp the result afresh each time, and steps do not add up.
    currentRotation = transform().localRotation();
  }
  engine::Vec3 e = engine::maths::toEuler(currentRotation);
  const engine::Vec2 d = info.delta();
  const float tilt = std::clamp(engine::maths::signedEuler(e.x) + d.y * verticalDragPower, minVertical, maxVertical);
  // h is the yaw with its sign turned: from a yaw of 20, a drag worth 30 gives h = 10, and the
  // line below sets a yaw of -10. The limits apply to h, so minHorizontal = -40 and maxHorizontal
  // = 60 allow yaws from -60 to 40.
  const float h = std::clamp(d.x * horizontalDragPower - engine::maths::signedEuler(e.y), minHorizontal, maxHorizontal);
  // The yaw applies first and the tilt then turns about the parent's X axis, so the order of the
  // factors matters.
  transform().setLocalRotation(engine::maths::angleAxis(tilt, {1, 0, 0}) * engine::maths::angleAxis(-h, {0, 1, 0}));
}

void CameraRotation::rotoScale(const TwoFingersGestures::RotoScaleInfo& info) {
  engine::Camera* camera = fovCamera.get();
  if (!camera) return;
  // The field of view at the start of the pinch is the base for the whole gesture.
  if (info.start) currentZoom = camera->fieldOfView;
  const float s = info.deltaSize;
  // With zoomPower = 2, spreading to s = 1.5 gives f = 1 and halves the view, from 60 to 30;
  // pinching to s = 0.5 gives f = -0.25 and widens it from 60 to 80. The names refer to zoom and
  // not to angle: maxZoom is the smallest field of view and minZoom the largest, so maxZoom must
  // not exceed minZoom.
  const float f = s > 1 ? (s - 1) * zoomPower : (s - 1) / zoomPower;
  // With a power below 1 a deep pinch takes 1 + f to zero or below: that is as wide as the view goes, not a
  // jump to the narrowest.
  camera->fieldOfView = 1 + f <= 0 ? minZoom : std::clamp(currentZoom / (1 + f), maxZoom, minZoom);
}

// Blends the local rotation and the field of view from their present values to the targets over
// `time` seconds. It uses the camera on this object, not fovCamera; without one, just the rotation
// moves.
engine::Routine CameraRotation::glide(engine::Quat target, float fov, float time, bool reset) {
  engine::Camera* camera = object().getComponent<engine::Camera>();
  changed();
  const double begin = world().time();
  const engine::Quat from = transform().localRotation();
  const float fromFov = camera ? camera->fieldOfView : fov;
  for (;;) {
    co_yield nullptr;
    const double elapsed = world().time() - begin;
    // Checked before the division, so a time of zero ends the glide here and never divides by
    // zero.
    if (elapsed >= time) break;
    const float t = static_cast<float>(elapsed / time);
    transform().setLocalRotation(engine::maths::slerp(from, target, t));
    if (camera) camera->fieldOfView = engine::maths::lerp(fromFov, fov, t);
  }
  // The loop ends before t reaches 1, so a reset is set exactly on its target here.
  if (reset) {
    transform().setLocalRotation(target);
    if (camera) camera->fieldOfView = fov;
  }
  // Comes last, so a reset that is stopped midway never reports the camera as reset.
  if (GUIInfo* g = guiInfo.get()) g->cameraReseted = reset;
  changed();
}

void CameraRotation::resetRotation(float time) {
  // A glide still running would write the same rotation and field of view each frame and fight the
  // new one.
  stopAllRoutines();
  startRoutine(glide(engine::maths::identity(), naturalZoom, time, true));
}

void CameraRotation::zoomBaby(float time) {
  engine::Object* target = baby.get();
  if (!target) return;
  if (GUIInfo* g = guiInfo.get()) g->cameraReseted = false;
  changed();
  stopAllRoutines();
  const engine::Quat rest = transform().localRotation();
  // The look is found by really turning the transform and reading back its local rotation. The old
  // rotation is then restored, since glide takes its starting pose from the transform and would
  // otherwise have nothing to turn through.
  transform().lookAt(target->transform().position());
  const engine::Quat look = transform().localRotation();
  transform().setLocalRotation(rest);
  startRoutine(glide(look, babyZoom, time, false));
}

// ---- ButtonRotation ----

void ButtonRotation::describe(engine::TypeBuilder<ButtonRotation>& b) {
  // The method published as "back" is goBackIfActived, which checks the state and asks the stack;
  // back() itself is not published here.
  b.field("cameraRotation", &ButtonRotation::cameraRotation)
      .field("behaviours", &ButtonRotation::behaviours)
      .field("negativeBehaviours", &ButtonRotation::negativeBehaviours)
      .field("input", &ButtonRotation::input)
      .field("resetTime", &ButtonRotation::resetTime)
      .field("zoomTime", &ButtonRotation::zoomTime)
      .field("button", &ButtonRotation::button)
      .method("clickAction", &ButtonRotation::clickAction)
      .method("doDragAction", &ButtonRotation::doDragAction)
      .method("back", &ButtonRotation::goBackIfActived);
}

void ButtonRotation::start() {
  if (!button) button = object().getComponent<MyButton>();
}

bool ButtonRotation::inAction() const { return button && button->pressed; }

void ButtonRotation::normalizeAction() {
  if (!backStack) backStack = BackStack::getBackStack();
  CameraRotation* camera = cameraRotation.get();
  if (!camera) return;
  // The test must come before setActived(true): it keeps a button whose camera is already active
  // from being added to the stack again.
  if (!camera->actived())
    if (BackStack* stack = backStack.get()) stack->addToStack(this);
  camera->setActived(true);
}

void ButtonRotation::switchBehaviours(bool pressed) {
  // The game:: prefix is needed because the member of the same name hides the free function here.
  game::switchBehaviours(behaviours, pressed);
  game::switchBehaviours(negativeBehaviours, !pressed);
}

// Follows the button's pressed state: pressed starts the free look, released resets the camera and
// goes back.
void ButtonRotation::action() {
  const bool pressed = inAction();
  _inClickAction = !pressed;
  normalizeAction();
  CameraRotation* camera = cameraRotation.get();
  if (camera) {
    if (!pressed) camera->resetRotation(resetTime);
    // A drop may have left this set. It is cleared before the enabling so that onEnable starts the
    // gestures again.
    camera->skipEnabling = false;
    camera->setEnabled(pressed);
    // After a drop the component is already enabled with its gestures off, and enabling it again
    // may change nothing, so they are switched on explicitly.
    if (pressed) camera->forceEnable();
  }
  if (!pressed) {
    if (BackStack* stack = backStack.get()) stack->goBack(this);
    else back();
  }
  switchBehaviours(pressed);
}

// Makes a drop act like a press, but sends the camera gliding to the baby instead of handing it to
// the user's gestures.
void ButtonRotation::doDragAction() {
  _inClickAction = true;
  if (ButtonInput* in = input.get()) in->clicked = true;
  if (MyButton* b = button.get()) b->pressIcon(true);
  if (ButtonInput* in = input.get()) in->skipNextDeselect = true;
  normalizeAction();
  if (CameraRotation* camera = cameraRotation.get()) {
    // Set before the enabling so that onEnable leaves the gestures off. The forceDisable below
    // covers a component that was already enabled with them on.
    camera->skipEnabling = true;
    camera->setEnabled(true);
    camera->forceDisable();
    camera->zoomBaby(zoomTime);
  }
  switchBehaviours(true);
}

// Does nothing unless the free look is on, so it can be called at any time.
void ButtonRotation::goBackIfActived() {
  if (!cameraRotation || !cameraRotation->actived()) return;
  if (!backStack) backStack = BackStack::getBackStack();
  if (BackStack* stack = backStack.get()) stack->goBack(this);
}

// Undoes a press or a drop: resets the view, stops the gestures, lifts the icon and restores both
// behaviour lists. The button's own state is restored even without a camera.
bool ButtonRotation::back() {
  CameraRotation* camera = cameraRotation.get();
  if (camera) {
    camera->resetRotation(resetTime);
    camera->forceDisable();
  }
  if (ButtonInput* in = input.get()) in->clicked = false;
  if (MyButton* b = button.get()) b->pressIcon(false);
  // Turning the active flag off also releases the bar's retraction hold.
  if (camera) camera->setActived(false);
  if (ButtonInput* in = input.get()) in->skipNextDeselect = false;
  game::switchBehaviours(behaviours, false);
  game::switchBehaviours(negativeBehaviours, true);
  return true;
}

// ---- ButtonRotationDrag, ButtonRotationOperation ----

void ButtonRotationDrag::describe(engine::TypeBuilder<ButtonRotationDrag>& b) {
  b.field("rotation", &ButtonRotationDrag::rotation);
}

void ButtonRotationDrag::act() {
  if (ButtonRotation* r = rotation.get()) r->doDragAction();
  else engine::Log::error("ButtonRotationDrag on " + object().path() + ": no rotation button; the drop does nothing");
}

void ButtonRotationOperation::describe(engine::TypeBuilder<ButtonRotationOperation>& b) {
  b.field("rotation", &ButtonRotationOperation::rotation);
}

// Hands this rotation button to every drag source at or below this object, replacing what each one
// had.
void ButtonRotationOperation::operate() {
  for (ButtonRotationDrag* d : object().getComponentsInChildren<ButtonRotationDrag>(true)) d->rotation = rotation;
}

// ---- ButtonRotationAccepter ----

void ButtonRotationAccepter::describe(engine::TypeBuilder<ButtonRotationAccepter>& b) {
  b.field("acceptingClicks", &ButtonRotationAccepter::acceptingClicks)
      .field("acceptingDrags", &ButtonRotationAccepter::acceptingDrags)
      .field("buttonRotation", &ButtonRotationAccepter::buttonRotation);
}

// Either condition is enough, and one set to Ignored never accepts, so with both Ignored, or with
// no button, the answer is false. With acceptingClicks at Actived a click action must be under
// way; at a value other than Actived and Ignored there must be none.
bool ButtonRotationAccepter::accepted() {
  if (!buttonRotation) buttonRotation = object().getComponent<ButtonRotation>();
  ButtonRotation* button = buttonRotation.get();
  if (!button) return false;
  return (acceptingClicks != Value::Ignored && button->inClickAction() == (acceptingClicks == Value::Actived)) ||
         (acceptingDrags != Value::Ignored && button->inDragAction() == (acceptingDrags == Value::Actived));
}

}  // namespace game
