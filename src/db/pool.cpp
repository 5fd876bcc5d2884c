/*
 * Lends connections out as Leases under one mutex. acquire reuses an idle connection, or reserves
 * a slot in open_ and connects outside the lock. A Lease ends through release, which queues the
 * connection as idle and wakes one waiter, or through discard. discard closes the broken
 * connection along with every idle one, lowers open_ by their count and wakes all waiters. open_
 * counts connections that are lent out, being opened, or idle.
 */
#include "db/pool.hpp"

#include "db/error.hpp"

namespace db::detail {

Lease& Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        // The lease's own connection goes back first, so it is not lost when the other one's is
        // moved in.
        end();
        pool_ = other.pool_;
        connection_ = std::move(other.connection_);
        broken_ = other.broken_;
        // The moved-from lease ends up empty, so its destructor does nothing.
        other.pool_ = nullptr;
        other.broken_ = false;
    }
    return *this;
}

void Lease::end() {
    // Leases that are default-built, moved-from or already ended hold nothing to give back.
    if (!connection_) return;
    if (broken_) pool_->discard(std::move(connection_));
    else pool_->release(std::move(connection_));
    broken_ = false;
}

Outcome<Lease> Pool::acquire(bool fresh) {
    {
        std::unique_lock lock(mutex_);
        // The deadline is fixed once, so waking up and looping again never lengthens the wait.
        const auto deadline = std::chrono::steady_clock::now() + limits_.poolWait();
        for (;;) {
            if (!fresh && !idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return Lease(this, std::move(c));
            }
            // A fresh request on a full pool drops one idle connection to free its slot.
            if (fresh && !idle_.empty() && open_ >= kMaxConnections) {
                idle_.pop_back();  // make room for the fresh one
                --open_;
            }
            if (open_ < kMaxConnections) break;
            ++waiting_;
            const auto woke = returned_.wait_until(lock, deadline);
            --waiting_;
            // After a timeout, the loop continues when a non-fresh caller can still take an idle
            // connection that came back, or when a slot has opened.
            if (woke == std::cv_status::timeout && (fresh || idle_.empty()) && open_ >= kMaxConnections) {
                return Error{static_cast<unsigned>(Errc::poolTimeout), makeError(Errc::poolTimeout).message()};
            }
        }
        // The slot is reserved before unlocking, so concurrent callers cannot open more than
        // kMaxConnections.
        ++open_;
    }
    // Connecting happens outside the lock so other threads keep using idle connections.
    // Should anything throw before the lease holds the connection, the slot is given back.
    struct Slot {
        Pool* pool;
        bool taken = false;
        ~Slot() {
            if (taken) return;
            std::lock_guard lock(pool->mutex_);
            --pool->open_;
            pool->returned_.notify_one();
        }
    } slot{this};
    auto c = Connection::connect(dsn_, limits_);
    // A failed connect also leaves the slot untaken, so Slot's destructor frees it and wakes a
    // waiter.
    if (!c) return c.error();
    slot.taken = true;
    return Lease(this, std::move(*c));
}

std::size_t Pool::inUse() {
    std::lock_guard lock(mutex_);
    // Idle connections are counted in open_, so they are subtracted out.
    return open_ - idle_.size();
}

std::size_t Pool::waiting() {
    std::lock_guard lock(mutex_);
    return waiting_;
}

void Pool::release(std::unique_ptr<Connection> connection) {
    connection->lastUsed = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
    returned_.notify_one();
}

void Pool::discard(std::unique_ptr<Connection> connection) {
    std::vector<std::unique_ptr<Connection>> closing;
    {
        std::lock_guard lock(mutex_);
        closing.swap(idle_);
        // With open_ at 5, two idle connections and the broken one, open_ drops to 5 - 3 = 2.
        // notify_all is used because several slots may have freed.
        open_ -= closing.size() + (connection ? 1 : 0);
        returned_.notify_all();
    }
    connection.reset();
    closing.clear();  // closed outside the lock
}

}  // namespace db::detail
