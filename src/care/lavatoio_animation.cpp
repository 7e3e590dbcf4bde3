/*
 * Turns a drag on the lid's grip into a pose along a path of animation clips, and finishes the
 * movement when the finger lifts. Each drag event moves the grip's starting screen point by the
 * finger's offset, getPosition() maps the result to a segment and fraction, and setupPosition()
 * poses the matching clip. On release, drag() picks a direction and doAnimation() carries the
 * whole-path fraction to that end, where finished() records the state, may report it and arms or
 * clears the automatic close. A drag start stops the running routine and the pending close, so
 * that finger and timer do not pose the lid in turns.
 */
#include "care/lavatoio_animation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "baby/bone_position_informations.h"
#include "engine/animation/animation.h"
#include "engine/component_log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "objects/area_action_base.h"

namespace game {

void LavatoioAnimation::describe(engine::TypeBuilder<LavatoioAnimation>& b) {
  b.field("positions", &LavatoioAnimation::positions)
      .field("animations", &LavatoioAnimation::animations)
      .field("joint", &LavatoioAnimation::joint)
      .field("tolleranceOpen", &LavatoioAnimation::tolleranceOpen)
      .field("tolleranceClose", &LavatoioAnimation::tolleranceClose)
      .field("speed", &LavatoioAnimation::speed)
      .field("inputCamera", &LavatoioAnimation::inputCamera)
      .field("enable", &LavatoioAnimation::enable)
      .field("hiddenObjects", &LavatoioAnimation::hiddenObjects)
      .field("startHidden", &LavatoioAnimation::startHidden)
      .field("automaticCloseTime", &LavatoioAnimation::automaticCloseTime)
      .field("expanded", &LavatoioAnimation::expanded)
      .method("StartingClose", &LavatoioAnimation::StartingClose)
      .method("Close", &LavatoioAnimation::Close);
}

void LavatoioAnimation::onEnable() {
  for (auto& r : enable)
    if (engine::Behaviour* b = r.get()) b->setEnabled(true);
}

void LavatoioAnimation::onDisable() {
  for (auto& r : enable)
    if (engine::Behaviour* b = r.get()) b->setEnabled(false);
}

// A component on this object wins over one further down, so a child's animation is used only when
// the object has none itself.
engine::Animation* LavatoioAnimation::animation() const {
  if (auto* a = object().getComponent<engine::Animation>()) return a;
  return object().getComponentInChildren<engine::Animation>(true);
}

// The objects themselves stay active; only their renderers and area selectors are switched.
// Showing again enables each renderer and selector found below, including one that was off before
// the hiding.
void LavatoioAnimation::switchHidden(bool hide) {
  for (auto& r : hiddenObjects) {
    engine::Object* o = r.get();
    if (!o) continue;
    for (engine::Renderer* renderer : o->getComponentsInChildren<engine::Renderer>(true)) renderer->setEnabled(!hide);
    for (AreaSelector* s : o->getComponentsInChildren<AreaSelector>(true)) s->setEnabled(!hide);
  }
}

// Works in two parts: the clip states are collected and switched off, then the one in use is
// switched on at a fixed time. The hidden objects are updated before the check for a usable state,
// so they follow the lid even where a clip or the animation component is missing.
void LavatoioAnimation::setupPosition(int segment, float t) {
  engine::Animation* a = animation();
  std::vector<engine::AnimationState*> states;
  if (a)
    for (const auto& clip : animations) {
      // A missing clip still adds a null entry, which keeps the index in `states` equal to the
      // segment number. A clip the component does not know yet is added under its own name on
      // first use.
      engine::AnimationState* s = nullptr;
      if (clip) {
        s = a->state(clip->clipName());
        if (!s) {
          a->addClip(clip, clip->clipName());
          s = a->state(clip->clipName());
        }
      }
      // The other segments' states must be off, or they would blend into the pose of the one
      // chosen below.
      if (s) s->enabled = false;
      states.push_back(s);
    }
  const int last = segmentCount() - 1;
  if (last < 0) return;
  const int used = segment < 0 ? 0 : (segment > last ? last : segment);
  // A segment beyond the path becomes the end of the last clip, and a negative one the start of
  // the first. With 3 segments, segment 3 at t 0 gives used 2 and position 1, which is the fully
  // open pose.
  const float position = segment > last ? 1.f : (segment < 0 ? 0.f : engine::maths::clamp(t, 0, 1));
  // Compares the distance along the path in segments: with startHidden 2.7, segment 2 at 0.8 gives
  // 2.8 and hides, while 2 at 0.5 gives 2.5 and shows. The renderers are touched only when the
  // answer changes.
  const bool hideNow = startHidden < position + static_cast<float>(used);
  if (hideNow != hidden) {
    hidden = hideNow;
    switchHidden(hidden);
  }
  if (!a || used >= static_cast<int>(states.size()) || !states[used]) return;
  engine::AnimationState* s = states[used];
  // Speed 0 keeps the clip where it is put, and ClampForever keeps position 1 on the last frame
  // instead of wrapping to the first.
  s->speed = 0;
  s->wrapMode = engine::WrapMode::ClampForever;
  s->weight = 1;
  s->enabled = true;
  s->setNormalizedTime(position);
  a->sample();
}

engine::Camera* LavatoioAnimation::camera() const {
  if (engine::Camera* c = inputCamera.get()) return c;
  return engine::Camera::main(world());
}

// Without a camera, the point's x and y stand in for screen coordinates.
engine::Vec2 LavatoioAnimation::screenPoint(engine::Vec3 p) const {
  engine::Camera* c = camera();
  if (!c) return {p.x, p.y};
  const engine::Vec3 s = c->worldToScreenPoint(p);
  return {s.x, s.y};
}

// Gives one point more than there are segments. A single incomplete segment empties the whole
// list, because a gap would shift the later points against their clips; getPosition() answers an
// empty list with the start of the path.
std::vector<engine::Vec3> LavatoioAnimation::pathPoints() const {
  std::vector<engine::Vec3> points;
  const int n = segmentCount();
  for (int i = 0; i < n; ++i) {
    const BonePositionInformations* info = positions[i].get();
    const bool withEnd = i == n - 1;
    if (!info || info->positions.size() < (withEnd ? 2u : 1u)) {
      engine::logError(*this, "positions: segment " + std::to_string(i) + " lacks its points; the lid does not follow");
      return {};
    }
    points.push_back(transform().transformPoint(info->positions[0]));
    if (withEnd) points.push_back(transform().transformPoint(info->positions[1]));
  }
  return points;
}

// Projects the point onto the segments in order, on screen, and takes the first one whose end it
// has not passed. On a segment 100 pixels long, a projection of 40 gives t 0.4, while 130 moves on
// to the next segment. A point before a segment's start counts as t 0, and one past the last end
// gives the fully open position.
std::pair<int, float> LavatoioAnimation::getPosition(engine::Vec2 point) {
  const std::vector<engine::Vec3> points = pathPoints();
  const int n = static_cast<int>(points.size()) - 1;
  if (n < 1) return {0, 0};
  for (int i = 0; i < n; ++i) {
    const engine::Vec2 a = screenPoint(points[i]);
    const engine::Vec2 b = screenPoint(points[i + 1]);
    const float length = glm::length(b - a);
    if (length <= 0) continue;  // a segment without extent on screen cannot be followed
    const float t = std::max(0.f, glm::dot((b - a) / length, point - a) / length);
    if (t < 1) return {i, t};
  }
  return {n - 1, 1.f};
}

void LavatoioAnimation::drag(const FollowingGesture::DragInfo& info) {
  if (info.ping || !isActiveAndEnabled()) return;
  const int count = segmentCount();
  if (count == 0) return;
  if (info.start) {
    // The lid may still be moving by itself from an earlier release or Close(), and would work
    // against the finger.
    stopAllRoutines();
    if (engine::Object* j = joint.get()) startingPosition = j->transform().position();
    cancelInvoke("Close");
    dragging_ = true;
  }
  // Drops the rest of a gesture whose start was not accepted, for example because the component
  // was disabled then; startingPosition would belong to an earlier drag.
  if (!dragging_) return;
  const auto [segment, t] = getPosition(screenPoint(startingPosition) + info.delta());
  // Fraction of the whole path, each segment counting the same whatever its length: segment 1 at
  // 0.5 of 3 segments gives 0.5.
  const float p = (t + static_cast<float>(segment)) / static_cast<float>(count);
  if (info.start) startingT = p;
  setupPosition(segment, t);
  if (!info.stop) return;
  dragging_ = false;
  // With both tolerances at 0.3, a release at 0.8 goes on to open and one at 0.5 falls back to
  // closed.
  const bool open = p > 1 - tolleranceClose && (p >= tolleranceOpen || startingT > 0.5f);
  const bool report = !(p < tolleranceOpen && p > 1 - tolleranceClose);
  startRoutine("doAnimation", doAnimation(open, p, report));
}

// Advances `p` once per frame and splits it into segment and fraction: p 0.5 over 3 segments is
// 1.5, so segment 1 at 0.5. Speed must be positive for the loop to reach its end. The step past
// the end is not posed here, which is why finished() sets the exact end pose.
engine::Routine LavatoioAnimation::doAnimation(bool expand, float p, bool report) {
  const int count = segmentCount();
  const int last = count - 1;
  while (true) {
    const float scaled = p * static_cast<float>(count);
    const int segment = static_cast<int>(std::floor(scaled));
    const float t = scaled - static_cast<float>(segment);
    if (expand ? (segment > last || (segment == last && t >= 1)) : (segment < 0 || (segment == 0 && t <= 0))) break;
    setupPosition(segment, t);
    const float step = speed * static_cast<float>(world().deltaTime());
    p += expand ? step : -step;
    co_yield nullptr;
  }
  finished(expand, report);
}

void LavatoioAnimation::finished(bool expand, bool report) {
  if (expand) setupPosition(segmentCount() - 1, 1);
  else setupPosition(0, 0);
  expanded = expand;
  if (report) sendMessage("objectExpansion", expand);
  // An opening rearms the delay while one is set. A finished close resets it to -1, so later
  // openings stay open until StartingClose() is given a new time.
  if (expand && automaticCloseTime > 0) StartingClose(automaticCloseTime);
  else automaticCloseTime = -1;
}

void LavatoioAnimation::StartingClose(float closeTime) {
  // Kept so that finished() can start the full delay again if the lid is opened by hand in the
  // meantime.
  automaticCloseTime = closeTime;
  cancelInvoke("Close");
  invoke("Close", closeTime, [this] { Close(); });
}

void LavatoioAnimation::Close() {
  // Two routines under this name would pose the lid in turns. The new one starts at 1, so a
  // half-open lid first jumps to fully open.
  stopRoutine("doAnimation");
  startRoutine("doAnimation", doAnimation(false, 1, true));
}

}  // namespace game
