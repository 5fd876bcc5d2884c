#include "http/io_threads.hpp"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace http {
namespace {

// Threads get a modest stack: a 10000-deep JSON body is read well within it.
// Sanitizer builds have far larger frames and get the usual 8 MiB.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kThreadStack = 8u << 20;
#else
constexpr std::size_t kThreadStack = 2u << 20;
#endif
// A started thread with nothing to do for this long ends.
constexpr std::chrono::seconds kIdleExit{30};
// How often the watch looks whether every thread is stuck in a handler.
constexpr std::chrono::milliseconds kWatchEvery{5};

}  // namespace

// Threads are added by a watch rather than at each handler's start: a quick
// handler (a file, a page) is done before the watch looks again, so the
// threads stay few and rarely switch; handlers that block (the database) keep
// every thread busy without one finishing, and then one more is started.
struct IoThreads::State {
    std::shared_ptr<boost::asio::io_context> io;
    std::size_t maxThreads = 2;
    std::atomic<std::size_t> threads{1};   // the caller of runHere and the started ones
    std::atomic<std::size_t> busy{0};      // of those, inside a handler
    std::atomic<std::uint64_t> finished{0};  // handlers finished so far
    std::atomic<bool> watching{false};

    void loop() {
        while (!io->stopped()) {
            if (io->run_one_for(kIdleExit) == 0) break;  // idle, or the server is done
        }
        threads.fetch_sub(1);
    }
};

namespace {

void* runThread(void* arg) {
    std::unique_ptr<std::shared_ptr<IoThreads::State>> state(static_cast<std::shared_ptr<IoThreads::State>*>(arg));
    (*state)->loop();
    return nullptr;
}

bool startThread(const std::shared_ptr<IoThreads::State>& state) {
    auto arg = std::make_unique<std::shared_ptr<IoThreads::State>>(state);
    pthread_attr_t attr;
    ::pthread_attr_init(&attr);
    ::pthread_attr_setstacksize(&attr, kThreadStack);
    ::pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int rc = ::pthread_create(&thread, &attr, runThread, arg.get());
    ::pthread_attr_destroy(&attr);
    if (rc != 0) return false;
    arg.release();
    return true;
}

void addThread(const std::shared_ptr<IoThreads::State>& state) {
    std::size_t threads = state->threads.load();
    if (threads >= state->maxThreads) return;
    if (!state->threads.compare_exchange_strong(threads, threads + 1)) return;
    if (!startThread(state)) state->threads.fetch_sub(1);
}

// Runs while the server does: when every thread was inside a handler over a
// whole interval without one finishing, starts another thread.
void watch(std::shared_ptr<IoThreads::State> state) {
    std::uint64_t seen = state->finished.load();
    while (!state->io->stopped()) {
        std::this_thread::sleep_for(kWatchEvery);
        const std::uint64_t now = state->finished.load();
        if (now == seen && state->busy.load() >= state->threads.load()) addThread(state);
        seen = now;
    }
    state->watching.store(false);
}

}  // namespace

IoThreads::IoThreads(std::shared_ptr<boost::asio::io_context> io, std::size_t maxThreads)
    : state_(std::make_shared<State>()) {
    state_->io = std::move(io);
    state_->maxThreads = maxThreads < 2 ? 2 : maxThreads;
}

void IoThreads::runHere() {
    if (!state_->watching.exchange(true)) {
        std::thread(watch, state_).detach();
    }
    // One thread per core from the start.
    for (unsigned i = 1; i < std::max(2u, std::thread::hardware_concurrency()); ++i) addThread(state_);
    state_->io->run();
}

void IoThreads::enterHandler() { state_->busy.fetch_add(1); }

void IoThreads::leaveHandler() {
    state_->busy.fetch_sub(1);
    state_->finished.fetch_add(1);
}

}  // namespace http
