#include "db/limits.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace db {
namespace {

// The seconds that `name` sets, `fallback` when it is unset or empty; an error that
// names the variable when it is set to anything but 1 .. kMaxSeconds.
boost::system::result<unsigned, std::string> readSeconds(const char* name, unsigned fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return fallback;
    const std::string_view text(value);
    unsigned parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc{} || end != text.data() + text.size() || parsed == 0 || parsed > Limits::kMaxSeconds)
        return std::string(name) + " must be a whole number of seconds from 1 to " + std::to_string(Limits::kMaxSeconds);
    return parsed;
}

}  // namespace

boost::system::result<Limits, std::string> limitsFromEnvironment() {
    Limits limits;
    for (auto [name, target] : {std::pair{"TIMETABLE_DB_TIMEOUT", &limits.timeoutSeconds},
                                std::pair{"TIMETABLE_DB_POOL_WAIT", &limits.poolWaitSeconds}}) {
        const auto seconds = readSeconds(name, *target);
        if (!seconds) return {boost::system::in_place_error, seconds.error()};
        *target = *seconds;
    }
    return limits;
}

}  // namespace db
