#include "http/handler_pool.hpp"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace http {
namespace {

// Handler threads get a modest stack: a 10000-deep JSON body is read well
// within it. Sanitizer builds have far larger frames and get the usual 8 MiB.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kThreadStack = 8u << 20;
#else
constexpr std::size_t kThreadStack = 2u << 20;
#endif
// A thread with nothing to do for this long ends; a burst starts new ones.
constexpr std::chrono::seconds kIdleExit{30};

}  // namespace

struct HandlerPool::State {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    std::size_t threads = 0;  // started and not yet ended
    std::size_t idle = 0;     // of those, waiting for a task
    std::size_t maxThreads = 1;
    bool stopping = false;

    void work() {
        std::unique_lock guard(lock);
        for (;;) {
            if (tasks.empty() && !stopping) {
                ++idle;
                const bool woken = wake.wait_for(guard, kIdleExit, [&] { return !tasks.empty() || stopping; });
                --idle;
                if (!woken) break;
            }
            if (tasks.empty()) break;  // stopping with nothing left
            std::function<void()> task = std::move(tasks.front());
            tasks.pop_front();
            guard.unlock();
            task();
            task = nullptr;  // what the task held goes before the lock is taken again
            guard.lock();
        }
        --threads;
    }
};

namespace {

void* runWorker(void* arg) {
    std::unique_ptr<std::shared_ptr<HandlerPool::State>> state(static_cast<std::shared_ptr<HandlerPool::State>*>(arg));
    (*state)->work();
    return nullptr;
}

bool startWorker(const std::shared_ptr<HandlerPool::State>& state) {
    auto arg = std::make_unique<std::shared_ptr<HandlerPool::State>>(state);
    pthread_attr_t attr;
    ::pthread_attr_init(&attr);
    ::pthread_attr_setstacksize(&attr, kThreadStack);
    ::pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int rc = ::pthread_create(&thread, &attr, runWorker, arg.get());
    ::pthread_attr_destroy(&attr);
    if (rc != 0) return false;
    arg.release();
    return true;
}

}  // namespace

HandlerPool::HandlerPool(std::size_t maxThreads) : state_(std::make_shared<State>()) {
    state_->maxThreads = maxThreads == 0 ? 1 : maxThreads;
}

HandlerPool::~HandlerPool() {
    std::lock_guard guard(state_->lock);
    state_->stopping = true;
    state_->wake.notify_all();
}

void HandlerPool::post(std::function<void()> task) {
    State& s = *state_;
    std::unique_lock guard(s.lock);
    s.tasks.push_back(std::move(task));
    // Every queued task that no idle thread will take needs a thread of its own.
    const bool start = s.tasks.size() > s.idle && s.threads < s.maxThreads;
    if (!start) {
        s.wake.notify_one();
        return;
    }
    ++s.threads;
    guard.unlock();
    if (startWorker(state_)) return;
    guard.lock();
    --s.threads;
    if (s.threads > 0) return;  // a running thread will take it
    // No thread at all: run what is queued here rather than leave it waiting.
    while (!s.tasks.empty()) {
        std::function<void()> queued = std::move(s.tasks.front());
        s.tasks.pop_front();
        guard.unlock();
        queued();
        guard.lock();
    }
}

}  // namespace http
