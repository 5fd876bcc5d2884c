#include "schedule/random.hpp"

#include <chrono>
#include <mutex>
#include <random>

namespace schedule {
namespace {

std::mutex sourceMutex;
std::mt19937_64 source{clockSeed()};  // seeded before main runs

}  // namespace

std::uint64_t clockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::uint64_t randomUpTo(std::uint64_t i) {
    std::lock_guard lock(sourceMutex);
    return std::uniform_int_distribution<std::uint64_t>(0, i)(source);
}

void reseedRandom(std::uint64_t seed) {
    std::lock_guard lock(sourceMutex);
    source.seed(seed);
}

}  // namespace schedule
