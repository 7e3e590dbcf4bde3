/*
 * Moves the sponge with the finger, adds up the time spent over the baby and sheds foam drops
 * meanwhile. drag() counts a rub in currentWash and ends it through endDrag() and stop(), which
 * adds it to `washed`; at washPoints, stop() completes the current objectives and closes the bath
 * place. The foam routine starts when the finger enters an area and creates Drop copies, which
 * fade, sink and hand themselves back to the sponge. The back stack is locked from the start of a
 * rub until stop().
 */
#include "care/child_animation_on_drag.h"

#include <algorithm>

#include "baby/character_base.h"
#include "care/objective.h"
#include "care/wash_baby.h"
#include "engine/app.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/screen_picture.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "objects/drop_area.h"
#include "scene/back_stack.h"

namespace game {

namespace {

// Takes a fraction of the span: from 2 to 6, a draw of 0.25 gives 3.
float between(engine::Random& r, float min, float max) { return min + (max - min) * r.nextFloat(); }

}  // namespace

// ---- Drop ----

void Drop::describe(engine::TypeBuilder<Drop>& b) {
  b.field("minSize", &Drop::minSize)
      .field("maxSize", &Drop::maxSize)
      .field("minLife", &Drop::minLife)
      .field("maxLife", &Drop::maxLife)
      .field("minSpeed", &Drop::minSpeed)
      .field("maxSpeed", &Drop::maxSpeed)
      .field("z", &Drop::z);
}

void Drop::start() {
  life = between(random_, minLife, maxLife);
  const float s = between(random_, minSize, maxSize);
  transform().setLocalScale({s, s, 1});
  speed = between(random_, minSpeed, maxSpeed);
  startTime = world().time();
}

void Drop::setupPosition(engine::Vec2 point) {
  const engine::App& app = world().app();
  // Pixels become fractions of the screen: x 270 on a screen 1080 wide gives 0.25. The lower bound
  // of 1 prevents a division by zero.
  pos = {point.x / static_cast<float>(std::max(1, app.screenWidth)),
         point.y / static_cast<float>(std::max(1, app.screenHeight)), z};
  transform().setPosition(pos);
  placed_ = true;
  object().setActive(true);
  setEnabled(true);
}

void Drop::expire() {
  // A drop made by the sponge is removed through the sponge's list, so that no entry for it stays
  // behind; a drop without a generator destroys its own object.
  if (ChildAnimationOnDrag* g = generator.get()) g->removeDrop(this);
  else world().destroy(&object());
}

void Drop::update() {
  if (!placed_) return;
  engine::ScreenPicture* picture = object().getComponent<engine::ScreenPicture>();
  if (picture) picture->setEnabled(true);
  // With a life of 2 seconds, f is 0.25 after half a second and the alpha below is 0.75 x 0.5 =
  // 0.375. A life of 0 or less expires on the first placed update.
  const float f = life > 0 ? static_cast<float>(world().time() - startTime) / life : 1.f;
  if (f >= 1) {
    expire();
    return;
  }
  if (picture) picture->color.a = (1 - f) * 0.5f;
  // Positions are screen fractions, so a speed of 0.1 lowers the drop by a tenth of the screen
  // height per second.
  pos.y -= static_cast<float>(world().deltaTime()) * speed;
  transform().setPosition(pos);
}

// ---- The sponge ----

void ChildAnimationOnDrag::describe(engine::TypeBuilder<ChildAnimationOnDrag>& b) {
  b.field("type", &ChildAnimationOnDrag::type)
      .field("mainArea", &ChildAnimationOnDrag::mainArea)
      .field("faceArea", &ChildAnimationOnDrag::faceArea)
      .field("child", &ChildAnimationOnDrag::child)
      .field("dragCamera", &ChildAnimationOnDrag::dragCamera)
      .field("targetDepth", &ChildAnimationOnDrag::targetDepth)
      .field("targetSize", &ChildAnimationOnDrag::targetSize)
      .field("washPoints", &ChildAnimationOnDrag::washPoints)
      .field("maxDragPoints", &ChildAnimationOnDrag::maxDragPoints)
      .field("input", &ChildAnimationOnDrag::input)
      .field("soap", &ChildAnimationOnDrag::soap)
      .field("dropMinTime", &ChildAnimationOnDrag::dropMinTime)
      .field("dropMaxTime", &ChildAnimationOnDrag::dropMaxTime)
      .field("drop", &ChildAnimationOnDrag::drop)
      .field("spongeLayer", &ChildAnimationOnDrag::spongeLayer)
      .field("objectives", &ChildAnimationOnDrag::objectives)
      .field("backObject", &ChildAnimationOnDrag::backObject)
      .field("washBaby", &ChildAnimationOnDrag::washBaby)
      .method("startWash", &ChildAnimationOnDrag::startWash)
      .method("stop", &ChildAnimationOnDrag::stop)
      .method("destroyDrops", &ChildAnimationOnDrag::destroyDrops);
}

void ChildAnimationOnDrag::awake() {
  // Remembered because a rub moves the object to spongeLayer; startWash() and endDrag() put this
  // layer back.
  layer = object().layer();
  position = transform().position();
  size = transform().localScale();
  engine::checkSpan(*this, "dropMinTime", dropMinTime, 0.2f, "dropMaxTime", dropMaxTime, 1);
  if (!backObject || !dynamic_cast<IBackStack*>(backObject.get()))
    engine::logError(*this, "backObject: no back-stack element; the finished wash does not close the bath place");
}

void ChildAnimationOnDrag::onDestroy() { destroyDrops(); }

CharacterBase* ChildAnimationOnDrag::characterBase() {
  if (!characterBase_)
    if (engine::Object* c = child.get()) characterBase_ = c->getComponentInChildren<CharacterBase>(true);
  return characterBase_.get();
}

void ChildAnimationOnDrag::startWash() {
  // Takes the present position and scale as the rest pose, so it must be called while the sponge
  // is at rest; during a rub it would store the enlarged size.
  washed = 0;
  position = transform().position();
  size = transform().localScale();
  backStack = BackStack::getBackStack();
  object().setLayer(layer);
}

void ChildAnimationOnDrag::drag(const FollowingGesture::DragInfo& info) {
  if (info.ping) return;
  if (info.start) {
    if (!backStack) backStack = BackStack::getBackStack();
    if (BackStack* s = backStack.get()) s->setLocked(true);
    started = true;
    inDrop = false;
    currentWash = 0;
    oldTime = 0;
    // The rest position in screen pixels. The sponge moves by the finger's offset from here, so it
    // does not jump to the finger at touch-down.
    if (engine::Camera* cam = dragCamera.get()) screenPosition = cam->worldToScreenPoint(position);
    transform().setLocalScale(size * targetSize);
    object().setLayer(spongeLayer);
  }
  // After a cap or the finish ended it, the rest of the touch is ignored.
  if (!started) return;

  // Only the time spent over the baby counts; the drag's clock runs from touch-down, so the previous
  // event's time is taken on every event.
  const bool inFace = faceArea && faceArea->drop(info.endPos) != nullptr;
  const bool inside = inFace || (mainArea && mainArea->drop(info.endPos) != nullptr);
  if (inside) {
    // Events at 0.1, 0.3 and 0.6 seconds, with only the last two inside, add 0.2 and 0.3, so 0.5
    // is counted.
    currentWash += info.deltaTime - oldTime;
    currentPosition = info.endPos;
  }
  oldTime = info.deltaTime;
  // Only a crossing of the edge restarts the routine. A restart on every event would begin its
  // wait again each time and could keep drops from ever appearing.
  if (inside != inDrop) {
    inDrop = inside;
    stopRoutine("foam");
    if (inside) startRoutine("foam", foam());
  }
  // One rub counts for at most maxDragPoints. With a cap of 3 and washPoints 5, the first rub ends
  // at 3 and the second at 2, where the total is reached.
  currentWash = std::min(currentWash, maxDragPoints);

  if (info.stop || currentWash >= maxDragPoints || washed + currentWash >= washPoints) {
    endDrag();
    return;
  }
  if (engine::Camera* cam = dragCamera.get()) {
    const engine::Vec2 d = info.delta();
    transform().setPosition(cam->screenToWorldPoint({screenPosition.x + d.x, screenPosition.y + d.y, targetDepth}));
  }
  // The character's state is touched only when the finger enters or leaves the face, not on each
  // event.
  if (inFace != face) {
    face = inFace;
    if (CharacterBase* cb = characterBase()) {
      CharacterBase::State s = cb->baseState();
      s.washingFace = face;
      cb->setBaseState(s);
      cb->tryUpdateState();
      cb->setupAnimationNow(true);
    }
  }
}

void ChildAnimationOnDrag::endDrag() {
  stop(false);
  stopRoutine("foam");
  inDrop = false;
  object().setLayer(layer);
}

// With goBack the place closes even if the wash is unfinished; without it, only a finished wash
// closes it.
void ChildAnimationOnDrag::stop(bool goBack) {
  // Unlocked first: the back stack ignores a close while locked.
  if (BackStack* s = backStack.get()) s->setLocked(false);
  // Every stop hands over from sponge to soap: the sponge's input goes off and the soap's comes
  // on, so the next rub has to wait until the sponge's input is enabled again.
  if (InputObject* i = input.get()) i->setEnabled(false);
  if (InputObject* i = soap.get()) i->setEnabled(true);
  // A stop without a rub under way has nothing to add and must not move the sponge.
  if (started) {
    washed += currentWash;
    currentWash = 0;
    started = false;
    transform().setPosition(position);
    transform().setLocalScale(size);
  }
  const bool finished = washed >= washPoints;
  // A wash that finishes without goBack leaves the face state as it is; the other cases clear it
  // here.
  if (face && (!finished || goBack)) {
    face = false;
    if (CharacterBase* cb = characterBase()) {
      CharacterBase::State s = cb->state();
      s.washingFace = false;
      cb->setState(s);
      cb->setupAnimationNow(true);
    }
  }
  if (finished)
    for (auto& r : objectives)
      if (Objective* o = r.get(); o && o->current()) o->tryDone();
  if (!finished && !goBack) return;
  // The return out of the water reads `completed`: it is set before the close that starts it.
  if (WashBaby* w = washBaby.get()) w->completed = true;
  // The stack is looked up here if neither startWash() nor a drag has stored it yet.
  if (BackStack* s = backStack ? backStack.get() : BackStack::getBackStack())
    s->goBack(dynamic_cast<IBackStack*>(backObject.get()));
}

engine::Routine ChildAnimationOnDrag::foam() {
  while (true) {
    // Waiting comes first, so a brief touch leaves no drop, and a failed copy below leads to
    // another wait instead of a loop without a pause.
    co_yield engine::WaitSeconds{between(random_, dropMinTime, dropMaxTime)};
    Drop* d = addDropCopy(drops, drop.get());
    if (!d) continue;
    // Set before the drop is placed and switched on, so that its expiry finds the way back to
    // removeDrop().
    d->generator = this;
    d->setupPosition(currentPosition);
  }
}

void ChildAnimationOnDrag::removeDrop(Drop* d) { removeDropCopy(drops, d); }

void ChildAnimationOnDrag::destroyDrops() { destroyDropCopies(drops); }

}  // namespace game
