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

// While one lives, the draws of its thread come from a private sequence seeded
// with `seed` (the same sequence reseedRandom(seed) starts), so a seeded week
// does not depend on what other requests draw at the same time.
class PrivateRandom {
public:
    explicit PrivateRandom(std::uint64_t seed);
    ~PrivateRandom();
    PrivateRandom(const PrivateRandom&) = delete;
    PrivateRandom& operator=(const PrivateRandom&) = delete;

    struct Engine;  // the sequence, kept out of this header

private:
    Engine* engine_;
    Engine* previous_;
};

}  // namespace schedule
