/*
 * Reads the database timeout and pool wait, with db::Limits defaults and db::Limits::kMaxSeconds
 * as the upper bound. It also reads the read-your-writes window, with 0 as its fallback and
 * kMaxReadYourWritesSeconds as its bound. Each reader returns a message naming the variable when
 * its value is not accepted.
 */
#include "settings/database_limits.hpp"

#include <utility>

#include "settings/whole_number.hpp"

namespace settings {

text::Result<db::Limits> readDatabaseLimits() {
    db::Limits limits;
    // Each pair holds a name and a pointer into limits, so the by-value binding still writes into
    // limits.
    for (auto [name, target] : {std::pair{"TIMETABLE_DB_TIMEOUT", &limits.timeoutSeconds},
                                std::pair{"TIMETABLE_DB_POOL_WAIT", &limits.poolWaitSeconds}}) {
        const auto seconds = wholeNumberSetting(name, *target, db::Limits::kMaxSeconds);
        if (!seconds) {
            return text::fail<db::Limits>(std::string(name) + " must be a whole number of seconds from 1 to " +
                                          std::to_string(db::Limits::kMaxSeconds));
        }
        *target = static_cast<unsigned>(*seconds);
    }
    return limits;
}

text::Result<unsigned> readYourWritesWindow() {
    // The fallback passed here is 0.
    const auto seconds = wholeNumberSetting("TIMETABLE_READ_YOUR_WRITES", 0, kMaxReadYourWritesSeconds);
    if (!seconds) {
        return text::fail<unsigned>("TIMETABLE_READ_YOUR_WRITES must be a whole number of seconds from 1 to " +
                                    std::to_string(kMaxReadYourWritesSeconds));
    }
    return static_cast<unsigned>(*seconds);
}

}  // namespace settings
