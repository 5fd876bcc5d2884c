// Reading a kept timetable lesson by lesson, and its weeks' stored form.
#include <gtest/gtest.h>

#include "schedule/timetable.hpp"
#include "schedule/weeks_json.hpp"
#include "schedule_week_fixture.hpp"

namespace {

using schedule::Half;
using schedule::LessonAddress;
using schedule::Slot;

// G1 has 14 students, while G2 is listed as split and so has 25. The "*" marks T2's room 202 as a
// computer room. Week 0 has, on day 1, a whole-group lesson of G1 at slot 0 and a half-B lesson of
// G2 at slot 1. Week 1 has, on day 3, a half-A lesson of G2 at slot 6.
struct TimetableFixture : ::testing::Test {
    schedule::WeekInput in = weekfix::input({{"G1", "Math", "T1", 2, 0, 2}, {"G2", "Web", "T2", 0, 2, 2}},
                                            {{"T1", {"101"}}, {"T2", {"202*"}}}, {"G2"});
    std::vector<schedule::Week> weeks = {
        weekfix::week(in, {{1, "G1", 0, -1, "Math", "T1", "101"}, {1, "G2", 1, 1, "Web", "T2", "202"}}),
        weekfix::week(in, {{3, "G2", 6, 0, "Web", "T2", "202"}}),
    };
};

// A Slot is {week, day, pair}, where the pair is the slot index plus one. For example, the lesson
// at slot 6 of week 1, day 3 becomes {1, 3, 7}. Half -1 maps to ALL, 0 to A and 1 to B.
TEST_F(TimetableFixture, ListsWholeGroupAndHalfLessonsByWeekAndDay) {
    const auto lessons = schedule::lessonsOf(weeks);
    ASSERT_EQ(lessons.size(), 3u);
    EXPECT_EQ(lessons[0].At, (LessonAddress{"G1", Half::ALL, Slot{0, 1, 1}}));
    EXPECT_EQ(lessons[1].At, (LessonAddress{"G2", Half::B, Slot{0, 1, 2}}));
    EXPECT_EQ(lessons[2].At, (LessonAddress{"G2", Half::A, Slot{1, 3, 7}}));
    EXPECT_EQ(lessons[2].Cabinet, "202");
}

// A lookup must match the stored half exactly, so a half-B lesson is not found under A or ALL, and
// a whole-group lesson is not found under A.
TEST_F(TimetableFixture, FindsALessonOnlyAtItsOwnHalf) {
    EXPECT_TRUE(schedule::lessonAt(weeks, {"G1", Half::ALL, {0, 1, 1}}));
    EXPECT_FALSE(schedule::lessonAt(weeks, {"G1", Half::A, {0, 1, 1}}));
    EXPECT_TRUE(schedule::lessonAt(weeks, {"G2", Half::B, {0, 1, 2}}));
    EXPECT_FALSE(schedule::lessonAt(weeks, {"G2", Half::A, {0, 1, 2}}));
    EXPECT_FALSE(schedule::lessonAt(weeks, {"G2", Half::ALL, {0, 1, 2}}));
    EXPECT_FALSE(schedule::lessonAt(weeks, {"G1", Half::ALL, {2, 1, 1}}));   // no third week
    EXPECT_FALSE(schedule::lessonAt(weeks, {"G1", Half::ALL, {0, 1, 12}}));  // no pair 12
    EXPECT_FALSE(schedule::lessonAt(weeks, {"G9", Half::ALL, {0, 1, 1}}));
}

TEST_F(TimetableFixture, WeeksSurviveTheirStoredForm) {
    const auto back = schedule::weeksFromJSON(schedule::weeksJSON(weeks));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, weeks);
}

// Each text is refused: an empty string, an object, a week with 0 or 6 days instead of 7, Day 9, a
// null Table, and a one-element Subject where the two halves need two.
TEST(WeeksFromJSON, RefusesWhatIsNotAKeptWeek) {
    for (const char* text : {"", "{}", "[[]]", "[[null,null,null,null,null,null]]",
                             R"([[null,[{"Day":9,"Group":"G","Table":null}],null,null,null,null,null]])",
                             R"([[null,[{"Day":1,"Group":"G","Table":[{"Subject":["x"]}]}],null,null,null,null,null]])"}) {
        EXPECT_FALSE(schedule::weeksFromJSON(text)) << text;
    }
}

}  // namespace
