#include "http/io_threads.hpp"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace http {
namespace {

// Threads get a modest stack: a 10000-deep JSON body is read well within it.
// Sanitizer builds have far larger frames and get the usual 8 MiB.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t THREAD_STACK = 8u << 20;
#else
constexpr std::size_t THREAD_STACK = 2u << 20;
#endif
// A thread beyond one per core with nothing to do for this long ends.
constexpr std::chrono::seconds IDLE_EXIT{30};
// How often the watch looks at the threads inside handlers.
constexpr std::chrono::milliseconds WATCH_EVERY{5};

}  // namespace

// One per thread that runs the loop: its kernel thread id, whether it is inside
// a handler and how many handlers it has entered. A thread counts as blocked
// when the kernel had it asleep inside one and the same handler at two looks
// of the watch in a row (waiting for the database, a generation, the disk); a
// handler that runs, waits only for a core, or sleeps a moment (a quick query,
// a lock, a line of the log) does not, since a thread added beside it would
// compete for the same cores and delay every connection rather than serve
// them sooner.
struct alignas(64) ThreadSlot {
    std::atomic<pid_t> tid{0};
    std::atomic<bool> inHandler{false};
    std::atomic<std::uint64_t> entered{0};
};

struct IoThreads::State {
    std::shared_ptr<boost::asio::io_context> io;
    std::size_t maxThreads = 2;
    std::size_t cores = 2;                 // threads kept free of blocked handlers
    std::atomic<std::size_t> threads{1};   // the caller of runHere and the started ones
    std::unique_ptr<ThreadSlot[]> slots;   // maxThreads of them
    std::atomic<bool> watching{false};

    ThreadSlot* claimSlot() {
        const auto tid = static_cast<pid_t>(::syscall(SYS_gettid));
        for (std::size_t i = 0; i < maxThreads; ++i) {
            pid_t free = 0;
            if (slots[i].tid.compare_exchange_strong(free, tid)) return &slots[i];
        }
        return nullptr;
    }

    // Runs the loop on the calling thread; one that `stays` runs it to the end and
    // keeps its place in the count, a started one ends when idle.
    void loop(bool stays);
};

namespace {

// The slot of the calling thread, while it runs the loop of `owner`.
thread_local const IoThreads::State* slotOwner = nullptr;
thread_local ThreadSlot* ownSlot = nullptr;

// Whether the kernel has the thread asleep: state S (waiting) or D (waiting
// on the disk) in /proc. Unreadable (no /proc, the thread just ended): asleep,
// as it is inside a handler that has not returned.
bool asleep(pid_t tid) {
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
    std::FILE* f = std::fopen(path.c_str(), "re");
    if (f == nullptr) return true;
    char line[512];
    const std::size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = '\0';
    // "tid (name) S ...": the name may hold anything, so the state follows the last ')'.
    const char* close = nullptr;
    for (const char* p = line; *p != '\0'; ++p) {
        if (*p == ')') close = p;
    }
    if (close == nullptr || close[1] != ' ') return true;
    return close[2] == 'S' || close[2] == 'D';
}

}  // namespace

void IoThreads::State::loop(bool stays) {
    ThreadSlot* slot = claimSlot();
    slotOwner = this;
    ownSlot = slot;
    if (stays) {
        io->run();
    } else {
        // Idle for a while with more threads than cores: this one ends.
        while (!io->stopped()) {
            if (io->run_one_for(IDLE_EXIT) == 0 && threads.load() > cores) break;
        }
    }
    slotOwner = nullptr;
    ownSlot = nullptr;
    if (slot != nullptr) {
        slot->inHandler.store(false);
        slot->tid.store(0);
    }
    if (!stays) threads.fetch_sub(1);
}

namespace {

void* runThread(void* arg) {
    std::unique_ptr<std::shared_ptr<IoThreads::State>> state(static_cast<std::shared_ptr<IoThreads::State>*>(arg));
    (*state)->loop(false);
    return nullptr;
}

bool startThread(const std::shared_ptr<IoThreads::State>& state) {
    auto arg = std::make_unique<std::shared_ptr<IoThreads::State>>(state);
    pthread_attr_t attr;
    ::pthread_attr_init(&attr);
    ::pthread_attr_setstacksize(&attr, THREAD_STACK);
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

// What the watch saw of one slot at its last look.
struct SlotLook {
    bool asleep = false;
    std::uint64_t entered = 0;
};

// Threads blocked in a handler since the last look (asleep then and now, in
// the same handler); `looks` is brought up to date.
std::size_t blockedInHandlers(const IoThreads::State& state, std::vector<SlotLook>& looks) {
    std::size_t blocked = 0;
    for (std::size_t i = 0; i < state.maxThreads; ++i) {
        const ThreadSlot& slot = state.slots[i];
        const pid_t tid = slot.tid.load();
        SlotLook now;
        now.entered = slot.entered.load();
        now.asleep = tid != 0 && slot.inHandler.load() && asleep(tid);
        if (now.asleep && looks[i].asleep && looks[i].entered == now.entered) ++blocked;
        looks[i] = now;
    }
    return blocked;
}

// Runs while the server does: when fewer threads than cores are left free of
// blocked handlers, starts another thread.
void watch(std::shared_ptr<IoThreads::State> state) {
    std::vector<SlotLook> looks(state->maxThreads);
    while (!state->io->stopped()) {
        std::this_thread::sleep_for(WATCH_EVERY);
        const std::size_t threads = state->threads.load();
        const std::size_t blocked = std::min(threads, blockedInHandlers(*state, looks));
        if (threads - blocked < state->cores) addThread(state);
    }
    state->watching.store(false);
}

}  // namespace

IoThreads::IoThreads(std::shared_ptr<boost::asio::io_context> io, std::size_t maxThreads)
    : state_(std::make_shared<State>()) {
    state_->io = std::move(io);
    state_->maxThreads = maxThreads < 2 ? 2 : maxThreads;
    state_->cores = std::min<std::size_t>(state_->maxThreads, std::max(2u, std::thread::hardware_concurrency()));
    state_->slots = std::make_unique<ThreadSlot[]>(state_->maxThreads);
}

void IoThreads::runHere() {
    if (!state_->watching.exchange(true)) {
        std::thread(watch, state_).detach();
    }
    // One thread per core from the start.
    for (std::size_t i = 1; i < state_->cores; ++i) addThread(state_);
    state_->loop(true);
}

void IoThreads::enterHandler() {
    if (slotOwner != state_.get() || ownSlot == nullptr) return;
    ownSlot->entered.fetch_add(1, std::memory_order_relaxed);
    ownSlot->inHandler.store(true, std::memory_order_relaxed);
}

void IoThreads::leaveHandler() {
    if (slotOwner == state_.get() && ownSlot != nullptr) ownSlot->inHandler.store(false, std::memory_order_relaxed);
}

std::size_t IoThreads::running() const { return state_->threads.load(); }

}  // namespace http
