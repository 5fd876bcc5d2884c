#pragma once
// The connection deadlines and cap, read once at start-up from the environment:
// TIMETABLE_HEADER_TIMEOUT, TIMETABLE_BODY_TIMEOUT, TIMETABLE_IDLE_TIMEOUT and
// TIMETABLE_WRITE_TIMEOUT
// (seconds) and TIMETABLE_MAX_CONNECTIONS. An unset or empty setting takes its
// default.
#include <chrono>
#include <cstddef>
#include <string>

#include "text/result.hpp"

namespace settings {

struct ConnectionSettings {
    std::chrono::seconds headerTimeout{30};
    std::chrono::seconds bodyTimeout{30};
    std::chrono::seconds idleTimeout{60};
    std::chrono::seconds writeTimeout{60};
    std::size_t maxConnections = 10000;
};

// The settings, or a message naming the first one that is not a whole number
// from 1 to 1000000.
text::Result<ConnectionSettings> readConnectionSettings();

}  // namespace settings
