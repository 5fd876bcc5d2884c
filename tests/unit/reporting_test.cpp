/*
 * Checks the reporting helpers. Clock times are checked in 24-hour and 12-hour forms under a fixed
 * UTC zone. Paths get percent-escaping of control bytes, while printable and non-ASCII text pass
 * through as they are. Parts are joined with single spaces.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "api/management.hpp"

namespace {

// Runs the time formatting in UTC so that the cases do not depend on the machine's zone.
class TimeForms : public ::testing::Test {
protected:
    // Remembers whether TZ was set, not just its text, so TearDown can unset it again instead of
    // leaving an empty value; tzset makes the C library reread the variable after each change.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        saved_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool hadTz_ = false;
};

TEST_F(TimeForms, ShortAndTwelveHourTimes) {
    struct Case {
        int hour, minute;
        const char* shortTime;
        const char* twelveHour;
    };
    const Case cases[] = {
        {0, 30, "00:30", "12:30AM"}, {9, 5, "09:05", "9:05AM"},   {11, 59, "11:59", "11:59AM"},
        {12, 30, "12:30", "12:30PM"}, {14, 30, "14:30", "2:30PM"}, {23, 0, "23:00", "11:00PM"},
    };
    for (const auto& c : cases) {
        // Rounding 1700000000 down to a multiple of 86400 lands on a UTC midnight, so the offset
        // alone sets the clock: 14:30 adds 50400 + 1800 = 52200 seconds.
        const std::time_t t = 1700000000 - 1700000000 % 86400 + c.hour * 3600 + c.minute * 60;
        EXPECT_EQ(api::shortTime(t), c.shortTime) << c.hour << ":" << c.minute;
        EXPECT_EQ(api::twelveHourTime(t), c.twelveHour) << c.hour << ":" << c.minute;
    }
}

TEST(PrintablePath, EscapesControlBytesOnly) {
    EXPECT_EQ(api::printablePath("/plan/"), "/plan/");
    EXPECT_EQ(api::printablePath("/a\nb"), "/a%0Ab");
    EXPECT_EQ(api::printablePath("/\x1b[31mred"), "/%1B[31mred");
    EXPECT_EQ(api::printablePath(std::string("/\x7f\x00", 3)), "/%7F%00");
    EXPECT_EQ(api::printablePath("/учебный план %20"), "/учебный план %20");
}

TEST(SpacedLine, JoinsPartsWithSingleSpacesKeepingTheirOwn) {
    // Each part keeps its own spaces and one more is put between neighbours, so "] " followed by
    // "GET" yields two spaces.
    EXPECT_EQ(api::spacedLine({"[", "14:05", "] ", "GET", " to ", "/x"}), "[ 14:05 ]  GET  to  /x");
    EXPECT_EQ(api::spacedLine({"only"}), "only");
}

}  // namespace
