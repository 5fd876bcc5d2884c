// The two-week cycle, teachers' availability and the shape of the days: the
// loads' arithmetic, the complete mode's weeks, what the report says of them,
// the JSON and workbook forms, and that a seed replays its weeks under load.
#include <gtest/gtest.h>

#include <thread>

#include "schedule/complete.hpp"
#include "schedule/report.hpp"
#include "schedule/week_service.hpp"
#include "schedule/week_workbook.hpp"
#include "schedule_week_fixture.hpp"

using namespace schedule;
using weekfix::Lesson;

namespace {

// Lessons of a teacher in the weeks: (week, day, slot) of each row holding them.
std::vector<std::array<int, 3>> lessonsOf(const std::vector<Week>& weeks, const std::string& teacher) {
    // A row matches if either teacher is the one asked for, and it is added once even when both
    // are, so a double lesson counts as one.
    std::vector<std::array<int, 3>> out;
    for (std::size_t w = 0; w < weeks.size(); ++w)
        for (std::size_t d = 0; d < weeks[w].size(); ++d)
            for (const Schedule& rec : weeks[w][d])
                for (std::size_t s = 0; s < rec.Table.size(); ++s)
                    if (rec.Table[s].Teacher[0] == teacher || rec.Table[s].Teacher[1] == teacher)
                        out.push_back({static_cast<int>(w), static_cast<int>(d), static_cast<int>(s)});
    return out;
}

// Half is "" for a whole group and "A" or "B" for a split group's halves; null comes back when no
// line matches.
const HoursLine* hoursLine(const Report& r, const std::string& group, const std::string& subject, const std::string& half = "") {
    for (const HoursLine& h : r.Hours)
        if (h.Group == group && h.Subject == subject && h.Half == half) return &h;
    return nullptr;
}

TEST(Cycle, PairsPerTwoWeeksAndEachWeeksShare) {
    const struct {
        SubjectLoad load;
        std::uint64_t pairs;
        std::vector<std::uint64_t> weeks;  // lessonsPerWeek for two weeks
    } cases[] = {
        {{54, 18}, 3, {2, 1}},   // 1.5 pairs a week
        {{32, 16}, 2, {1, 1}},
        {{27, 18}, 2, {1, 1}},   // 1.5 pairs per two weeks rounds up
        {{26, 18}, 1, {1, 0}},   // 1.44 rounds down
        {{72, 16}, 5, {3, 2}},   // 4.5 rounds up
        {{0, 16}, 0, {0, 0}},
        {{40, 0}, 0, {4, 4}},    // no weeks: the week count for both weeks
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pairsPerTwoWeeks(c.load), c.pairs) << c.load.Hours << "/" << c.load.Weeks;
        WeekInput in = weekfix::input({{"G", "Math", "T1", 40, 0, 4}}, {{"T1", {"C1"}}});
        in.Loads[{"G", "Math"}] = c.load;
        const Subject& s = in.Groups.at("G").Subjects.at("Math");
        EXPECT_EQ(lessonsPerWeek(in, "G", s, 2), c.weeks) << c.load.Hours << "/" << c.load.Weeks;
        // Planning one week ignores the load and keeps the spec's count.
        EXPECT_EQ(lessonsPerWeek(in, "G", s, 1), std::vector<std::uint64_t>{4});  // one week: as today
    }
    const WeekInput files = weekfix::input({{"G", "Math", "T1", 40, 0, 3}}, {{"T1", {"C1"}}});
    // Without a Loads entry, both weeks repeat the spec's count of 3.
    EXPECT_EQ(lessonsPerWeek(files, "G", files.Groups.at("G").Subjects.at("Math"), 2), (std::vector<std::uint64_t>{3, 3}));
}

TEST(Cycle, ExportedLoadsReachTheInput) {
    Subject math;
    math.Name = "Math";
    math.Teacher = "T1";
    math.Theory = 27;
    math.WeekLessons = {1, 1};
    Subject again = math;
    again.Teacher = "T2";
    // G lists Math twice, with loads 54/18 and 99/9, and the {group, subject} key keeps the first.
    // A record without loads adds no entry.
    const WeekInput in = weekInputFromRecords({{"G", 10, {math, again}, {{54, 18}, {99, 9}}}, {"H", 10, {math}}}, {});
    EXPECT_EQ(in.Loads.at({"G", "Math"}), (SubjectLoad{54, 18}));  // the first record's load
    EXPECT_EQ(in.Loads.count({"H", "Math"}), 0u);
}

// Fractional loads planned over two weeks: odd + even = P, and the hours the
// cycle delivers equal the plan's.
TEST(Cycle, TwoWeeksDeliverThePlansHours) {
    WeekInput in = weekfix::input({{"G", "Math", "T1", 40, 0, 1}, {"G", "Art", "T2", 0, 40, 1}, {"S", "Lab", "T3", 1, 40, 2}},
                                  {{"T1", {"C1"}}, {"T2", {"C2"}}, {"T3", {"C3", "C4"}}}, {"S"});
    // Delivered hours are pairs per cycle × 2 hours × Weeks / 2. Math's 3 pairs give 3 × 2 × 9 =
    // 54, the same as the plan.
    in.Loads[{"G", "Math"}] = {54, 18};  // P = 3
    in.Loads[{"G", "Art"}] = {32, 16};   // P = 2
    in.Loads[{"S", "Lab"}] = {80, 16};   // P = 5: per week 1 theory, then practice per half
    // The fourth option asks for two weeks, and the report over both must place every required
    // lesson without breaking a rule.
    const std::vector<Week> weeks = completeWeeks(in, CompleteOptions{3, 30.0, 0, 2});
    ASSERT_EQ(weeks.size(), 2u);
    const Report r = makeReport(in, weeks);
    EXPECT_EQ(r.Weeks, 2);
    EXPECT_EQ(r.violations(), 0u) << reportJSON(r);
    EXPECT_EQ(r.Placed, r.Required);
    // Math: 3 pairs over the two weeks, one week 2 and the other 1.
    const auto math = lessonsOf(weeks, "T1");
    ASSERT_EQ(math.size(), 3u);
    // Week index 0 is the odd week; the 3 pairs split 2 + 1 either way round.
    const auto odd = std::count_if(math.begin(), math.end(), [](const auto& l) { return l[0] == 0; });
    EXPECT_TRUE(odd == 1 || odd == 2) << odd;
    const struct {
        const char* group;
        const char* subject;
        const char* half;
        std::uint64_t plan, delivered;
    } lines[] = {{"G", "Math", "", 54, 54}, {"G", "Art", "", 32, 32}, {"S", "Lab", "A", 80, 80}, {"S", "Lab", "B", 80, 80}};
    for (const auto& l : lines) {
        const HoursLine* h = hoursLine(r, l.group, l.subject, l.half);
        ASSERT_NE(h, nullptr) << l.group << l.subject << l.half;
        EXPECT_EQ(h->Plan, l.plan) << l.subject;
        EXPECT_EQ(h->Delivered, l.delivered) << l.subject;
        EXPECT_EQ(h->Difference, 0) << l.subject;
    }
    // S's halves each plan 80 hours and both count, so the total is 54 + 32 + 160.
    EXPECT_EQ(r.PlanHours, 54u + 32u + 160u);
    EXPECT_EQ(r.HoursDifference, 0);
    // One week planned alone loses what the half pair would give: 1 pair a week, 36 hours of 54.
    const Report single = makeReport(in, completeWeeks(in, CompleteOptions{3, 30.0, 0, 1}));
    EXPECT_EQ(hoursLine(single, "G", "Math")->Delivered, 36u);
    EXPECT_EQ(hoursLine(single, "G", "Math")->Difference, -18);
    EXPECT_EQ(single.Hours.size(), r.Hours.size());
}

TEST(Cycle, HoursOfAHandMadeWeekAndAMissingLesson) {
    WeekInput in = weekfix::input({{"G", "Math", "T1", 40, 0, 2}}, {{"T1", {"C1"}}});
    // One Math row a week against 64/16 delivers 1 × 2 × 16 = 32 of 64, giving -32. The JSON puts
    // Plan, Delivered and Difference before List in the Hours object.
    in.Loads[{"G", "Math"}] = {64, 16};  // 2 pairs a week
    const Week one = weekfix::week(in, {{1, "G", 0, -1, "Math", "T1", "C1"}});
    const Report r = makeReport(in, one);
    ASSERT_EQ(r.Hours.size(), 1u);
    EXPECT_EQ(r.Hours[0].Delivered, 32u);  // one pair a week for 16 weeks
    EXPECT_EQ(r.Hours[0].Difference, -32);
    EXPECT_NE(reportJSON(r).find("\"Hours\":{\"Plan\":64,\"Delivered\":32,\"Difference\":-32,\"List\":[{"), std::string::npos)
        << reportJSON(r);
}

TEST(Cycle, AMissingLessonIsLookedForInTheWeekShortOfIt) {
    // Without a load, each week requires the spec's 2, so 4 in all. The odd week holds 2 and the
    // even week 1. The one reason points at the even week's free Monday slot 0, the week short of
    // its lesson.
    const WeekInput in = weekfix::input({{"G", "Math", "T1", 40, 0, 2}}, {{"T1", {"C1"}}});
    const Week odd = weekfix::week(in, {{1, "G", 0, -1, "Math", "T1", "C1"}, {1, "G", 1, -1, "Math", "T1", "C1"}});
    const Week even = weekfix::week(in, {{2, "G", 0, -1, "Math", "T1", "C1"}});
    const Report r = makeReport(in, std::vector<Week>{odd, even});
    EXPECT_EQ(r.Required, 4u);
    EXPECT_EQ(r.Placed, 3u);
    ASSERT_EQ(r.Reasons.size(), 1u);
    EXPECT_EQ(r.Reasons[0].Reason, "Есть свободное место: чётная неделя, понедельник, пара 1 — его не заняли при генерации.");
}

// placed counts T1's Math lessons expected; never lists the cells T1 must stay out of.
struct AwayCase {
    const char* name;
    const char* availability;  // of T1
    int weeks;
    std::uint64_t placed;
    // Slots T1 must not hold: (week, day, slot); -1 slot: the whole day.
    std::vector<std::array<int, 3>> never;
};

TEST(Availability, TheCompleteModeNeverPlacesATeacherAway) {
    const AwayCase cases[] = {
        {"two whole days", R"({"Unavailable":[{"Week":"both","Day":1,"Pairs":[]},{"Week":"both","Day":2,"Pairs":[]}]})", 1, 4,
         {{0, 1, -1}, {0, 2, -1}}},
        {"the first two pairs of every day",
         R"({"Unavailable":[{"Week":"both","Day":1,"Pairs":[1,2]},{"Week":"both","Day":2,"Pairs":[1,2]},{"Week":"both","Day":3,"Pairs":[1,2]},{"Week":"both","Day":4,"Pairs":[1,2]},{"Week":"both","Day":5,"Pairs":[1,2]},{"Week":"both","Day":6,"Pairs":[1,2]}]})",
         1, 4, {{0, 1, 0}, {0, 1, 1}, {0, 2, 0}, {0, 2, 1}, {0, 3, 0}, {0, 3, 1}, {0, 4, 0}, {0, 4, 1}, {0, 5, 0}, {0, 5, 1}, {0, 6, 0}, {0, 6, 1}}},
        {"only the even week's Monday: one week avoids it",
         R"({"Unavailable":[{"Week":"even","Day":1,"Pairs":[]}]})", 1, 4, {{0, 1, -1}}},
        {"the odd week only on Monday, the even week free",
         R"({"Unavailable":[{"Week":"odd","Day":2,"Pairs":[]},{"Week":"odd","Day":3,"Pairs":[]},{"Week":"odd","Day":4,"Pairs":[]},{"Week":"odd","Day":5,"Pairs":[]},{"Week":"odd","Day":6,"Pairs":[]}]})",
         2, 6, {{0, 2, -1}, {0, 3, -1}, {0, 4, -1}, {0, 5, -1}, {0, 6, -1}}},
    };
    for (const AwayCase& c : cases) {
        // Math asks 4 lessons for one week and 3 a week for two. H's Art with T2 adds 3 per
        // planned week, which the placed count adds back.
        WeekInput in = weekfix::input({{"G", "Math", "T1", 40, 0, c.weeks == 2 ? 3u : 4u}, {"H", "Art", "T2", 40, 0, 3}},
                                      {{"T1", {"C1"}}, {"T2", {"C2"}}});
        auto away = parseAvailability(c.availability);
        ASSERT_TRUE(away) << c.name << ": " << away.error();
        in.Unavailable["T1"] = *away;
        // With one planned week, both parities' masks apply. So an even-week Monday off still
        // keeps T1 off Monday, and 4 lessons still fit elsewhere.
        const std::vector<Week> weeks = completeWeeks(in, CompleteOptions{2, 30.0, 0, c.weeks});
        const Report r = makeReport(in, weeks);
        EXPECT_EQ(r.Placed, c.placed + 3u * static_cast<std::uint64_t>(c.weeks)) << c.name;
        EXPECT_EQ(r.violations(), 0u) << c.name << ": " << reportJSON(r);
        for (const auto& at : lessonsOf(weeks, "T1"))
            for (const auto& no : c.never)
                EXPECT_FALSE(at[0] == no[0] && at[1] == no[1] && (no[2] < 0 || no[2] == at[2]))
                    << c.name << ": T1 at week " << at[0] << " day " << at[1] << " slot " << at[2];
    }
}

TEST(Availability, TheReportNamesItBeforeAndAfterTheSearch) {
    WeekInput in = weekfix::input({{"G", "Math", "T1", 40, 0, 4}}, {{"Иванов И.И.", {"C1"}}});
    in.Groups.at("G").Subjects.at("Math").Teacher = "Иванов И.И.";
    // Free on Monday's first two pairs only.
    Availability a;
    // Both parities block every day but Monday. Monday clears bits 0 and 1, so T1 is free in just
    // two slots a week against the 4 asked. The bound therefore reports 2 available and Placeable
    // is 2.
    for (int p = 0; p < 2; ++p)
        for (int d = 1; d <= 6; ++d) a.Off[p][d] = d == 1 ? static_cast<std::uint16_t>(WHOLE_DAY & ~0b11u) : WHOLE_DAY;
    in.Unavailable["Иванов И.И."] = a;

    // Before any search: the bound.
    const Report before = makeReport(in, Week(7));
    ASSERT_EQ(before.Bound.size(), 1u);
    EXPECT_EQ(before.Bound[0].Kind, "teacher_unavailable");
    EXPECT_EQ(before.Bound[0].Text, "Иванов И.И.: 4 пар в неделю, доступно 2");
    EXPECT_EQ(before.Placeable, 2u);
    // A two-week report states the bound per week, and the second line names the even week.
    const Report cycle = makeReport(in, std::vector<Week>{Week(7), Week(7)});
    ASSERT_EQ(cycle.Bound.size(), 2u);
    EXPECT_EQ(cycle.Bound[1].Text, "Иванов И.И.: 4 пар в чётную неделю, доступно 2");

    // After it: what is missing is missing because the teacher is away.
    const Report after = makeReport(in, completeWeek(in, CompleteOptions{1, 30.0, 0}));
    EXPECT_EQ(after.Placed, 2u);
    ASSERT_EQ(after.Reasons.size(), 1u);
    EXPECT_NE(after.Reasons[0].Reason.find("Во всех парах, свободных у группы «G», преподаватель недоступен: пн 3; вт 1; вт 2;"), std::string::npos)
        << after.Reasons[0].Reason;

    // A lesson placed where the teacher is away breaks a rule.
    const Week broken = weekfix::week(in, {{2, "G", 0, -1, "Math", "Иванов И.И.", "C1"}});
    const Report r = makeReport(in, broken);
    // ViolationCounts is indexed in the order of kViolationKinds, so the kind's position is found
    // first.
    const std::size_t k = std::find(std::begin(kViolationKinds), std::end(kViolationKinds), std::string("teacher_unavailable")) -
                          std::begin(kViolationKinds);
    ASSERT_LT(k, std::size(kViolationKinds));
    EXPECT_EQ(r.ViolationCounts[k], 1u);
    EXPECT_EQ(r.Violations[0].Text, "Преподаватель «Иванов И.И.» недоступен (вторник, пара 1), а у него занятие: «G» «Math»");
}

struct ShapeCase {
    const char* name;
    std::vector<Lesson> lessons;
    Shape want;
};

// Shape's fields follow the order the checks read them. First pairs 1 and 3 give a mean of 2.0,
// and one of two group days is single, a share of 0.5. H's pair 7 counts as late. T1 at slots 0
// and 6 waits 5 pairs. Windows count per half: A at slots 0 and 3 has 2, though the group's
// combined slots 0, 1, 3 would have 1.
TEST(DayShape, FiguresOfHandMadeWeeks) {
    const WeekInput in = weekfix::input({{"G", "Math", "T1", 9, 0, 9}, {"H", "Art", "T2", 9, 0, 9}, {"S", "Lab", "T2", 0, 9, 9}},
                                        {{"T1", {"C1"}}, {"T2", {"C2"}}}, {"S"});
    const ShapeCase cases[] = {
        {"nothing", {}, Shape{}},
        {"two days from pair 1 and pair 3",
         {{1, "G", 0, -1, "Math", "T1", "C1"}, {1, "G", 1, -1, "Math", "T1", "C1"}, {2, "G", 2, -1, "Math", "T1", "C1"}},
         Shape{2.0, 0, 1, 2, 0.5, 0, 2, 0}},
        {"a window, a late pair and a teacher waiting",
         {{1, "G", 0, -1, "Math", "T1", "C1"}, {1, "G", 2, -1, "Art", "T2", "C2"}, {1, "H", 6, -1, "Art", "T1", "C1"}},
         Shape{4.0, 1, 1, 2, 0.5, 1, 2, 5}},
        {"a split group's halves one after the other: windows per half",
         {{4, "S", 0, 0, "Lab", "T2", "C2"}, {4, "S", 1, 1, "Lab", "T2", "C2"}, {4, "S", 3, 0, "Lab", "T2", "C2"}},
         Shape{1.0, 0, 0, 1, 0.0, 2, 1, 1}},
    };
    for (const ShapeCase& c : cases) {
        const Shape s = makeReport(in, weekfix::week(in, c.lessons)).DayShape;
        EXPECT_DOUBLE_EQ(s.MeanFirstPair, c.want.MeanFirstPair) << c.name;
        EXPECT_EQ(s.LatePairs, c.want.LatePairs) << c.name;
        EXPECT_EQ(s.SingleDays, c.want.SingleDays) << c.name;
        EXPECT_EQ(s.GroupDays, c.want.GroupDays) << c.name;
        EXPECT_DOUBLE_EQ(s.SingleShare, c.want.SingleShare) << c.name;
        EXPECT_EQ(s.GroupWindows, c.want.GroupWindows) << c.name;
        EXPECT_EQ(s.TeacherDays, c.want.TeacherDays) << c.name;
        EXPECT_EQ(s.TeacherWindows, c.want.TeacherWindows) << c.name;
    }
}

TEST(DayShape, TheCompleteModeStartsEarlyWithoutSinglePairDays) {
    WeekInput cycle = weekfix::input({{"G", "Math", "T1", 40, 0, 3}}, {{"T1", {"C1"}}});
    cycle.Loads[{"G", "Math"}] = {80, 16};  // 5 pairs per two weeks
    const struct {
        const char* name;
        WeekInput in;
        int weeks;
        std::uint64_t groupDays, teacherDays;
    } cases[] = {
        {"four lessons: two days of two", weekfix::input({{"G", "Math", "T1", 40, 0, 4}}, {{"T1", {"C1"}}}), 1, 2, 2},
        {"two lessons: one day", weekfix::input({{"G", "Math", "T1", 40, 0, 2}}, {{"T1", {"C1"}}}), 1, 1, 1},
        {"two subjects of one teacher, one of another", weekfix::input({{"G", "Math", "T1", 40, 0, 2}, {"G", "Bio", "T1", 40, 0, 1}, {"G", "Art", "T2", 40, 0, 3}},
                                                                       {{"T1", {"C1"}}, {"T2", {"C2"}}}), 1, 2, 2},
        {"five pairs in two weeks: 3 and 2", cycle, 2, 2, 2},
    };
    for (const auto& c : cases) {
        // Every placed week must start at pair 1 with no single-pair days, late pairs or windows.
        // 5 pairs over two weeks go 3 + 2 as one day in each, so 2 group days.
        const Report r = makeReport(c.in, completeWeeks(c.in, CompleteOptions{4, 30.0, 0, c.weeks}));
        EXPECT_EQ(r.Placed, r.Required) << c.name;
        const Shape& s = r.DayShape;
        EXPECT_DOUBLE_EQ(s.MeanFirstPair, 1.0) << c.name;
        EXPECT_EQ(s.SingleDays, 0u) << c.name;
        EXPECT_EQ(s.LatePairs, 0u) << c.name;
        EXPECT_EQ(s.GroupWindows + s.TeacherWindows, 0u) << c.name;
        EXPECT_EQ(s.GroupDays, c.groupDays) << c.name;
        EXPECT_EQ(s.TeacherDays, c.teacherDays) << c.name;
    }
}

// A college of a few groups sharing teachers and rooms, big enough that the
// search runs many steps.
WeekInput sharedCollege() {
    // 8 groups of 5 subjects each use teacher (g + s) % 6, so teachers are shared across groups.
    // S4 is a 40-hour computer practical. Lessons per week run from 2 to 4, and G1 and G4 are
    // split.
    std::vector<weekfix::SubjectSpec> subjects;
    for (int g = 0; g < 8; ++g)
        for (int s = 0; s < 5; ++s)
            subjects.push_back({"G" + std::to_string(g), "S" + std::to_string(s), "T" + std::to_string((g + s) % 6), 40,
                                s == 4 ? 40u : 0u, static_cast<std::uint64_t>(2 + (g + s) % 3), s == 4});
    // T2 and T5 share rooms C0 and C1 with T0 and T1, so rooms are contended too.
    return weekfix::input(subjects,
                          {{"T0", {"C0", "C9*"}}, {"T1", {"C1"}}, {"T2", {"C2", "C0"}}, {"T3", {"C3"}}, {"T4", {"C4*"}}, {"T5", {"C5", "C1"}}},
                          {"G1", "G4"});
}

TEST(Reproducible, TheSeedReplaysItsWeeksWhileOtherGenerationsRun) {
    const WeekInput in = sharedCollege();
    const GeneratedWeek alone = generateWeek(in, WeekMode::Complete, 7, 2);
    ASSERT_FALSE(alone.Cut);
    ASSERT_EQ(alone.Weeks.size(), 2u);
    const std::string expected = generatedWeekJSON(alone);

    std::vector<std::string> got(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] { got[i] = generatedWeekJSON(generateWeek(in, WeekMode::Complete, 7, 2)); });
    for (std::uint64_t seed : {1, 2, 3})
        threads.emplace_back([&, seed] { generateWeek(in, seed == 2 ? WeekMode::Described : WeekMode::Complete, seed, 2); });
    for (std::thread& t : threads) t.join();
    for (const std::string& json : got) EXPECT_EQ(json, expected);
    // A different seed must give a different result, so the match above is not a fixed output.
    EXPECT_NE(generatedWeekJSON(generateWeek(in, WeekMode::Complete, 8, 2)), expected);
}

TEST(Reproducible, TheTimeCapCutsAndSaysSo) {
    const WeekInput in = sharedCollege();
    CompleteStats stats;
    // A cap of 1e-9 cuts the search, and the JSON reports "Cut":true.
    completeWeeks(in, CompleteOptions{1, 1e-9, 0, 2}, &stats);
    EXPECT_TRUE(stats.Cut);
    EXPECT_NE(generatedWeekJSON(generateWeek(in, WeekMode::Complete, 1, 1, 1e-9)).find(",\"Cut\":true,\"Report\":"),
              std::string::npos);
    // The third option stops the search after exactly 2000 steps, and that stop is not reported as
    // a cut.
    completeWeeks(in, CompleteOptions{1, 60.0, 2000, 1}, &stats);
    EXPECT_FALSE(stats.Cut);
    EXPECT_EQ(stats.Steps, 2000u);
}

TEST(WeekForms, WeeksAndCutInTheJSONOnlyWhereAsked) {
    const WeekInput in = weekfix::input({{"G", "Math", "T1", 40, 0, 2}}, {{"T1", {"C1"}}});
    const struct {
        WeekMode mode;
        int weeks;
        std::size_t planned;
        bool hasWeeks, hasCut;
    } cases[] = {
        {WeekMode::Described, 1, 1, false, false},
        {WeekMode::Described, 2, 1, false, false},  // the described generator plans one week
        {WeekMode::Complete, 1, 1, false, true},
        {WeekMode::Complete, 2, 2, true, true},
    };
    // The described mode plans one week even when two are asked. Weeks appears in the JSON only
    // for two complete weeks, and Cut only in the complete mode. Days is always the first week.
    for (const auto& c : cases) {
        const GeneratedWeek w = generateWeek(in, c.mode, 5, c.weeks);
        const std::string json = generatedWeekJSON(w);
        const std::string name = std::string(weekModeName(c.mode)) + " " + std::to_string(c.weeks);
        EXPECT_EQ(w.Weeks.size(), c.planned) << name;
        EXPECT_EQ(w.Days, w.Weeks.front()) << name;
        EXPECT_EQ(json.find(",\"Weeks\":[[") != std::string::npos, c.hasWeeks) << name;
        EXPECT_EQ(json.find(",\"Cut\":false,\"Report\":{") != std::string::npos, c.hasCut) << name;
        EXPECT_EQ(json.rfind("{\"Seed\":5,\"Mode\":\"" + std::string(weekModeName(c.mode)) + "\",\"Week\":[", 0), 0u) << name;
        EXPECT_EQ(w.Quality.Weeks, static_cast<int>(c.planned)) << name;
    }
}

TEST(WeekForms, TheWorkbookOfTwoWeeksHasEachDayTwice) {
    const WeekInput in = weekfix::input({{"G", "Math", "T1", 40, 0, 2}}, {{"T1", {"C1"}}});
    const Week odd = weekfix::week(in, {{1, "G", 0, -1, "Math", "T1", "C1"}});
    const Week even = weekfix::week(in, {{1, "G", 1, -1, "Math", "T1", "C1"}});
    const Report r = makeReport(in, std::vector<Week>{odd, even});
    // Two weeks interleave the sheets day by day, odd before even, with the report sheet last.
    const Workbook wb = weekWorkbook(std::vector<Week>{odd, even}, &r);
    std::vector<std::string> names;
    for (const Sheet& s : wb.sheets()) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Понедельник (нечётная)", "Понедельник (чётная)", "Вторник (нечётная)", "Вторник (чётная)",
                         "Среда (нечётная)", "Среда (чётная)", "Четверг (нечётная)", "Четверг (чётная)",
                         "Пятница (нечётная)", "Пятница (чётная)", "Суббота (нечётная)", "Суббота (чётная)", "Отчёт"}));
    // Key {2,1} holds pair 1 and {3,1} pair 2, so the first number is the pair plus one.
    EXPECT_EQ(wb.sheets()[0].cells.at({2, 1}), "Math");  // odd Monday, pair 1
    EXPECT_EQ(wb.sheets()[1].cells.at({3, 1}), "Math");  // even Monday, pair 2
    EXPECT_EQ(wb.sheets()[1].cells.at({2, 1}), "");
    const auto bytes = workbookBytes(wb);
    ASSERT_TRUE(bytes) << bytes.error();
    // One week keeps the sheets it always had.
    EXPECT_EQ(weekWorkbook(std::vector<Week>{odd}, nullptr).sheets()[0].name, "Monday-1");
}

}  // namespace
