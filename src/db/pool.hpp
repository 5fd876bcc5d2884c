#pragma once
// A thread-safe pool of connections: grows on demand up to a cap, hands idle
// connections out again, and forgets broken ones. A connection is lent as a Lease,
// which gives it back (or forgets it) on every path out of an operation, exceptions
// included.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "db/connection.hpp"
#include "db/limits.hpp"

namespace db::detail {

class Pool;

// One connection lent for one operation. Returned to the pool when the lease ends,
// unless it was marked broken: then it is closed, with the idle ones (which most
// likely lost their server too).
class Lease {
public:
    Lease() = default;
    Lease(Pool* pool, std::unique_ptr<Connection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    Lease(Lease&& other) noexcept { *this = std::move(other); }
    Lease& operator=(Lease&& other) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { end(); }

    explicit operator bool() const { return connection_ != nullptr; }
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }
    void markBroken() { broken_ = true; }
    // Gives the connection back now (or forgets it when broken).
    void end();

private:
    Pool* pool_ = nullptr;
    std::unique_ptr<Connection> connection_;
    bool broken_ = false;
};

class Pool {
public:
    static constexpr std::size_t kMaxConnections = 64;

    Pool(Dsn dsn, Limits limits) : dsn_(std::move(dsn)), limits_(limits) {}

    const Limits& limits() const { return limits_; }

    // A connection for one operation: an idle one, or a new one while under the cap;
    // else waits for one to come back, at most the pool wait (then the error is
    // Errc::poolTimeout). `fresh` skips the idle ones.
    Outcome<Lease> acquire(bool fresh = false);

    // Connections lent out (or being opened) and requests waiting for one, now.
    std::size_t inUse();
    std::size_t waiting();

private:
    friend class Lease;
    // Gives a working connection back for reuse.
    void release(std::unique_ptr<Connection> connection);
    // Forgets a broken connection (closes it) and the idle ones.
    void discard(std::unique_ptr<Connection> connection);

    Dsn dsn_;
    Limits limits_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t open_ = 0;     // connections in use or idle
    std::size_t waiting_ = 0;  // acquire() calls waiting for a connection to come back
};

}  // namespace db::detail
