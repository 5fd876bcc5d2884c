// The database layer's waiting limits read from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "settings/database_limits.hpp"

namespace {

// Each case sets or clears both variables, reads the limits and checks either both parsed values
// or the error; a case expecting an error gives no value for either field, so the branch at the
// check below looks only at timeoutSeconds.
TEST(DatabaseLimits, FromTheEnvironment) {
    struct Case {
        const char* timeout;   // nullptr: unset
        const char* poolWait;  // nullptr: unset
        std::optional<unsigned> timeoutSeconds, poolWaitSeconds;  // none: an error
    };
    // Unset and empty both yield the default of 10 seconds, accepted values run from 1 to 86400,
    // and a sign, fraction, unit suffix or leading space is refused.
    const Case cases[] = {
        {nullptr, nullptr, 10u, 10u},
        {"", "", 10u, 10u},
        {"2", nullptr, 2u, 10u},
        {nullptr, "3", 10u, 3u},
        {"86400", "1", 86400u, 1u},
        {"0", nullptr, std::nullopt, std::nullopt},
        {"86401", nullptr, std::nullopt, std::nullopt},
        {"-1", nullptr, std::nullopt, std::nullopt},
        {"1.5", nullptr, std::nullopt, std::nullopt},
        {"10s", nullptr, std::nullopt, std::nullopt},
        {nullptr, " 5", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Overwriting with flag 1, or unsetting, keeps a value from the previous case from leaking
        // into this one.
        if (c.timeout) ::setenv("TIMETABLE_DB_TIMEOUT", c.timeout, 1); else ::unsetenv("TIMETABLE_DB_TIMEOUT");
        if (c.poolWait) ::setenv("TIMETABLE_DB_POOL_WAIT", c.poolWait, 1); else ::unsetenv("TIMETABLE_DB_POOL_WAIT");
        auto limits = settings::readDatabaseLimits();
        const std::string label = std::string(c.timeout ? c.timeout : "unset") + "/" + (c.poolWait ? c.poolWait : "unset");
        if (!c.timeoutSeconds) {
            ASSERT_FALSE(limits) << label;
            // The error must name the variable holding the bad value: for "0" that is
            // TIMETABLE_DB_TIMEOUT, while for {nullptr, " 5"} the timeout is unset, so the
            // pool-wait name is looked for.
            EXPECT_NE(limits.error().find(c.timeout && *c.timeout ? "TIMETABLE_DB_TIMEOUT" : "TIMETABLE_DB_POOL_WAIT"),
                      std::string::npos) << limits.error();
            continue;
        }
        ASSERT_TRUE(limits) << label << ": " << limits.error();
        EXPECT_EQ(limits->timeoutSeconds, *c.timeoutSeconds) << label;
        EXPECT_EQ(limits->poolWaitSeconds, *c.poolWaitSeconds) << label;
    }
    ::unsetenv("TIMETABLE_DB_TIMEOUT");
    ::unsetenv("TIMETABLE_DB_POOL_WAIT");
}

}  // namespace
