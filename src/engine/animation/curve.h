#pragma once
// Keyframed float curves with Hermite interpolation between keys.
// Outside the key range a curve holds the first or last key's value; an empty curve reads 0.
#include <vector>

#include "engine/field_codec.h"

namespace engine {

struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve constant(float t0, float t1, float value);
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  // [[t, v, inTangent, outTangent], ...] (tangents optional, default 0) or {"keys": [...]}; keys of objects
  // {"time", "value", "inTangent", "outTangent"} also read. False on a malformed value.
  static bool fromJson(const Json& j, AnimationCurve& out);

  float evaluate(float t) const;
  void addKey(Keyframe k);  // keeps the keys sorted by time
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  float firstTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float lastTime() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
  mutable int cursor_ = 0;  // the segment last evaluated: consecutive frames usually stay in it
};

}  // namespace engine
