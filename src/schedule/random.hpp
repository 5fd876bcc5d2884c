#pragma once
// The process's one pseudo-random source. Seeded from the clock when the process
// starts; every draw is serialised, so concurrent generations interleave draws.
#include <cstdint>

namespace schedule {

// A uniformly distributed integer from 0 to i inclusive.
std::uint64_t randomUpTo(std::uint64_t i);

// Restarts the sequence: same seed, same draws.
void reseedRandom(std::uint64_t seed);

// The current time in nanoseconds since the Unix epoch.
std::uint64_t clockSeed();

}  // namespace schedule
