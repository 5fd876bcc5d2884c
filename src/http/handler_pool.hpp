#pragma once
// The threads that run request handlers. Handlers block (on the database, on
// disk), so each runs on a thread of its own: the pool starts a thread whenever
// every running one is busy, up to a cap, and a thread idle for a while ends.
#include <cstddef>
#include <functional>
#include <memory>

namespace http {

class HandlerPool {
public:
    explicit HandlerPool(std::size_t maxThreads);
    // Threads finish the tasks already queued, then end.
    ~HandlerPool();
    HandlerPool(const HandlerPool&) = delete;
    HandlerPool& operator=(const HandlerPool&) = delete;

    // Runs `task` on a pool thread; it must not throw. At the cap it waits for
    // a free thread. When no thread can be started at all it runs here.
    void post(std::function<void()> task);

    struct State;  // shared with the threads, which may outlive the pool

private:
    std::shared_ptr<State> state_;
};

}  // namespace http
