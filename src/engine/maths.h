#pragma once
// Maths in the engine's conventions: left-handed, y up, z forward, cross(x, y) = z; angles in degrees
// unless a name says radians; Euler angles are applied z first, then x, then y. Built on glm.
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // w, x, y, z
using Mat4 = glm::mat4;

// A rectangle from its minimum corner (x, y) with a width and a height.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;

  static Rect fromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  static Rect fromMinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Minimum edges inside, maximum edges outside.
  bool contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  // True when the interiors share some area; rectangles that only touch do not overlap.
  bool overlaps(const Rect& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
};

// A half-line; the constructor normalizes the direction (a zero direction stays zero).
struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Ray() = default;
  Ray(Vec3 origin, Vec3 direction);
  Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

// The plane dot(normal, p) + distance = 0, with a unit normal.
struct Plane {
  Vec3 normal{0, 1, 0};
  float distance = 0;
  Plane() = default;
  Plane(Vec3 normal, float distance);
  Plane(Vec3 normal, Vec3 point);
  // Normal normalize(cross(b - a, c - a)): clockwise points seen from the normal's side.
  Plane(Vec3 a, Vec3 b, Vec3 c);

  // Positive on the side the normal points to.
  float getDistanceToPoint(Vec3 p) const { return glm::dot(normal, p) + distance; }
  bool getSide(Vec3 p) const { return getDistanceToPoint(p) > 0; }
  bool sameSide(Vec3 a, Vec3 b) const { return getSide(a) == getSide(b); }
  Vec3 closestPointOnPlane(Vec3 p) const { return p - normal * getDistanceToPoint(p); }
  Plane flipped() const { return Plane(-normal, -distance); }
  // Distance along the ray to the plane in `enter`: false when parallel (enter 0) or behind (enter < 0).
  bool raycast(const Ray& ray, float& enter) const;
};

// An axis-aligned box from its center and half-size.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};
  bool operator==(const Bounds&) const = default;

  static Bounds fromMinMax(Vec3 min, Vec3 max) {
    Bounds b;
    b.setMinMax(min, max);
    return b;
  }
  Vec3 size() const { return extents * 2.0f; }
  void setSize(Vec3 size) { extents = size * 0.5f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  void setMinMax(Vec3 min, Vec3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }
  // Points on the faces are inside.
  bool contains(Vec3 p) const;
  // Boxes that only touch intersect.
  bool intersects(const Bounds& o) const;
  // The point itself when it is inside.
  Vec3 closestPoint(Vec3 p) const { return glm::clamp(p, min(), max()); }
  float sqrDistance(Vec3 p) const {
    Vec3 d = closestPoint(p) - p;
    return glm::dot(d, d);
  }
  void encapsulate(Vec3 p) { setMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void encapsulate(const Bounds& o) { setMinMax(glm::min(min(), o.min()), glm::max(max(), o.max())); }
  // Grows the size (not the extents) by `amount` on every axis.
  void expand(float amount) { extents += Vec3(amount * 0.5f); }
  void expand(Vec3 amount) { extents += amount * 0.5f; }
  // Distance along the ray to where its line enters the box; negative when the origin is inside.
  bool intersectRay(const Ray& ray, float& distance) const;
  // Corner i takes max on x when bit 0 of i is set, on y for bit 1, on z for bit 2: [0] = min(), [7] = max().
  std::array<Vec3, 8> corners() const;
};

// A linear RGBA colour with components nominally in [0, 1].
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;

  static const Color white, black, clear, red, green, blue, gray;

  // From 0..255 components.
  static Color fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // To 0..255 components {r, g, b, a}: clamped to [0, 1], then rounded half to even.
  std::array<std::uint8_t, 4> toBytes() const;

  Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  friend Color operator*(float s, Color c) { return c * s; }
};
inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};

namespace maths {
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

template <glm::length_t N, glm::qualifier Q>
using VecN = glm::vec<N, float, Q>;

// ---- Scalars ----

inline float clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// 1 for zero and positive values, -1 for negative ones.
inline float sign(float f) { return f >= 0 ? 1.0f : -1.0f; }
inline bool isNaN(float f) { return std::isnan(f); }
// Equal within max(1e-6 * max(|a|, |b|), 8 * FLT_EPSILON).
inline bool approximately(float a, float b) {
  return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8);
}
// t wrapped into [0, length), for negative t too; 0 when length <= 0.
float repeat(float t, float length);
// t bouncing between 0 and length: 0 at t = 0, length at t = length, 0 at 2 * length; symmetric for negative t.
float pingPong(float t, float length);
// Shortest turn from current to target, in (-180, 180].
float deltaAngle(float current, float target);
// An Euler angle of [0, 360) as a turn in (-180, 180]: 360 is taken off values above 180.
inline float signedEuler(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
// Lerps along the shortest turn; the result is not wrapped (350 to 10 at 0.5 gives 360).
float lerpAngle(float a, float b, float t);
float moveTowardsAngle(float current, float target, float maxDelta);
// Interpolates from `from` to `to` with t clamped to [0, 1] and eased by 3t^2 - 2t^3.
float smoothStep(float from, float to, float t);
// Nearest integer, ties to the even one (0.5 -> 0, 1.5 -> 2, -0.5 -> -0), whatever the FPU's rounding mode.
float roundHalfEven(float f);
// Integer conversions saturate at the int range and give 0 for NaN.
int roundToInt(float f);  // ties to even
int floorToInt(float f);
int ceilToInt(float f);

// ---- Vectors (2, 3 and 4 components) ----

template <glm::length_t N, glm::qualifier Q>
VecN<N, Q> lerpUnclamped(const VecN<N, Q>& a, const VecN<N, Q>& b, float t) {
  return a + (b - a) * t;
}
template <glm::length_t N, glm::qualifier Q>
VecN<N, Q> lerp(const VecN<N, Q>& a, const VecN<N, Q>& b, float t) {
  return lerpUnclamped(a, b, clamp01(t));
}
template <glm::length_t N, glm::qualifier Q>
float dot(const VecN<N, Q>& a, const VecN<N, Q>& b) {
  return glm::dot(a, b);
}
template <glm::length_t N, glm::qualifier Q>
float sqrMagnitude(const VecN<N, Q>& v) {
  return glm::dot(v, v);
}
template <glm::length_t N, glm::qualifier Q>
float magnitude(const VecN<N, Q>& v) {
  return glm::length(v);
}
template <glm::length_t N, glm::qualifier Q>
float distance(const VecN<N, Q>& a, const VecN<N, Q>& b) {
  return glm::distance(a, b);
}
// Component-wise product.
template <glm::length_t N, glm::qualifier Q>
VecN<N, Q> scale(const VecN<N, Q>& a, const VecN<N, Q>& b) {
  return a * b;
}
template <glm::length_t N, glm::qualifier Q>
VecN<N, Q> min(const VecN<N, Q>& a, const VecN<N, Q>& b) {
  return glm::min(a, b);
}
template <glm::length_t N, glm::qualifier Q>
VecN<N, Q> max(const VecN<N, Q>& a, const VecN<N, Q>& b) {
  return glm::max(a, b);
}
// Moves at most maxDelta along the line to target, landing on it exactly.
template <glm::length_t N, glm::qualifier Q>
VecN<N, Q> moveTowards(const VecN<N, Q>& current, const VecN<N, Q>& target, float maxDelta) {
  VecN<N, Q> d = target - current;
  float len = glm::length(d);
  if (len == 0 || len <= maxDelta) return target;
  return current + d * (maxDelta / len);
}
// v shortened to maxLength if longer.
template <glm::length_t N, glm::qualifier Q>
VecN<N, Q> clampMagnitude(const VecN<N, Q>& v, float maxLength) {
  float sq = glm::dot(v, v);
  return sq > maxLength * maxLength ? v * (maxLength / std::sqrt(sq)) : v;
}
// Equal when no farther apart than maxDistance.
template <glm::length_t N, glm::qualifier Q>
bool approximately(const VecN<N, Q>& a, const VecN<N, Q>& b, float maxDistance = 1e-5f) {
  VecN<N, Q> d = a - b;
  return glm::dot(d, d) <= maxDistance * maxDistance;
}
// Unsigned angle in [0, 180] degrees; 0 when either is zero.
template <glm::length_t N, glm::qualifier Q>
float angle(const VecN<N, Q>& from, const VecN<N, Q>& to) {
  float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-20f || lt < 1e-20f) return 0;
  VecN<N, Q> a = from / lf, b = to / lt;
  // Accurate for small and near-180 angles alike, unlike acos of the dot product.
  return 2.0f * std::atan2(glm::length(a - b), glm::length(a + b)) * kRadToDeg;
}
// The normal is expected to be unit length.
template <glm::length_t N, glm::qualifier Q>
VecN<N, Q> reflect(const VecN<N, Q>& direction, const VecN<N, Q>& normal) {
  return direction - normal * (2.0f * glm::dot(normal, direction));
}
inline Vec2 normalizeSafe(Vec2 v) {
  float l = glm::length(v);
  return l > 1e-20f ? v / l : Vec2(0);
}
// Unit vector, or zero for a zero vector.
inline Vec3 normalizeSafe(Vec3 v) {
  float l = glm::length(v);
  return l > 1e-20f ? v / l : Vec3(0);
}
inline Vec4 normalizeSafe(Vec4 v) {
  float l = glm::length(v);
  return l > 1e-20f ? v / l : Vec4(0);
}
inline Vec3 cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
// Component of v along onNormal (any length); zero for a zero onNormal.
inline Vec3 project(Vec3 v, Vec3 onNormal) {
  float sq = glm::dot(onNormal, onNormal);
  return sq < 1e-30f ? Vec3(0) : onNormal * (glm::dot(v, onNormal) / sq);
}
// v with its component along planeNormal (any length) removed.
inline Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }
// Angle from `from` to `to`, positive when turning about `axis` by it (left-handed: +z to +x about +y is +90).
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
// Counter-clockwise positive: (1, 0) to (0, 1) is +90; exactly opposite vectors give +180.
float signedAngle(Vec2 from, Vec2 to);

// ---- Quaternions ----

inline Quat identity() { return Quat(1, 0, 0, 0); }
inline Quat angleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }
// Angle in [0, 180] degrees and a unit axis (flipped as needed); the axis is +x for no rotation.
void toAngleAxis(Quat q, float& degrees, Vec3& axis);
// Rotation from Euler angles in degrees: about z, then x, then y (y applied last, outermost).
inline Quat fromEuler(Vec3 e) {
  return angleAxis(e.y, {0, 1, 0}) * angleAxis(e.x, {1, 0, 0}) * angleAxis(e.z, {0, 0, 1});
}
// Euler angles in degrees, each in [0, 360), such that fromEuler(toEuler(q)) turns like q.
Vec3 toEuler(Quat q);
// Rotation whose forward (+z) points along `forward` with its up as close to `up` as possible.
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
// Shortest rotation taking the direction of `from` to that of `to`; opposite vectors turn 180 degrees
// about the axis perpendicular to `from` nearest to +y (+x when `from` is vertical); identity for a zero vector.
Quat fromToRotation(Vec3 from, Vec3 to);
inline float dot(Quat a, Quat b) { return glm::dot(a, b); }
inline Quat inverse(Quat q) { return glm::inverse(q); }
// Unit quaternion from raw components; identity for a zero quaternion.
Quat normalizeRaw(float x, float y, float z, float w);
// Angle in degrees of the rotation between a and b: 0 for q and -q.
float angle(Quat a, Quat b);
// Spherical interpolation along the shorter arc; unclamped t extrapolates.
Quat slerpUnclamped(Quat a, Quat b, float t);
inline Quat slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, clamp01(t)); }
// Normalized linear interpolation along the shorter arc, t clamped.
Quat lerp(Quat a, Quat b, float t);
// Turns from `from` towards `to` by at most maxDegrees; negative values turn away, up to the opposite.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

// ---- Matrices ----

// Translation * rotation * scale.
inline Mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
  return glm::scale(glm::translate(Mat4(1), position) * glm::mat4_cast(rotation), scale);
}
inline Mat4 inverse(const Mat4& m) { return glm::inverse(m); }
// m * (p, 1) divided by its w (not divided when w is 0).
inline Vec3 multiplyPoint(const Mat4& m, Vec3 p) {
  Vec4 r = m * Vec4(p, 1);
  return r.w != 0 ? Vec3(r) / r.w : Vec3(r);
}
// m * (p, 1) for an affine m: the bottom row is ignored.
inline Vec3 multiplyPoint3x4(const Mat4& m, Vec3 p) {
  return Vec3(m[0]) * p.x + Vec3(m[1]) * p.y + Vec3(m[2]) * p.z + Vec3(m[3]);
}
// m * (v, 0): a direction, without translation.
inline Vec3 multiplyVector(const Mat4& m, Vec3 v) { return glm::mat3(m) * v; }

// ---- Colours ----

inline Color lerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
inline Color lerp(Color a, Color b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
}  // namespace maths
}  // namespace engine
