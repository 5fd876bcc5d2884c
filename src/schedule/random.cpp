/*
 * Draws come from one mutex-guarded shared engine, or from a per-thread private engine while a
 * PrivateRandom lives on that thread. Each PrivateRandom installs its engine as the thread's
 * source and restores the one it replaced when destroyed, so nested instances must end in the
 * reverse order of their creation.
 */
#include "schedule/random.hpp"

#include <chrono>
#include <mutex>
#include <random>

namespace schedule {
namespace {

std::mutex sourceMutex;
std::mt19937_64 source{clockSeed()};  // seeded before main runs

}  // namespace

struct PrivateRandom::Engine {
    std::mt19937_64 e;
};

namespace {
thread_local PrivateRandom::Engine* threadSource = nullptr;
}

PrivateRandom::PrivateRandom(std::uint64_t seed) : engine_(new Engine{std::mt19937_64(seed)}), previous_(threadSource) {
    threadSource = engine_;
}

PrivateRandom::~PrivateRandom() {
    threadSource = previous_;
    delete engine_;
}

std::uint64_t clockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::uint64_t randomUpTo(std::uint64_t i) {
    // No lock is taken here because the engine belongs to this thread's innermost PrivateRandom.
    if (threadSource != nullptr) return std::uniform_int_distribution<std::uint64_t>(0, i)(threadSource->e);
    std::lock_guard lock(sourceMutex);
    return std::uniform_int_distribution<std::uint64_t>(0, i)(source);
}

void reseedRandom(std::uint64_t seed) {
    std::lock_guard lock(sourceMutex);
    source.seed(seed);
}

}  // namespace schedule
