#pragma once
// A thread-safe pool of connections: grows on demand up to a cap, hands idle
// connections out again, and forgets broken ones.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "db/connection.hpp"

namespace db::detail {

class Pool {
public:
    static constexpr std::size_t kMaxConnections = 64;

    explicit Pool(Dsn dsn) : dsn_(std::move(dsn)) {}

    // A connection for one operation: an idle one, or a new one while under the cap
    // (else waits for one to come back). `fresh` skips the idle ones.
    std::unique_ptr<Connection> acquire(Error& error, bool fresh = false);
    // Gives a working connection back for reuse.
    void release(std::unique_ptr<Connection> connection);
    // Forgets a broken connection (closes it) and the idle ones, which most likely
    // lost their server too.
    void discard(std::unique_ptr<Connection> connection);

private:
    Dsn dsn_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t open_ = 0;  // connections in use or idle
};

}  // namespace db::detail
