#include "db/pool.hpp"

namespace db::detail {

std::unique_ptr<Connection> Pool::acquire(Error& error, bool fresh) {
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!fresh && !idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return c;
            }
            if (fresh && !idle_.empty() && open_ >= kMaxConnections) {
                idle_.pop_back();  // make room for the fresh one
                --open_;
            }
            if (open_ < kMaxConnections) break;
            returned_.wait(lock);
        }
        ++open_;
    }
    // Connecting happens outside the lock so other threads keep using idle connections.
    auto c = Connection::connect(dsn_, error);
    if (!c) {
        std::lock_guard lock(mutex_);
        --open_;
        returned_.notify_one();
    }
    return c;
}

void Pool::release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
    returned_.notify_one();
}

void Pool::discard(std::unique_ptr<Connection> connection) {
    std::vector<std::unique_ptr<Connection>> closing;
    {
        std::lock_guard lock(mutex_);
        closing.swap(idle_);
        open_ -= closing.size() + (connection ? 1 : 0);
        returned_.notify_all();
    }
    connection.reset();
    closing.clear();  // closed outside the lock
}

}  // namespace db::detail
