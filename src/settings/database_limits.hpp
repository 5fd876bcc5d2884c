#pragma once
// The database layer's waiting limits, read once at start-up from the environment:
//   TIMETABLE_DB_TIMEOUT     seconds, default 10: connect, read and write timeouts
//   TIMETABLE_DB_POOL_WAIT   seconds, default 10: waiting for a free pooled connection
#include <string>

#include "text/result.hpp"

#include "db/limits.hpp"

namespace settings {

// The limits, or a message naming the first setting that is not a whole number of
// seconds from 1 to 86400.
text::Result<db::Limits> readDatabaseLimits();

}  // namespace settings
