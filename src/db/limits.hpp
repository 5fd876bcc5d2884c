#pragma once
// How long the database layer waits: for the server (connect, read and write on a
// connection), for a free pooled connection, and whether reads wait for the rest
// of a cluster. The service reads them from its settings (TIMETABLE_DB_TIMEOUT,
// TIMETABLE_DB_POOL_WAIT, TIMETABLE_READ_YOUR_WRITES).
#include <chrono>

namespace db {

struct Limits {
    static constexpr unsigned kDefaultSeconds = 10;
    static constexpr unsigned kMaxSeconds = 86400;
    unsigned timeoutSeconds = kDefaultSeconds;
    unsigned poolWaitSeconds = kDefaultSeconds;
    // Connections read without waiting for the cluster's other nodes, except
    // where asked (see db/causal_reads.hpp); off leaves it to the server.
    bool causalOnlyWhenAsked = false;

    std::chrono::seconds poolWait() const { return std::chrono::seconds(poolWaitSeconds); }
};

}  // namespace db
