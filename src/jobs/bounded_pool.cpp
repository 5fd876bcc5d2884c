/*
 * Runs jobs on a fixed set of threads that take them from one deque under one mutex and sleep on
 * one condition variable. Queued and running jobs together are counted against the worker count
 * plus the queue limit. work raises running_ before it unlocks, so a job it has just taken still
 * counts.
 */
#include "jobs/bounded_pool.hpp"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace jobs {

BoundedPool::BoundedPool(std::size_t workers, std::size_t queueLimit, int niceness) : queueLimit_(queueLimit) {
    // With zero workers no queued job would ever run, so at least one thread is started.
    if (workers == 0) workers = 1;
    threads_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) threads_.emplace_back([this, niceness] { work(niceness); });
}

BoundedPool::~BoundedPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Woken workers run every job still queued, then return; the joins wait for that.
    ready_.notify_all();
    for (auto& t : threads_) t.join();
}

bool BoundedPool::full() {
    std::lock_guard lock(mutex_);
    // With 2 workers and a queue limit of 3, five jobs in flight make the pool full.
    return stopping_ || queue_.size() + running_ >= threads_.size() + queueLimit_;
}

BoundedPool::Load BoundedPool::load() {
    std::lock_guard lock(mutex_);
    return {running_, queue_.size()};
}

bool BoundedPool::trySubmit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // Every worker busy and the queue full: refuse.
        if (stopping_ || queue_.size() + running_ >= threads_.size() + queueLimit_) return false;
        queue_.push_back(std::move(job));
    }
    ready_.notify_one();
    return true;
}

void BoundedPool::work(int niceness) {
    // On Linux a thread's niceness is its own: this lowers only the worker.
    if (niceness != 0) (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), niceness);
    std::unique_lock lock(mutex_);
    for (;;) {
        ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left
        auto job = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        lock.unlock();
        job();
        lock.lock();
        --running_;
    }
}

}  // namespace jobs
