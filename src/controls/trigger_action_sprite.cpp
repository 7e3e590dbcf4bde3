/*
 * Control runs from the group down to the captions. TouchSpriteManager::wake() collects the
 * sprites and enables them through setup(); a sprite's onEnable() places it once and starts
 * showing(), which turns on the renderer, followers and captions, and an enabled caption starts
 * its wobble. A tap first has the manager disable the group, then runs the configured action. The
 * enabled flags carry the state between these classes, so showing and hiding work through
 * onEnable() and onDisable().
 */
#include "controls/trigger_action_sprite.h"

#include <algorithm>

#include "controls/gui_sync.h"
#include "engine/animation/animator.h"
#include "engine/component_log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_picture.h"
#include "engine/ui/text/rich_text.h"
#include "engine/world.h"
#include "sequences/sequence.h"

namespace game {

// ---- ManageSpriteInScene ----

void ManageSpriteInScene::describe(engine::TypeBuilder<ManageSpriteInScene>& b) {
  b.field("refCamera", &ManageSpriteInScene::refCamera)
      .field("depth", &ManageSpriteInScene::depth)
      .field("speed", &ManageSpriteInScene::speed)
      .field("time", &ManageSpriteInScene::time)
      .field("nextTime", &ManageSpriteInScene::nextTime)
      .field("followers", &ManageSpriteInScene::followers)
      .field("sync", &ManageSpriteInScene::sync)
      .field("reference", &ManageSpriteInScene::reference)
      .method("Setup", &ManageSpriteInScene::Setup);
}

bool ManageSpriteInScene::actived() const {
  // The answer is taken when the sprite is enabled and again at a tap; nothing here polls it in
  // between.
  const GUISync* s = sync.get();
  if (!s || !s->enabled()) return true;
  return s->match() && s->object().activeInHierarchy();
}

void ManageSpriteInScene::awake() {
  for (engine::Behaviour* b : object().getComponentsInChildren<engine::Behaviour>(true))
    if (dynamic_cast<IAccessoryObject*>(b)) accessoryObjects.push_back(b);
}

void ManageSpriteInScene::Setup() {
  // Reached from onEnable(), start() and a caption's setup(), whichever comes first; the
  // projection is not repeated if the camera moves afterwards.
  if (started) return;
  started = true;
  if (!refCamera) refCamera = engine::Camera::main(world());
  engine::Transform& t = object().transform();
  if (engine::ScreenPicture* picture = reference.get()) {
    // The picture's position is read as a fraction of the screen: (0.5, 0.25) on 1920 by 1080
    // becomes (960, 270).
    const engine::Vec3 viewport = picture->object().transform().position();
    const auto& app = world().app();
    t.setPosition({viewport.x * app.screenWidth, viewport.y * app.screenHeight, depth});
  } else if (engine::Camera* camera = refCamera.get()) {
    // Going to the screen and back keeps the parent's screen point but swaps its depth for the
    // sprite's own.
    const engine::Vec3 over = object().parent() ? object().parent()->transform().position() : t.position();
    const engine::Vec3 screen = camera->worldToScreenPoint(over);
    t.setPosition(camera->screenToWorldPoint({screen.x, screen.y, depth}));
  } else {
    engine::logError(*this, "refCamera: none set and the scene has no main camera; the sprite stays where it is");
  }
  animator = getComponent<engine::Animator>();
  renderer = getComponent<engine::Renderer>();
  if (engine::Animator* a = animator.get(); a && speed >= 0) a->speed = speed;
}

void ManageSpriteInScene::switchParts(bool on) {
  for (auto& f : followers)
    if (engine::Behaviour* b = f.get()) b->setEnabled(on);
  for (auto& a : accessoryObjects)
    if (engine::Behaviour* b = a.get()) b->setEnabled(on);
}

void ManageSpriteInScene::onEnable() {
  // Must come first: it finds the renderer used below and the animator that showing() restarts.
  Setup();
  if (actived()) startRoutine("showing", showing());
  else if (engine::Renderer* r = renderer.get()) r->setEnabled(false);  // a renderer left on in data stays hidden
}

// The hint plays from its start; a timed sprite switches itself off, later showings lasting nextTime.
engine::Routine ManageSpriteInScene::showing() {
  if (engine::Renderer* r = renderer.get()) r->setEnabled(true);
  if (engine::Animator* a = animator.get();
      a && a->controller && !a->controller->layers.empty() && !a->controller->layers[0].states.empty())
    a->play(a->controller->layers[0].states[0].name, 0, 0);
  switchParts(true);
  if (time < 0) co_return;
  // The wait is copied before `time` is replaced: with time 5 and nextTime 2 this showing lasts 5
  // seconds, later ones 2. The swap precedes the yield, so a showing cut short still counts as the
  // first.
  const float wait = time;
  if (nextTime >= 0) time = nextTime;
  co_yield engine::WaitSeconds{wait};
  setEnabled(false);
}

void ManageSpriteInScene::onDisable() {
  for (auto& f : followers)
    if (engine::Behaviour* b = f.get()) b->setEnabled(false);
  // Ends a pending timed wait. Otherwise, with time 5, a sprite disabled after 3 seconds and
  // enabled again at 4 would be switched off at 5 by the old wait.
  stopAllRoutines();
  // The sprite may be disabled before Setup() has found the renderer, hence the direct lookup.
  if (engine::Renderer* r = renderer ? renderer.get() : getComponent<engine::Renderer>()) r->setEnabled(false);
  for (auto& a : accessoryObjects)
    if (engine::Behaviour* b = a.get()) b->setEnabled(false);
}

// ---- ManageTextWithSprite ----

void ManageTextWithSprite::describe(engine::TypeBuilder<ManageTextWithSprite>& b) {
  b.field("delta", &ManageTextWithSprite::delta)
      .field("rotationSpeed", &ManageTextWithSprite::rotationSpeed)
      .field("rotationAngle", &ManageTextWithSprite::rotationAngle)
      .field("initialWait", &ManageTextWithSprite::initialWait)
      .field("nextWait", &ManageTextWithSprite::nextWait)
      .field("numberOfRepetitions", &ManageTextWithSprite::numberOfRepetitions);
}

void ManageTextWithSprite::setup() {
  if (setUp_) return;
  setUp_ = true;
  manager = object().getComponentInParent<ManageSpriteInScene>(true);
  if (ManageSpriteInScene* m = manager.get()) {
    // The caption may be enabled before its sprite is, so it forces the placement before reading
    // the position.
    m->Setup();
    object().transform().setPosition(m->object().transform().position() + engine::Vec3{delta.x, delta.y, 0});
  }
  text = getComponent<engine::RichText>();
}

void ManageTextWithSprite::onEnable() {
  setup();
  if (engine::RichText* t = text.get()) t->setEnabled(true);
  stopAllRoutines();
  startRoutine("wobble", wobble());
}

void ManageTextWithSprite::onDisable() {
  // A caption can be disabled without ever having been enabled; the text must still be found to be
  // hidden.
  setup();
  if (engine::RichText* t = text.get()) t->setEnabled(false);
  stopAllRoutines();
}

engine::Routine ManageTextWithSprite::wobble() {
  currentRotation = 0;
  if (initialWait != 0) co_yield engine::WaitSeconds{initialWait};
  for (;;) {
    // With 3 repetitions a round is clockwise, back, clockwise, back, clockwise: the last one
    // skips its counter-tilt. A negative count never leaves this loop, so nextWait is not used.
    for (int i = 0; numberOfRepetitions < 0 || i < numberOfRepetitions; ++i) {
      co_yield swing(true, true);
      if (numberOfRepetitions < 0 || i != numberOfRepetitions - 1) co_yield swing(false, true);
    }
    co_yield swing(true, false);
    // A round with nothing to wait for still gives the frame back, or a caption without tilts would spin here.
    if (nextWait != 0) co_yield engine::WaitSeconds{nextWait};
    else co_yield nullptr;
  }
}

// One tilt to the angle (full) or back upright (return), one step a frame; a full tilt snaps back upright.
engine::Routine ManageTextWithSprite::swing(bool clockwise, bool full) {
  const float target = full ? rotationAngle : 0;
  auto reached = [&] { return clockwise ? currentRotation <= -target : currentRotation >= target; };
  // Returns without giving up a frame, for instance when rotationAngle is 0; wobble() relies on
  // its own yield for that case.
  if (reached()) co_return;
  for (;;) {
    currentRotation += static_cast<float>(world().deltaTime()) * rotationSpeed * (clockwise ? -1.f : 1.f);
    currentRotation = std::clamp(currentRotation, -rotationAngle, rotationAngle);
    const bool done = reached();
    // At 50 degrees per second, a 3 degree limit and frames of 0.025 s, a clockwise tilt shows
    // -1.25, -2.5 and then 0, since the third step reaches the limit.
    if (done && full) currentRotation = 0;
    engine::Vec3 e = object().transform().localEulerAngles();
    object().transform().setLocalEulerAngles({e.x, e.y, currentRotation});
    co_yield nullptr;
    if (done) co_return;
  }
}

// ---- TriggerActionSprite ----

void TriggerActionSprite::describe(engine::TypeBuilder<TriggerActionSprite>& b) {
  b.field("obj", &TriggerActionSprite::obj);
}

void TriggerActionSprite::find() {
  if (found_) return;
  // Set even if the search fails, so the error is logged once and not at each tap.
  found_ = true;
  sprite = getComponent<ManageSpriteInScene>();
  manager = object().getComponentInParent<TouchSpriteManager>(true);
  if (engine::Object* o = obj.get())
    for (engine::Component* c : o->components())
      if (dynamic_cast<Act*>(c)) {
        actComponent = c;
        break;
      }
  if (!actComponent)
    engine::logError(*this, obj ? "obj: \"" + obj->name() + "\" has no action a sprite can run; the tap does nothing"
                                : "obj: none set; the tap does nothing");
}

void TriggerActionSprite::start() { find(); }

void TriggerActionSprite::act() {
  find();
  if (TouchSpriteManager* m = manager.get()) m->setup(false);
  // actived() looks at the synchronisation and not at the sprite's enabled flag, so the hiding
  // just done does not block the action.
  if (ManageSpriteInScene* s = sprite.get(); s && !s->actived()) return;
  if (auto* a = dynamic_cast<Act*>(actComponent.get())) a->act();
}

// ---- TouchSpriteManager ----

void TouchSpriteManager::describe(engine::TypeBuilder<TouchSpriteManager>& b) {
  b.field("sequence", &TouchSpriteManager::sequence)
      .field("firstWait", &TouchSpriteManager::firstWait)
      .field("startAsSecondTime", &TouchSpriteManager::startAsSecondTime)
      .method("setup", &TouchSpriteManager::setup);
}

void TouchSpriteManager::setup(bool on) {
  if (!enabled() || !object().activeInHierarchy()) return;
  if (Sequence* s = sequence.get(); s && s->tutorial) return;
  for (auto& r : sprites)
    if (ManageSpriteInScene* sprite = r.get()) sprite->setEnabled(on);
}

void TouchSpriteManager::onEnable() {
  // The first enabling puts the group to sleep, the second wakes it, and later ones do nothing
  // because `completed` stays set. With startAsSecondTime the first one wakes it.
  if (firstTime && !startAsSecondTime) {
    firstTime = false;
    startRoutine(sleep());
    return;
  }
  firstTime = false;
  if (completed) return;
  completed = true;
  startRoutine(wake());
}

engine::Routine TouchSpriteManager::sleep() {
  co_yield nullptr;
  // The flags are cleared before the object goes inactive, so its next activation shows no sprite
  // until wake() has waited out firstWait.
  for (ManageSpriteInScene* s : object().getComponentsInChildren<ManageSpriteInScene>(true)) s->setEnabled(false);
  object().setActive(false);
}

engine::Routine TouchSpriteManager::wake() {
  sprites.clear();
  for (ManageSpriteInScene* s : object().getComponentsInChildren<ManageSpriteInScene>(true)) sprites.push_back(s);
  if (firstWait > 0) co_yield engine::WaitSeconds{firstWait};
  setup(true);
}

}  // namespace game
