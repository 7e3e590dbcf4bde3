/*
 * Builds float curves from keyframes and evaluates them by cubic Hermite interpolation. The keys
 * stay ordered by time, which the search in evaluate relies on: the constructor sorts, addKey
 * inserts in place and fromJson goes through the constructor. evaluate remembers the segment it
 * last used, so even this const call writes to the curve.
 */
#include "engine/animation/curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // A stable sort keeps keys of equal time in the given order. Inside the range such a pair makes
  // a step, and the later key's value holds from that time on.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  // Using the slope for both tangents makes the Hermite segment straight; equal times would divide
  // by zero.
  float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

bool AnimationCurve::fromJson(const Json& j, AnimationCurve& out) {
  const Json* arr = &j;
  if (j.is_object()) {
    if (!j.contains("keys")) return false;
    arr = &j["keys"];
  }
  if (!arr->is_array()) return false;
  std::vector<Keyframe> keys;
  for (const Json& k : *arr) {
    Keyframe f;
    if (k.is_array()) {
      if (k.size() < 2) return false;
      // Entries past the fourth are checked too, though not used.
      for (const Json& n : k)
        if (!n.is_number() || !fitsFloat(n)) return false;
      f.time = k[0].get<float>();
      f.value = k[1].get<float>();
      if (k.size() > 2) f.inTangent = k[2].get<float>();
      if (k.size() > 3) f.outTangent = k[3].get<float>();
    } else if (k.is_object()) {
      for (const char* member : {"time", "value", "inTangent", "outTangent"})
        if (k.contains(member) && (!k[member].is_number() || !fitsFloat(k[member]))) return false;
      f.time = k.value("time", 0.0f);
      f.value = k.value("value", 0.0f);
      f.inTangent = k.value("inTangent", 0.0f);
      f.outTangent = k.value("outTangent", 0.0f);
    } else {
      return false;
    }
    keys.push_back(f);
  }
  // Assigned only once all keys are read, so a failure leaves `out` unchanged.
  out = AnimationCurve(std::move(keys));
  return true;
}

void AnimationCurve::addKey(Keyframe k) {
  auto it =
      std::upper_bound(keys_.begin(), keys_.end(), k.time, [](float t, const Keyframe& key) { return t < key.time; });
  keys_.insert(it, k);
}

float AnimationCurve::evaluate(float t) const {
  const int n = static_cast<int>(keys_.size());
  if (n == 0) return 0;
  if (n == 1 || t <= keys_[0].time) return keys_[0].value;
  if (t >= keys_[n - 1].time) return keys_[n - 1].value;
  int i = cursor_;
  // The remembered segment is checked before use, as addKey may have shifted the keys.
  if (i < 0 || i >= n - 1 || !(keys_[i].time <= t && t < keys_[i + 1].time)) {
    // Segment i: the last key with time <= t.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    i = static_cast<int>(it - keys_.begin()) - 1;
    cursor_ = i;
  }
  const Keyframe& a = keys_[i];
  const Keyframe& b = keys_[i + 1];
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time, hence the factor dt. With flat tangents, keys (0, 0) and
  // (2, 10) at t = 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
