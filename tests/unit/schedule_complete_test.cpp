// The complete placement mode on small inputs whose best week is known, and on
// random small colleges against the described generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "schedule/complete.hpp"
#include "schedule/generator.hpp"
#include "schedule/json_form.hpp"
#include "schedule/random.hpp"
#include "schedule/report.hpp"
#include "schedule_week_fixture.hpp"

using namespace schedule;

namespace {

// Runs the complete mode with the given seed, a time cap of 30.0 and 0 as the third option, and
// reports on the week. The report is made before w is moved into *out, and the week is handed over
// only when out is non-null.
Report completeReport(const WeekInput& in, std::uint64_t seed, Week* out = nullptr) {
    Week w = completeWeek(in, CompleteOptions{seed, 30.0, 0});
    Report r = makeReport(in, w);
    if (out != nullptr) *out = std::move(w);
    return r;
}

// A case whose best count is known: placed must be reached and must equal Placeable, so nothing
// that could be placed is left out.
struct KnownCase {
    const char* name;
    WeekInput in;
    std::uint64_t placed;
    const char* missingSubject;  // "" when everything is placed
    const char* reasonHas;
};

// T2 is blocked, so Art's 2 lessons are not placeable and only Math's 3 count; Placeable leaves
// out a blocked teacher's lessons.
TEST(CompleteMode, ReachesTheKnownOptimum) {
    WeekInput blocked = weekfix::input({{"G", "Math", "T1", 3, 0, 3}, {"G", "Art", "T2", 2, 0, 2}},
                                       {{"T1", {"C1"}}, {"T2", {"C2"}}});
    blocked.Blocked["T2"] = true;
    // The counts add up per case. 4 + 3 + 2 = 9. Two groups of 18 share T1 and C1 for 36. Split S
    // takes Lab once per half, 3 + 3, beside Hist's 2 and G's 3, for 11. G asks for 10 + 9 = 19
    // but gets 18, so its week holds at most 18.
    const std::vector<KnownCase> cases = {
        {"three subjects", weekfix::input({{"G", "Math", "T1", 4, 0, 4}, {"G", "Art", "T2", 0, 3, 3}, {"G", "Bio", "T3", 2, 0, 2}},
                                          {{"T1", {"C1"}}, {"T2", {"C2"}}, {"T3", {"C1"}}}),
         9, "", ""},
        {"two full groups share one teacher and one room",
         weekfix::input({{"G1", "Math", "T1", 18, 0, 18}, {"G2", "Math", "T1", 18, 0, 18}}, {{"T1", {"C1"}}}), 36, "", ""},
        {"a split group: theory, and computer practicals per half",
         weekfix::input({{"S", "Hist", "T1", 2, 0, 2}, {"S", "Lab", "T3", 0, 9, 3, true}, {"G", "Lab", "T3", 0, 9, 3, true}},
                        {{"T1", {"C1"}}, {"T3", {"C4", "C3*"}}}, {"S"}),
         2 + 6 + 3, "", ""},
        {"one unit over the week", weekfix::input({{"G", "Math", "T1", 10, 0, 10}, {"G", "Art", "T2", 9, 0, 9}},
                                                 {{"T1", {"C1"}}, {"T2", {"C2"}}}),
         18, "", "не больше 18"},
        {"a blocked teacher", blocked, 3, "Art", "заблокирован"},
    };
    for (const KnownCase& c : cases) {
        const Report r = completeReport(c.in, 1);
        EXPECT_EQ(r.Placed, c.placed) << c.name;
        EXPECT_EQ(r.Placed, r.Placeable) << c.name;
        EXPECT_EQ(r.violations(), 0u) << c.name << ": " << reportJSON(r);
        // An empty reasonHas means the case must leave no reason at all. Otherwise there is
        // exactly one reason, and its subject is checked only when missingSubject is non-empty.
        if (*c.reasonHas == '\0') {
            EXPECT_TRUE(r.Reasons.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(r.Reasons.size(), 1u) << c.name;
        if (*c.missingSubject != '\0') {
            EXPECT_EQ(r.Reasons[0].Subject, c.missingSubject) << c.name;
        }
        EXPECT_NE(r.Reasons[0].Reason.find(c.reasonHas), std::string::npos) << c.name << ": " << r.Reasons[0].Reason;
    }
}

TEST(CompleteMode, NothingToPlace) {
    WeekInput blocked = weekfix::input({{"G", "Math", "T1", 3, 0, 3}}, {{"T1", {"C1"}}});
    blocked.Blocked["T1"] = true;
    // An empty input, a subject with 0 lessons a week and a subject whose only teacher is blocked
    // must each still give seven day lists with nothing placed.
    for (const WeekInput& in : {WeekInput{}, weekfix::input({{"G", "Math", "T1", 3, 0, 0}}, {{"T1", {"C1"}}}), blocked}) {
        const Week w = completeWeek(in, CompleteOptions{1, 30.0, 0});
        ASSERT_EQ(w.size(), 7u);
        EXPECT_EQ(makeReport(in, w).Placed, 0u);
    }
}

// Pair names T2 as second teacher for split S, so each of its rows holds both halves with T1 and
// T2 in C1 and C2. T2's Solo lessons for G must avoid those slots, and 2 + 2 = 4 are placed.
TEST(CompleteMode, DoubleLessonOfASplitGroupHoldsBothTeachersAndTwoRooms) {
    const WeekInput in = weekfix::input({{"S", "Pair", "T1", 2, 0, 2, false, "T2"}, {"G", "Solo", "T2", 2, 0, 2}},
                                        {{"T1", {"C1"}}, {"T2", {"C1", "C2"}}}, {"S"});
    Week w;
    const Report r = completeReport(in, 3, &w);
    EXPECT_EQ(r.Placed, 4u);
    EXPECT_EQ(r.violations(), 0u) << reportJSON(r);
    // Rows are counted by half A's subject, so each double lesson counts once, and both must land
    // in their own slots.
    int rows = 0;
    for (const DayList& day : w)
        for (const Schedule& rec : day)
            for (const Row& row : rec.Table)
                if (row.Subject[HALF_A] == "Pair") {
                    ++rows;
                    EXPECT_EQ(row.Subject[HALF_B], "Pair");
                    EXPECT_EQ(row.Teacher, (std::array<std::string, 2>{"T1", "T2"}));
                    EXPECT_EQ(row.Cabinet, (std::array<std::string, 2>{"C1", "C2"}));
                }
    EXPECT_EQ(rows, 2);
}

// Both runs use seed 5 and must serialize the same. Each day lists the groups by name, A before B
// though B is given first. Each day carries its own index and NUM_TABLES rows, and day 0 holds
// only empty rows.
TEST(CompleteMode, SameSeedSameWeekAndEveryDayListed) {
    const WeekInput in = weekfix::input({{"B", "Math", "T1", 4, 0, 4}, {"A", "Math", "T1", 4, 0, 4}}, {{"T1", {"C1"}}});
    const Week w = completeWeek(in, CompleteOptions{5, 30.0, 0});
    EXPECT_EQ(weekJSON(w), weekJSON(completeWeek(in, CompleteOptions{5, 30.0, 0})));
    ASSERT_EQ(w.size(), 7u);
    for (std::size_t d = 0; d < 7; ++d) {
        ASSERT_EQ(w[d].size(), 2u);
        EXPECT_EQ(w[d][0].Group, "A");
        EXPECT_EQ(index(w[d][0].Day), d);
        EXPECT_EQ(w[d][0].Table.size(), NUM_TABLES);
    }
    for (const Row& row : w[0][0].Table) EXPECT_EQ(row, Row{});
}

// A random small college: a few groups, some split, subjects sharing a few
// teachers with one or two rooms, now and then a computer practical, a double
// lesson or a blocked teacher.
WeekInput randomCollege(std::mt19937& rng) {
    // pick(n) reduces the 32-bit draw modulo n, giving 0 to n-1.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<weekfix::SubjectSpec> subjects;
    std::vector<std::string> split;
    const int groups = 2 + pick(4), teachers = 2 + pick(4);
    for (int g = 0; g < groups; ++g) {
        const std::string group = "G" + std::to_string(g);
        if (pick(3) == 0) split.push_back(group);
        for (int s = 0, n = 2 + pick(4); s < n; ++s) {
            weekfix::SubjectSpec x{group, "S" + std::to_string(s), "T" + std::to_string(pick(teachers))};
            // Practicals carry 16 practice hours with 0 or 1 of theory, and one in three of them
            // is on computers. Other subjects carry 16 of theory. Lessons per week run from 1 to
            // 4.
            const bool practical = pick(2) == 0;
            x.week = 1 + static_cast<std::uint64_t>(pick(4));
            x.theory = practical ? static_cast<std::uint64_t>(pick(2)) : 16;
            x.practice = practical ? 16 : 0;
            x.computer = practical && pick(3) == 0;
            if (pick(6) == 0) x.teacher2 = "T" + std::to_string(pick(teachers));
            subjects.push_back(x);
        }
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> rooms;
    for (int t = 0; t < teachers; ++t) {
        // Each teacher gets a room of their own number, starred one time in three. Half also get a
        // starred room of a random number, so rooms can be shared between teachers.
        std::vector<std::string> cabs{"C" + std::to_string(t) + (pick(3) == 0 ? "*" : "")};
        if (pick(2) == 0) cabs.push_back("C" + std::to_string(pick(teachers)) + "*");
        rooms.emplace_back("T" + std::to_string(t), cabs);
    }
    WeekInput in = weekfix::input(subjects, rooms, split);
    // A blocked teacher; the described generator still gives a blocked second
    // teacher of a double lesson lessons, which is no measure either.
    const bool second = std::any_of(subjects.begin(), subjects.end(), [](const auto& x) { return x.teacher2 == "T0"; });
    // pick(5) is drawn first whatever second is, so every college uses the same number of draws at
    // this step.
    if (pick(5) == 0 && !second) in.Blocked["T0"] = true;
    return in;
}

TEST(CompleteMode, RandomCollegesKeepEveryRuleAndPlaceNoLessThanTheDescribedGenerator) {
    // A fixed rng seed makes the 40 colleges the same on every run, and each depends on the ones
    // drawn before it.
    std::mt19937 rng(2024);
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const WeekInput in = randomCollege(rng);
        const Report complete = completeReport(in, seed);
        EXPECT_EQ(complete.violations(), 0u) << "seed " << seed << ": " << reportJSON(complete);

        // The described generator reads the shared random source, so it is reseeded per college to
        // make its week repeatable. It is given only the groups, teachers and blocked set.
        reseedRandom(seed);
        Generator g;
        g.Groups = in.Groups;
        g.Teachers = in.Teachers;
        g.Blocked = in.Blocked;
        const Report described = makeReport(in, g.Template());
        // The described generator may give a half a fourth lesson; such a week is
        // no measure for one that keeps the rules.
        if (described.violations() == 0) {
            EXPECT_GE(complete.Placed, described.Placed) << "seed " << seed;
        }
        // Placeable is an upper bound that the complete mode must not exceed.
        EXPECT_LE(complete.Placed, complete.Placeable) << "seed " << seed;
    }
}

}  // namespace
