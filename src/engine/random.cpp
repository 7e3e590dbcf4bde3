/*
 * Maps raw 32-bit engine outputs to integers and fractions, and produces seeds from shared state
 * behind a mutex. How many outputs a call uses is part of the sequence: nextFloat takes one,
 * nextDouble two, and the integer calls one or more, so changing that shifts everything drawn
 * later from the same seed.
 */
#include "engine/random.h"

#include <chrono>
#include <mutex>

namespace engine {

Random::Random(int seed) : engine_(static_cast<uint32_t>(seed)) {}

Random Random::fromClock() { return Random(SeedSource::next()); }

// For range 10, 2^32 % 10 is 6, so draws from 4294967290 up are thrown away and repeated.
uint32_t Random::below(uint64_t range) {
  // Rejects the top partial block of the 32-bit output so every value is equally likely.
  const uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % range;
  uint64_t draw;
  do {
    draw = engine_();
  } while (draw >= limit);
  return static_cast<uint32_t>(draw % range);
}

int Random::next() { return static_cast<int>(below(0x7FFFFFFF)); }

int Random::next(int maxExclusive) { return next(0, maxExclusive); }

int Random::next(int minInclusive, int maxExclusive) {
  if (minInclusive >= maxExclusive) return minInclusive;
  // Widened before subtracting: INT_MIN to INT_MAX spans 4294967295, too much for an int.
  uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + below(range));
}

double Random::nextDouble() {
  // Two statements fix which draw becomes the high part; within one expression the order would be
  // unspecified.
  uint64_t high = engine_() >> 5;  // 27 bits
  uint64_t low = engine_() >> 6;   // 26 bits
  return static_cast<double>((high << 26) | low) * 0x1p-53;
}

// A float holds 24 bits exactly, so the result cannot round up to 1.
float Random::nextFloat() { return static_cast<float>(engine_() >> 8) * 0x1p-24f; }

namespace {

struct SeedState {
  std::mutex mutex;
  bool fixed = false;
  uint64_t state = 0;    // the fixed sequence
  uint64_t counter = 0;  // calls while unfixed
};

SeedState& seedState() {
  static SeedState s;
  return s;
}

// splitmix64: spreads any input over all 64 bits.
uint64_t mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

}  // namespace

int SeedSource::next() {
  auto& s = seedState();
  std::lock_guard lock(s.mutex);
  uint64_t bits;
  if (s.fixed) {
    s.state += kGolden;
    bits = mix(s.state);
  } else {
    auto now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Mixing the counter first keeps small steps in clock and counter from cancelling out.
    bits = mix(now ^ mix(++s.counter * kGolden));
  }
  return static_cast<int>(bits >> 33);  // 31 bits: non-negative
}

void SeedSource::fix(uint64_t seed) {
  auto& s = seedState();
  std::lock_guard lock(s.mutex);
  s.fixed = true;
  // Restarting the state here is what makes a replay repeat, even after seeds were drawn.
  s.state = seed;
}

void SeedSource::unfix() {
  auto& s = seedState();
  std::lock_guard lock(s.mutex);
  s.fixed = false;
}

bool SeedSource::fixed() {
  auto& s = seedState();
  std::lock_guard lock(s.mutex);
  return s.fixed;
}

}  // namespace engine
