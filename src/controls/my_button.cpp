/*
 * Drives the look, the touch rectangle and the inputs of a picture button. Positions come in as
 * pixels, are stored in the transform as screen fractions, and each change also refreshes the
 * padded rectangle in the drop area. The fade calls meet in doActivation, which settles the look
 * at once on an inactive object and otherwise starts the activation routine. Both ways finish in
 * endFade, as does a fade cut short by onDisable. transparency_ holds the alpha the fades work on,
 * and writeAlpha copies it to the picture.
 */
#include "controls/my_button.h"

#include "engine/world.h"
#include "input/input_controller.h"
#include "objects/drop_area.h"

namespace game {

// The casts pick the overloads without arguments, since setActive and setInactive also exist with
// a time.
void MyButton::describe(engine::TypeBuilder<MyButton>& b) {
  b.field("normalImage", &MyButton::normalImage)
      .field("pressedImage", &MyButton::pressedImage)
      .field("fadeTime", &MyButton::fadeTime)
      .field("inactiveTransparence", &MyButton::inactiveTransparence)
      .field("dragTransparence", &MyButton::dragTransparence)
      .field("sizeFactor", &MyButton::sizeFactor)
      .field("activable", &MyButton::activable)
      .field("padding", &MyButton::padding)
      .field("startActivated", &MyButton::startActivated)
      .field("copyButton", &MyButton::copyButton)
      .field("skipEnabling", &MyButton::skipEnabling)
      .field("disableOnAction", &MyButton::disableOnAction)
      .field("OnClick", &MyButton::OnClick)
      .method("resizeIcon", &MyButton::resizeIcon)
      .method("resizeTouchSizeIcon", &MyButton::resizeTouchSizeIcon)
      .method("forceSetupNow", &MyButton::forceSetupNow)
      .method("activate", &MyButton::activate)
      .method("hide", &MyButton::hide)
      .method("show", &MyButton::show)
      .method("inputEnabled", &MyButton::inputEnabled)
      .method("pressIcon", &MyButton::pressIcon)
      .method("unpressIcon", &MyButton::unpressIcon)
      .method("setActive", static_cast<void (MyButton::*)()>(&MyButton::setActive))
      .method("setInactive", static_cast<void (MyButton::*)()>(&MyButton::setInactive))
      .method("fastSetActive", &MyButton::fastSetActive)
      .method("fastSetInactive", &MyButton::fastSetInactive);
}

// The picture must be fetched before showImage, which does nothing without it.
void MyButton::awake() {
  picture_ = getComponent<engine::ScreenPicture>();
  showImage(false);
  dropArea_ = getComponent<DropAreaRect>();
  object().setActive(startActivated);
}

void MyButton::start() {
  // forceSetupNow clears firstTime_, so after an earlier call the copy is repeated here only if
  // the source button is itself active and enabled.
  if (firstTime_ || (copyButton && copyButton->isActiveAndEnabled())) forceSetupNow();
}

namespace {
engine::Vec2 screenSize(engine::World& w) {
  auto& app = w.app();
  return {static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
}
// Between the screen fractions of the transform and pixels; depth is kept.
engine::Vec3 toPixels(engine::World& w, engine::Vec3 p) {
  engine::Vec2 s = screenSize(w);
  return {p.x * s.x, p.y * s.y, p.z};
}
engine::Vec3 fromPixels(engine::World& w, engine::Vec3 p) {
  engine::Vec2 s = screenSize(w);
  return {p.x / s.x, p.y / s.y, p.z};
}
}  // namespace

engine::Vec3 MyButton::position() const { return toPixels(world(), transform().position()); }

// The drop area holds an absolute pixel rectangle, so a move made directly on the transform would
// leave it behind; moving through here keeps both together. On a screen 1000 pixels wide, x = 250
// is stored as 0.25.
void MyButton::setPosition(engine::Vec3 p) {
  transform().setPosition(fromPixels(world(), p));
  updateTouchRect();
}

engine::Vec3 MyButton::localPosition() const { return toPixels(world(), transform().localPosition()); }

void MyButton::setLocalPosition(engine::Vec3 p) {
  transform().setLocalPosition(fromPixels(world(), p));
  updateTouchRect();
}

engine::Rect MyButton::size() const {
  engine::ScreenPicture* pic = picture_.get();
  return pic ? pic->pixelInset : engine::Rect{};
}

engine::Rect MyButton::area() const {
  engine::Vec3 p = position();
  return {p.x + touchSize_.x, p.y + touchSize_.y, touchSize_.width, touchSize_.height};
}

void MyButton::resizeIcon(engine::Rect r) {
  // The rectangle is kept unscaled so that a button copying it applies its own sizeFactor: a width
  // of 100 shows as 200 here with factor 2, and as 100 on a copy with factor 1.
  iconSize_ = r;
  if (engine::ScreenPicture* pic = picture_.get())
    pic->pixelInset = {r.x * sizeFactor, r.y * sizeFactor, r.width * sizeFactor, r.height * sizeFactor};
}

void MyButton::resizeTouchSizeIcon(engine::Rect r) {
  touchSize_ = r;
  updateTouchRect();
}

void MyButton::forceSetupNow() {
  // Takes the rectangles the other button holds at this moment; its own setup is not triggered
  // first.
  if (MyButton* other = copyButton.get()) {
    resizeTouchSizeIcon(other->touchSize_);
    resizeIcon(other->iconSize_);
  }
  firstTime_ = false;
}

// The drop area gets the touch rectangle at the button's position, enlarged by `padding` about its centre.
void MyButton::updateTouchRect() {
  // Looked up here as well as in awake, so a rectangle or position set earlier still reaches the
  // drop area.
  if (!dropArea_) dropArea_ = getComponent<DropAreaRect>();
  DropAreaRect* d = dropArea_.get();
  if (!d) return;
  engine::Rect a = area();
  // The size is derived afresh from touchSize_, so repeated updates do not pile up padding. With
  // padding 0.1, a 100 x 50 rectangle becomes 110 x 55, reaching 5 pixels further left and right
  // and 2.5 further up and down.
  float w = a.width * (1 + padding), h = a.height * (1 + padding);
  engine::Vec2 c = a.center();
  d->rect = {c.x - w / 2, c.y - h / 2, w, h};
}

void MyButton::showImage(bool pressedLook) {
  if (engine::ScreenPicture* pic = picture_.get()) pic->texture = pressedLook ? pressedImage : normalImage;
}

void MyButton::pressIcon(bool press) {
  pressed = press;
  showImage(press);
  // Runs on release as well as on press, and nothing in this class switches these behaviours back
  // on.
  for (auto& b : disableOnAction)
    if (engine::Behaviour* behaviour = b.get()) behaviour->setEnabled(false);
}

// Changes the picture only: `pressed` keeps its value and disableOnAction is not touched.
void MyButton::unpressIcon() { showImage(false); }

void MyButton::activate(bool a) { object().setActive(a); }

void MyButton::hide(bool h) {
  if (engine::ScreenPicture* pic = picture_.get()) pic->setEnabled(!h);
}

void MyButton::inputEnabled(bool enable) {
  for (InputController* c : object().getComponents<InputController>()) {
    bool skipped = false;
    for (auto& s : skipEnabling) skipped = skipped || s.get() == c;
    if (!skipped) c->setEnabled(enable);
  }
}

void MyButton::setSkipTransparence(bool skip) {
  skipTransparence_ = skip;
  // Fades go on updating transparency_ while writing is skipped, so the picture catches up here.
  // Before the first fade the value is only a default and would overwrite the picture's own alpha.
  if (!skip && transparencyKnown_) writeAlpha();
}

void MyButton::writeAlpha() {
  if (skipTransparence_) return;
  if (engine::ScreenPicture* pic = picture_.get()) pic->color.a = transparency_;
}

void MyButton::doActivation(bool toActive, float time, bool inactiveKind) {
  // An earlier fade is stopped first, or two routines would step the same transparency_ in
  // opposite directions. It can no longer clear fading_ itself, so that is done here.
  stopAllRoutines();
  fading_ = false;
  // The dragged look keeps its inputs enabled.
  if (!toActive && inactiveKind) inputEnabled(false);
  if (!object().activeInHierarchy()) {
    // Nothing runs on an inactive button: it takes the resting look at once.
    endFade(toActive, toActive ? 0.5f : (inactiveKind ? inactiveTransparence : dragTransparence) * 0.5f);
    return;
  }
  startRoutine("doActivation", activation(toActive, time, inactiveKind));
}

// The first pass runs in the calling frame. The step is applied to the alpha scale as it is, so the last
// step may pass the target for one frame (a fast fade writes -0.5 or 1.25 before it settles).
engine::Routine MyButton::activation(bool toActive, float time, bool inactiveKind) {
  float kind = inactiveKind ? inactiveTransparence : dragTransparence;
  // The first fade starts from the alpha the picture already has; later ones continue from the
  // value held here, even if the last fade was interrupted.
  if (!transparencyKnown_) {
    engine::ScreenPicture* pic = picture_.get();
    transparency_ = pic ? pic->color.a : 0.5f;
    transparencyKnown_ = true;
  }
  float target = toActive ? 0.5f : kind * 0.5f;
  // Kept in members so that onDisable can finish this fade without the routine.
  fading_ = true;
  fadeToActive_ = toActive;
  fadeTarget_ = target;
  for (;;) {
    // `time` is the time for a change of 1 on the alpha scale. With time 0.5 and frames of 0.02 s
    // the step is 0.04, so going from 0.5 to 0.25 takes seven steps, down to 0.22, before endFade
    // sets 0.25. A time of 0 gives a step of 1, which passes the target at once.
    float step = time > 0 ? static_cast<float>(world().deltaTime()) / time : 1.0f;
    // Tested before stepping, so a button already at its target finishes in the calling frame.
    if (toActive ? transparency_ >= target : transparency_ <= target) break;
    transparency_ += toActive ? step : -step;
    writeAlpha();
    co_yield nullptr;
  }
  endFade(toActive, target);
}

void MyButton::endFade(bool toActive, float target) {
  fading_ = false;
  transparency_ = target;
  transparencyKnown_ = true;
  // Applies to the end of a drag too, as stopDrag also fades to the active look.
  if (toActive) inputEnabled(true);
  writeAlpha();
  endActivation = true;
}

void MyButton::onDisable() {
  // Without a running fade, disabling leaves the alpha and endActivation as they are.
  if (!fading_) return;
  stopAllRoutines();
  endFade(fadeToActive_, fadeTarget_);
}

}  // namespace game
