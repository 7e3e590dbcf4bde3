#include "controls/push_button.h"

#include <algorithm>

#include "engine/world.h"
#include "objects/drop_area.h"
#include "scene/switches.h"

namespace game {

void PushButtonBase::describe(engine::TypeBuilder<PushButtonBase>& b) {
  b.field("resizeFactor", &PushButtonBase::resizeFactor)
      .field("resizeTime", &PushButtonBase::resizeTime)
      .field("leftPad", &PushButtonBase::leftPad)
      .field("topPad", &PushButtonBase::topPad)
      .field("rightPad", &PushButtonBase::rightPad)
      .field("bottomPad", &PushButtonBase::bottomPad)
      .field("referenceCamera", &PushButtonBase::referenceCamera)
      .field("scalePadWithHeight", &PushButtonBase::scalePadWithHeight)
      .method("generateRectMessage", &PushButtonBase::generateRectMessage);
}

void PushButtonBase::storeRect(engine::Rect r) {
  touchRect_ = r;
  if (!dropArea_) dropArea_ = getComponent<DropAreaRect>();
  if (DropAreaRect* d = dropArea_.get()) d->rect = r;
}

namespace {
constexpr const char* kPressRoutine = "doAnimation";
constexpr const char* kFadeRoutine = "fade";
}  // namespace

void PushButtonBase::drag(const FollowingGesture::DragInfo& info) {
  if (!info.ping) dragStep(info.endPos, info.start, info.stop);
}

void PushButtonBase::dragStep(engine::Vec2 endPosition, bool first, bool last) {
  bool on = onButton(endPosition);
  if (first || last || on != growing_) {
    growing_ = on;
    // Only the press animation: a fade of the button runs on, or its fade state would never end.
    stopRoutine(kPressRoutine);
    if (object().activeInHierarchy()) startRoutine(kPressRoutine, pressAnimation(on && !last));
  }
  if (last && on) sendMessage("ActionSelected");
}

// ---- PushableGUI ----

void PushableGUI::describe(engine::TypeBuilder<PushableGUI>& b) {
  b.field("selfSufficient", &PushableGUI::selfSufficient)
      .field("showTime", &PushableGUI::showTime)
      .field("enableWithObject", &PushableGUI::enableWithObject)
      .field("enableWithObjectFast", &PushableGUI::enableWithObjectFast)
      .field("nextShowTime", &PushableGUI::nextShowTime)
      .field("nextShowCount", &PushableGUI::nextShowCount)
      .field("dontShow", &PushableGUI::dontShow)
      .method("setupPushable", &PushableGUI::setupPushable)
      .method("viewerChanged", &PushableGUI::viewerChanged);
}

void PushableGUI::awake() {
  restScale_ = transform().localScale();
  picture_ = getComponent<engine::ScreenPicture>();
}

void PushableGUI::setupPushable() { restScale_ = transform().localScale(); }

// Enabling while a disable fade runs is either the disable hook keeping the button up for its fade, or a
// request to have the button back: that one is kept for the end of the fade.
void PushableGUI::onEnable() {
  if (keepingUp_) {
    keepingUp_ = false;
    if (fading_) return;
  } else if (fading_) {
    enableAfterFade_ = true;
    return;
  }
  if (dontShow) return refuse();
  show();
}

void PushableGUI::show() {
  generateRect(false);
  if (selfSufficient && !showAtOnce_) startFade(true);
  showAtOnce_ = false;
}

// dontShow turns the enabling down: the button goes at once, without the disable fade (which would first
// flash it at full strength).
void PushableGUI::refuse() {
  if (selfSufficient) {
    switchBehaviours(enableWithObject, false);
    switchBehaviours(enableWithObjectFast, false);
    setAlpha(0);
    if (engine::ScreenPicture* p = picture_.get()) p->setEnabled(false);
  }
  refusing_ = true;
  setEnabled(false);
}

// The button stays enabled for the length of its fade out; the fade disables it at its end.
void PushableGUI::onDisable() {
  if (refusing_) {
    refusing_ = false;
    return;
  }
  if (fading_) {
    enableAfterFade_ = false;  // a disable request cancels an earlier request to come back
    // The fade's routine ends with the object: finish the fade now.
    if (!object().activeInHierarchy()) endFadeOut();
    return;
  }
  fading_ = true;
  setEnabled(true);
  if (!isActiveAndEnabled()) {
    showAtOnce_ = true;
    fading_ = false;
    return;
  }
  keepingUp_ = true;  // the enable hook runs right after this one
  if (selfSufficient) startFade(false);
  else fading_ = false;
}

void PushableGUI::viewerChanged(bool opening) {
  if (opening) {
    enabledBeforeViewer_ = fading_ ? enableAfterFade_ : enabled();
    setEnabled(false);
    enableAfterFade_ = false;
    return;
  }
  // A button still fading out since the opening comes back when its fade is over.
  if (enabledBeforeViewer_ && fading_) enableAfterFade_ = true;
  setEnabled(enabledBeforeViewer_);
}

void PushableGUI::startFade(bool in) {
  stopRoutine(kFadeRoutine);
  startRoutine(kFadeRoutine, fadeRoutine(in));
}

engine::Routine PushableGUI::fadeRoutine(bool in) {
  float duration = showTime;
  if (nextShowCount > 0) {
    duration = nextShowTime;
    nextShowCount = std::max(0.0f, nextShowCount - 1);
  }
  if (in) {
    if (engine::ScreenPicture* p = picture_.get()) p->setEnabled(true);
    switchBehaviours(enableWithObjectFast, true);
  } else {
    switchBehaviours(enableWithObject, false);
    switchBehaviours(enableWithObjectFast, false);
  }
  // The alpha follows showTime even when the duration is nextShowTime.
  for (float elapsed = 0; elapsed < duration; elapsed += static_cast<float>(world().deltaTime())) {
    float a = showTime > 0 ? std::clamp(elapsed / showTime, 0.0f, 1.0f) : 1.0f;
    setAlpha(in ? a : 1 - a);
    co_yield nullptr;
  }
  if (in) {
    setAlpha(1);
    switchBehaviours(enableWithObject, true);
  } else {
    endFadeOut();
  }
}

// The end of a fade out: the picture goes and the component is disabled, unless the button was asked back
// meanwhile; then it shows again.
void PushableGUI::endFadeOut() {
  setAlpha(0);
  if (engine::ScreenPicture* p = picture_.get()) p->setEnabled(false);
  if (enableAfterFade_) {
    enableAfterFade_ = false;
    fading_ = false;
    if (!isActiveAndEnabled()) return;  // the enable hook shows it when the object is back
    if (dontShow) return refuse();
    return show();
  }
  setEnabled(false);  // still fading: the disable hook lets it be
  fading_ = false;
}

float PushableGUI::alpha() const {
  engine::ScreenPicture* p = picture_.get();
  return p ? p->color.a * 2 : 0;
}

void PushableGUI::setAlpha(float value) {
  if (engine::ScreenPicture* p = picture_.get()) p->color.a = value * 0.5f;
}

void PushableGUI::generateRect(bool fast) {
  updated_ = true;
  engine::ScreenPicture* pic = picture_.get();
  engine::Camera* cam = referenceCamera ? referenceCamera.get() : engine::Camera::main(world());
  if (pic && cam) {
    bool was = pic->enabled();
    pic->setEnabled(true);
    engine::Rect r = pic->screenRect(*cam);
    pic->setEnabled(was);
    float k = scalePadWithHeight != 0 ? world().app().screenHeight / scalePadWithHeight : 1.0f;
    storeRect(engine::Rect::fromMinMax(r.xMin() - k * leftPad, r.yMin() - k * topPad, r.xMax() + k * rightPad,
                                       r.yMax() + k * bottomPad));
  }
  if (!fast && object().activeInHierarchy()) startRoutine("regenerate", regenerateNextFrame());
}

engine::Routine PushableGUI::regenerateNextFrame() {
  co_yield nullptr;
  generateRect(true);
}

engine::Routine PushableGUI::pressAnimation(bool grow) {
  for (;;) {
    co_yield nullptr;
    float step = resizeTime > 0 ? static_cast<float>(world().deltaTime()) / resizeTime * resizeFactor : resizeFactor;
    size = engine::maths::clamp(size + (grow ? step : -step), 1.0f, 1 + resizeFactor);
    transform().setLocalScale(restScale_ * size);
    if (size == (grow ? 1 + resizeFactor : 1.0f)) co_return;
  }
}

// ---- resizeText ----

void resizeText::describe(engine::TypeBuilder<resizeText>& b) {
  b.field("scalePadWithWidth", &resizeText::scalePadWithWidth)
      .field("maximumWidthRatio", &resizeText::maximumWidthRatio)
      .field("baseImage", &resizeText::baseImage)
      .field("pressedImage", &resizeText::pressedImage)
      .field("baseSprite", &resizeText::baseSprite)
      .field("pressedSprite", &resizeText::pressedSprite)
      .field("backMesh", &resizeText::backMesh)
      .field("backImage", &resizeText::backImage)
      .field("updateMesh", &resizeText::updateMesh)
      .field("updateImage", &resizeText::updateImage)
      .field("dontUnselect", &resizeText::dontUnselect)
      .field("dropArea", &resizeText::dropArea)
      .method("generateRect", &resizeText::generateRect);
}

void resizeText::generateRect(bool fast) {
  if (!dropArea_) dropArea_ = getComponent<DropAreaRect>();
  if (!dropArea_) return;
  updated_ = true;
  regenerate_ = false;
  auto* renderer = getComponent<engine::Renderer>();
  engine::Camera* cam = referenceCamera ? referenceCamera.get() : engine::Camera::main(world());
  if (renderer && cam) {
    bool was = renderer->enabled();
    renderer->setEnabled(true);
    engine::Bounds bounds = renderer->bounds();
    renderer->setEnabled(was);
    engine::Vec3 lo = cam->worldToScreenPoint(bounds.min());
    engine::Vec3 hi = cam->worldToScreenPoint(bounds.max());
    const auto& app = world().app();
    float ratio = std::min(static_cast<float>(app.screenWidth / std::max(1, app.screenHeight)), maximumWidthRatio);
    float byHeight = scalePadWithHeight != 0 ? app.screenHeight / scalePadWithHeight : 0;
    float byWidth = scalePadWithWidth != 0 ? ratio * app.screenWidth / scalePadWithWidth : 0;
    float k = 1;
    if (scalePadWithHeight != 0 && scalePadWithWidth != 0) k = std::min(byHeight, byWidth);
    else if (scalePadWithHeight != 0) k = byHeight;
    else if (scalePadWithWidth != 0) k = byWidth;
    storeRect(engine::Rect::fromMinMax(std::min(lo.x, hi.x) - k * leftPad, std::min(lo.y, hi.y) - k * topPad,
                                       std::max(lo.x, hi.x) + k * rightPad, std::max(lo.y, hi.y) + k * bottomPad));
  }
  if (!fast && isActiveAndEnabled()) regenerate_ = true;
}

void resizeText::update() {
  if (regenerate_) generateRect(true);
}

bool resizeText::onButton(engine::Vec2 point) const {
  if (DropArea* area = dropArea.get()) return area->drop(point) != nullptr;
  return touchRect_.contains(point);
}

void resizeText::changeTexture(bool selected, bool fast) {
  bool pressedLook = selected || (fast && dontUnselect);
  if (engine::Renderer* back = backMesh.get(); back && updateMesh)
    back->material()->setMainTexture(pressedLook ? pressedImage : baseImage);
  if (engine::Image* back = backImage.get(); back && updateImage)
    back->sprite = pressedLook ? pressedSprite : baseSprite;
}

engine::Routine resizeText::pressAnimation(bool grow) {
  changeTexture(grow, true);
  if (resizeFactor == 0) co_return;
  for (;;) {
    co_yield nullptr;
    engine::Vec3 s = transform().localScale();
    float step = resizeTime > 0 ? static_cast<float>(world().deltaTime()) / resizeTime * resizeFactor : resizeFactor;
    float x = engine::maths::clamp(s.x + (grow ? step : -step), 1.0f, 1 + resizeFactor);
    transform().setLocalScale({x, x, s.z});
    if (x == (grow ? 1 + resizeFactor : 1.0f)) co_return;
  }
}

}  // namespace game
