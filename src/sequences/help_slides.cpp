/*
 * Shows series of help pictures in two ways. HelpSlides puts textures on a plane seen by its own
 * camera and runs in a fixed order: opening() waits and calls setUp(), presses go through
 * nextSlide(), and fadeOut() ends in close(), while stop() skips the fade. SlidesController shows
 * sprites on two interface images and leaves the movement between them to an animator. SlidesList
 * hands it the pictures when its objective allows, and two small actions forward a press to
 * HelpSlides. The flags `showed` and `inTransition` decide what a press does.
 */
#include "sequences/help_slides.h"

#include <algorithm>

#include "baby/button_shot.h"
#include "care/objective.h"
#include "care/objective_manager.h"
#include "controls/bar_drag_info.h"
#include "engine/animation/animator.h"
#include "engine/component_log.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "input/input_stack.h"
#include "minigames/buggy_mover.h"
#include "minigames/crawl_action.h"
#include "scene/reference.h"
#include "scene/swap_scene.h"

namespace game {

// Gives false when there is no current scene root or it has no objective manager. The comparison
// uses `objectiveName`, not the name of the objective's object.
bool currentDynamicObjectiveNamed(const std::string& name) {
  SwapScene* root = SwapScene::GetScene();
  ObjectiveManager* engine = root ? root->objectiveManager.get() : nullptr;
  if (!engine) return false;
  return std::any_of(engine->currentDynamicObjectives.begin(), engine->currentDynamicObjectives.end(),
                     [&](const engine::Ref<Objective>& o) { return o.get() && o->objectiveName == name; });
}

// ---- HelpSlides ----

void HelpSlides::describe(engine::TypeBuilder<HelpSlides>& b) {
  b.field("inputs", &HelpSlides::inputs)
      .field("time", &HelpSlides::time)
      .field("slidesCamera", &HelpSlides::slidesCamera)
      .field("referencePlane", &HelpSlides::referencePlane)
      .field("wait", &HelpSlides::wait)
      .field("buttonShot", &HelpSlides::buttonShot)
      .field("slides", &HelpSlides::slides)
      .field("buggy", &HelpSlides::buggy)
      .field("actived", &HelpSlides::actived)
      .field("crawl", &HelpSlides::crawl)
      .field("backInputs", &HelpSlides::backInputs)
      .field("fillBackInputs", &HelpSlides::fillBackInputs)
      .field("receiver", &HelpSlides::receiver)
      .field("objectiveName", &HelpSlides::objectiveName)
      .method("ButtonClicked", &HelpSlides::ButtonClicked)
      .method("ActionSelected", &HelpSlides::ActionSelected)
      .method("stop", &HelpSlides::stop);
}

// Once the show is open the objective is no longer asked, so the pictures can be paged to the end
// even if it stops being current meanwhile.
bool HelpSlides::selected() { return showed || objectiveName.empty() || currentDynamicObjectiveNamed(objectiveName); }

void HelpSlides::ButtonClicked() {
  // An opening that still waits counts as a transition: a second press must not open the show twice.
  if (!actived || !selected() || inTransition || opening_.isRunning()) return;
  if (showed) nextSlide();
  else opening_ = startRoutine(opening());
}

void HelpSlides::tellReceiver(const char* message, bool withFlag, bool flag) {
  engine::Object* target = receiver.get();
  if (!target) return;
  if (withFlag) world().broadcast(target, message, flag);
  else world().broadcast(target, message);
}

// Gives 0 without a plane or material, so a fade-out then has nothing to count down and goes
// straight to close().
float HelpSlides::alpha() const {
  engine::Renderer* r = plane.get();
  std::shared_ptr<engine::Material> m = r ? r->sharedMaterial() : nullptr;
  return m ? m->color().a : 0.0f;
}

void HelpSlides::setAlpha(float a) {
  engine::Renderer* r = plane.get();
  if (std::shared_ptr<engine::Material> m = r ? r->sharedMaterial() : nullptr) {
    engine::Color c = m->color();
    c.a = a;
    m->setColor(c);
  }
}

// The receiver hears both messages before the wait, so it is told of the show even while `wait`
// still holds the pictures back.
engine::Routine HelpSlides::opening() {
  if (CrawlAction* c = crawl.get()) c->terminateSlides = true;
  tellReceiver("slides", true, true);
  tellReceiver("startSlides", false, false);
  while (wait) co_yield nullptr;
  setUp();
  float a = alpha();
  for (;;) {
    co_yield nullptr;
    if (a >= 1) break;
    // With `time` 0.5 and frames of 0.25 s, alpha goes 0, 0.5, 1; the loop then yields one more
    // frame before presses are accepted. A `time` of 0 jumps to full alpha and avoids the
    // division. The counter is separate from the material, so the loop also ends when there is no
    // plane.
    a = time > 0 ? a + static_cast<float>(world().deltaTime()) / time : 1.0f;
    setAlpha(std::min(a, 1.0f));
  }
  inTransition = false;
}

// Pauses whatever would compete with the show, creates the camera and its plane, and then takes
// over the inputs. close() undoes these steps, so anything added here needs its counterpart there.
void HelpSlides::setUp() {
  if (ButtonShot* shot = buttonShot.get()) shot->wait = true;
  bar = object().getComponentInParent<BarDragInfo>(true);
  if (BarDragInfo* b = bar.get()) b->stopAutoRetract();
  if (BuggyMover* walk = buggy.get()) walk->setPause(true);
  // A camera left from an earlier show is destroyed first, since the reference to it is about to
  // be overwritten.
  if (engine::Object* old = currentCamera.get()) world().destroy(old);
  currentCamera = nullptr;
  plane = nullptr;
  SwapScene* root = object().getComponentInParent<SwapScene>(true);
  // The camera goes under the scene root, or under the topmost ancestor when no scene root lies
  // above this object.
  engine::Object* parent = root ? &root->object() : &object();
  while (!root && parent->parent()) parent = parent->parent();
  if (slidesCamera) {
    currentCamera = world().instantiate(*slidesCamera, parent);
  } else {
    engine::logError(*this, "slidesCamera: not set; the pictures have nowhere to show");
  }
  if (engine::Object* cam = currentCamera.get()) {
    // The plane has to be looked up in the new instance each time, because it is destroyed
    // together with the camera.
    if (Reference* ref = Reference::find(*cam, referencePlane)) plane = ref->object().getComponent<engine::Renderer>();
    if (!plane.get())
      engine::logError(*this, "slidesCamera: no renderer on a Reference " + std::to_string(referencePlane));
  }
  // The parent is already settled here, so this fallback to the current scene only serves to find
  // the input stack.
  if (!root) root = SwapScene::GetScene();
  inputStack = root ? root->inputStack() : nullptr;
  // Must run before disableInputs() below installs the show's own inputs; afterwards the set in
  // force would be that one, and close() would bring it back instead of the earlier one.
  if (fillBackInputs) {
    InputStack* stack = inputStack.get();
    // Only a set in force is brought back: the list outlives the exclusive mode that used it.
    backInputs = stack && stack->exclusiveMode ? stack->exclusiveObjects : std::vector<engine::Ref<InputObject>>{};
  }
  showed = true;
  currentSlide = 0;
  loadPicture(0);
  if (engine::Object* cam = currentCamera.get()) {
    cam->setActive(true);
    if (engine::Camera* c = cam->getComponentInChildren<engine::Camera>(true)) c->setEnabled(true);
  }
  for (const auto& in : inputs)
    if (InputObject* i = in.get()) i->object().setActive(true);
  if (InputStack* stack = inputStack.get()) stack->disableInputs(inputs, true, false);
  inTransition = true;
}

// An index outside `slides` or a texture that does not load clears the picture instead of keeping
// the last one. The material receives a copy with the same size and format, not the loaded
// resource itself.
void HelpSlides::loadPicture(int index) {
  engine::Renderer* r = plane.get();
  std::shared_ptr<engine::Material> m = r ? r->sharedMaterial() : nullptr;
  if (!m) return;
  std::shared_ptr<engine::Texture2D> copy;
  if (index >= 0 && index < static_cast<int>(slides.size())) {
    if (auto source = world().resources().load<engine::Texture2D>(slides[static_cast<size_t>(index)])) {
      copy = std::make_shared<engine::Texture2D>(source->width(), source->height(), source->format(), source->mipmaps,
                                                 source->linear);
      copy->copyFrom(*source, 0, 0, source->width(), source->height(), 0, 0);
      copy->apply();
    }
  }
  m->setMainTexture(copy);
}

// With three slides the opening shows index 0, two presses show 1 and 2, and the third press
// reaches 3 and starts the fade-out.
void HelpSlides::nextSlide() {
  ++currentSlide;
  if (currentSlide < static_cast<int>(slides.size())) {
    loadPicture(currentSlide);
    return;
  }
  // Cleared before the fade, so a stop() during it returns at once and close() runs only from
  // fadeOut(). Presses are refused meanwhile by `inTransition`.
  showed = false;
  const float a = alpha();
  if (InputStack* stack = inputStack.get()) stack->disableInputs({}, true, false);
  inTransition = true;
  fading_ = startRoutine(fadeOut(a));
}

// From alpha 1 with `time` 0.5 and frames of 0.25 s the steps are 0.5 and 0. The yield follows
// each step, so close() comes one frame after alpha reaches 0.
engine::Routine HelpSlides::fadeOut(float a) {
  while (a > 0) {
    a = time > 0 ? a - static_cast<float>(world().deltaTime()) / time : 0.0f;
    setAlpha(std::max(a, 0.0f));
    co_yield nullptr;
  }
  close();
}

// Shared end of the faded and the immediate closing. The receiver gets its "slides" false last,
// when inputs, bar and movement have already been given back.
void HelpSlides::close() {
  inTransition = false;
  if (engine::Object* cam = currentCamera.get())
    if (engine::Camera* c = cam->getComponentInChildren<engine::Camera>(true)) c->setEnabled(false);
  for (const auto& in : inputs)
    if (InputObject* i = in.get()) i->object().setActive(false);
  if (InputStack* stack = inputStack.get()) {
    // A remembered exclusive set is put back in force; with none, the inputs are enabled again.
    if (!backInputs.empty()) stack->disableInputs(backInputs, true, false);
    else stack->enableInputs();
  }
  if (BarDragInfo* b = bar.get()) b->autoRetract();
  if (engine::Object* cam = currentCamera.get()) world().destroy(cam);
  currentCamera = nullptr;
  plane = nullptr;
  if (ButtonShot* shot = buttonShot.get()) shot->wait = false;
  if (BuggyMover* walk = buggy.get()) walk->setPause(false);
  if (CrawlAction* c = crawl.get()) c->terminateSlides = false;
  tellReceiver("slides", true, false);
}

void HelpSlides::stop() {
  if (!showed) return;
  showed = false;
  inTransition = false;
  // The fade-in may still be running; left alone, it would go on counting after close() has
  // destroyed the plane.
  stopRoutine(opening_);
  opening_ = {};
  close();
  tellReceiver("endSlides", false, false);
}

void HelpSlidesProxy::describe(engine::TypeBuilder<HelpSlidesProxy>& b) {
  b.field("helpSlides", &HelpSlidesProxy::helpSlides);
}

void HelpSlidesProxy::act() {
  if (HelpSlides* show = helpSlides.get()) show->ButtonClicked();
}

// The message climbs from this object, so a HelpSlides on an ancestor can receive it without a
// reference being set.
void NextSlide::act() { world().sendUpwards(&object(), "ButtonClicked"); }

// ---- SlidesController ----

void SlidesController::describe(engine::TypeBuilder<SlidesController>& b) {
  b.field("clickTrigger", &SlidesController::clickTrigger)
      .field("lastBoolean", &SlidesController::lastBoolean)
      .field("slide", &SlidesController::slide)
      .field("previousSlide", &SlidesController::previousSlide)
      .field("slidesAnimator", &SlidesController::slidesAnimator)
      .method("Click", &SlidesController::Click);
}

engine::Animator* SlidesController::animator() {
  if (!slidesAnimator.get()) slidesAnimator = getComponent<engine::Animator>();
  return slidesAnimator.get();
}

// The guard keeps a repeated call from adding a second listener, which would make one press
// advance two pictures.
void SlidesController::start() {
  if (bound_) return;
  bound_ = true;
  button_ = getComponent<engine::Button>();
  if (engine::Button* b = button_.get()) listener_ = b->onClick.add([this] { Click(); });
}

// The listener captures `this` and the back stack refers to this object, so both must be undone
// before it goes away.
void SlidesController::onDestroy() {
  if (engine::Button* b = button_.get()) b->onClick.remove(listener_);
  if (BackStack* stack = BackStack::getBackStack()) stack->removeElement(this);
}

// Can be called again for a new series: the position returns to 0 and the first picture is set at
// once. Registering on the back stack is matched by the removal in onDisable().
void SlidesController::Show(std::vector<std::string> slides) {
  animator();
  object().setActive(true);
  currentSlides = std::move(slides);
  currentPosition = 0;
  setUpPicture(false);
  isGoingBack = false;
  if (BackStack* stack = BackStack::getBackStack()) stack->addToStack(this);
}

void SlidesController::Click() {
  // Stops one past the last index: with three pictures the position goes 0, 1, 2, 3 and stays at
  // 3. There no picture is loaded, but the animator is still triggered.
  currentPosition = std::min(currentPosition + 1, static_cast<int>(currentSlides.size()));
  setUpPicture(false);
}

bool SlidesController::back() {
  if (isGoingBack) return false;
  setUpPicture(true);
  return true;
}

// Clears the image only if its sprite is one this controller made, so a sprite assigned elsewhere
// stays. Erasing the entry drops the controller's own hold on it.
void SlidesController::releasePicture(engine::Image* image) {
  if (!image || !image->sprite) return;
  auto mine = std::find(made_.begin(), made_.end(), image->sprite);
  if (mine == made_.end()) return;
  made_.erase(mine);
  image->sprite = nullptr;
}

// Moves the shown picture to `previousSlide` and loads the next into `slide`, so the animator has
// both for its transition. For pictures A, B, C the third call releases A, moves B back and shows
// C, leaving at most two made sprites held. When terminating, the pictures stay and only the
// animator is told.
void SlidesController::setUpPicture(bool terminating) {
  if (!terminating && currentPosition < static_cast<int>(currentSlides.size())) {
    engine::Image* previous = previousSlide.get();
    engine::Image* current = slide.get();
    releasePicture(previous);
    if (previous) previous->sprite = current ? current->sprite : nullptr;
    auto texture = world().resources().load<engine::Texture2D>(currentSlides[static_cast<size_t>(currentPosition)]);
    std::shared_ptr<engine::Sprite> picture;
    if (texture) {
      picture = engine::Sprite::create(
          texture, engine::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
          engine::Vec2(0.5f, 0.5f));
      if (picture) made_.push_back(picture);
    }
    // Also assigned when the texture did not load, which leaves the image without a sprite rather
    // than repeating the former picture.
    if (current) current->sprite = picture;
  }
  if (engine::Animator* a = animator()) {
    a->setBool(lastBoolean, Last() || terminating);
    a->setTrigger(clickTrigger);
  }
}

void SlidesController::onDisable() {
  if (!isGoingBack)
    if (BackStack* stack = BackStack::getBackStack()) stack->removeElement(this);
  engine::Image* previous = previousSlide.get();
  releasePicture(previous);
  releasePicture(slide.get());
  // Whatever remains made by this controller is no longer shown.
  made_.clear();
}

// ---- SlidesList ----

void SlidesList::describe(engine::TypeBuilder<SlidesList>& b) {
  b.field("controller", &SlidesList::controller)
      .field("slides", &SlidesList::slides)
      .field("objective", &SlidesList::objective)
      .method("ShowSlides", &SlidesList::ShowSlides);
}

void SlidesList::start() {
  if (bound_) return;
  bound_ = true;
  button_ = getComponent<engine::Button>();
  if (engine::Button* b = button_.get()) listener_ = b->onClick.add([this] { ShowSlides(); });
}

void SlidesList::onDestroy() {
  if (engine::Button* b = button_.get()) b->onClick.remove(listener_);
}

void SlidesList::ShowSlides() {
  // The name of the objective's object is what gets matched against the current dynamic
  // objectives. Without an objective the pictures are shown at every press.
  if (Objective* o = objective.get(); o && !currentDynamicObjectiveNamed(o->object().name())) return;
  if (SlidesController* c = controller.get()) {
    c->Show(slides);
  } else {
    engine::logError(*this, "controller: not set; the pictures are not shown");
  }
}

void registerHelpSlidesTypes(engine::Registry& registry) {
  registry.add<HelpSlides>("HelpSlides");
  registry.add<HelpSlidesProxy>("HelpSlidesProxy");
  registry.add<NextSlide>("NextSlide");
  registry.add<SlidesController>("SlidesController");
  registry.add<SlidesList>("SlidesList");
}

}  // namespace game
