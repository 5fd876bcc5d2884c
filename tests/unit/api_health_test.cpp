// Who may read the metrics page without a token, and the setting that opens it.
#include <gtest/gtest.h>

#include "api/health.hpp"

namespace {

TEST(ApiHealth, OnlyTheMachineItselfIsLoopback) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1:5000", true},
        {"127.1.2.3:80", true},
        {"[::1]:5000", true},
        {"[::ffff:127.0.0.1]:5000", true},
        {"10.0.0.1:5000", false},
        {"[::ffff:10.0.0.1]:5000", false},
        {"[2001:db8::1]:5000", false},
        {"[::2]:5000", false},
        {"1.127.0.0:5000", false},
        {"", false},
    };
    for (const auto& [address, loopback] : cases) EXPECT_EQ(api::isLoopback(address), loopback) << address;
}

// An empty setting means loopback. Only the exact lowercase words are accepted; the error quotes
// the refused value and names TIMETABLE_METRICS.
TEST(ApiHealth, MetricsSettingValues) {
    EXPECT_EQ(*api::parseMetricsAccess(""), api::MetricsAccess::loopback);
    EXPECT_EQ(*api::parseMetricsAccess("loopback"), api::MetricsAccess::loopback);
    EXPECT_EQ(*api::parseMetricsAccess("open"), api::MetricsAccess::open);
    for (const char* bad : {"OPEN", "on", "1", " open"}) {
        const auto parsed = api::parseMetricsAccess(bad);
        ASSERT_FALSE(parsed) << bad;
        EXPECT_EQ(parsed.error(), std::string("TIMETABLE_METRICS must be loopback or open, not \"") + bad + "\"");
    }
}

}  // namespace
