/*
 * Formats the current time as a UTC timestamp with whole seconds and a trailing Z.
 */
#include "text/utc_now.hpp"

#include <ctime>

namespace text {

std::string utcNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return out;
}

}  // namespace text
