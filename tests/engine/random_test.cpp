/*
 * Checks the seeded random generator and the source that hands out seeds. Generator tests compare
 * sequences from equal seeds, pin exact outputs, and check bounds and spread. SeedSource is used
 * through static calls whose state outlasts a test, so its tests share a fixture that undoes any
 * fixed seed.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

// Draws a mix of every kind of value, so a replay covers them all.
std::vector<double> draws(Random& r) {
  std::vector<double> out;
  for (int i = 0; i < 20; ++i) {
    out.push_back(r.next());
    out.push_back(r.next(100));
    out.push_back(r.next(-50, 50));
    out.push_back(r.nextDouble());
    out.push_back(r.nextFloat());
  }
  return out;
}

TEST(Random, SameSeedSameSequence) {
  Random a(1234), b(1234), c(1235);
  auto first = draws(a);
  EXPECT_EQ(first, draws(b));
  EXPECT_NE(first, draws(c));
}

// The sequence for a seed is part of recorded sessions: it must not change between builds or platforms.
TEST(Random, SequenceIsStable) {
  Random r(42);
  EXPECT_EQ(r.next(), 1608637542);  // the first output of a standard mt19937 seeded with 42
  // Bounded draws are the remainder of one raw output: the second for seed 42 is 3421126067, which
  // gives 67. Each call advances the generator, so adding or reordering draws changes every value
  // after it.
  EXPECT_EQ(r.next(1000), 67);
  EXPECT_EQ(r.next(1000), 876);
  EXPECT_EQ(r.next(1000), 414);
  EXPECT_EQ(r.next(1000), 26);
  EXPECT_DOUBLE_EQ(r.nextDouble(), 0.77969100027276927);
  EXPECT_FLOAT_EQ(r.nextFloat(), 0.596850157f);
}

TEST(Random, RangeRules) {
  Random r(7);
  std::set<int> small, signedRange;
  for (int i = 0; i < 2000; ++i) {
    int v = r.next();
    EXPECT_GE(v, 0);
    EXPECT_LT(v, INT_MAX);
    int s = r.next(10);
    EXPECT_GE(s, 0);
    EXPECT_LT(s, 10);
    small.insert(s);
    int m = r.next(-5, 5);
    EXPECT_GE(m, -5);
    EXPECT_LT(m, 5);
    signedRange.insert(m);
    // The width of this range, 4294967295, does not fit in an int, so computing it as max - min in
    // int would overflow.
    int wide = r.next(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
    double d = r.nextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
    float f = r.nextFloat();
    EXPECT_GE(f, 0.0f);
    // A double just under 1 can round up to 1.0f when narrowed, so the float needs its own check.
    EXPECT_LT(f, 1.0f);
  }
  EXPECT_EQ(small.size(), 10u);        // every value turns up
  EXPECT_EQ(signedRange.size(), 10u);  // -5 through 4
}

TEST(Random, EmptyRangesGiveTheMinimum) {
  Random r(1);
  // A maximum at or below the minimum returns the minimum; the one-argument form acts as if its
  // minimum were 0.
  EXPECT_EQ(r.next(5, 5), 5);
  EXPECT_EQ(r.next(7, 3), 7);
  EXPECT_EQ(r.next(-2, -9), -2);
  EXPECT_EQ(r.next(0), 0);
  EXPECT_EQ(r.next(-3), 0);
  EXPECT_EQ(r.next(1), 0);
  EXPECT_EQ(r.next(4, 5), 4);
}

TEST(Random, DoublesSpreadOverTheUnitInterval) {
  Random r(99);
  int buckets[10] = {};
  for (int i = 0; i < 10000; ++i) ++buckets[static_cast<int>(r.nextDouble() * 10)];
  for (int count : buckets) {
    // Each bucket expects 1000 of the 10000 draws with a standard deviation of 30, so the limits
    // lie five deviations out.
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
}

class SeedSourceTest : public testing::Test {
 protected:
  void TearDown() override { SeedSource::unfix(); }
};

TEST_F(SeedSourceTest, FixedSeedReplays) {
  SeedSource::fix(2024);
  EXPECT_TRUE(SeedSource::fixed());
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(SeedSource::next());
  // Takes its seed from SeedSource too, so it replays only when drawn at the same point after fix.
  Random fromFirst = Random::fromClock();

  SeedSource::fix(2024);
  std::vector<int> second;
  for (int i = 0; i < 5; ++i) second.push_back(SeedSource::next());
  Random fromSecond = Random::fromClock();
  EXPECT_EQ(first, second);
  EXPECT_EQ(draws(fromFirst), draws(fromSecond));
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), first.size());

  SeedSource::fix(2025);
  EXPECT_NE(SeedSource::next(), first[0]);
}

TEST_F(SeedSourceTest, UnfixedSeedsDiffer) {
  SeedSource::fix(1);
  SeedSource::unfix();
  EXPECT_FALSE(SeedSource::fixed());
  std::set<int> seeds;
  for (int i = 0; i < 100; ++i) {
    int s = SeedSource::next();
    EXPECT_GE(s, 0);
    seeds.insert(s);
  }
  // Many of these calls can fall within one clock tick, so the time alone would repeat seeds.
  EXPECT_EQ(seeds.size(), 100u);
}

}  // namespace
}  // namespace engine
