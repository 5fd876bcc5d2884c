#include "http/io_threads.hpp"

#include <pthread.h>

#include <atomic>
#include <chrono>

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

}  // namespace

struct IoThreads::State {
    std::shared_ptr<boost::asio::io_context> io;
    std::size_t maxThreads = 1;
    std::atomic<std::size_t> threads{1};  // the caller of runHere and the started ones
    std::atomic<std::size_t> busy{0};     // of those, inside a handler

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

}  // namespace

IoThreads::IoThreads(std::shared_ptr<boost::asio::io_context> io, std::size_t maxThreads)
    : state_(std::make_shared<State>()) {
    state_->io = std::move(io);
    state_->maxThreads = maxThreads < 2 ? 2 : maxThreads;
}

void IoThreads::runHere() { state_->io->run(); }

void IoThreads::enterHandler() {
    State& s = *state_;
    const std::size_t busy = s.busy.fetch_add(1) + 1;
    std::size_t threads = s.threads.load();
    if (busy < threads || threads >= s.maxThreads) return;
    if (!s.threads.compare_exchange_strong(threads, threads + 1)) return;  // another one just did
    if (!startThread(state_)) s.threads.fetch_sub(1);
}

void IoThreads::leaveHandler() { state_->busy.fetch_sub(1); }

}  // namespace http
