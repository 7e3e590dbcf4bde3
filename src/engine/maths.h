#pragma once
// Vector maths in the engine's conventions: left-handed, y up, z forward; angles in degrees;
// Euler angles are applied z first, then x, then y. Built on glm.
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
};

namespace maths {
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline Quat identity() { return Quat(1, 0, 0, 0); }
inline Quat angleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }
// Rotation from Euler angles in degrees: about z, then x, then y (y applied last, outermost).
inline Quat fromEuler(Vec3 e) {
  return angleAxis(e.y, {0, 1, 0}) * angleAxis(e.x, {1, 0, 0}) * angleAxis(e.z, {0, 0, 1});
}
// Euler angles in degrees, each in [0, 360), such that fromEuler(toEuler(q)) turns like q.
Vec3 toEuler(Quat q);
// Rotation whose forward (+z) points along `forward` with its up as close to `up` as possible.
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
// Unit vector, or zero for a zero vector.
inline Vec3 normalizeSafe(Vec3 v) {
  float l = glm::length(v);
  return l > 1e-20f ? v / l : Vec3(0);
}
}  // namespace maths
}  // namespace engine
