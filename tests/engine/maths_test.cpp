/*
 * Checks the maths library against tables of labelled rows, each holding a computed value and the
 * value worked out for it. Building a table makes the calls under test, and an expectRows overload
 * chosen by the row type then compares each row and prints its label on failure. Results that do
 * not fit a shared row type, such as an angle with its axis or a hit with its distance, use a
 * local row type and their own loop. The expected values also fix the conventions callers depend
 * on: degrees, turn direction, Euler order, clamping, closed or half-open edges, and the answers
 * for zero-length or NaN input.
 */
#include "engine/maths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <tuple>

namespace engine {
namespace {

namespace m = maths;

// The values are computed while the table is being built, so all calls of a table have run before
// its first check. The label is what identifies a failing row, as the checks share one source
// line.
struct FloatRow {
  const char* label;
  float actual;
  float expected;
};
struct BoolRow {
  const char* label;
  bool actual;
  bool expected;
};
struct Vec2Row {
  const char* label;
  Vec2 actual;
  Vec2 expected;
};
struct Vec3Row {
  const char* label;
  Vec3 actual;
  Vec3 expected;
};
struct QuatRow {
  const char* label;
  Quat actual;
  Quat expected;
};

// The array is taken by reference so that N is deduced and the loop sees the real size. The
// tolerance is absolute, so tables with large values such as angles in degrees pass a wider one.
template <size_t N>
void expectRows(const FloatRow (&rows)[N], float tolerance = 1e-5f) {
  for (const auto& r : rows) EXPECT_NEAR(r.actual, r.expected, tolerance) << r.label;
}
template <size_t N>
void expectRows(const BoolRow (&rows)[N]) {
  for (const auto& r : rows) EXPECT_EQ(r.actual, r.expected) << r.label;
}
template <size_t N>
void expectRows(const Vec2Row (&rows)[N], float tolerance = 1e-5f) {
  for (const auto& r : rows) {
    EXPECT_NEAR(r.actual.x, r.expected.x, tolerance) << r.label;
    EXPECT_NEAR(r.actual.y, r.expected.y, tolerance) << r.label;
  }
}
template <size_t N>
void expectRows(const Vec3Row (&rows)[N], float tolerance = 1e-5f) {
  for (const auto& r : rows) {
    EXPECT_NEAR(r.actual.x, r.expected.x, tolerance) << r.label;
    EXPECT_NEAR(r.actual.y, r.expected.y, tolerance) << r.label;
    EXPECT_NEAR(r.actual.z, r.expected.z, tolerance) << r.label;
  }
}
// Same rotation: q and -q count as equal. Checked without the code under test.
template <size_t N>
void expectRows(const QuatRow (&rows)[N]) {
  for (const auto& r : rows) {
    // Checked separately because the dot product alone could be fooled: a result of length 2
    // pointing elsewhere can still give a dot of 1.
    EXPECT_NEAR(glm::length(r.actual), 1.0f, 1e-5f) << r.label << ": not unit length";
    // The dot of two unit quaternions is the cosine of half the angle between the rotations. A
    // tolerance of 1e-6 on it allows about 0.0014 radians of half angle, which is roughly 0.16
    // degrees of turn.
    EXPECT_NEAR(std::fabs(glm::dot(r.actual, r.expected)), 1.0f, 1e-6f)
        << r.label << ": got (w " << r.actual.w << ", " << r.actual.x << ", " << r.actual.y << ", " << r.actual.z
        << ")";
  }
}

const Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1}, kZero{0};

// A turn about +y built by hand, to compare against.
Quat aboutY(float degrees) {
  // A quaternion holds the cosine and sine of half the turn, with w first in this constructor.
  // aboutY(90) is therefore about (0.707, 0, 0.707, 0), and aboutY(180) is (0, 0, 1, 0) up to
  // rounding.
  float half = degrees * 0.5f * m::kDegToRad;
  return Quat(std::cos(half), 0, std::sin(half), 0);
}

TEST(MathsVectors, Operations) {
  Vec3 a{0, 0, 0}, b{10, 20, 30};
  // {3, 4, 0} is 5 long, so a step of 2 covers 2/5 of it and gives {1.2, 1.6, 0}. A projection
  // divides by the squared length of the target: {1, 1, 0} on {2, 0, 0} is 2/4 of it, {1, 0, 0}.
  // Reflecting {1, -1, 0} takes away twice its part along the normal, -1, and gives {1, 1, 0}.
  // Zero vectors must come through without a division by zero.
  const Vec3Row vec3Rows[] = {
      {"lerp midway", m::lerp(a, b, 0.5f), {5, 10, 15}},
      {"lerp clamps t above 1", m::lerp(a, b, 2.0f), b},
      {"lerp clamps t below 0", m::lerp(a, b, -1.0f), a},
      {"lerpUnclamped extrapolates", m::lerpUnclamped(a, b, 2.0f), {20, 40, 60}},
      {"lerpUnclamped backwards", m::lerpUnclamped(a, b, -0.5f), {-5, -10, -15}},
      {"moveTowards partway", m::moveTowards(kZero, Vec3{3, 4, 0}, 2), {1.2f, 1.6f, 0}},
      {"moveTowards overshoot lands on target", m::moveTowards(kZero, Vec3{3, 4, 0}, 10), {3, 4, 0}},
      {"moveTowards already there", m::moveTowards(b, b, 1), b},
      {"moveTowards negative step backs away", m::moveTowards(kZero, Vec3{0, 0, 2}, -1), {0, 0, -1}},
      {"moveTowards negative step at target stays", m::moveTowards(b, b, -1), b},
      {"normalizeSafe", m::normalizeSafe(Vec3{0, 0, -7}), {0, 0, -1}},
      {"normalizeSafe zero stays zero", m::normalizeSafe(kZero), kZero},
      {"cross x y", m::cross(kX, kY), kZ},
      {"cross y x", m::cross(kY, kX), -kZ},
      {"project onto a longer vector", m::project({1, 1, 0}, {2, 0, 0}), {1, 0, 0}},
      {"project onto zero", m::project({1, 1, 0}, kZero), kZero},
      {"projectOnPlane", m::projectOnPlane({1, 1, 0}, {0, 3, 0}), {1, 0, 0}},
      {"projectOnPlane zero normal keeps v", m::projectOnPlane({1, 1, 0}, kZero), {1, 1, 0}},
      {"reflect", m::reflect(Vec3{1, -1, 0}, kY), {1, 1, 0}},
      {"scale", m::scale(Vec3{1, 2, 3}, Vec3{2, 3, -4}), {2, 6, -12}},
      {"clampMagnitude shortens", m::clampMagnitude(Vec3{3, 4, 0}, 2.5f), {1.5f, 2, 0}},
      {"clampMagnitude keeps short", m::clampMagnitude(Vec3{1, 0, 0}, 2), {1, 0, 0}},
      {"min", m::min(Vec3{1, 5, -3}, Vec3{2, 4, -1}), {1, 4, -3}},
      {"max", m::max(Vec3{1, 5, -3}, Vec3{2, 4, -1}), {2, 5, -1}},
  };
  expectRows(vec3Rows);

  // The two-component overloads follow the same rules. {3, 4} has length 5 and normalizes to {0.6,
  // 0.8}; {0, -10} is cut to length 4 and keeps its direction.
  const Vec2Row vec2Rows[] = {
      {"lerp", m::lerp(Vec2{0, 0}, Vec2{4, -8}, 0.25f), {1, -2}},
      {"moveTowards", m::moveTowards(Vec2{0, 0}, Vec2{0, 10}, 3), {0, 3}},
      {"normalizeSafe", m::normalizeSafe(Vec2{3, 4}), {0.6f, 0.8f}},
      {"normalizeSafe zero stays zero", m::normalizeSafe(Vec2{0, 0}), {0, 0}},
      {"reflect", m::reflect(Vec2{1, -2}, Vec2{0, 1}), {1, 2}},
      {"clampMagnitude", m::clampMagnitude(Vec2{0, -10}, 4), {0, -4}},
  };
  expectRows(vec2Rows);

  // There is no row type for four components, so one number stands for each result: w of the lerp,
  // halfway from 0 to 8, and the length of the normalized zero vector.
  Vec4 l4 = m::lerp(Vec4{0, 0, 0, 0}, Vec4{2, 4, 6, 8}, 0.5f);
  Vec4 n4 = m::normalizeSafe(Vec4{0, 0, 0, 0});
  // The tiny angle is 1e-4 radians, or 0.00573 degrees. Its cosine differs from 1 by only 5e-9,
  // which a float cannot hold, so an arccosine of the dot product would return 0 and fail the row.
  // For signed angles the axis decides the sign, and its length must not matter.
  const FloatRow floatRows[] = {
      {"distance", m::distance(Vec3{1, 2, 3}, Vec3{4, 6, 3}), 5},
      {"magnitude", m::magnitude(Vec2{3, 4}), 5},
      {"sqrMagnitude", m::sqrMagnitude(Vec3{1, 2, 2}), 9},
      {"dot", m::dot(Vec3{1, 2, 3}, Vec3{4, -5, 6}), 12},
      {"magnitude vec4", m::magnitude(Vec4{1, 1, 1, 1}), 2},
      {"lerp vec4", l4.w, 4},
      {"normalizeSafe vec4 zero", m::magnitude(n4), 0},
      {"angle right", m::angle(kX, kY), 90},
      {"angle opposite", m::angle(kX, -kX), 180},
      {"angle 45 with unequal lengths", m::angle(kX, Vec3{3, 3, 0}), 45},
      {"angle tiny stays accurate", m::angle(kX, Vec3{1, 1e-4f, 0}), 0.00572958f},
      {"angle zero vector", m::angle(kZero, kX), 0},
      {"angle vec2", m::angle(Vec2{1, 0}, Vec2{-1, 1}), 135},
      {"signedAngle z to x about y (left-handed turn)", m::signedAngle(kZ, kX, kY), 90},
      {"signedAngle z to -x about y", m::signedAngle(kZ, -kX, kY), -90},
      {"signedAngle flipped axis", m::signedAngle(kZ, kX, -kY), -90},
      {"signedAngle ignores axis length", m::signedAngle(kZ, kX, Vec3{0, 5, 0}), 90},
      {"signedAngle zero vector", m::signedAngle(kZero, kX, kY), 0},
      {"signedAngle 2d counter-clockwise", m::signedAngle(Vec2{1, 0}, Vec2{0, 1}), 90},
      {"signedAngle 2d clockwise", m::signedAngle(Vec2{0, 1}, Vec2{1, 0}), -90},
      {"signedAngle 2d opposite", m::signedAngle(Vec2{1, 0}, Vec2{-2, 0}), 180},
  };
  // Neighbouring floats near 180 are about 1.5e-5 apart, so the default tolerance of 1e-5 would
  // not allow even one rounding step there.
  expectRows(floatRows, 2e-5f);

  const BoolRow boolRows[] = {
      {"vector within default tolerance", m::approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.000001f}), true},
      {"vector outside default tolerance", m::approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.001f}), false},
      {"vector with wider tolerance", m::approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.001f}, 0.01f), true},
      {"vec2", m::approximately(Vec2{1, 0}, Vec2{1, 1e-3f}), false},
  };
  expectRows(boolRows);
}

TEST(MathsQuaternions, Rotations) {
  float deg;
  Vec3 axis;
  // The angle comes back in the range 0 to 180, so 270 about +y is reported as 90 about -y, and a
  // negated quaternion gives the same answer as the plain one. At a half turn w should be 0 but
  // may round to just below it; the rows require that this does not flip the axis. Without any
  // turn the axis is reported as +x.
  struct AngleAxisRow {
    const char* label;
    Quat q;
    float degrees;
    Vec3 axis;
  } angleAxisRows[] = {
      {"quarter turn", m::angleAxis(90, kY), 90, kY},
      {"over 180 flips the axis", m::angleAxis(270, kY), 90, -kY},
      {"negated quaternion", -m::angleAxis(30, kX), 30, kX},
      {"half turn keeps its axis", m::angleAxis(180, kZ), 180, kZ},
      {"half turn about a negative axis", m::angleAxis(180, -kX), 180, -kX},
      {"identity", m::identity(), 0, kX},
      {"unnormalized input", Quat(2, 0, 0, 0), 0, kX},
  };
  for (const auto& r : angleAxisRows) {
    // Both results are written through reference arguments, so deg and axis are overwritten for
    // each row.
    m::toAngleAxis(r.q, deg, axis);
    EXPECT_NEAR(deg, r.degrees, 1e-4f) << r.label;
    EXPECT_NEAR(glm::distance(axis, r.axis), 0, 1e-5f) << r.label;
  }

  Quat yaw90 = m::angleAxis(90, kY);
  // Euler turns apply z first, then x, then y. For {90, 90, 0} on +z, the x turn gives -y and the
  // y turn leaves it there. For {90, 0, 90} on +x, the z turn gives +y and the x turn then gives
  // +z. Opposite directions have a zero cross product and so no axis of their own; a half turn
  // about any perpendicular axis would reach the target, and the "turns about up" row settles
  // which one is used.
  const Vec3Row rotated[] = {
      {"angleAxis: +z about +y gives +x", yaw90 * kZ, kX},
      {"angleAxis normalizes the axis", m::angleAxis(90, Vec3{0, 5, 0}) * kZ, kX},
      {"inverse turns back", m::inverse(yaw90) * kX, kZ},
      {"fromToRotation", m::fromToRotation(kZ, kX) * kZ, kX},
      {"fromToRotation any lengths", m::fromToRotation({0, 0, 5}, {0, 3, 0}) * kZ, kY},
      {"fromToRotation opposite: reaches the target", m::fromToRotation(kZ, -kZ) * kZ, -kZ},
      {"fromToRotation opposite: turns about up", m::fromToRotation(kZ, -kZ) * kY, kY},
      {"fromToRotation opposite diagonal", m::fromToRotation({1, 1, 1}, {-1, -1, -1}) * Vec3(1 / std::sqrt(3.0f)),
       Vec3(-1 / std::sqrt(3.0f))},
      {"fromToRotation vertical opposite", m::fromToRotation(kY, -kY) * kY, -kY},
      {"fromToRotation nearly opposite", m::fromToRotation(kZ, Vec3{1e-4f, 0, -1}) * kZ, Vec3{1e-4f, 0, -1}},
      {"lookRotation forward", m::lookRotation(kX) * kZ, kX},
      {"lookRotation keeps up", m::lookRotation(kX) * kY, kY},
      {"lookRotation with custom up", m::lookRotation(kZ, kX) * kY, kX},
      {"lookRotation straight up still points there", m::lookRotation(kY) * kZ, kY},
      {"fromEuler: z first, then x, then y", m::fromEuler({90, 90, 0}) * kZ, {0, -1, 0}},
      {"fromEuler: z before x", m::fromEuler({90, 0, 90}) * kX, {0, 0, 1}},
  };
  expectRows(rotated);

  // Ten and thirty degrees about y, so the middle is 20. Negating one keeps its rotation but makes
  // the dot product negative; without a sign flip the blend would go the long way round and end at
  // 200.
  Quat a10 = m::angleAxis(10, kY), a30 = m::angleAxis(30, kY);
  // A negative step turns away from the target: 30 degrees moved by -60 from identity gives 90,
  // and by -500 it stops at 180, the farthest point from identity. In normalizeRaw the second
  // argument lands in y, whereas the Quat constructor takes w first and has y third.
  const QuatRow quatRows[] = {
      {"fromToRotation same direction", m::fromToRotation(kX, kX * 2.0f), m::identity()},
      {"fromToRotation zero vector", m::fromToRotation(kZero, kX), m::identity()},
      {"fromToRotation opposite is a half turn about y", m::fromToRotation(kZ, -kZ), aboutY(180)},
      {"slerp midway", m::slerp(m::identity(), yaw90, 0.5f), aboutY(45)},
      {"slerp clamps t", m::slerp(m::identity(), yaw90, 2), aboutY(90)},
      {"slerpUnclamped extrapolates", m::slerpUnclamped(m::identity(), yaw90, 2), aboutY(180)},
      {"slerpUnclamped backwards", m::slerpUnclamped(m::identity(), yaw90, -1), aboutY(-90)},
      {"slerp takes the short arc of -q", m::slerp(a10, -a30, 0.5f), aboutY(20)},
      {"slerp across tiny angles", m::slerp(m::identity(), m::angleAxis(0.002f, kY), 0.5f), aboutY(0.001f)},
      {"lerp midway", m::lerp(m::identity(), yaw90, 0.5f), aboutY(45)},
      {"lerp clamps t", m::lerp(m::identity(), yaw90, -3), m::identity()},
      {"lerp takes the short arc of -q", m::lerp(a10, -a30, 0.5f), aboutY(20)},
      {"rotateTowards by a step", m::rotateTowards(m::identity(), yaw90, 30), aboutY(30)},
      {"rotateTowards lands on target", m::rotateTowards(m::identity(), yaw90, 100), yaw90},
      {"rotateTowards negative turns away", m::rotateTowards(a30, m::identity(), -60), aboutY(90)},
      {"rotateTowards negative stops opposite", m::rotateTowards(a30, m::identity(), -500), aboutY(180)},
      {"normalizeRaw", m::normalizeRaw(0, 2, 0, 0), Quat(0, 0, 1, 0)},
      {"normalizeRaw zero is identity", m::normalizeRaw(0, 0, 0, 0), m::identity()},
      {"identity", m::identity(), Quat(1, 0, 0, 0)},
  };
  expectRows(quatRows);

  // The angle is that of the shorter way, so 270 about z counts as 90. For 0.01 degrees the cosine
  // of the half angle is within 4e-9 of 1 and rounds to 1 in float, so an arccosine would give 0;
  // the 1e-4 tolerance is tight enough to notice.
  const FloatRow floatRows[] = {
      {"angle between", m::angle(m::angleAxis(30, kX), m::angleAxis(90, kX)), 60},
      {"angle equal", m::angle(yaw90, yaw90), 0},
      {"angle of q and -q", m::angle(yaw90, -yaw90), 0},
      {"angle is at most 180", m::angle(m::identity(), m::angleAxis(270, kZ)), 90},
      {"angle tiny stays accurate", m::angle(m::identity(), m::angleAxis(0.01f, kY)), 0.01f},
      {"dot identity", m::dot(m::identity(), m::identity()), 1},
      {"dot perpendicular", m::dot(m::identity(), Quat(0, 1, 0, 0)), 0},
  };
  expectRows(floatRows, 1e-4f);
}

TEST(MathsQuaternions, EulerAngles) {
  // Hand-computed: at x = +90 the z turn subtracts from y, at x = -90 it adds.
  const Vec3Row rows[] = {
      {"plain", m::toEuler(m::fromEuler({30, 45, 60})), {30, 45, 60}},
      {"negative angles wrap to [0, 360)", m::toEuler(m::fromEuler({-30, -45, -60})), {330, 315, 300}},
      {"over 360 wraps", m::toEuler(m::fromEuler({0, 370, 0})), {0, 10, 0}},
      {"identity", m::toEuler(m::identity()), {0, 0, 0}},
      {"gimbal looking down", m::toEuler(m::fromEuler({90, 30, 20})), {90, 10, 0}},
      {"gimbal looking up", m::toEuler(m::fromEuler({-90, 30, 20})), {270, 50, 0}},
  };
  // In the gimbal rows z is reported as 0 and the whole remaining turn goes to y: 30 - 20 = 10
  // looking down, 30 + 20 = 50 looking up, where the pitch of -90 is also wrapped to 270.
  expectRows(rows, 1e-2f);

  // Round trips: same rotation back, every angle in [0, 360), including gimbal and near-gimbal pitches.
  const Vec3 eulers[] = {{10, 20, 30},   {89, 120, 45}, {90, 0, 0},      {90, 45, 45},   {-90, 200, 10},
                         {270, 10, 350}, {180, 0, 0},   {135, 270, 180}, {0, 0, 359.5f}, {45, 180, 90}};
  // Compared as rotations and not number by number, because one rotation can have several triples:
  // {135, 270, 180} is the same turn as {45, 90, 0}.
  for (Vec3 e : eulers) {
    Quat q = m::fromEuler(e);
    Vec3 back = m::toEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0) << e.x << "," << e.y << "," << e.z;
      // The upper limit is strict for a reason: adding 360 to a tiny negative angle such as -1e-6
      // rounds to exactly 360 in float, which is outside the range.
      EXPECT_LT(back[i], 360) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_NEAR(std::fabs(glm::dot(m::fromEuler(back), q)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(MathsMatrices, Transforms) {
  // Traced for +z: scaling gives {0, 0, 2}, the turn gives {2, 0, 0}, and the position makes it
  // {3, 2, 3}. A vector skips the last step and stays {2, 0, 0}.
  Mat4 t = m::trs({1, 2, 3}, m::angleAxis(90, kY), {2, 2, 2});
  // Rotation combined with a different scale on each axis, so the inverse has to undo both in the
  // right order. It is checked by a round trip, since the point must come back whatever the matrix
  // holds.
  Mat4 skew = m::trs({-4, 0, 1}, m::fromEuler({20, 40, 60}), {1, 2, 4});
  Mat4 projective(1);
  // The first index is the column and the second the row, so this adds z to the w of the result.
  projective[2][3] = 1;  // w = z
  // Clears the 1 left by the identity matrix; otherwise w would be z + 1. The point {2, 4, 2} now
  // has w = 2 and divides to {1, 2, 1}, while z = 0 gives w = 0 and tests the case without a
  // division.
  projective[3][3] = 0;
  const Vec3Row rows[] = {
      {"trs: scale, then rotate, then translate", m::multiplyPoint3x4(t, kZ), {3, 2, 3}},
      {"trs origin is the position", m::multiplyPoint(t, kZero), {1, 2, 3}},
      {"multiplyVector ignores translation", m::multiplyVector(t, kZ), {2, 0, 0}},
      {"inverse maps back", m::multiplyPoint(m::inverse(t), {3, 2, 3}), kZ},
      {"inverse of non-uniform scale",
       m::multiplyPoint(m::inverse(skew), m::multiplyPoint(skew, {1, -2, 3})),
       {1, -2, 3}},
      {"multiplyPoint divides by w", m::multiplyPoint(projective, {2, 4, 2}), {1, 2, 1}},
      {"multiplyPoint3x4 ignores the bottom row", m::multiplyPoint3x4(projective, {2, 4, 2}), {2, 4, 2}},
      {"multiplyPoint with w = 0 does not divide", m::multiplyPoint(projective, {2, 4, 0}), {2, 4, 0}},
  };
  expectRows(rows, 1e-4f);
}

TEST(MathsRaysAndPlanes, Queries) {
  // The direction is given with length 5 but stored with length 1, so getPoint(2) moves 2 units to
  // z = 5 and not 10 units to z = 13.
  Ray ray({1, 2, 3}, {0, 0, 5});
  // Built from a normal and a point on the plane. The stored distance is minus the dot of the two,
  // here -3, and a point's signed distance is its dot with the normal plus that: y = 5 gives 2, y
  // = 0 gives -3.
  Plane floor3(Vec3{0, 2, 0}, Vec3{0, 3, 0});  // y = 3
  // Here the normal is the cross product of the edges from the first point to the second and to
  // the third: z cross x is +y. Swapping the last two points, as in the next plane, turns it
  // round.
  Plane clockwise(Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{1, 0, 0});
  Plane counter(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1});
  const Vec3Row vecRows[] = {
      {"ray direction normalized", ray.direction, kZ},
      {"ray getPoint", ray.getPoint(2), {1, 2, 5}},
      {"zero direction stays zero", Ray(kZero, kZero).direction, kZero},
      {"plane normal normalized", floor3.normal, kY},
      {"three points clockwise from above", clockwise.normal, kY},
      {"three points the other way", counter.normal, -kY},
      {"closestPointOnPlane", floor3.closestPointOnPlane({1, 7, 2}), {1, 3, 2}},
      {"closestPointOnPlane from below", floor3.closestPointOnPlane({1, -1, 2}), {1, 3, 2}},
      {"flipped normal", floor3.flipped().normal, -kY},
  };
  expectRows(vecRows);

  // In the last row the normal {0, 0, 2} is shortened to unit length but the given distance of 4
  // is kept as it is, so the plane lies at z = -4.
  const FloatRow floatRows[] = {
      {"plane distance is d", floor3.distance, -3},
      {"three point plane through origin", clockwise.distance, 0},
      {"distance above", floor3.getDistanceToPoint({5, 5, 5}), 2},
      {"distance below", floor3.getDistanceToPoint({0, 0, 0}), -3},
      {"flipped distance", floor3.flipped().getDistanceToPoint({5, 5, 5}), -2},
      {"from normal and distance", Plane(Vec3{0, 0, 2}, 4.0f).getDistanceToPoint({0, 0, -4}), 0},
  };
  expectRows(floatRows);

  // The entry distance is the height above the plane divided by the speed towards it. From y = 10
  // straight down that is 7; the slanted ray climbs 1/sqrt(2) per unit and needs 3 * sqrt(2). A
  // plane behind the ray still reports its negative distance but is no hit, and a start on the
  // plane gives 0, which is no hit either.
  struct RaycastRow {
    const char* label;
    Ray ray;
    bool hit;
    float enter;
  } raycastRows[] = {
      {"straight down", Ray({0, 10, 0}, -kY), true, 7},
      {"slanted", Ray({0, 0, 0}, {1, 1, 0}), true, 3 * std::sqrt(2.0f)},
      {"from below going up", Ray({0, -1, 0}, kY), true, 4},
      {"behind gives negative enter", Ray({0, 0, 0}, -kY), false, -3},
      {"parallel", Ray({0, 0, 0}, kX), false, 0},
      {"parallel in the plane", Ray({0, 3, 0}, kZ), false, 0},
      {"starting on the plane", Ray({0, 3, 0}, -kY), false, 0},
  };
  for (const auto& r : raycastRows) {
    // Starts at a value that no row expects, so the rows without a hit also prove that the result
    // is written on a miss.
    float enter = 123;
    EXPECT_EQ(floor3.raycast(r.ray, enter), r.hit) << r.label;
    EXPECT_NEAR(enter, r.enter, 1e-5f) << r.label;
  }

  const BoolRow boolRows[] = {
      {"getSide above", floor3.getSide({0, 5, 0}), true},
      {"getSide below", floor3.getSide({0, 1, 0}), false},
      {"sameSide", floor3.sameSide({0, 5, 0}, {9, 4, -9}), true},
      {"not sameSide", floor3.sameSide({0, 5, 0}, {0, 2, 0}), false},
  };
  expectRows(boolRows);
}

TEST(MathsBounds, Queries) {
  // The second member is half the size, so extents of 1 make a box 2 wide.
  const Bounds box{{1, 2, 3}, {1, 1, 1}};  // min (0, 1, 2), max (2, 3, 4)
  Bounds fromMinMax;
  fromMinMax.setMinMax({0, 0, 0}, {4, 2, 6});
  Bounds grown = box;
  // Each axis moves only as far as the point needs: max x goes from 2 to 5, min y from 1 to 0, and
  // z stays since 3 is already inside.
  grown.encapsulate(Vec3{5, 0, 3});
  Bounds inside = box;
  inside.encapsulate(Vec3{1, 2, 3});
  Bounds merged = box;
  // The added box spans x from -2.5 to -1.5 and lies within the first one on y and z, so only min
  // x may change.
  merged.encapsulate(Bounds{{-2, 2, 3}, {0.5f, 0.5f, 0.5f}});
  Bounds expanded = box;
  // The amount is added to the full size, not to each side: 2 + 2 = 4, or 1 more in each
  // direction.
  expanded.expand(2);
  auto corners = box.corners();

  // The corner rows fix the order for callers that use an index: 0 is min and 7 is max, 1 differs
  // from min in x alone, and 6 has max y and z with min x.
  const Vec3Row vecRows[] = {
      {"size", box.size(), {2, 2, 2}},
      {"min", box.min(), {0, 1, 2}},
      {"max", box.max(), {2, 3, 4}},
      {"setMinMax center", fromMinMax.center, {2, 1, 3}},
      {"setMinMax extents", fromMinMax.extents, {2, 1, 3}},
      {"fromMinMax", Bounds::fromMinMax({0, 0, 0}, {4, 2, 6}).extents, {2, 1, 3}},
      {"closestPoint inside is the point", box.closestPoint({1.5f, 2.5f, 2.5f}), {1.5f, 2.5f, 2.5f}},
      {"closestPoint outside on one axis", box.closestPoint({5, 2, 3}), {2, 2, 3}},
      {"closestPoint outside a corner", box.closestPoint({-1, 9, 9}), {0, 3, 4}},
      {"encapsulate point min", grown.min(), {0, 0, 2}},
      {"encapsulate point max", grown.max(), {5, 3, 4}},
      {"encapsulate inside point changes nothing", inside.extents, box.extents},
      {"encapsulate bounds min", merged.min(), {-2.5f, 1, 2}},
      {"encapsulate bounds max", merged.max(), {2, 3, 4}},
      {"expand grows the size", expanded.size(), {4, 4, 4}},
      {"expand keeps the center", expanded.center, box.center},
      {"corner 0 is min", corners[0], box.min()},
      {"corner 1 is max x", corners[1], {2, 1, 2}},
      {"corner 6 is max y and z", corners[6], {0, 3, 4}},
      {"corner 7 is max", corners[7], box.max()},
  };
  expectRows(vecRows);
  // The rows above check four corners by position. A repeated corner among the others would leave
  // fewer than eight entries in the set.
  std::set<std::tuple<float, float, float>> distinct;
  for (Vec3 c : corners) distinct.insert({c.x, c.y, c.z});
  EXPECT_EQ(distinct.size(), 8u);

  // The box is closed: points on a face or a corner are inside, and boxes that only touch do
  // intersect. The separated box starts at z = 5.5 - 1 = 4.5, past this one's end at 4.
  const BoolRow boolRows[] = {
      {"contains inside", box.contains({1, 2, 3}), true},
      {"contains on a face", box.contains({2, 2, 3}), true},
      {"contains on a corner", box.contains({0, 1, 2}), true},
      {"contains outside", box.contains({2.01f, 2, 3}), false},
      {"intersects overlapping", box.intersects({{2, 3, 4}, {1, 1, 1}}), true},
      {"intersects touching the max side", box.intersects({{3, 2, 3}, {1, 1, 1}}), true},
      {"intersects touching the min side", box.intersects({{-1, 2, 3}, {1, 1, 1}}), true},
      {"intersects separated on one axis", box.intersects({{1, 2, 5.5f}, {1, 1, 1}}), false},
      {"intersects contained", box.intersects({{1, 2, 3}, {0.1f, 0.1f, 0.1f}}), true},
  };
  expectRows(boolRows);

  // The corner case adds up one unit on each axis, from {-1, 0, 1} to min {0, 1, 2}: 1 + 1 + 1 =
  // 3.
  const FloatRow floatRows[] = {
      {"sqrDistance outside", box.sqrDistance({5, 2, 3}), 9},
      {"sqrDistance to a corner", box.sqrDistance({-1, 0, 1}), 3},
      {"sqrDistance inside", box.sqrDistance({1, 2, 3}), 0},
  };
  expectRows(floatRows);

  // The distance is where the ray's line enters the box, so a start at x = 1 heading along +x
  // gives -1, for the face at x = 0 behind it. The ray that misses past a corner reaches x = 0
  // only at y = 7, far above the top at 3. A zero direction turns the test into asking whether the
  // origin is inside.
  struct RayRow {
    const char* label;
    Ray ray;
    bool hit;
    float distance;
  } rayRows[] = {
      {"straight on", Ray({-5, 2, 3}, kX), true, 5},
      {"from the far side", Ray({7, 2, 3}, -kX), true, 5},
      {"slanted through an edge region", Ray({-1, 1, 2}, {1, 1, 1}), true, std::sqrt(3.0f)},
      {"origin inside: negative entry", Ray({1, 2, 3}, kX), true, -1},
      {"pointing away", Ray({5, 2, 3}, kX), false, 0},
      {"parallel outside a slab", Ray({-5, 10, 3}, kX), false, 0},
      {"missing past a corner", Ray({-5, 2, 3}, {1, 1, 0}), false, 0},
      {"grazing a face", Ray({-5, 3, 3}, kX), true, 5},
      {"zero direction inside", Ray({1, 2, 3}, kZero), true, 0},
      {"zero direction outside", Ray({-5, 2, 3}, kZero), false, 0},
  };
  for (const auto& r : rayRows) {
    float distance = 0;
    bool hit = box.intersectRay(r.ray, distance);
    EXPECT_EQ(hit, r.hit) << r.label;
    // The distance means something only on a hit; the zeros in the other rows just fill the column
    // and are not compared.
    if (hit && r.hit) {
      EXPECT_NEAR(distance, r.distance, 1e-5f) << r.label;
    }
  }
}

TEST(MathsRects, Queries) {
  // The last two values are width and height, not a second corner: the maximum is {1 + 3, 2 + 4} =
  // {4, 6}.
  const Rect r{1, 2, 3, 4};
  const FloatRow floatRows[] = {
      {"xMin", r.xMin(), 1},
      {"yMin", r.yMin(), 2},
      {"xMax", r.xMax(), 4},
      {"yMax", r.yMax(), 6},
  };
  expectRows(floatRows);

  const Vec2Row vecRows[] = {
      {"center", r.center(), {2.5f, 4}},
      {"min", r.min(), {1, 2}},
      {"max", r.max(), {4, 6}},
      {"size", r.size(), {3, 4}},
  };
  expectRows(vecRows);

  // Unlike Bounds, a rectangle is half-open: the min edges belong to it and the max edges do not.
  // A point on a border shared by two adjacent rectangles thus falls in just one, and touching
  // edges do not count as overlap.
  const BoolRow boolRows[] = {
      {"contains inside", r.contains({2, 3}), true},
      {"contains the min corner", r.contains({1, 2}), true},
      {"contains the max corner", r.contains({4, 6}), false},
      {"contains the max x edge", r.contains({4, 3}), false},
      {"contains the max y edge", r.contains({2, 6}), false},
      {"contains just inside max", r.contains({3.99f, 5.99f}), true},
      {"contains left of min", r.contains({0.99f, 3}), false},
      {"overlaps", r.overlaps({3, 5, 10, 10}), true},
      {"overlaps contained", r.overlaps({2, 3, 0.5f, 0.5f}), true},
      {"touching edges do not overlap", r.overlaps({4, 2, 1, 1}), false},
      {"separated", r.overlaps({-5, -5, 1, 1}), false},
      {"fromMinMax", Rect::fromMinMax(Vec2{1, 2}, Vec2{4, 6}) == r, true},
      {"fromMinMax floats", Rect::fromMinMax(1, 2, 4, 6) == r, true},
  };
  expectRows(boolRows);
}

TEST(MathsColors, Operations) {
  // The operators treat alpha like the other channels, so halving a colour also halves its
  // opacity. Extrapolating from black to gray by 2 takes each colour channel from 0 past 0.5 to 1
  // and leaves alpha at 1, which is white.
  struct ColorRow {
    const char* label;
    Color actual;
    Color expected;
  } rows[] = {
      {"lerp black to white", m::lerp(Color::black, Color::white, 0.5f), Color::gray},
      {"lerp clamps t", m::lerp(Color::black, Color::white, 2), Color::white},
      {"lerp clamps negative t", m::lerp(Color::black, Color::white, -1), Color::black},
      {"lerp interpolates alpha", m::lerp(Color::clear, Color::red, 0.5f), {0.5f, 0, 0, 0.5f}},
      {"lerpUnclamped", m::lerpUnclamped(Color::black, Color::gray, 2), Color::white},
      {"times a float scales alpha too", Color{0.5f, 0.4f, 1, 1} * 0.5f, {0.25f, 0.2f, 0.5f, 0.5f}},
      {"float times colour", 2.0f * Color{0.25f, 0, 0.5f, 0.5f}, {0.5f, 0, 1, 1}},
      {"times a colour", Color{0.5f, 1, 0.2f, 1} * Color{0.5f, 0.3f, 1, 0.5f}, {0.25f, 0.3f, 0.2f, 0.5f}},
      {"alpha defaults to opaque", Color{1, 0, 0}, {1, 0, 0, 1}},
      {"constants", Color::green, {0, 1, 0, 1}},
      {"constants blue", Color::blue, {0, 0, 1, 1}},
      {"constants clear", Color::clear, {0, 0, 0, 0}},
      {"fromBytes", Color::fromBytes(255, 0, 51, 128), {1, 0, 0.2f, 128 / 255.0f}},
      {"fromBytes alpha defaults to opaque", Color::fromBytes(0, 0, 0), Color::black},
  };
  for (const auto& r : rows) {
    EXPECT_NEAR(r.actual.r, r.expected.r, 1e-6f) << r.label;
    EXPECT_NEAR(r.actual.g, r.expected.g, 1e-6f) << r.label;
    EXPECT_NEAR(r.actual.b, r.expected.b, 1e-6f) << r.label;
    EXPECT_NEAR(r.actual.a, r.expected.a, 1e-6f) << r.label;
  }
  // The extra parentheses are needed: the preprocessor would otherwise split the macro's arguments
  // at the commas inside the braces.
  EXPECT_EQ(Color::white, (Color{1, 1, 1, 1}));
  EXPECT_FALSE(Color::white == Color::gray);

  using Bytes = std::array<std::uint8_t, 4>;
  // Channels are clamped, scaled by 255 and rounded to nearest. 0.5 gives 127.5 and becomes 128,
  // 0.498 gives 126.99 and becomes 127. At the low end 0.0019 gives 0.48 and becomes 0, while
  // 0.0021 gives 0.54 and becomes 1.
  struct BytesRow {
    const char* label;
    Color c;
    Bytes expected;
  } byteRows[] = {
      {"rounds to nearest", {1, 0, 0.5f, 0.2f}, {255, 0, 128, 51}},
      {"clamps out of range", {1.5f, -0.5f, 0.999f, 0.001f}, {255, 0, 255, 0}},
      {"just under a half step", {0.498f, 0.502f, 0.0019f, 0.0021f}, {127, 128, 0, 1}},
  };
  for (const auto& r : byteRows) EXPECT_EQ(r.c.toBytes(), r.expected) << r.label;
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would never
  // end. All 256 values must survive the trip through float, which plain truncation could break.
  for (int v = 0; v < 256; ++v) {
    auto b = static_cast<std::uint8_t>(v);
    EXPECT_EQ(Color::fromBytes(b, b, b, b).toBytes(), (Bytes{b, b, b, b})) << "round trip of " << v;
  }
}

// smoothStep weighs t as t * t * (3 - 2t): 0.25 gives 0.15625, hence 1.5625 between 0 and 10, and
// 10 - 1.5625 = 8.4375 with the ends swapped.
TEST(MathsScalars, Functions) {
  // repeat stays in [0, length) for negative input too, so -1 over 3 is 2, and pingPong folds 4
  // over 3 back to 6 - 4 = 2. deltaAngle takes the shorter way and gives +180 for a half turn in
  // either direction. lerpAngle does not wrap its result: 350 plus half of 20 is 360, and the full
  // way is 370. moveTowardsAngle, once within reach, returns the target exactly as given, 10 and
  // not 370.
  const FloatRow rows[] = {
      {"clamp below", m::clamp(-1, 0, 10), 0},
      {"clamp above", m::clamp(11, 0, 10), 10},
      {"clamp inside", m::clamp(3.5f, 0, 10), 3.5f},
      {"clamp01", m::clamp01(1.5f), 1},
      {"lerp", m::lerp(2, 4, 0.25f), 2.5f},
      {"lerp clamps", m::lerp(2, 4, 3), 4},
      {"lerpUnclamped", m::lerpUnclamped(2, 4, 3), 8},
      {"inverseLerp", m::inverseLerp(2, 4, 3), 0.5f},
      {"inverseLerp reversed range", m::inverseLerp(4, 2, 3.5f), 0.25f},
      {"inverseLerp clamps", m::inverseLerp(2, 4, 10), 1},
      {"inverseLerp empty range", m::inverseLerp(2, 2, 3), 0},
      {"moveTowards up", m::moveTowards(0, 10, 3), 3},
      {"moveTowards down", m::moveTowards(0, -10, 3), -3},
      {"moveTowards lands", m::moveTowards(9, 10, 3), 10},
      {"repeat", m::repeat(7, 3), 1},
      {"repeat at length", m::repeat(3, 3), 0},
      {"repeat negative t", m::repeat(-1, 3), 2},
      {"repeat negative multiple", m::repeat(-6, 3), 0},
      {"repeat fractional negative", m::repeat(-0.5f, 2), 1.5f},
      {"pingPong rising", m::pingPong(1, 3), 1},
      {"pingPong falling", m::pingPong(4, 3), 2},
      {"pingPong at length", m::pingPong(3, 3), 3},
      {"pingPong back at zero", m::pingPong(6, 3), 0},
      {"pingPong negative t mirrors", m::pingPong(-1, 3), 1},
      {"pingPong negative t falling", m::pingPong(-4, 3), 2},
      {"deltaAngle simple", m::deltaAngle(10, 30), 20},
      {"deltaAngle across 0", m::deltaAngle(350, 10), 20},
      {"deltaAngle across 0 backwards", m::deltaAngle(10, 350), -20},
      {"deltaAngle 0 to 359", m::deltaAngle(0, 359), -1},
      {"deltaAngle many turns", m::deltaAngle(0, 730), 10},
      {"deltaAngle half turn is +180", m::deltaAngle(0, 180), 180},
      {"deltaAngle minus half turn is +180", m::deltaAngle(0, -180), 180},
      {"deltaAngle negative angles", m::deltaAngle(-170, 170), -20},
      {"lerpAngle across 0", m::lerpAngle(350, 10, 0.5f), 360},
      {"lerpAngle backwards", m::lerpAngle(10, 350, 0.25f), 5},
      {"lerpAngle clamps t", m::lerpAngle(350, 10, 2), 370},
      {"moveTowardsAngle across 0", m::moveTowardsAngle(350, 10, 5), 355},
      {"moveTowardsAngle lands on the target as given", m::moveTowardsAngle(350, 10, 30), 10},
      {"moveTowardsAngle backwards", m::moveTowardsAngle(10, 350, 5), 5},
      {"smoothStep midway", m::smoothStep(0, 10, 0.5f), 5},
      {"smoothStep eases", m::smoothStep(0, 10, 0.25f), 1.5625f},
      {"smoothStep reversed range", m::smoothStep(10, 0, 0.25f), 8.4375f},
      {"smoothStep clamps", m::smoothStep(0, 10, 2), 10},
      {"sign positive", m::sign(3), 1},
      {"sign zero is 1", m::sign(0), 1},
      {"sign negative", m::sign(-0.1f), -1},
      {"roundHalfEven 0.5", m::roundHalfEven(0.5f), 0},
      {"roundHalfEven 1.5", m::roundHalfEven(1.5f), 2},
      {"roundHalfEven 2.5", m::roundHalfEven(2.5f), 2},
      {"roundHalfEven 3.5", m::roundHalfEven(3.5f), 4},
      {"roundHalfEven -1.5", m::roundHalfEven(-1.5f), -2},
      {"roundHalfEven -2.5", m::roundHalfEven(-2.5f), -2},
      {"roundHalfEven not a tie", m::roundHalfEven(2.6f), 3},
      {"roundHalfEven below a tie", m::roundHalfEven(0.49999997f), 0},
      {"roundHalfEven negative not a tie", m::roundHalfEven(-2.6f), -3},
      {"roundHalfEven large odd integer", m::roundHalfEven(8388609.0f), 8388609.0f},
  };
  // Two of the rounding rows rule out adding 0.5 and taking the floor. 0.49999997 + 0.5 rounds up
  // to 1 in float and would give 1, not 0. 8388609 is just above 2^23, where floats are whole
  // numbers, so adding 0.5 would already yield 8388610.
  expectRows(rows);

  // The sign of zero needs signbit, as -0 and +0 compare equal and a table row would accept
  // either.
  EXPECT_TRUE(std::signbit(m::roundHalfEven(-0.5f))) << "-0.5 rounds to -0";
  EXPECT_TRUE(std::signbit(m::roundHalfEven(-0.3f))) << "-0.3 rounds to -0";
  EXPECT_FALSE(std::signbit(m::roundHalfEven(0.5f))) << "0.5 rounds to +0";
  EXPECT_TRUE(m::isNaN(m::roundHalfEven(NAN)));
  // Tested for equality because a tolerance check subtracts the two values, and infinity minus
  // infinity is NaN.
  EXPECT_EQ(m::roundHalfEven(INFINITY), INFINITY);

  // Kept as int so that the limits compare exactly; INT_MAX has no exact float. In C++ converting
  // an out-of-range or NaN float to int is undefined, so the functions must handle those inputs
  // before the cast: large values stop at the limits and NaN becomes 0.
  struct IntRow {
    const char* label;
    int actual;
    int expected;
  } intRows[] = {
      {"roundToInt 0.5", m::roundToInt(0.5f), 0},
      {"roundToInt 1.5", m::roundToInt(1.5f), 2},
      {"roundToInt 2.5", m::roundToInt(2.5f), 2},
      {"roundToInt -2.5", m::roundToInt(-2.5f), -2},
      {"roundToInt -3.5", m::roundToInt(-3.5f), -4},
      {"roundToInt 2.4", m::roundToInt(2.4f), 2},
      {"floorToInt", m::floorToInt(1.9f), 1},
      {"floorToInt negative", m::floorToInt(-0.5f), -1},
      {"ceilToInt", m::ceilToInt(1.2f), 2},
      {"ceilToInt negative", m::ceilToInt(-0.5f), 0},
      {"saturates high", m::roundToInt(1e20f), INT_MAX},
      {"saturates low", m::floorToInt(-1e20f), INT_MIN},
      {"NaN gives 0", m::ceilToInt(NAN), 0},
  };
  for (const auto& r : intRows) EXPECT_EQ(r.actual, r.expected) << r.label;

  // The allowed gap grows with the size of the values but has a floor near zero. At 1e6 a gap of
  // 0.5 passes and 2 fails; next to 0 a gap of 5e-7 passes and 2e-6 fails. A purely relative test
  // would reject every nonzero value compared with 0.
  const BoolRow boolRows[] = {
      {"approximately equal", m::approximately(1.0f, 1.0f + 1e-7f), true},
      {"approximately too far", m::approximately(1.0f, 1.00001f), false},
      {"approximately near zero uses the floor", m::approximately(0.0f, 5e-7f), true},
      {"approximately near zero too far", m::approximately(0.0f, 2e-6f), false},
      {"approximately scales with size", m::approximately(1e6f, 1e6f + 0.5f), true},
      {"approximately large too far", m::approximately(1e6f, 1e6f + 2), false},
      {"approximately negative", m::approximately(-3.0f, -3.0f), true},
      {"isNaN", m::isNaN(NAN), true},
      {"isNaN number", m::isNaN(1), false},
      {"isNaN infinity", m::isNaN(INFINITY), false},
  };
  expectRows(boolRows);
}

}  // namespace
}  // namespace engine
