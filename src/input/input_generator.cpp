/*
 * Turns the touches a frame reports into typed events by running a small state machine over the
 * number of fingers down. The chain's update calls step on its generators, and step hands the
 * touches to the handler for none, one, two or more fingers. Those handlers share the fields:
 * numTouches and endTouch carry a tap series across frames, inDrag a drag, multiTouch and
 * endMultiTouch a two-finger gesture. A gesture closed early cannot restart until a frame without
 * touches clears the flags. rank scores the two-finger motion before it is sent.
 */
#include "input/input_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/app.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"
#include "input/input_dispatcher.h"

namespace game {

namespace {

using Info = InputTypes::RotoTranslateScaleInfo;

float squared(engine::Vec2 v) { return v.x * v.x + v.y * v.y; }
bool notANumber(engine::Vec2 v) { return std::isnan(v.x) || std::isnan(v.y); }

const char* phaseName(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began: return "Began";
    case engine::TouchPhase::Moved: return "Moved";
    case engine::TouchPhase::Stationary: return "Stationary";
    case engine::TouchPhase::Ended: return "Ended";
    case engine::TouchPhase::Cancelled: return "Canceled";
  }
  return "";
}

// The unsigned angle between two vectors, 0 to pi (0 when one is zero).
float unsignedAngle(engine::Vec2 u, engine::Vec2 v) {
  return std::atan2(std::abs(u.x * v.y - u.y * v.x), u.x * v.x + u.y * v.y);
}

}  // namespace

// ---- InputGenerator ----

void InputGenerator::describe(engine::TypeBuilder<InputGenerator>& b) {
  b.field("touchInterTime", &InputGenerator::touchInterTime)
      .field("touchRadius", &InputGenerator::touchRadius)
      .field("dragRadius", &InputGenerator::dragRadius)
      .field("pressTime", &InputGenerator::pressTime)
      .field("instantSpeedStrength", &InputGenerator::instantSpeedStrength)
      .field("rotationStrength", &InputGenerator::rotationStrength)
      .field("translationStrength", &InputGenerator::translationStrength)
      .field("scaleStrength", &InputGenerator::scaleStrength)
      .field("minimumStrength", &InputGenerator::minimumStrength);
}

void InputGenerator::awake() {
  dispatcher = getComponent<InputDispatcher>();
  if (!dispatcher)
    engine::Log::error(object().path() +
                       ": InputGenerator: no InputDispatcher on this object; its events reach no controller");
  numTouches = 0;
  multiTouch = false;
  endMultiTouch = false;
  endTouch = true;
  touchTime = static_cast<float>(world().time());
}

// Without a dispatcher the given mask comes back unchanged, or All for none, so callers can assign
// the result to m either way.
int InputGenerator::dispatch(int type, std::any data, std::optional<int> mask) {
  InputDispatcher* d = dispatcher.get();
  if (!d) return genMask(mask);
  return d->dispatchEvent({type, std::move(data)}, mask);
}

void InputGenerator::logTouches(const std::vector<engine::Touch>& touches) const {
  std::string text;
  for (const engine::Touch& t : touches) {
    if (!text.empty()) text += "\n";
    text += engine::format("{0} {1} ({2:F1}, {3:F1}) {4} {5:F3}", t.fingerId, std::string(phaseName(t.phase)),
                           t.position.x, t.position.y, t.tapCount, t.deltaTime);
  }
  engine::Log::info(text);
}

std::optional<int> InputGenerator::step(std::optional<int> initialMask, float dTime) {
  const float now = static_cast<float>(world().time());
  int m = genMask(initialMask);
  engine::Input& device = world().service<engine::Input>();
  // A copy: a controller may change what the device reports.
  const std::vector<engine::Touch> touches = device.touches();
  if (!touches.empty()) logTouches(touches);
  if (device.accelerometerAvailable && device.acceleration() != engine::Vec3(0))
    dispatch(InputTypes::Acceleration, -device.acceleration(), std::nullopt);
  // The mask answered for one raw touch goes into the next, and what is left is passed on to the
  // gesture handlers below.
  for (const engine::Touch& t : touches) m = dispatch(InputTypes::TouchEvent, t, m);
  switch (touches.size()) {
    case 0: noTouch(m, now); break;
    case 1: oneTouch(touches[0], m, now, dTime); break;
    // Ordered by finger id, so a device listing the same two fingers the other way round does not
    // look like a change of fingers.
    case 2:
      if (touches[0].fingerId < touches[1].fingerId) twoTouches(touches[0], touches[1], m, now, dTime);
      else twoTouches(touches[1], touches[0], m, now, dTime);
      break;
    default: manyTouches(m); break;
  }
  return std::nullopt;
}

void InputGenerator::twoTouches(const engine::Touch& a, const engine::Touch& b, int& m, float now, float dTime) {
  if (numTouches > 1 || endTouch || inDrag) m = dispatch(InputTypes::Change, lastTouchEvent, m);
  // Set once the gesture was closed, or a third finger came down; putting a second finger back
  // starts nothing until noTouch clears the flag.
  if (endMultiTouch) return;
  numTouches = 0;
  endTouch = false;
  inDrag = false;
  const engine::Vec2 avg =
      ((a.position - startingPosition1) + (b.position - startingPosition2)) / (now - touchTime) * 0.5f;
  if (multiTouch) {
    if (a.fingerId != fingerId1 || b.fingerId != fingerId2) {
      dispatch(InputTypes::EndRotoTranslateScale, lastRotoTranslateScaleInfo, m);
      return;
    }
    const engine::Vec2 inst = ((a.position - pos1) + (b.position - pos2)) / dTime * 0.5f;
    // NaN would survive every later blend, so the average since the start replaces it. Otherwise,
    // at weight 0.9, a frame speed of 100 and a running speed of 200 give 0.9 * 100 + 0.1 * 200 =
    // 110.
    speed = notANumber(speed) ? avg : instantSpeedStrength * inst + (1 - instantSpeedStrength) * speed;
  } else {
    fingerId1 = a.fingerId;
    fingerId2 = b.fingerId;
    startingPosition1 = a.position;
    startingPosition2 = b.position;
    touchTime = now;
    speed = avg;
    initialBehaviours = {Behaviour::None, Behaviour::None, Behaviour::None};
    withBehaviours = false;
  }
  Info info;
  info.starts = {startingPosition1, startingPosition2};
  info.stops = {a.position, b.position};
  info.deltas = {a.deltaPosition, b.deltaPosition};
  info.time = now - touchTime;
  info.speed = std::sqrt(squared(speed));
  const engine::Vec2 startVector = startingPosition2 - startingPosition1, currentVector = b.position - a.position;
  info.rotation = unsignedAngle(startVector, currentVector);
  info.scale = std::sqrt(squared(currentVector)) / std::sqrt(squared(startVector));
  // The sum of both displacements, not their mean: two fingers moving 10 pixels the same way give
  // 20, and an even pinch cancels to 0.
  info.delta = (a.position - startingPosition1) + (b.position - startingPosition2);
  rank(info);
  lastRotoTranslateScaleInfo = info;
  dispatch(InputTypes::RotoTranslateScale, info, m);
  multiTouch = true;
  pos1 = a.position;
  pos2 = b.position;
}

void InputGenerator::rank(Info& info) {
  constexpr float pi = std::numbers::pi_v<float>;
  const float turn = info.rotation > pi ? 2 * pi - info.rotation : info.rotation;
  info.rotationStrength = turn * rotationStrength * 8 / pi;
  const engine::App& app = world().app();
  const float side = static_cast<float>(std::min(app.screenWidth, app.screenHeight));
  // Measured against the shorter screen side, so the score does not depend on resolution: on an
  // 800 pixel side, both fingers moving 100 pixels the same way give 200 / 800 * 4 = 1 at a factor
  // of 1.
  info.translationStrength = std::sqrt(squared(info.delta)) * translationStrength / side * 4;
  // A pinch in is as much a scale as a pinch out by the same ratio.
  info.scaleStrength = std::abs(std::log(info.scale)) * scaleStrength * 4;
  const float strength[3] = {info.rotationStrength, info.translationStrength, info.scaleStrength};
  int strongest = 0, weakest = 0;
  for (int i = 1; i < 3; ++i) {
    if (strength[i] > strength[strongest]) strongest = i;
    if (strength[i] < strength[weakest]) weakest = i;
  }
  // All three are equal, as when nothing has moved yet. Weakest must differ from strongest, or the
  // subtraction below would not yield the third index.
  if (weakest == strongest) weakest = (strongest + 1) % 3;
  // The indices 0, 1 and 2 sum to 3, so strengths 0.5, 2 and 1 give strongest 1, weakest 0 and
  // remaining 2. The casts need Behaviour to number the three in the same order as the array.
  const int remaining = 3 - strongest - weakest;
  info.currentBehaviours = {static_cast<Behaviour>(strongest), static_cast<Behaviour>(remaining),
                            static_cast<Behaviour>(weakest)};
  // The ranking is fixed once, by the first frame of the gesture that is clearly one behaviour.
  if (!withBehaviours && strength[strongest] > minimumStrength) {
    initialBehaviours = info.currentBehaviours;
    withBehaviours = true;
  }
  info.initialBehaviours = initialBehaviours;
}

void InputGenerator::oneTouch(const engine::Touch& t, int& m, float now, float dTime) {
  // The first frame with one finger left only closes the gesture; the flag keeps noTouch from
  // closing it a second time.
  if (multiTouch && !endMultiTouch) {
    dispatch(InputTypes::EndRotoTranslateScale, lastRotoTranslateScaleInfo, m);
    endMultiTouch = true;
    return;
  }
  if (t.phase == engine::TouchPhase::Began) touchTime = now;
  // Copied before Ended overwrites oldTouch, so a PartialTouch carries the tap completed before
  // this one.
  const InputTypes::TouchInfo previous = oldTouch;
  InputTypes::DragInfo drag;
  drag.start = dragStart;
  drag.stop = t.position;
  drag.delta = t.position - dragStart;
  drag.time = now - touchTime;
  // Speed and moved still hold the previous frame's values here; what the drag branch computes
  // shows in the next event.
  drag.speed = speed;
  drag.moving = moved && squared(t.deltaPosition) >= 1;
  drag.moved = moved;
  switch (t.phase) {
    case engine::TouchPhase::Began:
      endTouch = false;
      touchTime = now;
      dragStart = t.position;
      drag.start = t.position;
      drag.delta = engine::Vec2(0);
      drag.time = 0;
      if (numTouches > 0) {
        dispatch(InputTypes::PartialTouch, previous, m);
        ++numTouches;
      } else {
        position = t.position;
        numTouches = 1;
        startTime = now;
      }
      lastTouchEvent = {InputTypes::PartialTouch, previous};
      break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      // A still finger also becomes a drag once held past pressTime. With dragRadius 5, a move of
      // (3, 4) gives 25, which is not above 25, and stays a tap; (4, 4) gives 32 and drags.
      if (squared(t.position - dragStart) > dragRadius * dragRadius || now - touchTime > pressTime || inDrag) {
        const engine::Vec2 avg = (t.position - dragStart) / (now - touchTime);
        if (inDrag) {
          speed = notANumber(speed)
                      ? avg
                      : instantSpeedStrength * (t.position - pos1) / dTime + (1 - instantSpeedStrength) * speed;
        } else {
          speed = avg;
          moved = false;
        }
        if (!moved && squared(t.position - dragStart) >= 1) moved = true;
        if (numTouches >= 2) m = dispatch(InputTypes::Touch, previous, m);
        inDrag = true;
        dispatch(InputTypes::Drag, drag, m);
        lastTouchEvent = {InputTypes::Drag, drag};
      } else {
        lastTouchEvent = {InputTypes::PartialTouch, previous};
      }
      break;
    case engine::TouchPhase::Ended:
      if (inDrag) {
        numTouches = 0;
        dispatch(InputTypes::EndDrag, drag, std::nullopt);
        lastTouchEvent = {InputTypes::EndDrag, drag};
      } else {
        endTouch = true;
        // From here touchTime measures the pause after the release, which noTouch compares with
        // touchInterTime.
        touchTime = now;
        oldTouch.positions = {position, t.position};
        oldTouch.delta = t.position - position;
        oldTouch.n = numTouches;
        oldTouch.startTime = startTime;
        oldTouch.endTime = now;
        lastTouchEvent = {InputTypes::PartialTouch, previous};
      }
      inDrag = false;
      break;
    case engine::TouchPhase::Cancelled:
      numTouches = 0;
      dispatch(InputTypes::Cancel, {}, std::nullopt);
      lastTouchEvent = {InputTypes::Cancel, {}};
      break;
  }
  pos1 = t.position;
}

void InputGenerator::noTouch(int& m, float now) {
  // The tap count is sent only when the series can no longer grow: with 0.5 s, a release at 10.0
  // and a new touch at 10.3 make two taps, while silence past 10.5 sends one.
  if (numTouches > 0 && endTouch && now - touchTime > touchInterTime) {
    m = dispatch(InputTypes::Touch, oldTouch, m);
    numTouches = 0;
  }
  // Both fingers may lift in the same frame, in which case oneTouch never got to close the
  // gesture.
  if (multiTouch && !endMultiTouch) dispatch(InputTypes::EndRotoTranslateScale, lastRotoTranslateScaleInfo, m);
  multiTouch = false;
  endMultiTouch = false;
  inDrag = false;
}

void InputGenerator::manyTouches(int& m) {
  if (numTouches > 0 || multiTouch) m = dispatch(InputTypes::Revert, {}, m);
  // Bars twoTouches from resuming as fingers lift, and noTouch from sending an end after the
  // revert.
  endMultiTouch = true;
}

// ---- InputGeneratorChain ----

void InputGeneratorChain::describe(engine::TypeBuilder<InputGeneratorChain>& b) {
  b.field("multiTouchAtStart", &InputGeneratorChain::multiTouchAtStart)
      .field("generators", &InputGeneratorChain::generators);
}

bool InputGeneratorChain::multiTouch() const { return world().service<engine::Input>().multiTouchEnabled; }
void InputGeneratorChain::setMultiTouch(bool on) { world().service<engine::Input>().multiTouchEnabled = on; }

void InputGeneratorChain::awake() { setMultiTouch(multiTouchAtStart); }

void InputGeneratorChain::update() {
  std::optional<int> mask;
  const float dTime = static_cast<float>(world().deltaTime());
  for (const engine::Ref<InputGenerator>& ref : generators) {
    InputGenerator* g = ref.get();
    // step answers no mask, so each generator starts afresh from All; a disabled one is skipped
    // and keeps its touch state as it was.
    if (g && g->isActiveAndEnabled()) mask = g->step(mask, dTime);
  }
}

}  // namespace game
