// The generation pool refuses work beyond its workers and queue at once, and
// the result cache keeps the most recently used entries.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "jobs/bounded_pool.hpp"
#include "jobs/recent_results.hpp"

namespace {

// BoundedPool(1, 1) holds at most two jobs, one running on the single worker and one waiting in
// the queue. A third is refused until they finish.
TEST(BoundedPool, RefusesBeyondWorkersAndQueueThenAcceptsAgain) {
    jobs::BoundedPool pool(1, 1);
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    // started proves the first job has reached the worker before the second is submitted, so the
    // second lands in the queue instead of racing for the worker.
    std::promise<void> started;

    auto first = pool.trySubmitTask([&] {
        started.set_value();
        gate.wait();
        return 1;
    });
    ASSERT_TRUE(first);
    started.get_future().wait();  // the worker holds the first job
    auto queued = pool.trySubmitTask([] { return 2; });
    ASSERT_TRUE(queued);
    bool ranRefused = false;
    EXPECT_TRUE(pool.full());
    // A refused submission yields a falsy result and its task must never run; ranRefused is
    // checked only at the end, after the pool has drained.
    EXPECT_FALSE(pool.trySubmitTask([&] { ranRefused = true; return 3; }));

    release.set_value();
    EXPECT_EQ(first->get(), 1);
    EXPECT_EQ(queued->get(), 2);
    EXPECT_FALSE(pool.full());
    auto again = pool.trySubmitTask([] { return 4; });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->get(), 4);
    EXPECT_FALSE(ranRefused);
}

// With a zero-length queue, capacity equals the worker count: both gated jobs are accepted and the
// third is refused at once.
TEST(BoundedPool, ZeroQueueTakesOnlyAsManyAsWorkers) {
    jobs::BoundedPool pool(2, 0);
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    auto a = pool.trySubmitTask([&] { gate.wait(); return 'a'; });
    auto b = pool.trySubmitTask([&] { gate.wait(); return 'b'; });
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(pool.trySubmitTask([] { return 'c'; }));
    release.set_value();
    EXPECT_EQ(a->get(), 'a');
    EXPECT_EQ(b->get(), 'b');
}

TEST(RecentResults, KeepsTheMostRecentlyUsed) {
    // Capacity 2, and a find counts as use. After touching "a", adding "c" evicts "b". Putting an
    // existing key replaces its value.
    jobs::RecentResults<std::string> cache(2);
    cache.put("a", std::make_shared<const std::string>("A"));
    cache.put("b", std::make_shared<const std::string>("B"));
    ASSERT_TRUE(cache.find("a"));  // "a" is now the newest
    cache.put("c", std::make_shared<const std::string>("C"));
    EXPECT_EQ(*cache.find("a"), "A");
    EXPECT_FALSE(cache.find("b"));
    EXPECT_EQ(*cache.find("c"), "C");
    cache.put("c", std::make_shared<const std::string>("C2"));
    EXPECT_EQ(*cache.find("c"), "C2");
}

}  // namespace
