#pragma once
// How long the database layer waits: for the server (connect, read and write on a
// connection) and for a free pooled connection. The service reads them from its
// settings (TIMETABLE_DB_TIMEOUT, TIMETABLE_DB_POOL_WAIT).
#include <chrono>

namespace db {

struct Limits {
    static constexpr unsigned kDefaultSeconds = 10;
    static constexpr unsigned kMaxSeconds = 86400;
    unsigned timeoutSeconds = kDefaultSeconds;
    unsigned poolWaitSeconds = kDefaultSeconds;

    std::chrono::seconds poolWait() const { return std::chrono::seconds(poolWaitSeconds); }
};

}  // namespace db
