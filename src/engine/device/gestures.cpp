/*
 * Turns the raw touches of each frame into gesture events through a small state machine. The
 * per-frame step first walks the touches one by one, keeping a record for each held finger and
 * raising its start, down, swipe, tap, cancel and up events, and then looks at the held fingers
 * together to start or update a two-finger pair. Both passes share the finger map and the single
 * pair, so a finger's pair flags decide which one-finger events it may still raise. Thresholds
 * come from the most recently enabled manager and are scaled to pixels.
 */
#include "engine/device/gestures.h"

#include <cmath>

#include "engine/device/input.h"
#include "engine/world.h"

namespace engine {

const char* swipeDirectionName(SwipeDirection d) {
  switch (d) {
    case SwipeDirection::None: return "None";
    case SwipeDirection::Left: return "Left";
    case SwipeDirection::Right: return "Right";
    case SwipeDirection::Up: return "Up";
    case SwipeDirection::Down: return "Down";
    case SwipeDirection::UpLeft: return "UpLeft";
    case SwipeDirection::UpRight: return "UpRight";
    case SwipeDirection::DownLeft: return "DownLeft";
    case SwipeDirection::DownRight: return "DownRight";
    case SwipeDirection::Other: return "Other";
    case SwipeDirection::All: return "All";
  }
  return "?";
}

void GestureManager::describe(TypeBuilder<GestureManager>& b) {
  b.field("tapTime", &GestureManager::tapTime)
      .field("tapDistance", &GestureManager::tapDistance)
      .field("swipeStartDistance", &GestureManager::swipeStartDistance)
      .field("swipeDirectionTolerance", &GestureManager::swipeDirectionTolerance)
      .field("minimumSwipeLength", &GestureManager::minimumSwipeLength)
      .field("twoFingers", &GestureManager::twoFingers)
      .field("compatibleWithCanvas", &GestureManager::compatibleWithCanvas);
}

GestureSettings GestureManager::settings() const {
  // Positional initialisation: the order here must match the member order of GestureSettings, or
  // thresholds silently swap.
  return {tapTime,    tapDistance,         swipeStartDistance, swipeDirectionTolerance, minimumSwipeLength,
          twoFingers, compatibleWithCanvas};
}

TouchGestures::TouchGestures(World& world) : world_(world), input_(world.service<Input>()) {
  // The handler captures this, so the object must stay at its address for as long as the world can
  // run the phase.
  world.addPhaseHandler(
      Phase::Input, [this] { step(); }, -50);
}

GestureSettings TouchGestures::settings() const { return managers_.empty() ? defaults_ : managers_.back()->settings(); }

void TouchGestures::setCompatibleWithCanvas(bool on) {
  // A manager enabled later still brings its own value; the defaults only count while none is
  // enabled.
  for (GestureManager* m : managers_) m->compatibleWithCanvas = on;
  defaults_.compatibleWithCanvas = on;
}

float TouchGestures::pixelsPerUnit() const { return world_.app().screenDpi / 160.0f; }

void TouchGestures::attach(GestureManager* m) {
  // Removing first keeps each manager in the list once and moves a re-attached one to the back,
  // where settings() looks.
  detach(m);
  managers_.push_back(m);
}

void TouchGestures::detach(GestureManager* m) { std::erase(managers_, m); }

SwipeDirection TouchGestures::direction(Vec2 v) const {
  GestureSettings s = settings();
  float tolerance = s.swipeDirectionTolerance;
  if (glm::length(v) < s.minimumSwipeLength * pixelsPerUnit()) return SwipeDirection::None;
  float angle = std::atan2(v.y, v.x) * maths::kRadToDeg;  // counter-clockwise from +x
  static const SwipeDirection octants[8] = {SwipeDirection::Right,  SwipeDirection::UpRight,  SwipeDirection::Up,
                                            SwipeDirection::UpLeft, SwipeDirection::Left,     SwipeDirection::DownLeft,
                                            SwipeDirection::Down,   SwipeDirection::DownRight};
  // Rounds to the nearest multiple of 45 degrees, giving -4 to 4. For example, -135 gives -3,
  // which the wrap below turns into index 5, DownLeft; -4 and 4 both land on Left. With a
  // tolerance of 10, an angle of 60 rounds to octant 1, is 15 off and becomes Other.
  int octant = static_cast<int>(std::lround(angle / 45.0f));
  float off = std::fabs(angle - octant * 45.0f);
  if (off > tolerance) return SwipeDirection::Other;
  return octants[(octant % 8 + 8) % 8];
}

Gesture TouchGestures::track(Vec2 start, Vec2 last, Vec2 pos, double startTime, double lastTime, int count,
                             double now) const {
  Gesture g;
  g.touchCount = count;
  g.startPosition = start;
  g.position = pos;
  g.deltaPosition = pos - last;
  g.actionTime = static_cast<float>(now - startTime);
  g.deltaTime = static_cast<float>(now - lastTime);
  g.swipeVector = pos - start;
  g.swipeLength = glm::length(g.swipeVector);
  g.swipe = direction(g.swipeVector);
  return g;
}

Gesture TouchGestures::record(int id, const Finger& f, Vec2 pos, int count, double now) const {
  Gesture g = track(f.start, f.last, pos, f.startTime, f.lastTime, count, now);
  g.fingerIndex = id;
  return g;
}

Gesture TouchGestures::pairRecord(Vec2 pa, Vec2 pb, int count, double now) const {
  Gesture g = track(pair_.start, pair_.lastMid, (pa + pb) * 0.5f, pair_.startTime, pair_.lastTime, count, now);
  g.twoFingerDistance = glm::length(pb - pa);
  g.twistAngle = pair_.twist;
  return g;
}

void TouchGestures::endPair(bool report, int count, double now, Vec2 pa, Vec2 pb) {
  if (!pair_.active) return;
  // The record is built while the pair's data still stands. Afterwards only paired is cleared:
  // everPaired stays set, so the finger left on the screen cannot tap or swipe before it lifts,
  // though it can join a new pair.
  Gesture g = pairRecord(pa, pb, count, now);
  pair_.active = false;
  for (int id : {pair_.a, pair_.b})
    if (auto it = fingers_.find(id); it != fingers_.end()) it->second.paired = false;
  if (report) onPinchEnd.raise(g);
}

void TouchGestures::step() {
  if (managers_.empty()) {
    // State is dropped without end events, and fingers still held are ignored until they touch
    // down again.
    fingers_.clear();
    pair_ = Pair{};
    return;
  }
  const GestureSettings s = settings();
  const float ppu = pixelsPerUnit();
  const double now = world_.unscaledTime();
  const auto& touches = input_.touches();
  const int count = static_cast<int>(touches.size());
  auto positionOf = [&](int id) {
    for (auto& t : touches)
      if (t.fingerId == id) return t.position;
    return fingers_.count(id) ? fingers_[id].last : Vec2(0);
  };

  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Began) {
      Finger f;
      f.start = f.last = t.position;
      f.startTime = f.lastTime = now;
      // Decided once, at touch down: sliding off the element later does not unblock the finger.
      f.blocked = s.compatibleWithCanvas && pointerOverInterface && pointerOverInterface(t.position);
      fingers_[t.fingerId] = f;
      if (!f.blocked) onTouchStart.raise(record(t.fingerId, f, t.position, count, now));
      continue;
    }
    auto it = fingers_.find(t.fingerId);
    if (it == fingers_.end()) continue;  // began while the library was not running
    Finger& f = it->second;
    if (f.blocked) {
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) fingers_.erase(it);
      continue;
    }
    // Taken before last and lastTime are updated below, so the deltas cover the movement since the
    // previous step.
    Gesture g = record(t.fingerId, f, t.position, count, now);
    switch (t.phase) {
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        onTouchDown.raise(g);
        if (!f.paired && !f.everPaired) {
          // The frame that crosses the threshold raises only the swipe start; swipe events follow
          // on later moves, even if the finger returns near its start. At 320 dpi a distance of 15
          // means 30 pixels.
          if (!f.swiping && g.swipeLength >= s.swipeStartDistance * ppu) {
            f.swiping = true;
            onSwipeStart.raise(g);
          } else if (f.swiping && t.phase == TouchPhase::Moved) {
            onSwipe.raise(g);
          }
        }
        break;
      case TouchPhase::Ended:
        // At most one of pinch end, swipe end and tap is raised. If both paired fingers lift in
        // one frame, the first closes the pair and the second gives just its touch up.
        if (f.paired) endPair(true, count, now, positionOf(pair_.a), positionOf(pair_.b));
        else if (f.swiping) onSwipeEnd.raise(g);
        else if (!f.everPaired && g.actionTime <= s.tapTime && g.swipeLength < s.tapDistance * ppu)
          onSimpleTap.raise(g);
        onTouchUp.raise(g);
        break;
      case TouchPhase::Cancelled:
        // A cancelled finger closes its pair without a pinch end, and a running swipe gets no
        // swipe end.
        if (f.paired) endPair(false, count, now, positionOf(pair_.a), positionOf(pair_.b));
        onCancel.raise(g);
        onTouchUp.raise(g);
        break;
      case TouchPhase::Began: break;
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
      fingers_.erase(t.fingerId);
    } else {
      f.last = t.position;
      f.lastTime = now;
    }
  }

  // Two fingers: a pair forms when exactly two unblocked fingers are down.
  if (!s.twoFingers) return;
  std::vector<int> down;
  for (const Touch& t : touches)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled)
      if (auto it = fingers_.find(t.fingerId); it != fingers_.end() && !it->second.blocked) down.push_back(t.fingerId);
  // A third finger does not disturb an active pair. If a paired finger lifts while a third is
  // held, the remaining two form a new pair in this same step.
  if (!pair_.active && down.size() == 2) {
    for (int id : down) {
      Finger& f = fingers_[id];
      if (f.swiping) {  // a running swipe gives way to the two-finger gesture
        f.swiping = false;
        // The finger's last position was already updated above, so this record has zero deltas.
        onSwipeEnd.raise(record(id, f, positionOf(id), count, now));
      }
      f.paired = f.everPaired = true;
    }
    Vec2 pa = positionOf(down[0]), pb = positionOf(down[1]);
    pair_.active = true;
    pair_.a = down[0];
    pair_.b = down[1];
    pair_.start = pair_.lastMid = (pa + pb) * 0.5f;
    pair_.lastVector = pb - pa;
    pair_.startTime = pair_.lastTime = now;
    pair_.twist = 0;
    onTouchStart2Fingers.raise(pairRecord(pa, pb, count, now));
  } else if (pair_.active) {
    Vec2 pa = positionOf(pair_.a), pb = positionOf(pair_.b);
    Vec2 v = pb - pa;
    Vec2 mid = (pa + pb) * 0.5f;
    bool moved = v != pair_.lastVector || mid != pair_.lastMid;
    if (moved) {
      float turn = 0;
      // The signed angle between the old and new finger vectors, from their cross and dot
      // products: (100, 0) to (0, 100) gives +90. Coinciding fingers have no direction and add
      // nothing. Summing the small turns lets the twist pass 180 degrees.
      if (glm::length(v) > 0 && glm::length(pair_.lastVector) > 0)
        turn = std::atan2(pair_.lastVector.x * v.y - pair_.lastVector.y * v.x, glm::dot(pair_.lastVector, v)) *
               maths::kRadToDeg;
      pair_.twist += turn;
      // Raised before lastMid and lastTime change, so the deltas run from the last reported move,
      // across any still frames.
      onPinch.raise(pairRecord(pa, pb, count, now));
      pair_.lastVector = v;
      pair_.lastMid = mid;
      pair_.lastTime = now;
    }
  }
}

void GestureManager::onEnable() { world().service<TouchGestures>().attach(this); }
void GestureManager::onDisable() { world().service<TouchGestures>().detach(this); }

}  // namespace engine
