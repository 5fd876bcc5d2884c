// The threads of the I/O loop grow beside handlers that block, and only then:
// handlers that keep a core busy must not bring threads that would compete
// with them for the cores.
#include "http/io_threads.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::size_t HANDLERS = 4;

// Runs HANDLERS handlers, posted at once, on the threads; returns the most
// threads seen running while they were inside.
std::size_t mostThreadsDuring(const std::function<void()>& body) {
    auto io = std::make_shared<boost::asio::io_context>();
    http::IoThreads threads(io, 64);
    std::atomic<std::size_t> most{0};
    for (std::size_t i = 0; i < HANDLERS; ++i) {
        boost::asio::post(*io, [&] {
            threads.enterHandler();
            body();
            std::size_t seen = most.load();
            while (seen < threads.running() && !most.compare_exchange_weak(seen, threads.running())) {
            }
            threads.leaveHandler();
        });
    }
    std::thread runner([&] { threads.runHere(); });
    runner.join();
    return most.load();
}

std::size_t cores() { return std::max(2u, std::thread::hardware_concurrency()); }

// A handler that waits until every handler has arrived, on a condition (another
// thread of the process, as for a generation's result) or on a pipe (outside
// the process, as for the database): all return only when each has a thread.
TEST(HttpIoThreads, HandlersThatBlockGetThreadsBesideThem) {
    for (const bool onPipe : {false, true}) {
        SCOPED_TRACE(onPipe ? "waiting on a pipe" : "waiting on a condition");
        std::mutex lock;
        std::condition_variable cv;
        std::size_t arrived = 0;
        bool together = true;
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const std::size_t most = mostThreadsDuring([&] {
            std::unique_lock guard(lock);
            if (++arrived == HANDLERS && onPipe) {
                const char wake[HANDLERS] = {};
                ASSERT_EQ(::write(pipeEnds[1], wake, sizeof wake), static_cast<ssize_t>(sizeof wake));
            }
            cv.notify_all();
            if (!onPipe) {
                together = cv.wait_for(guard, std::chrono::seconds(20), [&] { return arrived >= HANDLERS; }) && together;
                return;
            }
            guard.unlock();
            pollfd wait{pipeEnds[0], POLLIN, 0};
            const bool woken = ::poll(&wait, 1, 20000) == 1;
            guard.lock();
            together = woken && together;
        });
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        EXPECT_TRUE(together);
        EXPECT_GE(most, HANDLERS);
    }
}

TEST(HttpIoThreads, HandlersThatRunAddNoThreads) {
    if (cores() >= HANDLERS) GTEST_SKIP() << "as many cores as handlers: every handler has a thread anyway";
    // Busy for a while without sleeping, as a long computation is; waiting for
    // a core meanwhile is not blocking.
    const std::size_t most = mostThreadsDuring([] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        while (std::chrono::steady_clock::now() < end) {
        }
    });
    EXPECT_LE(most, cores());
}

}  // namespace
