/*
 * Turns drags, pinches and timeouts into picture movement, zoom steps and fades. echographyInput
 * moves a target against a start position and picks one of three zoom steps from a pinch, while
 * its logo fades out during input and returns afterwards. InputFeto does similar work through
 * shared recognisers, scaling its own object and holding it over a reference box. The foetus
 * classes form a chain: foetus1 starts the videos and hands the first to foetus2, which goes on
 * when that video reaches its loop point or has progressed too little by a deadline; foetus3 fades
 * texts in.
 */
#include "minigames/pregnancy.h"

#include <algorithm>
#include <cmath>

#include "engine/device/input.h"
#include "engine/log.h"
#include "engine/render/screen_picture.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"
#include "input/input_object.h"

namespace game {

// ---- echographyInput ----

void echographyInput::describe(engine::TypeBuilder<echographyInput>& b) {
  b.field("logo", &echographyInput::logo)
      .field("glow", &echographyInput::glow)
      .field("clip", &echographyInput::clip)
      .field("hideShowTime", &echographyInput::hideShowTime)
      .field("hiddenTime", &echographyInput::hiddenTime)
      .field("reference", &echographyInput::reference)
      .field("marks", &echographyInput::marks)
      .field("dragging", &echographyInput::dragging)
      .field("dragLimit", &echographyInput::dragLimit)
      .field("zoomPowers", &echographyInput::zoomPowers)
      .field("zoomTouchPower", &echographyInput::zoomTouchPower)
      .field("currentZoom", &echographyInput::currentZoom)
      .field("materials", &echographyInput::materials)
      .method("animateLogo", &echographyInput::animateLogo)
      .routine("doLogoAnimation", &echographyInput::doLogoAnimation);
}

void echographyInput::enableInput(bool on) {
  if (auto* input = getComponent<InputObject>()) input->setEnabled(on);
}

namespace {
// The entry of a per-step list, or the last one when the list is shorter; null for an empty list.
template <class T>
const T* perStep(const std::vector<T>& list, int step) {
  if (list.empty()) return nullptr;
  return &list[std::clamp<size_t>(static_cast<size_t>(std::max(step, 0)), 0, list.size() - 1)];
}
}  // namespace

// Limits are half-widths around the local origin and depend on the zoom step, so a position that
// was allowed at one step may be outside at another. With no target or no limits nothing moves.
void echographyInput::clampDragging() {
  engine::Object* target = dragging.get();
  const engine::Vec2* limit = perStep(dragLimit, currentZoom);
  if (!target || !limit) return;
  engine::Vec3 p = target->transform().localPosition();
  p.x = std::clamp(p.x, -limit->x, limit->x);
  p.y = std::clamp(p.y, -limit->y, limit->y);
  target->transform().setLocalPosition(p);
}

void echographyInput::drag(const DragGesture::DragInfo& info) {
  if (info.ping) return;
  engine::Object* target = dragging.get();
  // The position is recorded once per gesture. Later events apply their delta to this record and
  // not to the current position, so the clamping of one event does not build up into the next.
  if (info.start && target) position = target->transform().localPosition();
  // Called before the checks below, so the logo reacts even when there is nothing to drag.
  animateLogo(info.stop);
  const engine::Renderer* picture = reference.get();
  const engine::Camera* camera = getComponent<engine::Camera>();
  const engine::Vec2* limit = perStep(dragLimit, currentZoom);
  if (!target || !picture || !camera || !limit) return;
  engine::Bounds bounds = picture->bounds();
  engine::Vec3 lo = bounds.min(), hi = bounds.max();
  engine::Vec3 a = camera->worldToScreenPoint(lo), c = camera->worldToScreenPoint(hi);
  float screen = glm::length(engine::Vec2(c.x - a.x, c.y - a.y));
  if (screen <= 0) return;  // the picture is not in view: no scale to move it by
  // This is the number of world units per screen pixel, taken over the picture's diagonal. A
  // diagonal of 10 units seen over 500 pixels gives 0.02, so a drag of 100 pixels shifts the
  // target by 2.
  float w = glm::length(hi - lo) / screen;
  engine::Vec2 d = info.delta();
  engine::Vec3 p = target->transform().localPosition();
  p.x = std::clamp(position.x - d.x * w, -limit->x, limit->x);
  p.y = std::clamp(position.y + d.y * w, -limit->y, limit->y);
  target->transform().setLocalPosition(p);
}

void echographyInput::rotoScale(const TwoFingersGestures::RotoScaleInfo& info) {
  // The pinch is measured from the step at which it began. Using currentZoom on each event would
  // add the same size change again and again.
  if (info.start) zoom = currentZoom;
  animateLogo(info.stop);
  const float s = info.deltaSize;
  // Shrinking is multiplied by the power and growing is divided by it. With a power of 2, a size
  // of 0.5 from step 2 gives 2 - 1 = 1, and a size of 3 from step 0 gives 0 + 2 / 2 = 1.
  const float v = s < 1 ? zoom + (s - 1) * zoomTouchPower : zoom + (s - 1) / zoomTouchPower;
  // Rounding makes the zoom move in whole steps; the clamp keeps it within 0 to 2 however far the
  // fingers spread.
  currentZoom = std::clamp(static_cast<int>(std::nearbyint(v)), 0, 2);
  if (auto* camera = getComponent<engine::Camera>())
    if (const float* fov = perStep(zoomPowers, currentZoom)) camera->fieldOfView = *fov;
  if (engine::Renderer* m = marks.get())
    if (auto* material = perStep(materials, currentZoom)) m->setMaterial(*material);
  // Comes after the new step is set, because the limit is looked up by currentZoom.
  clampDragging();
}

// Gestures call this on every event. While the logo is hidden or fading out, further calls return
// early, as restarting the routine each time would be needless. The end of a gesture always
// restarts it.
void echographyInput::animateLogo(bool end) {
  if (!end && hidden) return;
  stopAllRoutines();
  hidden = !end;
  startRoutine("doLogoAnimation", doLogoAnimation(end));
}

engine::Routine echographyInput::doLogoAnimation(bool end) {
  if (engine::Animation* a = clip.get()) a->stop();
  auto colorOf = [](engine::Renderer* r) { return r ? r->material()->color() : engine::Color::white; };
  // The fade starts from the current colours, so a routine that replaces an interrupted one
  // continues without a jump.
  engine::Color logoColor = colorOf(logo.get()), glowColor = colorOf(glow.get());
  auto apply = [&] {
    if (engine::Renderer* r = logo.get()) r->material()->setColor(logoColor);
    if (engine::Renderer* r = glow.get()) r->material()->setColor(glowColor);
  };
  for (;;) {
    // The share of a full fade that this frame covers. A duration of zero or less gives 1, which
    // completes the fade in one pass.
    const float s = hideShowTime > 0 ? static_cast<float>(world().deltaTime()) / hideShowTime : 1.0f;
    // The glow falls in proportion so that both reach 0 together; a logo already away takes the glow
    // with it (the ratio would be 0/0).
    glowColor.a = logoColor.a > 0 ? glowColor.a - s * (glowColor.a / logoColor.a) : 0;
    // Changed after the glow, whose ratio needs the old value. With logo 0.8, glow 0.4 and s 0.2,
    // the glow loses 0.2 * 0.5 = 0.1 and becomes 0.3 while the logo becomes 0.6, so the ratio
    // stays one half.
    logoColor.a = std::clamp(logoColor.a - s, 0.0f, 1.0f);
    glowColor.a = std::clamp(glowColor.a, 0.0f, 1.0f);
    if (logoColor.a <= 0) glowColor.a = 0;
    apply();
    if (logoColor.a <= 0) break;
    co_yield nullptr;
  }
  // During a gesture the routine stops here with both hidden; the call made at the gesture's end
  // brings the logo back.
  if (!end) co_return;
  co_yield engine::WaitSeconds{hiddenTime};
  // Only the logo's alpha rises here. The glow is written back at 0, and the clip starts once the
  // logo is fully opaque.
  for (;;) {
    const float s = hideShowTime > 0 ? static_cast<float>(world().deltaTime()) / hideShowTime : 1.0f;
    logoColor.a = std::min(1.0f, logoColor.a + s);
    apply();
    if (logoColor.a >= 1) break;
    co_yield nullptr;
  }
  if (engine::Animation* a = clip.get()) a->play();
}

// ---- InputFeto ----

void InputFeto::describe(engine::TypeBuilder<InputFeto>& b) {
  b.field("referenceBoxMovement", &InputFeto::referenceBoxMovement)
      .field("inStepThreshold", &InputFeto::inStepThreshold)
      .field("outStepThreshold", &InputFeto::outStepThreshold)
      .field("panMultiplier", &InputFeto::panMultiplier)
      .field("scalePerStep", &InputFeto::scalePerStep)
      .field("materialsPerStep", &InputFeto::materialsPerStep)
      .field("indicatorsRenderer", &InputFeto::indicatorsRenderer)
      .field("dpi", &InputFeto::dpi)
      .field("logoAnimator", &InputFeto::logoAnimator)
      .field("hideLogoTrigger", &InputFeto::hideLogoTrigger)
      .field("showLogoTrigger", &InputFeto::showLogoTrigger)
      .field("CanHideLogo", &InputFeto::CanHideLogo)
      .field("timeToShowTriggerAgain", &InputFeto::timeToShowTriggerAgain)
      .method("CanHideLogo", &InputFeto::setCanHideLogo);
}

void InputFeto::start() {
  selfCollider = getComponent<engine::BoxCollider2D>();
  scaleGesture = std::make_shared<engine::ScaleRecognizer>();
  panGesture = std::make_shared<engine::PanRecognizer>();
  // The callbacks capture this component's plain pointer, which is why onDestroy has to take both
  // recognisers out of the shared service.
  scaleGesture->stateUpdated = [this](engine::GestureRecognizer& r) { ScaleGestureCallback(r); };
  panGesture->stateUpdated = [this](engine::GestureRecognizer& r) { PanGestureCallback(r); };
  auto& library = world().service<engine::GestureRecognizers>();
  library.add(scaleGesture);
  library.add(panGesture);
  // A negative dpi leaves the service's own value in place. Otherwise the setting applies to the
  // shared service, not just to this component.
  if (dpi >= 0) library.defaultDpi = static_cast<float>(dpi);
  startRoutine("logoLoop", logoLoop());
}

void InputFeto::onDestroy() {
  destroyed = true;
  // The recognisers outlive nobody: the shared instance must not call back into a destroyed component.
  auto& library = world().service<engine::GestureRecognizers>();
  if (scaleGesture) library.remove(scaleGesture.get());
  if (panGesture) library.remove(panGesture.get());
}

bool InputFeto::IsTouching() {
  auto& input = world().service<engine::Input>();
  currentTouch = input.touchCount() > 0 || input.getMouseButton(0) || input.getMouseButton(1);
  return currentTouch;
}

// First waits out a touch that is already down, then waits for a new one, so the logo is not
// hidden by a finger left from before.
engine::Routine InputFeto::logoLoop() {
  while (IsTouching()) co_yield nullptr;
  while (!IsTouching()) co_yield nullptr;
  for (;;) {
    if (engine::Animator* a = logoAnimator.get()) a->setTrigger(hideLogoTrigger);
    while (IsTouching() || !CanHideLogo) co_yield nullptr;
    // The time is taken once, at the first release. With a delay of 3 and a release at 10, a touch
    // from 11 to 12 still allows the logo at 13, while one from 12 to 15 holds it back until 15.
    const double lifted = world().time();
    while (world().time() - lifted < timeToShowTriggerAgain || !CanHideLogo || IsTouching()) co_yield nullptr;
    if (engine::Animator* a = logoAnimator.get()) a->setTrigger(showLogoTrigger);
    while (!IsTouching()) co_yield nullptr;
  }
}

void InputFeto::ScaleGestureCallback(engine::GestureRecognizer& r) {
  auto& scale = static_cast<engine::ScaleRecognizer&>(r);
  if (r.state() == engine::RecognizerState::Began) {
    // The recogniser begins once the fingers have moved past its threshold: that first factor counts.
    stepIncrement = 1;
    scaleUpdate(scale.deltaScale);
  } else if (r.state() == engine::RecognizerState::Executing) {
    scaleUpdate(scale.deltaScale);
  }
}

// Factors are multiplied until they cross a threshold. With an inward threshold of 1.5, factors of
// 1.2 and 1.3 make 1.56 and raise the step by one; the product then restarts at 1. One call
// changes at most one step. At the top or bottom step the product is not reset, so further
// movement outward must be undone before the step changes back within the same gesture.
void InputFeto::scaleUpdate(float factor) {
  stepIncrement *= factor;
  if (stepIncrement >= inStepThreshold && stepCounter < 2) ++stepCounter;
  else if (stepIncrement <= outStepThreshold && stepCounter >= 1) --stepCounter;
  else return;
  stepIncrement = 1;
  if (const float* s = perStep(scalePerStep, stepCounter)) transform().setLocalScale({*s, *s, 1});
  if (engine::Renderer* r = indicatorsRenderer.get())
    if (auto* m = perStep(materialsPerStep, stepCounter)) r->setMaterial(*m);
  // A zero move still applies the bounds, which pulls the picture back if the new scale left an
  // edge inside the box.
  move(0, 0);
}

void InputFeto::PanGestureCallback(engine::GestureRecognizer& r) {
  if (destroyed) return;
  if (r.state() != engine::RecognizerState::Began && r.state() != engine::RecognizerState::Executing) return;
  const engine::Vec3 lossy = transform().lossyScale();
  // The factor is recomputed only when the scale or the multiplier has changed, or on the first
  // pan.
  if (!oldLossyScale || !oldPanMultiplier || *oldLossyScale != lossy || *oldPanMultiplier != panMultiplier) {
    oldLossyScale = lossy;
    oldPanMultiplier = panMultiplier;
    const float length = glm::length(engine::Vec2(lossy.x, lossy.y));
    // A larger scale gives a smaller movement: multiplier 1 with a scale of (3, 4) has length 5
    // and gives 0.2. A zero scale gives 0, so the pan does nothing.
    panFactor = length > 0 ? panMultiplier / length : 0;
  }
  engine::Vec2 d = static_cast<engine::PanRecognizer&>(r).deltaTranslation;
  move(d.x * panFactor, d.y * panFactor);
}

namespace {
// Below the lower bound gives the lower bound, else above the upper bound gives the upper one: a window
// larger than the picture (lower above upper) keeps the picture at its lower bound, never undefined.
float hold(float v, float lower, float upper) {
  if (v < lower) return lower;
  if (v > upper) return upper;
  return v;
}
}  // namespace

void InputFeto::move(float mx, float my) {
  const engine::BoxCollider2D* window = referenceBoxMovement.get();
  const engine::BoxCollider2D* self = selfCollider.get();
  if (window && self) {
    const engine::Bounds b = window->bounds(), p = self->bounds();
    // The bounds keep the picture covering the box. A box from -5 to 5 and a picture from -8 to 8
    // allow moves from -3 to 3. If the picture lies at -2 to 14, the range is -9 to -3, so even a
    // move of 0 becomes -3. Without both colliders the move is unlimited.
    mx = hold(mx, b.max().x - p.max().x, b.min().x - p.min().x);
    my = hold(my, b.max().y - p.max().y, b.min().y - p.min().y);
  }
  transform().setPosition(transform().position() + engine::Vec3(mx, my, 0));
}

// ---- the foetus sequence ----

void foetus1::describe(engine::TypeBuilder<foetus1>& b) {
  b.field("movies", &foetus1::movies)
      .field("animations", &foetus1::animations)
      .field("next", &foetus1::next)
      .method("endFoetus1", &foetus1::endFoetus1);
}

void foetus1::endFoetus1() {
  for (auto& a : animations)
    if (engine::Animation* clipAnimation = a.get()) clipAnimation->play();
  for (auto& m : movies)
    if (engine::VideoPlayer* player = m.get()) player->object().setActive(true);
  // The animations and videos have already been started at this point, so a missing next step
  // stops only the handover.
  foetus2* second = next.get();
  if (!second) {
    engine::Log::error("foetus1 on \"" + object().name() + "\": no next step to hand the videos to");
    return;
  }
  // Only the first video decides when the sequence goes on. With no videos null is passed, which
  // check accepts.
  second->check(movies.empty() ? nullptr : movies[0].get());
}

void foetus2::describe(engine::TypeBuilder<foetus2>& b) {
  b.field("videoCamera", &foetus2::videoCamera)
      .field("nextAnimations", &foetus2::nextAnimations)
      .field("maximumTime", &foetus2::maximumTime)
      .field("minimimProgression", &foetus2::minimimProgression)
      .method("OnFinished", &foetus2::OnFinished);
}

void foetus2::check(engine::VideoPlayer* movie) {
  // A repeated check must drop the earlier subscription first, since listener_ can remember only
  // one.
  if (engine::VideoPlayer* old = movie_.get()) old->loopPointReached.remove(listener_);
  movie_ = movie;
  finished = false;
  if (movie) listener_ = movie->loopPointReached.add([this](engine::VideoPlayer&) { OnFinished(); });
  // Without a video there is nothing to wait for: the check's timeout goes on with the sequence.
  startRoutine("check", checking(movie));
}

// The video is held as a reference across the wait, so one destroyed in the meantime reads as null
// and counts as progress 0.
engine::Routine foetus2::checking(engine::Ref<engine::VideoPlayer> movie) {
  co_yield engine::WaitSeconds{maximumTime};
  engine::VideoPlayer* player = movie.get();
  const double progress = player ? std::floor(player->progress()) : 0;
  // Progress is rounded down before the comparison: with a minimum of 0, a value of 0.9 becomes 0
  // and ends the step, while 1.2 becomes 1 and leaves the ending to the loop point.
  if (!(progress > minimimProgression)) OnFinished();
}

void foetus2::OnFinished() {
  // The loop point and the timeout can both arrive here; the flag lets the first one through and
  // keeps the next animations from being started twice. Only check clears it.
  if (finished) return;
  finished = true;
  stopRoutine("check");
  if (engine::VideoPlayer* m = movie_.get()) m->loopPointReached.remove(listener_);
  movie_ = nullptr;
  object().setActive(false);
  for (auto& a : nextAnimations)
    if (engine::Animation* clipAnimation = a.get()) clipAnimation->play();
  if (engine::Camera* camera = videoCamera.get()) camera->clearFlags = engine::CameraClearFlags::Nothing;
}

void foetus2::onDestroy() {
  // The subscription captures this component's pointer, so it must not outlast it if the step is
  // destroyed before finishing.
  if (engine::VideoPlayer* m = movie_.get()) m->loopPointReached.remove(listener_);
}

void foetus3::describe(engine::TypeBuilder<foetus3>& b) {
  b.field("deltaTime", &foetus3::deltaTime)
      .method("startAnimation", &foetus3::startAnimation)
      .routine("animate", &foetus3::animate);
}

void foetus3::startAnimation() { startRoutine("animate", animate()); }

engine::Routine foetus3::animate() {
  // Screen-space texts: the screen texts and the canvas texts among the children.
  std::vector<engine::Ref<engine::ScreenText>> screenTexts;
  // References are kept because the fade spans several frames; a text destroyed meanwhile is
  // skipped.
  std::vector<engine::Ref<engine::RichText>> canvasTexts;
  for (engine::ScreenText* t : object().getComponentsInChildren<engine::ScreenText>(true)) screenTexts.emplace_back(t);
  for (engine::RichText* t : object().getComponentsInChildren<engine::RichText>(true)) canvasTexts.emplace_back(t);
  float a = 0;
  auto apply = [&] {
    for (auto& r : screenTexts)
      if (engine::ScreenText* t = r.get()) t->color.a = a;
    for (auto& r : canvasTexts)
      if (engine::RichText* t = r.get()) t->color.a = a;
  };
  // Makes the texts transparent before the first yield, so the fade starts from 0 whatever alpha
  // they had.
  apply();
  while (a < 1) {
    co_yield nullptr;
    // The member deltaTime is the length of the whole fade, and the world's is the length of the
    // frame. A fade of 2 seconds with frames of 0.5 adds 0.25 each time and ends after four steps.
    // Zero or less shows the texts fully on the next step.
    a = deltaTime > 0 ? std::clamp(a + static_cast<float>(world().deltaTime()) / deltaTime, 0.0f, 1.0f) : 1.0f;
    apply();
  }
}

}  // namespace game
