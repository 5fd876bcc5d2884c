#pragma once
// How long the database layer waits: for the server (connect, read and write on a
// connection) and for a free pooled connection. Settings of the environment:
//   TIMETABLE_DB_TIMEOUT     seconds, default 10: connect, read and write timeouts
//   TIMETABLE_DB_POOL_WAIT   seconds, default 10: waiting for a free pooled connection
#include <boost/system/result.hpp>

#include <chrono>
#include <string>

namespace db {

struct Limits {
    static constexpr unsigned kDefaultSeconds = 10;
    static constexpr unsigned kMaxSeconds = 86400;
    unsigned timeoutSeconds = kDefaultSeconds;
    unsigned poolWaitSeconds = kDefaultSeconds;

    std::chrono::seconds poolWait() const { return std::chrono::seconds(poolWaitSeconds); }
};

// The limits the environment sets; an unset or empty variable keeps the default, any
// value other than a whole number of seconds from 1 to 86400 is an error that names
// the variable.
boost::system::result<Limits, std::string> limitsFromEnvironment();

}  // namespace db
