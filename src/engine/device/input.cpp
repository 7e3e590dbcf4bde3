/*
 * Turns injected device events into one steady snapshot per frame. The injecting calls for
 * touches, mouse and keys only fill pending members; poll(), hooked to the input phase by the
 * constructor, moves them into the state that the getters read. Down and up queries compare the
 * current snapshot with the previous one, so a second poll in a frame would lose those edges. The
 * on-screen keyboard stands apart: its calls take effect at once, without a poll.
 */
#include "engine/device/input.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {
namespace {
constexpr double kMultiTapTime = 0.3;
constexpr float kMultiTapDistance = 40;  // pixels
}  // namespace

void TouchScreenKeyboard::open(std::string t, Type type, bool autocorrection) {
  text = std::move(t);
  type_ = type;
  autocorrection_ = autocorrection;
  active_ = true;
  status_ = Status::Visible;
}
// Sets LostFocus only while active, so closing after done() or cancel() keeps Done or Canceled.
void TouchScreenKeyboard::close() {
  if (active_) status_ = Status::LostFocus;
  active_ = false;
}
void TouchScreenKeyboard::typeText(const std::string& t) {
  if (active_) text = t;
}
void TouchScreenKeyboard::done() {
  if (!active_) return;
  active_ = false;
  status_ = Status::Done;
}
void TouchScreenKeyboard::cancel() {
  if (!active_) return;
  active_ = false;
  status_ = Status::Canceled;
}

Input::Input(World& world) : world_(world) {
  world.addPhaseHandler(
      Phase::Input, [this] { poll(); }, -100);
}

void Input::touchDown(int id, Vec2 p) { pending_.push_back({Pending::Down, id, p}); }
void Input::touchMove(int id, Vec2 p) { pending_.push_back({Pending::Move, id, p}); }
void Input::touchUp(int id) { pending_.push_back({Pending::Up, id, {}}); }
void Input::touchCancel(int id) { pending_.push_back({Pending::Cancel, id, {}}); }

// The pending value is a level and not a queue: the last call before a poll wins, and it holds
// until changed.
void Input::setMouseButton(int b, bool down) {
  if (b >= 0 && b < 3) pendingButtons_[b] = down;
}
bool Input::getMouseButton(int b) const { return b >= 0 && b < 3 && buttons_[b]; }
bool Input::getMouseButtonDown(int b) const { return b >= 0 && b < 3 && buttons_[b] && !buttonsBefore_[b]; }
bool Input::getMouseButtonUp(int b) const { return b >= 0 && b < 3 && !buttons_[b] && buttonsBefore_[b]; }

void Input::pressKey(KeyCode k) {
  pendingKeys_[static_cast<int>(k)] = true;
  releaseNext_.push_back(k);
}
void Input::setKey(KeyCode k, bool down) { pendingKeys_[static_cast<int>(k)] = down; }

bool Input::getKey(KeyCode k) const {
  auto it = keys_.find(static_cast<int>(k));
  return it != keys_.end() && it->second;
}
bool Input::getKeyDown(KeyCode k) const {
  auto b = keysBefore_.find(static_cast<int>(k));
  return getKey(k) && !(b != keysBefore_.end() && b->second);
}
bool Input::getKeyUp(KeyCode k) const {
  auto b = keysBefore_.find(static_cast<int>(k));
  return !getKey(k) && b != keysBefore_.end() && b->second;
}

void Input::poll() {
  const double now = world_.unscaledTime();
  // Keys and buttons.
  keysBefore_ = keys_;
  std::vector<KeyCode> release = std::move(releaseNext_);
  releaseNext_.clear();
  for (auto& [k, down] : pendingKeys_) keys_[k] = down;
  // Cleared before the release loop, which stores releases for the next poll in this same map.
  // After pressKey(Space) on an idle key, this poll leaves keys_[32] true and pendingKeys_[32]
  // false, and the next poll applies the false. A key that was already held goes up in this poll.
  pendingKeys_.clear();
  // A pressed key goes up in the frame after the one it went down in.
  for (KeyCode k : release)
    if (keysBefore_[static_cast<int>(k)]) keys_[static_cast<int>(k)] = false;
    else pendingKeys_[static_cast<int>(k)] = false;
  for (int b = 0; b < 3; ++b) {
    buttonsBefore_[b] = buttons_[b];
    buttons_[b] = pendingButtons_[b];
  }
  mouse_ = pendingMouse_;

  // Fingers that ended last frame are gone.
  std::erase_if(fingers_,
                [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Cancelled; });
  for (auto& f : fingers_) {
    // Taken once per poll, before any move is applied, so several moves in one frame add up to a
    // single delta.
    f.lastPos = f.pos;
    f.phase = TouchPhase::Stationary;
  }
  // Apply what was injected; a finger takes one begin or end per frame, the rest waits.
  std::vector<Pending> later;
  // Ids that began or ended in this poll. Later events of such an id all wait, which keeps their
  // order: Down, Move, Up in one batch give Began now, and the next poll applies Move and Up
  // together and reports Ended at the moved position.
  std::vector<int> changedPhase;
  for (auto& p : pending_) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == p.id; });
    bool waits = std::find(changedPhase.begin(), changedPhase.end(), p.id) != changedPhase.end();
    if (waits) {
      later.push_back(p);
      continue;
    }
    switch (p.kind) {
      case Pending::Down:
        if (it != fingers_.end()) break;  // already down
        {
          int taps = 1;
          // Measured from the last lift to this press. After a lift at time 1.00 with count 1, a
          // press at 1.25 and 30 pixels away gets count 2, while one at 1.35 starts again at 1.
          if (now - lastTap_.time <= kMultiTapTime && glm::length(p.pos - lastTap_.pos) <= kMultiTapDistance)
            taps = lastTap_.count + 1;
          fingers_.push_back({p.id, p.pos, p.pos, TouchPhase::Began, now, taps, nextOrder_++});
        }
        changedPhase.push_back(p.id);
        break;
      case Pending::Move:
        if (it == fingers_.end()) break;
        it->pos = p.pos;
        if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
        break;
      case Pending::Up:
      case Pending::Cancel:
        if (it == fingers_.end()) break;
        it->phase = p.kind == Pending::Up ? TouchPhase::Ended : TouchPhase::Cancelled;
        // A cancelled touch is not recorded, so it cannot extend a row of taps.
        if (p.kind == Pending::Up) lastTap_ = {it->pos, now, it->tapCount};
        changedPhase.push_back(p.id);
        break;
    }
  }
  pending_ = std::move(later);

  touches_.clear();
  for (auto& f : fingers_) {
    // The other fingers stay tracked; when the oldest one is gone, the next takes its place in the
    // report.
    if (!multiTouchEnabled && !touches_.empty()) break;
    // Moves that cancel out within the frame count as no movement.
    if (f.phase == TouchPhase::Moved && f.pos == f.lastPos) f.phase = TouchPhase::Stationary;
    Touch t;
    t.fingerId = f.id;
    t.phase = f.phase;
    t.position = f.pos;
    t.deltaPosition = f.pos - f.lastPos;
    // Must be read before lastChange is updated below, or it would be 0 for each changed finger.
    t.deltaTime = static_cast<float>(now - f.lastChange);
    t.tapCount = f.tapCount;
    if (f.phase != TouchPhase::Stationary) f.lastChange = now;
    touches_.push_back(t);
  }
}

}  // namespace engine
