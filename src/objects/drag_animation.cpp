/*
 * Turns a finger's movement into a pose of one clip and, after the release, runs that pose on to
 * an end. A drag is projected on screen onto the sampled path, giving a segment and a fraction
 * that setupPosition converts into clip time. release then chooses open or closed and hands over
 * to finish, which starts the finishing routine or, on an inactive object, sets the end directly.
 * expandFast is where a state takes effect: switches, waiters and receiver. A new drag or a new
 * finish stops the running routine first, so two never move the pose together.
 */
#include "objects/drag_animation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "baby/bone_position_informations.h"
#include "baby/character_base.h"
#include "care/book_waiter.h"
#include "engine/animation/animation.h"
#include "engine/component_log.h"
#include "engine/configured_check.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "input/input_object.h"
#include "scene/enable_components_in_fade.h"
#include "scene/updater.h"
#include "sequences/sequence_wait.h"

namespace game {

namespace {

constexpr const char* kFinishing = "finishing";

// v within lo..hi; a range set the wrong way round gives hi rather than undefined behaviour.
float within(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Runs `send` unless a notification is already being sent, so that a receiver's answer cannot send it again.
template <class F>
void sendGuarded(bool& messaging, F&& send) {
  // The two notifications share one flag. A receiver of "draggedExpansion" that applies a state in
  // its answer therefore causes no "changeExpansion" from within it.
  if (messaging) return;
  messaging = true;
  // The destructor clears the flag on every way out of send, an exception included.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{messaging};
  send();
}

}  // namespace

void DragAnimation::describe(engine::TypeBuilder<DragAnimation>& b) {
  b.field("positions", &DragAnimation::positions)
      .field("baseObject", &DragAnimation::baseObject)
      .field("joint", &DragAnimation::joint)
      .field("animationClip", &DragAnimation::animationClip)
      .field("defaultAnimation", &DragAnimation::defaultAnimation)
      .field("extraAnimations", &DragAnimation::extraAnimations)
      .field("extraAnimationClips", &DragAnimation::extraAnimationClips)
      .field("inputCamera", &DragAnimation::inputCamera)
      .field("tolleranceOpen", &DragAnimation::tolleranceOpen)
      .field("tolleranceClose", &DragAnimation::tolleranceClose)
      .field("minimumOpen", &DragAnimation::minimumOpen)
      .field("maximumOpen", &DragAnimation::maximumOpen)
      .field("expansionCorrection", &DragAnimation::expansionCorrection)
      .field("speed", &DragAnimation::speed)
      .field("autoComplete", &DragAnimation::autoComplete)
      .field("updateStartingPosition", &DragAnimation::updateStartingPosition)
      .field("retractOnStart", &DragAnimation::retractOnStart)
      .field("expandOnStart", &DragAnimation::expandOnStart)
      .field("nextDisable", &DragAnimation::nextDisable)
      .field("enableInOpening", &DragAnimation::enableInOpening)
      .field("disableInOpening", &DragAnimation::disableInOpening)
      .field("enableInClosing", &DragAnimation::enableInClosing)
      .field("disableInClosing", &DragAnimation::disableInClosing)
      .field("enableAtStart", &DragAnimation::enableAtStart)
      .field("disableAtStart", &DragAnimation::disableAtStart)
      .field("updaterAtOpening", &DragAnimation::updaterAtOpening)
      .field("updaterAtClosing", &DragAnimation::updaterAtClosing)
      .field("inputObject", &DragAnimation::inputObject)
      .field("receiver", &DragAnimation::receiver)
      .field("waitOpen", &DragAnimation::waitOpen)
      .field("waitClose", &DragAnimation::waitClose)
      .field("openWaiter", &DragAnimation::openWaiter)
      .field("closeWaiter", &DragAnimation::closeWaiter)
      .field("waiters", &DragAnimation::waiters)
      .field("expanded", &DragAnimation::expanded)
      .field("realPosition", &DragAnimation::realPosition)
      .method("expansionObject", &DragAnimation::expansionObject);
}

// ---- The path ----

int DragAnimation::pointCount() const {
  const BonePositionInformations* p = positions.get();
  return p ? static_cast<int>(p->positions.size()) : 0;
}

bool DragAnimation::usable() const { return pointCount() >= 2; }

engine::Object& DragAnimation::base() { return baseObject ? *baseObject : object(); }

engine::Camera* DragAnimation::camera() {
  // The main camera found is kept in inputCamera. While there is none the search is repeated on
  // each call, but the error is logged once.
  if (!inputCamera) inputCamera = engine::Camera::main(world());
  if (!inputCamera && !cameraReported_) {
    cameraReported_ = true;
    engine::logError(*this, "inputCamera: none set and the scene has no main camera; the object cannot be dragged");
  }
  return inputCamera.get();
}

engine::Vec2 DragAnimation::toScreen(engine::Vec3 world) {
  // Needs a camera: getPosition, expand and drag each test camera() before they come here.
  engine::Vec3 p = camera()->worldToScreenPoint(world);
  return {p.x, p.y};
}

engine::Vec3 DragAnimation::jointPosition() { return joint ? joint->transform().position() : transform().position(); }

std::pair<int, float> DragAnimation::split(float place) const {
  const int last = pointCount() - 1;
  // With five points, last is 4: place 2.25 gives segment 2 and 0.25, place 5 gives segment 4 and
  // 1, and place -0.5 gives segment 0 and 0.
  const float whole = within(std::floor(place), 0.0f, static_cast<float>(last));
  return {static_cast<int>(whole), within(place - whole, 0.0f, 1.0f)};
}

void DragAnimation::setupPosition(int segment, float t) {
  setupPosition(segment, t, defaultAnimation.get(), animationClip, true);
}

void DragAnimation::setupPosition(int segment, float t, engine::Animation* animation,
                                  const std::shared_ptr<engine::AnimationClip>& clip, bool main) {
  if (!usable()) return;
  const float segments = static_cast<float>(pointCount() - 1);
  // The limits apply to the clip fraction, and the fraction within the segment is then derived
  // again from the limited value. With five points, the path's end (segment 4, t 1) comes to 1.25,
  // is limited to 1 and gives t2 = 0, so f is 4 / 4 = 1. With maximumOpen 0.6, segment 3 and t 0.5
  // come to 0.875, limited to 0.6; t2 is 0.4, and f is 0.85, limited to 0.6 again.
  const float f1 = within((segment + t) / segments, minimumOpen, maximumOpen);
  const float t2 = split(f1 * segments).second;
  const float f = within((segment + t2) / segments, minimumOpen, maximumOpen);
  // Recorded even when there is no animation or clip to pose, since expand reads it when there is
  // no camera.
  if (main) realPosition = f;
  if (animation && clip) {
    // The state is looked up by the clip's name; a clip the animation does not hold yet is added
    // under that name.
    engine::AnimationState* state = animation->state(clip->clipName());
    if (!state) {
      animation->addClip(clip, clip->clipName());
      state = animation->state(clip->clipName());
    }
    if (state) {
      state->enabled = false;
      // Speed 0 keeps the clip from advancing by itself; the time set below alone decides the
      // pose. ClampForever holds the last pose when expansionCorrection takes the time past 1.
      state->speed = 0;
      state->wrapMode = engine::WrapMode::ClampForever;
      state->weight = 1;
      state->enabled = true;
      state->setNormalizedTime(f * expansionCorrection);
      // Sampling applies the pose within this call. awake depends on that when it reads the
      // joint's place straight after setting an end.
      animation->sample();
    }
  }
  if (!main) return;
  // Entries without a partner in the other list are left out. The extra animations are set with
  // main false, so they neither change realPosition nor come back to this loop.
  const size_t extras = std::min(extraAnimations.size(), extraAnimationClips.size());
  for (size_t i = 0; i < extras; ++i)
    if (engine::Animation* extra = extraAnimations[i].get())
      setupPosition(segment, t2, extra, extraAnimationClips[i], false);
}

std::pair<int, float> DragAnimation::getPosition(engine::Vec2 point) {
  const int count = pointCount();
  if (count < 2 || !camera()) return {0, 0};
  const std::vector<engine::Vec3>& points = positions->positions;
  engine::Object& b = base();
  engine::Vec2 from = toScreen(b.transform().transformPoint(points[0]));
  for (int k = 0; k + 1 < count; ++k) {
    const engine::Vec2 to = toScreen(b.transform().transformPoint(points[k + 1]));
    const engine::Vec2 along = to - from;
    const float length = glm::length(along);
    // A segment without length on screen (the bone resting between two samples) has no direction: it
    // never holds the finger.
    if (length > 0) {
      // The projection as a fraction of the segment's length; a finger before the segment's start
      // counts as 0. With points at x 0, 100 and 200 on screen and the finger at 150, segment 0
      // gives 1.5 and is passed over, and segment 1 gives 0.5, so the result is {1, 0.5}. At 250
      // both are past their ends and the result is {2, 1}.
      const float t = std::max(0.0f, glm::dot(point - from, along / length) / length);
      if (t < 1) return {k, t};
    }
    from = to;
  }
  return {count - 1, 1};
}

void DragAnimation::setEnd(bool open) {
  // setupPosition limits both ends, so open means maximumOpen and closed means minimumOpen.
  if (open) setupPosition(pointCount() - 1, 1);
  else setupPosition(0, 0);
}

// ---- Applying a state ----

void DragAnimation::expandFast(bool open, bool setupPositions) {
  if (setupPositions) setEnd(open);
  if (Updater* u = (open ? updaterAtOpening : updaterAtClosing).get()) u->tryFastUpdate();
  // Enabling comes before disabling, so a behaviour listed in both ends up switched off.
  switchBehaviours(open ? enableInOpening : enableInClosing, true);
  switchBehaviours(open ? disableInOpening : disableInClosing, false);
  // Set before the receiver is told, so a receiver that reads expanded in its answer sees the new
  // state. The waiters below are served even when there is no receiver.
  expanded = open;
  if (SequenceWait* wait = (open ? waitOpen : waitClose).get()) wait->terminated = true;
  if (BookWaiter* waiter = (open ? openWaiter : closeWaiter).get()) waiter->startWait();
  engine::Object* r = receiver.get();
  if (!r) return;
  sendGuarded(messaging, [&] { world().send(r, "changeExpansion", open); });
}

void DragAnimation::expand(bool expansion, bool fast, float time) {
  stopAllRoutines();
  if (fast || !usable()) {
    expandFast(expansion, true);
    return;
  }
  const float points = static_cast<float>(pointCount());
  // Converts the clip fraction, counted over P - 1, into a path fraction, counted over P. With
  // five points, 0.5 becomes 0.5 * 4 / 5 = 0.4.
  float r = realPosition * (points - 1) / points;  // without a camera: where the pose stands
  if (camera()) {
    const auto [segment, t] = getPosition(toScreen(jointPosition()));
    r = (t + segment) / points;
  }
  finish(expansion, r, true, false, time);
}

// ---- Finishing by itself ----

void DragAnimation::finish(bool opens, float r, bool apply, bool immediate, float duration) {
  stopRoutine(kFinishing);
  const bool timed = duration > 0 && std::isfinite(duration);
  if (!timed) engine::checkPeriod(*this, "speed", speed, 1);
  // The rate is a change of path fraction per second: a duration of 2 gives 0.5. A duration that
  // is zero, negative or not finite leaves the choice to speed.
  const float rate = timed ? 1 / duration : speed;
  if (object().activeInHierarchy()) {
    startRoutine(kFinishing, finishing(opens, r, apply, immediate, rate));
    return;
  }
  // No routine runs on an inactive object: the end comes at once.
  if (immediate) {
    // An immediate finish leaves the pose where it was let go and does not look at apply; the
    // routine does the same.
    expandFast(opens, false);
    return;
  }
  setEnd(opens);
  if (apply) expandFast(opens, false);
}

engine::Routine DragAnimation::finishing(bool opens, float r, bool apply, bool immediate, float rate) {
  if (immediate) {
    expandFast(opens, false);
    co_yield nullptr;
    co_return;
  }
  const int last = pointCount() - 1;
  for (;;) {
    // r is scaled by the last index: 0.4 on a path of five points gives place 1.6, which is
    // segment 1 and t 0.6.
    const auto [segment, t] = split(r * last);
    setupPosition(segment, t);
    const bool atEnd = opens ? segment >= last && t >= 1 : segment <= 0 && t <= 0;
    if (atEnd) break;
    // The pose is shown before r advances, so the first step stands at the place passed in.
    // deltaTime keeps the pace independent of the frame rate.
    r += (opens ? rate : -rate) * static_cast<float>(world().deltaTime());
    co_yield nullptr;
  }
  // Sets the exact end pose before the state is applied, so the receiver is told only once the
  // movement is complete.
  setEnd(opens);
  if (apply) expandFast(opens, false);
  co_yield nullptr;
}

// ---- Dragging ----

void DragAnimation::drag(const DragGesture::DragInfo& info) {
  if (info.ping) return;
  if (const InputObject* input = inputObject.get(); input && !input->enabled()) {
    // The moves are dropped, but a drag already followed ends where it was last followed.
    if (info.stop && dragging_) release();
    return;
  }
  if (!info.start && !dragging_) return;  // a drag whose start this object did not take
  if (!usable() || !camera()) return;
  // The finger takes over from a finishing run still under way, which would otherwise go on
  // setting the pose against it.
  stopRoutine(kFinishing);
  if (info.start) {
    // With updateStartingPosition off, the place read in awake stays the origin of each drag.
    if (updateStartingPosition) startingPosition = jointPosition();
    for (const auto& w : waiters)
      if (BookWaiter* waiter = w.get()) waiter->stopWait();
  }
  // The offset is added to the joint's place at the drag's start, not to the point last followed.
  // That place is kept in world space and projected anew each time, so it follows a moving camera.
  const auto [segment, t] = getPosition(toScreen(startingPosition) + info.delta());
  if (info.start) {
    startingT = (t + segment) / static_cast<float>(pointCount());
    dragging_ = true;
  }
  // Stored on each move because release works from these alone; onDisable calls it without any
  // drag information.
  dragSegment_ = segment;
  dragT_ = t;
  setupPosition(segment, t);
  if (info.stop) release();
}

// The release at the point last followed: opens or closes by the two tolerances; with both above one half
// a release between them animates without applying a state.
void DragAnimation::release() {
  // Cleared before the broadcast, so a listener that disables this component does not make
  // onDisable release a second time.
  dragging_ = false;
  const float r = (dragT_ + dragSegment_) / static_cast<float>(pointCount());
  // With both tolerances 0.3, only r above 0.7 opens, wherever the drag began. With both 0.6, r =
  // 0.5 lies between 0.4 and 0.6: it opens if the drag began above 0.5 and closes otherwise, and
  // apply is false either way.
  const bool opens = r > 1 - tolleranceClose && (r >= tolleranceOpen || startingT > 0.5f);
  const bool apply = !(r < tolleranceOpen && r > 1 - tolleranceClose);
  sendGuarded(messaging, [&] { broadcastMessage("draggedExpansion", opens); });
  finish(opens, r, apply, !autoComplete, 0);
}

// ---- Activation ----

void DragAnimation::reportSetup() {
  if (!positions)
    engine::logError(*this, "positions: no path (BonePositionInformations) set; the object cannot be dragged");
  else if (!usable())
    engine::logError(*this, "positions: the path has " + std::to_string(pointCount()) +
                                " point(s), at least 2 are needed; the object cannot be dragged");
  if (!animationClip) engine::logError(*this, "animationClip: none set; the pose does not follow the path");
  else if (!defaultAnimation)
    engine::logError(*this,
                     "defaultAnimation: none set and no Animation on this object; the pose does not follow "
                     "the path");
  if (!joint) engine::logError(*this, "joint: none set; the drag starts from this object's place");
  if (minimumOpen > maximumOpen)
    engine::logError(*this, "minimumOpen " + std::to_string(minimumOpen) + " is above maximumOpen " +
                                std::to_string(maximumOpen) + "; the pose stays at maximumOpen");
  if (extraAnimations.size() != extraAnimationClips.size())
    engine::logError(*this, "extraAnimations has " + std::to_string(extraAnimations.size()) +
                                " entries but extraAnimationClips " + std::to_string(extraAnimationClips.size()) +
                                "; only the pairs are set");
}

void DragAnimation::awake() {
  // Looked up before reportSetup, so the report names only an animation that is truly missing.
  if (!defaultAnimation) defaultAnimation = getComponent<engine::Animation>();
  reportSetup();
  // These set the pose only: expanded keeps its value and nobody is notified. With both flags set,
  // the open pose comes last and stays.
  if (retractOnStart) setEnd(false);
  if (expandOnStart) setEnd(true);
  // Read after the start pose, which may have moved the joint.
  startingPosition = jointPosition();
  if (engine::Object* r = receiver.get())
    if (auto* baby = r->getComponentInChildren<CharacterBase>(true)) baby->trapunta = this;
  if (nextDisable) {
    // Cleared before disabling, so the next onEnable switches the input on again.
    nextDisable = false;
    setEnabled(false);
    if (InputObject* input = inputObject.get()) input->setEnabled(false);
  }
}

void DragAnimation::onEnable() {
  // Finds the camera ahead of the first drag, or logs that there is none.
  camera();
  if (InputObject* input = inputObject.get(); input && !nextDisable) input->setEnabled(true);
}

void DragAnimation::onDisable() {
  // Comes first, while the last followed point still stands. If the object itself has become
  // inactive, finish applies the outcome at once instead of starting a routine.
  if (dragging_) release();
  if (InputObject* input = inputObject.get()) input->setEnabled(false);
}

void DragAnimation::expansionObject(bool value) {
  // A disabled component ignores the message, so the input stays off as onDisable left it.
  if (!enabled()) return;
  switchBehaviours(enableAtStart, value);
  switchBehaviours(disableAtStart, !value);
  if (InputObject* input = inputObject.get()) input->setEnabled(value);
}

}  // namespace game
