/*
 * Feeds the positions of the fingers still down to each registered recogniser once per frame, in
 * the input phase. Pan and scale are small state machines: they wait in Possible until a threshold
 * is passed, then report Began, Executing and Ended through setState(), which calls the callback.
 * Deltas are stored before setState(), because the callback reads them from the recogniser. The
 * thresholds are multiplied by the dots per inch to get pixels.
 */
#include "engine/device/recognizers.h"

#include <algorithm>

#include "engine/device/input.h"
#include "engine/world.h"

namespace engine {
namespace {
Vec2 centre(const std::vector<Vec2>& f) {
  Vec2 c(0);
  for (Vec2 p : f) c += p;
  return f.empty() ? c : c / static_cast<float>(f.size());
}
}  // namespace

void GestureRecognizer::setState(RecognizerState s) {
  state_ = s;
  if (stateUpdated) stateUpdated(*this);
}

void PanRecognizer::update(const std::vector<Vec2>& fingers, float ppi) {
  bool fits = static_cast<int>(fingers.size()) >= minimumTouches && static_cast<int>(fingers.size()) <= maximumTouches;
  if (!fits) {
    if (state_ == RecognizerState::Began || state_ == RecognizerState::Executing) {
      deltaTranslation = Vec2(0);
      setState(RecognizerState::Ended);
    }
    // Assigned directly, so the return to Possible makes no callback and Ended stays the last
    // state reported.
    state_ = RecognizerState::Possible;
    tracking_ = false;
    return;
  }
  Vec2 c = centre(fingers);
  if (!tracking_ || fingers.size() != count_) {  // a finger more or less moves the centre: start again from here
    tracking_ = true;
    count_ = fingers.size();
    start_ = last_ = c;
    // A pan under way goes on with the new centre as its base; c equals last_ below, so a change
    // of finger count reports no jump.
    if (state_ == RecognizerState::Possible) return;
  }
  focus_ = c;
  if (state_ == RecognizerState::Possible) {
    if (glm::length(c - start_) < threshold * ppi) return;
    // The first delta holds the whole way since the start. At 160 dots per inch the default
    // threshold is 16 pixels, so a centre that went from x 100 to 118 begins with 18.
    deltaTranslation = c - start_;
    last_ = c;
    setState(RecognizerState::Began);
    return;
  }
  if (c == last_) return;
  deltaTranslation = c - last_;
  last_ = c;
  setState(RecognizerState::Executing);
}

void ScaleRecognizer::update(const std::vector<Vec2>& fingers, float ppi) {
  if (fingers.size() != 2) {
    if (state_ == RecognizerState::Began || state_ == RecognizerState::Executing) {
      deltaScale = 1;
      setState(RecognizerState::Ended);
    }
    state_ = RecognizerState::Possible;
    tracking_ = false;
    return;
  }
  float d = glm::length(fingers[1] - fingers[0]);
  focus_ = centre(fingers);
  if (!tracking_) {
    tracking_ = true;
    startDistance_ = lastDistance_ = d;
    return;
  }
  if (state_ == RecognizerState::Possible) {
    // A start distance of 0 never begins a scale, which keeps the division below valid.
    if (std::fabs(d - startDistance_) < threshold * ppi || startDistance_ <= 0) return;
    deltaScale = d / startDistance_;
    lastDistance_ = d;
    setState(RecognizerState::Began);
    return;
  }
  if (d == lastDistance_ || lastDistance_ <= 0) return;
  // Factors are relative to the previous report and multiply up to the total: distances 200, 230,
  // 276 give 1.15, then 1.2, together 1.38.
  deltaScale = d / lastDistance_;
  lastDistance_ = d;
  setState(RecognizerState::Executing);
}

GestureRecognizers::GestureRecognizers(World& world) : world_(world), input_(world.service<Input>()) {
  world.addPhaseHandler(
      Phase::Input, [this] { step(); }, -40);
}

void GestureRecognizers::add(std::shared_ptr<GestureRecognizer> r) {
  if (r && std::find(recognizers_.begin(), recognizers_.end(), r) == recognizers_.end())
    recognizers_.push_back(std::move(r));
}

void GestureRecognizers::remove(const GestureRecognizer* r) {
  std::erase_if(recognizers_, [r](const auto& p) { return p.get() == r; });
}

void GestureRecognizers::step() {
  std::vector<Vec2> fingers;
  // Lifted fingers are still listed in their last frame; leaving them out lets a gesture end in
  // that same frame.
  for (const Touch& t : input_.touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) fingers.push_back(t.position);
  float ppi = defaultDpi >= 0 ? defaultDpi : world_.app().screenDpi;
  // The copy also shares ownership, so a recogniser removed during the loop stays alive and still
  // gets this update; an added one starts with the next step.
  auto list = recognizers_;  // a callback may add or remove recognisers
  for (auto& r : list) r->update(fingers, ppi);
}

}  // namespace engine
