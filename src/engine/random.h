#pragma once
// Seeded pseudo-random numbers. The same seed gives the same sequence on every platform: the engine is
// std::mt19937 and the mapping to ranges is our own (the standard distributions differ between
// libraries). SeedSource hands out seeds: from the clock normally, from a fixed seed for replays.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(int seed);
  // Seeded from SeedSource::next().
  static Random fromClock();

  // In [0, 2^31 - 1).
  int next();
  // In [0, maxExclusive); 0 when maxExclusive <= 0.
  int next(int maxExclusive);
  // In [minInclusive, maxExclusive); minInclusive when minInclusive >= maxExclusive.
  int next(int minInclusive, int maxExclusive);
  // In [0, 1), 53 random bits.
  double nextDouble();
  // In [0, 1), 24 random bits.
  float nextFloat();

 private:
  // Uniform in [0, range) without bias; range >= 1.
  uint32_t below(uint64_t range);
  std::mt19937 engine_;
};

// Process-wide source of seeds. Unfixed, each seed mixes the system clock with a counter, so two calls
// within one clock tick still differ. Fixed, it hands out the same sequence after every fix(seed).
// Seeds are non-negative. Safe to call from any thread.
class SeedSource {
 public:
  static int next();
  static void fix(uint64_t seed);
  static void unfix();
  static bool fixed();
};

}  // namespace engine
