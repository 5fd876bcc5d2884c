#pragma once
// The database layer's waiting limits, read once at start-up from the environment:
//   TIMETABLE_DB_TIMEOUT     seconds, default 10: connect, read and write timeouts
//   TIMETABLE_DB_POOL_WAIT   seconds, default 10: waiting for a free pooled connection
//   TIMETABLE_READ_YOUR_WRITES  seconds, unset by default: on a cluster, reads wait
//                            for the other nodes only for a client that wrote within
//                            that many seconds (see api/read_your_writes.hpp)
#include <string>

#include "text/result.hpp"

#include "db/limits.hpp"

namespace settings {

// The limits, or a message naming the first setting that is not a whole number of
// seconds from 1 to 86400.
text::Result<db::Limits> readDatabaseLimits();

constexpr unsigned long kMaxReadYourWritesSeconds = 3600;
// The read-your-writes window: 0 when unset; a message for anything but a whole
// number of seconds from 1 to 3600.
text::Result<unsigned> readYourWritesWindow();

}  // namespace settings
