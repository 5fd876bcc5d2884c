// The database layer's waiting limits from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "db/error.hpp"
#include "db/limits.hpp"

namespace {

// An unset or empty variable gives 10 seconds. Only plain decimal numbers from 1 to 86400 are
// taken, so zero, signs, fractions, units and a leading space are refused.
TEST(DbLimits, FromTheEnvironment) {
    struct Case {
        const char* timeout;   // nullptr: unset
        const char* poolWait;  // nullptr: unset
        // Only timeoutSeconds is looked at to tell an expected error from a success;
        // poolWaitSeconds is read only for a success.
        std::optional<unsigned> timeoutSeconds, poolWaitSeconds;  // none: an error
    };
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
        // The overwrite flag of 1 replaces whatever the previous case left behind.
        if (c.timeout) ::setenv("TIMETABLE_DB_TIMEOUT", c.timeout, 1); else ::unsetenv("TIMETABLE_DB_TIMEOUT");
        if (c.poolWait) ::setenv("TIMETABLE_DB_POOL_WAIT", c.poolWait, 1); else ::unsetenv("TIMETABLE_DB_POOL_WAIT");
        auto limits = db::limitsFromEnvironment();
        // Labels failure messages, with unset standing for a cleared variable.
        const std::string label = std::string(c.timeout ? c.timeout : "unset") + "/" + (c.poolWait ? c.poolWait : "unset");
        if (!c.timeoutSeconds) {
            ASSERT_FALSE(limits) << label;
            // The error must name the faulty variable: the timeout one when it was set to a
            // non-empty text, else the pool wait one, as in the " 5" case.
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

// Repeats the makeError checks of the error category test.
TEST(DbError, KeepsTheNumberAndNamesTheLayersOwn) {
    EXPECT_EQ(db::makeError(1213).value(), 1213);
    EXPECT_STREQ(db::makeError(1213).category().name(), "mariadb");
    EXPECT_EQ(db::makeError(db::Errc::closed).message(), "sql: database is closed");
    EXPECT_EQ(db::makeError(db::Errc::poolTimeout).message(), "timed out waiting for a free database connection");
    EXPECT_NE(db::makeError(2013).message().find("2013"), std::string::npos);
}

}  // namespace
