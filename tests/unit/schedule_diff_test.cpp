// Comparison of two kept timetables: unchanged lessons drop out, the rest pair
// up by group, half and subject, and what is left was added or removed.
#include <gtest/gtest.h>

#include "schedule/timetable_diff.hpp"
#include "schedule_week_fixture.hpp"

namespace {

using schedule::Half;
using schedule::Slot;

// Of five lessons a week, G1's Math at Monday pair 1 and the Hist at Wednesday pair 1 match in
// both and drop out. Phys keeps its slot with a new cabinet. The Tuesday Hist pairs with the
// Wednesday pair 2 Hist. Art is only in the new week and S's Web only in the old one.
TEST(TimetableDiff, TellsMovedAddedAndRemovedLessons) {
    const schedule::WeekInput in = weekfix::input(
        {{"G1", "Math", "T1", 1, 0, 1}, {"G1", "Hist", "T2", 2, 0, 2}, {"G2", "Phys", "T3", 1, 0, 1}, {"S", "Web", "T3", 0, 1, 1}},
        {{"T1", {"101"}}, {"T2", {"202"}}, {"T3", {"303", "304"}}}, {"S"});
    // Each lesson is day, group, zero-based pair, half (-1 whole group, 0 half A), subject,
    // teacher and cabinet; day 4, pair index 0, half 0 becomes S, half A, Slot{0, 4, 1}, where 0
    // is the odd week.
    const schedule::Week from = weekfix::week(in, {{1, "G1", 0, -1, "Math", "T1", "101"},
                                                   {2, "G1", 0, -1, "Hist", "T2", "202"},
                                                   {3, "G1", 0, -1, "Hist", "T2", "202"},
                                                   {1, "G2", 0, -1, "Phys", "T3", "303"},
                                                   {4, "S", 0, 0, "Web", "T3", "303"}});
    const schedule::Week to = weekfix::week(in, {{1, "G1", 0, -1, "Math", "T1", "101"},
                                                 {3, "G1", 0, -1, "Hist", "T2", "202"},
                                                 {3, "G1", 1, -1, "Hist", "T2", "202"},
                                                 {1, "G2", 0, -1, "Phys", "T3", "304"},
                                                 {5, "G2", 0, -1, "Art", "T1", "101"}});
    const schedule::TimetableDiff d = schedule::diffTimetables({from}, {to});
    ASSERT_EQ(d.Moved.size(), 2u);
    // Phys kept its slot and changed its cabinet; one Hist moved from Tuesday to Wednesday pair 2.
    EXPECT_EQ(d.Moved[0].From.Subject, "Phys");
    EXPECT_EQ(d.Moved[0].To.Cabinet, "304");
    EXPECT_EQ(d.Moved[0].To.At.At, (Slot{0, 1, 1}));
    EXPECT_EQ(d.Moved[1].From.At.At, (Slot{0, 2, 1}));
    EXPECT_EQ(d.Moved[1].To.At.At, (Slot{0, 3, 2}));
    ASSERT_EQ(d.Added.size(), 1u);
    EXPECT_EQ(d.Added[0].Subject, "Art");
    ASSERT_EQ(d.Removed.size(), 1u);
    EXPECT_EQ(d.Removed[0].At, (schedule::LessonAddress{"S", Half::A, {0, 4, 1}}));

    // A week compared with itself leaves nothing, and the JSON form still writes all three lists,
    // empty.
    EXPECT_TRUE(schedule::diffTimetables({from}, {from}).Moved.empty());
    std::string out;
    schedule::appendDiff(out, schedule::diffTimetables({from}, {from}));
    EXPECT_EQ(out, R"({"Moved":[],"Added":[],"Removed":[]})");
}

TEST(TimetableDiff, WritesLessonsInTheirJSONForm) {
    schedule::TimetableDiff d;
    const schedule::Lesson a{{"ИС-21", Half::ALL, {0, 1, 2}}, "Математика", "Петров С.А.", "203"};
    schedule::Lesson b = a;
    b.At.At = Slot{1, 3, 4};
    d.Moved.push_back({a, b});
    d.Removed.push_back(a);
    std::string out;
    schedule::appendDiff(out, d);
    // Week 0 is written as odd and week 1 as even, Day and Pair keep their numbers, and Cyrillic
    // text goes out unescaped.
    const std::string la = R"({"Group":"ИС-21","Half":"ALL","Week":"odd","Day":1,"Pair":2,"Subject":"Математика","Teacher":"Петров С.А.","Cabinet":"203"})";
    const std::string lb = R"({"Group":"ИС-21","Half":"ALL","Week":"even","Day":3,"Pair":4,"Subject":"Математика","Teacher":"Петров С.А.","Cabinet":"203"})";
    // A removed lesson is written in the same form as each side of a move.
    EXPECT_EQ(out, R"({"Moved":[{"From":)" + la + R"(,"To":)" + lb + R"(}],"Added":[],"Removed":[)" + la + "]}");
}

}  // namespace
