// Re-planning after an absence: the absent teacher is freed, pins hold, as few
// lessons as possible move, and what cannot be placed is reported with its reason.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "schedule/replan.hpp"
#include "schedule/report.hpp"
#include "schedule/weeks_json.hpp"
#include "schedule_week_fixture.hpp"

namespace {

using schedule::Half;
using schedule::LessonAddress;
using schedule::Slot;

// Lessons of a teacher on a day of a week.
int lessonsOf(const std::vector<schedule::Week>& weeks, const std::string& teacher, int week, int day) {
    // Each lesson adds 1 when its teacher, week and day all match; the bool converts to 0 or 1.
    int n = 0;
    for (const schedule::Lesson& l : schedule::lessonsOf(weeks))
        n += l.Teacher == teacher && l.At.At.Week == week && l.At.At.Day == day;
    return n;
}

// A group of six subjects, three lessons a day every day: a lesson can only
// leave its day by trading places with a lesson of another day.
schedule::WeekInput fullInput() {
    // Six subjects S1 to S6, each with its own teacher Tn and cabinet Cn, give the group eighteen
    // lessons, three on each of six days.
    std::vector<weekfix::SubjectSpec> subjects;
    std::vector<std::pair<std::string, std::vector<std::string>>> teachers;
    for (int s = 0; s < 6; ++s) {
        const std::string n = std::to_string(s + 1);
        subjects.push_back({"G", "S" + n, "T" + n, 3, 0, 3});
        teachers.push_back({"T" + n, {"C" + n}});
    }
    return weekfix::input(subjects, teachers);
}

schedule::Week fullWeek(const schedule::WeekInput& in) {
    std::vector<weekfix::Lesson> lessons;
    for (int d = 1; d <= 6; ++d)
        for (int k = 0; k < 3; ++k) {
            // Day d, slot k holds subject (d-1+k)%6+1, so day 1 has S1, S2, S3 and day 6 has S6,
            // S1, S2. Each subject appears once in each slot position; T1, for example, is at day
            // 1 slot 0, day 6 slot 1 and day 5 slot 2.
            const std::string n = std::to_string((d - 1 + k) % 6 + 1);
            // The -1 is the whole-group mark, where split groups use 0 or 1.
            lessons.push_back({d, "G", static_cast<std::size_t>(k), -1, "S" + n, "T" + n, "C" + n});
        }
    return weekfix::week(in, lessons);
}

TEST(Replan, FreesTheAbsentTeacherMovingOneLessonAndKeepsPins) {
    const schedule::WeekInput in = weekfix::input(
        {{"G1", "Math", "T1", 2, 0, 2}, {"G1", "Hist", "T2", 2, 0, 2}, {"G2", "Phys", "T3", 1, 0, 1}},
        {{"T1", {"101"}}, {"T2", {"202"}}, {"T3", {"303"}}});
    // The second brace holds the pins: {0,1,2} is week 0, day 1, pair 2, which is slot 1 (Hist),
    // and {0,1,1} is pair 1, which is slot 0 (Math).
    schedule::Timetable t{{weekfix::week(in, {{1, "G1", 0, -1, "Math", "T1", "101"},
                                              {1, "G1", 1, -1, "Hist", "T2", "202"},
                                              {2, "G1", 0, -1, "Math", "T1", "101"},
                                              {2, "G1", 1, -1, "Hist", "T2", "202"},
                                              {1, "G2", 0, -1, "Phys", "T3", "303"}})},
                          {{"G1", Half::ALL, {0, 1, 2}}, {"G1", Half::ALL, {0, 1, 1}}}};
    // The absence is T1, week -1 (both weeks), day 1 and no pairs, which means the whole day; the
    // last argument is the seed.
    const auto r = schedule::replan(in, t, {{"T1", -1, {1}, {}}}, 1);
    EXPECT_EQ(lessonsOf(r.Result.Weeks, "T1", 0, 1), 0);
    EXPECT_EQ(schedule::lessonsOf(r.Result.Weeks).size(), 5u);
    // Only day 1's Math moves; the other four lessons stay where they were.
    EXPECT_EQ(r.Moved, 1u);
    EXPECT_TRUE(r.Unplaced.empty());
    EXPECT_EQ(schedule::makeReport(in, r.Result.Weeks).violations(), 0u);
    // The pinned lesson stays; the absent teacher's pinned lesson takes its pin along.
    ASSERT_EQ(r.Result.Pins.size(), 2u);
    EXPECT_EQ(r.Result.Pins[0], (LessonAddress{"G1", Half::ALL, {0, 1, 2}}));
    EXPECT_EQ(schedule::lessonAt(r.Result.Weeks, r.Result.Pins[0])->Subject, "Hist");
    // The pin of the moved Math lesson now holds its new address.
    EXPECT_EQ(schedule::lessonAt(r.Result.Weeks, r.Result.Pins[1])->Subject, "Math");
}

TEST(Replan, AFullGroupTradesPlacesWithAnotherDay) {
    // T1's day-1 lesson is in a group already at three lessons every day, so it can only leave day
    // 1 by swapping with another day's lesson, which counts as two moves.
    const schedule::WeekInput in = fullInput();
    const schedule::Timetable t{{fullWeek(in)}, {}};
    const auto r = schedule::replan(in, t, {{"T1", -1, {1}, {}}}, 7);
    EXPECT_EQ(lessonsOf(r.Result.Weeks, "T1", 0, 1), 0);
    EXPECT_TRUE(r.Unplaced.empty());
    EXPECT_EQ(r.Moved, 2u);
    const schedule::Report report = schedule::makeReport(in, r.Result.Weeks);
    EXPECT_EQ(report.violations(), 0u) << schedule::reportJSON(report);
    EXPECT_EQ(report.Placed, 18u);
    // The seed decides ties only, and the same seed gives the same timetable.
    EXPECT_EQ(schedule::weeksJSON(schedule::replan(in, t, {{"T1", -1, {1}, {}}}, 7).Result.Weeks),
              schedule::weeksJSON(r.Result.Weeks));
}

// Every lesson except T1's is pinned, so no swap is open and T1's day-1 lesson cannot be placed.
TEST(Replan, PinnedLessonsDoNotGiveWay) {
    const schedule::WeekInput in = fullInput();
    schedule::Timetable t{{fullWeek(in)}, {}};
    for (const schedule::Lesson& l : schedule::lessonsOf(t.Weeks))
        if (l.Teacher != "T1") t.Pins.push_back(l.At);
    const auto r = schedule::replan(in, t, {{"T1", -1, {1}, {}}}, 1);
    ASSERT_EQ(r.Unplaced.size(), 1u);
    // The unplaced lesson keeps its old address: week 0, day 1, pair 1, which is slot 0.
    EXPECT_EQ(r.Unplaced[0].What.At, (LessonAddress{"G", Half::ALL, {0, 1, 1}}));
    EXPECT_EQ(lessonsOf(r.Result.Weeks, "T1", 0, 1), 0);
    EXPECT_EQ(r.Moved, 0u);
    for (const LessonAddress& p : t.Pins) EXPECT_TRUE(schedule::lessonAt(r.Result.Weeks, p)) << p.Group;
}

TEST(Replan, ALessonThatFitsNowhereIsLeftOutWithItsReason) {
    schedule::WeekInput in = weekfix::input({{"G", "Math", "T1", 1, 0, 1}}, {{"T1", {"101"}}});
    // Days 2 to 6 of week 0 are blocked whole for T1, and the absence blocks day 1, so Math has no
    // day left.
    for (int d = 2; d <= 6; ++d) in.Unavailable["T1"].Off[0][static_cast<std::size_t>(d)] = schedule::WHOLE_DAY;
    const schedule::Timetable t{{weekfix::week(in, {{1, "G", 0, -1, "Math", "T1", "101"}})}, {}};
    const auto r = schedule::replan(in, t, {{"T1", -1, {1}, {}}}, 1);
    ASSERT_EQ(r.Unplaced.size(), 1u);
    EXPECT_EQ(r.Unplaced[0].What.Subject, "Math");
    EXPECT_NE(r.Unplaced[0].Reason.find("не поставить"), std::string::npos) << r.Unplaced[0].Reason;
    // The reason names the cause together with a figure from the planner.
    EXPECT_NE(r.Unplaced[0].Reason.find("преподаватель недоступен или отсутствует: 46"), std::string::npos)
        << r.Unplaced[0].Reason;
    // A lesson that cannot be placed is removed from the timetable, not left at its old slot.
    EXPECT_TRUE(schedule::lessonsOf(r.Result.Weeks).empty());
    EXPECT_EQ(r.Moved, 0u);
}

TEST(Replan, AnAbsenceInOneWeekMovesLessonsWithinThatWeekOnly) {
    const schedule::WeekInput in = weekfix::input({{"G", "Math", "T1", 1, 0, 1}}, {{"T1", {"101"}}});
    const schedule::Week w = weekfix::week(in, {{1, "G", 0, -1, "Math", "T1", "101"}});
    // The same week is used for both weeks, and T1 is absent in week 0 only, on day 1, pairs 1 and
    // 2.
    const auto r = schedule::replan(in, schedule::Timetable{{w, w}, {}}, {{"T1", 0, {1}, {1, 2}}}, 1);
    EXPECT_EQ(lessonsOf(r.Result.Weeks, "T1", 0, 1), 0);
    EXPECT_EQ(lessonsOf(r.Result.Weeks, "T1", 1, 1), 1);
    // Week 0 is the odd week; week 1 is written as "even" elsewhere in this suite.
    EXPECT_EQ(lessonsOf(r.Result.Weeks, "T1", 0, 2), 1);  // the nearest early slot of the odd week
    EXPECT_EQ(r.Moved, 1u);
}

TEST(ReplanJSON, ReadsAbsencesAndRefusesBadOnes) {
    // Numeric teacher IDs are turned into names by NameOf.Teacher; only ID 4 resolves here, and
    // any other ID returns the lookup's failure text.
    schedule::NameOf names;
    names.Teacher = [](std::uint64_t id) -> schedule::Result<std::string> {
        if (id == 4) return schedule::Result<std::string>(boost::system::in_place_value, "Петров С.А.");
        return schedule::fail<std::string>("no teacher with this ID");
    };
    // The input wraps the list in "Absent", while the bad cases below pass a plain list and fail
    // on later checks, so both forms are read. "even" becomes Week 1, and a missing Week becomes
    // -1.
    auto a = schedule::parseAbsences(
        boost::json::parse(R"({"Absent":[{"Teacher":4,"Week":"even","Days":[2,3],"Pairs":[1]},{"Teacher":"Иванов И.И.","Days":[6]}]})"),
        names);
    ASSERT_TRUE(a) << a.error();
    ASSERT_EQ(a->size(), 2u);
    EXPECT_EQ((*a)[0].Teacher, "Петров С.А.");
    EXPECT_EQ((*a)[0].Week, 1);
    EXPECT_EQ((*a)[0].Days, (std::vector<int>{2, 3}));
    EXPECT_EQ((*a)[0].Pairs, (std::vector<int>{1}));
    EXPECT_EQ((*a)[1].Week, -1);
    EXPECT_TRUE((*a)[1].Pairs.empty());
    // Absences are counted from 1 in errors, and a bad value is quoted after the member name. Days
    // must be 1 to 6 and pairs 1 to 11, and an empty Absent list is refused.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {R"({"Absent":[]})", "bad Absent []: want a list of absences"},
        {R"([{"Days":[1]}])", "absence 1: bad Teacher: want an ID or a name"},
        {R"([{"Teacher":5,"Days":[1]}])", "absence 1: Teacher 5: no teacher with this ID"},
        {R"([{"Teacher":"T","Week":"weekly","Days":[1]}])", "absence 1: bad Week \"weekly\": want odd, even or both"},
        {R"([{"Teacher":"T"}])", "absence 1: bad Days: want a list of days 1 to 6"},
        {R"([{"Teacher":"T","Days":[]}])", "absence 1: bad Days []: want a list of days 1 to 6"},
        {R"([{"Teacher":"T","Days":[1]},{"Teacher":"T","Days":[0]}])", "absence 2: bad Days 0: want a list of days 1 to 6"},
        {R"([{"Teacher":"T","Days":[1],"Pairs":[12]}])",
         "absence 1: bad Pairs 12: want a list of pairs 1 to 11, empty for the whole day"},
    };
    for (const auto& [text, error] : bad) {
        auto r = schedule::parseAbsences(boost::json::parse(text), names);
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.error(), error) << text;
    }
}

TEST(ReplanJSON, WritesUnplacedLessonsWithTheirReason) {
    std::string out;
    // The address {1,2,3} on Half B is written as Week "even", Day 2, Pair 3, followed by the
    // lesson's fields and its reason.
    schedule::appendUnplaced(out, {{{{"Г", Half::B, {1, 2, 3}}, "Web", "T", "303"}, "нет места"}});
    EXPECT_EQ(out, R"([{"Group":"Г","Half":"B","Week":"even","Day":2,"Pair":3,"Subject":"Web","Teacher":"T","Cabinet":"303","Reason":"нет места"}])");
}

}  // namespace
