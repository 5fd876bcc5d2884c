#pragma once
// A fixed set of worker threads with a short queue, for work too heavy for the
// threads that read requests (a week's generation). When every worker is busy
// and the queue is full, a new job is refused at once, before it starts, so the
// caller can answer "busy" instead of piling work up.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace jobs {

class BoundedPool {
public:
    // `niceness` is added to each worker's scheduling niceness (Linux), so that a
    // running job yields the cores to the request threads.
    BoundedPool(std::size_t workers, std::size_t queueLimit, int niceness = 0);
    ~BoundedPool();
    BoundedPool(const BoundedPool&) = delete;
    BoundedPool& operator=(const BoundedPool&) = delete;

    // Queues the job; false, without running it, when the queue is full.
    bool trySubmit(std::function<void()> job);

    // The job's result to wait for, or nothing when the pool refused it.
    template <class F>
    auto trySubmitTask(F f) -> std::optional<std::future<std::invoke_result_t<F&>>> {
        using R = std::invoke_result_t<F&>;
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(f));
        auto result = task->get_future();
        if (!trySubmit([task] { (*task)(); })) return std::nullopt;
        return result;
    }

    // Whether a job submitted now would be refused (a hint: the next submit decides).
    bool full();

    // Jobs at work and jobs waiting for a worker, at this moment.
    struct Load {
        std::size_t running = 0;
        std::size_t queued = 0;
    };
    Load load();

private:
    void work(int niceness);

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    std::size_t queueLimit_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace jobs
