/*
 * Does the geometry that takes more than a line or two: ray tests against planes and boxes, angle
 * wrapping, rounding, and conversions between quaternions, Euler angles and axis-angle form. No
 * state is kept between calls. Ray and Plane normalize their vectors on construction, which lets
 * the ray tests return true distances. The scalar turn functions build on deltaAngle, and so on
 * repeat. For quaternions, rotateTowards measures the turn with angle and passes a fraction of it
 * to slerpUnclamped, which scales the angle found by toAngleAxis.
 */
#include "engine/maths.h"

#include <climits>
#include <cmath>

namespace engine {

Ray::Ray(Vec3 origin, Vec3 direction) : origin(origin), direction(maths::normalizeSafe(direction)) {}

Plane::Plane(Vec3 n, float d) : normal(maths::normalizeSafe(n)), distance(d) {}

// The normal member is declared before distance, so it is already unit length when the dot product
// reads it.
Plane::Plane(Vec3 n, Vec3 point) : normal(maths::normalizeSafe(n)), distance(-glm::dot(normal, point)) {}

Plane::Plane(Vec3 a, Vec3 b, Vec3 c) : Plane(glm::cross(b - a, c - a), a) {}

bool Plane::raycast(const Ray& ray, float& enter) const {
  float along = glm::dot(ray.direction, normal);
  // Solves dot(normal, origin + t * direction) + distance = 0 for t. With normal +y, distance 0,
  // an origin at y = 5 and a ray straight down, along is -1 and toPlane is -5, so enter is 5.
  float toPlane = -glm::dot(ray.origin, normal) - distance;
  if (maths::approximately(along, 0.0f)) {
    enter = 0;
    return false;
  }
  enter = toPlane / along;
  return enter > 0;
}

bool Bounds::contains(Vec3 p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
  Vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

bool Bounds::intersectRay(const Ray& ray, float& distance) const {
  // Slabs: the ray's line is inside the box for t in [tNear, tFar].
  Vec3 lo = min(), hi = max();
  float tNear = -INFINITY, tFar = INFINITY;
  for (int i = 0; i < 3; ++i) {
    float o = ray.origin[i], d = ray.direction[i];
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[i] || o > hi[i]) return false;  // parallel to this slab and outside it
      continue;
    }
    float t0 = (lo[i] - o) / d, t1 = (hi[i] - o) / d;
    // A negative direction component meets the high face first; the swap keeps t0 as the entry and
    // t1 as the exit.
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::fmax(tNear, t0);
    tFar = std::fmin(tFar, t1);
    if (tNear > tFar) return false;
  }
  if (tFar < 0) return false;                   // the box is behind
  distance = std::isinf(tNear) ? 0.0f : tNear;  // a zero direction inside the box
  return true;
}

std::array<Vec3, 8> Bounds::corners() const {
  Vec3 lo = min(), hi = max();
  std::array<Vec3, 8> out;
  for (int i = 0; i < 8; ++i) out[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
  return out;
}

std::array<std::uint8_t, 4> Color::toBytes() const {
  // Clamping comes first so the product fits a byte; 0.5 becomes 127.5 and rounds to the even 128.
  auto byte = [](float v) { return static_cast<std::uint8_t>(maths::roundHalfEven(maths::clamp01(v) * 255.0f)); };
  return {byte(r), byte(g), byte(b), byte(a)};
}

namespace maths {
namespace {
float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative remainder such as -1e-6 rounds to exactly 360 in float, which
  // this brings back to 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

int toIntSaturated(double d) {
  if (std::isnan(d)) return 0;
  // Converting an out-of-range double to int is undefined, so the limits are tested before the
  // cast.
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}
}  // namespace

// ---- Scalars ----

float repeat(float t, float length) {
  // Written as a negation so that a NaN length also returns 0.
  if (!(length > 0)) return 0;
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
  t = repeat(t, length * 2);
  return length - std::fabs(t - length);
}

float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  // From 10 to 350, repeat gives 340, which becomes -20.
  return d > 180.0f ? d - 360.0f : d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowardsAngle(float current, float target, float maxDelta) {
  float d = deltaAngle(current, target);
  // Within reach the target is returned as given; otherwise the step runs towards current + d and
  // is not wrapped: 350 towards 10 by 15 gives 365.
  if (-maxDelta < d && d < maxDelta) return target;
  return moveTowards(current, current + d, maxDelta);
}

float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}

float roundHalfEven(float f) {
  if (!std::isfinite(f)) return f;
  float down = std::floor(f);
  float frac = f - down;
  float r;
  if (frac > 0.5f) {
    r = down + 1;
  } else if (frac < 0.5f) {
    r = down;
  } else {
    // An odd floor means the even neighbour is above: -2.5 has floor -3 and goes to -2.
    r = std::fmod(down, 2.0f) == 0 ? down : down + 1;
  }
  return std::copysign(r, f);  // keeps -0 for small negative values, as rounding does
}

int roundToInt(float f) { return toIntSaturated(roundHalfEven(f)); }
int floorToInt(float f) { return toIntSaturated(std::floor(f)); }
int ceilToInt(float f) { return toIntSaturated(std::ceil(f)); }

// ---- Vectors ----

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  return angle(from, to) * sign(glm::dot(axis, glm::cross(from, to)));
}

float signedAngle(Vec2 from, Vec2 to) { return angle(from, to) * sign(from.x * to.y - from.y * to.x); }

// ---- Quaternions ----

void toAngleAxis(Quat q, float& degrees, Vec3& axis) {
  q = glm::normalize(q);
  // A half turn keeps its axis even when rounding left w slightly negative.
  if (q.w < -1e-6f) q = -q;
  Vec3 v(q.x, q.y, q.z);
  float s = glm::length(v);
  // The vector part's length is the sine of half the angle and w its cosine; atan2 of both stays
  // accurate near 0, where acos of w would not.
  degrees = 2.0f * std::atan2(s, std::fabs(q.w)) * kRadToDeg;
  axis = s > 1e-20f ? v / s : Vec3(1, 0, 0);
}

Vec3 toEuler(Quat q) {
  q = glm::normalize(q);
  // Rotation matrix of R = Ry * Rx * Rz; m[col][row] in glm.
  Mat4 m = glm::mat4_cast(q);
  float m12 = m[2][1];  // row 1, col 2
  // In this rotation order the entry is -sin(x). Rounding can push it just past 1, where asin
  // would give NaN, hence the clamp.
  float sx = -m12;
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  // Past this limit, x is within about 0.26 degrees of a quarter turn, and the entries used for y
  // and z shrink with cos(x) until rounding dominates them.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);  // m02, m22
    z = std::atan2(m[0][1], m[1][1]);  // m10, m11
  } else {
    // Gimbal lock: fold the z turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = normalizeSafe(forward);
  if (glm::length(f) == 0) return identity();
  // Only the part of up perpendicular to forward counts here, so up need not be unit length or at
  // right angles to it.
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: any right vector perpendicular to forward will do.
    r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(basis));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
  // In double: for nearly opposite vectors 1 + cos cancels to nothing in float.
  glm::dvec3 f(from), t(to);
  double lf = glm::length(f), lt = glm::length(t);
  if (lf < 1e-20 || lt < 1e-20) return identity();
  f /= lf;
  t /= lt;
  double d = glm::dot(f, t);
  // At a half turn the cross product vanishes and gives no axis, so one is picked explicitly; w =
  // 0 then encodes 180 degrees.
  if (d < -1.0 + 1e-12) {
    glm::dvec3 axis = glm::dvec3(0, 1, 0) - f * f.y;  // +y made perpendicular to f
    if (glm::length(axis) < 1e-3) axis = glm::dvec3(1, 0, 0) - f * f.x;
    return Quat(0, Vec3(glm::normalize(axis)));
  }
  // Half-way quaternion: (1 + cos, sin * axis) normalized halves the angle.
  return Quat(glm::normalize(glm::dquat(1.0 + d, glm::cross(f, t))));
}

Quat normalizeRaw(float x, float y, float z, float w) {
  // The glm constructor takes w first, unlike this function's parameters.
  Quat q(w, x, y, z);
  float l = glm::length(q);
  return l > 1e-20f ? q / l : identity();
}

float angle(Quat a, Quat b) {
  Quat rel = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  float s = glm::length(Vec3(rel.x, rel.y, rel.z));
  return 2.0f * std::atan2(s, std::fabs(rel.w)) * kRadToDeg;
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
  a = glm::normalize(a);
  // Power of the relative rotation: exact for tiny angles and for extrapolation.
  float degrees;
  Vec3 axis;
  toAngleAxis(glm::conjugate(a) * glm::normalize(b), degrees, axis);
  // Scaling the relative turn and applying it after a gives a at t = 0 and b's rotation at t = 1.
  // Since toAngleAxis reports at most 180 degrees, the path is the shorter one.
  return glm::normalize(a * angleAxis(degrees * t, axis));
}

Quat lerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  // b and -b are the same rotation; the sign nearer to a avoids blending the long way round.
  if (glm::dot(a, b) < 0) b = -b;
  Quat q = a * (1 - t) + b * t;
  float l = glm::length(q);
  return l > 1e-20f ? q / l : identity();
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  float total = angle(from, to);
  if (total == 0) return to;
  // The clamp at 0 prevents overshoot and the one at 180 limits turning away. For a 90 degree gap,
  // a maximum of 30 leaves 60 and gives t = 1/3, while -200 leaves 180 and gives t = -1.
  float remaining = clamp(total - maxDegrees, 0.0f, 180.0f);
  return slerpUnclamped(from, to, (total - remaining) / total);
}

}  // namespace maths
}  // namespace engine
