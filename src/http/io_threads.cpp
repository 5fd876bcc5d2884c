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
// How often the watch looks at the threads inside handlers; at how many looks
// in a row a thread asleep on another thread (a lock, a condition) must be
// found in one handler to count as blocked: at least 10 ms, longer than a lock
// whose holder waits a moment for a core; and at how many looks in a row too
// few threads must be free before one is added.
constexpr std::chrono::milliseconds WATCH_EVERY{5};
constexpr unsigned BLOCKED_LOOKS = 3;
constexpr unsigned SHORT_LOOKS = 2;

}  // namespace

// One per thread that runs the loop: its kernel thread id, whether it is inside
// a handler and how many handlers it has entered. A thread inside a handler
// counts as blocked when the kernel has it waiting outside the process (for
// the database, the disk), or asleep in one and the same handler at several
// looks of the watch in a row (a generation's result); a handler that runs,
// waits only for a core, or waits a moment for a lock does not, since a thread
// added beside it would compete for the same cores and delay every connection
// rather than serve them sooner.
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

// The first bytes of a file of the thread's in /proc ("" when unreadable).
std::string procText(pid_t tid, const char* file) {
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/" + file;
    std::FILE* f = std::fopen(path.c_str(), "re");
    if (f == nullptr) return {};
    char text[512];
    const std::size_t n = std::fread(text, 1, sizeof text, f);
    std::fclose(f);
    return std::string(text, n);
}

// What the kernel has the thread doing, from its state (R running or waiting
// for a core; S waiting; D waiting on the disk) and, when asleep, where: a
// futex is another thread of this process (a lock, a condition, a
// generation's result); anything else is outside (the network, the disk). A
// thread whose state cannot be read (no /proc, the thread just ended) counts
// as waiting on a thread: only a long wait then makes it blocked.
enum class Sleep { none, onThread, outside };

Sleep sleepOf(pid_t tid) {
    const std::string stat = procText(tid, "stat");
    // "tid (name) S ...": the name may hold anything, so the state follows the last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return Sleep::onThread;
    const char state = stat[close + 2];
    if (state != 'S' && state != 'D') return Sleep::none;
    const std::string where = procText(tid, "wchan");
    if (where.empty() || where == "0" || where.starts_with("futex")) return Sleep::onThread;
    return Sleep::outside;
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
    unsigned asleep = 0;  // looks in a row that found it asleep in this handler
    std::uint64_t entered = 0;
};

// Threads blocked in a handler now (waiting outside the process, or asleep in
// the same handler at BLOCKED_LOOKS looks in a row, this one included),
// counted up to `enough`: the slots past that one keep their last look, so
// that many blocked threads cost few reads of /proc.
std::size_t blockedInHandlers(const IoThreads::State& state, std::vector<SlotLook>& looks, std::size_t enough) {
    std::size_t blocked = 0;
    for (std::size_t i = 0; i < state.maxThreads && blocked < enough; ++i) {
        const ThreadSlot& slot = state.slots[i];
        const pid_t tid = slot.tid.load();
        SlotLook& look = looks[i];
        const std::uint64_t entered = slot.entered.load();
        const Sleep sleep = tid != 0 && slot.inHandler.load() ? sleepOf(tid) : Sleep::none;
        if (sleep != Sleep::none) {
            look.asleep = entered == look.entered ? look.asleep + 1 : 1;
        } else {
            look.asleep = 0;
        }
        look.entered = entered;
        if (sleep == Sleep::outside || look.asleep >= BLOCKED_LOOKS) ++blocked;
    }
    return blocked;
}

// Runs while the server does: when fewer threads than cores were left free of
// blocked handlers at SHORT_LOOKS looks in a row, starts another thread.
void watch(std::shared_ptr<IoThreads::State> state) {
    std::vector<SlotLook> looks(state->maxThreads);
    unsigned shortLooks = 0;
    while (!state->io->stopped()) {
        std::this_thread::sleep_for(WATCH_EVERY);
        const std::size_t threads = state->threads.load();
        std::size_t inHandlers = 0;
        for (std::size_t i = 0; i < state->maxThreads; ++i) inHandlers += state->slots[i].inHandler.load() ? 1 : 0;
        // No thread to add, or too few inside handlers to leave a core without one:
        // nothing to read in /proc.
        const bool mayBeShort = threads < state->maxThreads && threads < state->cores + inHandlers;
        const std::size_t enough = threads + 1 - std::min(threads, state->cores);
        const std::size_t blocked = mayBeShort ? std::min(threads, blockedInHandlers(*state, looks, enough)) : 0;
        if (threads - blocked >= state->cores) {
            shortLooks = 0;
        } else if (++shortLooks >= SHORT_LOOKS) {
            addThread(state);
            shortLooks = 0;
        }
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
