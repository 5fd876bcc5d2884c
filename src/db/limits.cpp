#include "db/limits.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace db {
namespace {

// Reads `name` into `seconds`; false when it is set to anything but 1 .. kMaxSeconds.
bool readSeconds(const char* name, unsigned& seconds) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return true;
    const std::string_view text(value);
    unsigned parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc{} || end != text.data() + text.size() || parsed == 0 || parsed > Limits::kMaxSeconds)
        return false;
    seconds = parsed;
    return true;
}

}  // namespace

boost::system::result<Limits, std::string> limitsFromEnvironment() {
    Limits limits;
    for (auto [name, target] : {std::pair{"TIMETABLE_DB_TIMEOUT", &limits.timeoutSeconds},
                                std::pair{"TIMETABLE_DB_POOL_WAIT", &limits.poolWaitSeconds}}) {
        if (!readSeconds(name, *target)) {
            return boost::system::result<Limits, std::string>(
                boost::system::in_place_error,
                std::string(name) + " must be a whole number of seconds from 1 to " +
                    std::to_string(Limits::kMaxSeconds));
        }
    }
    return limits;
}

}  // namespace db
