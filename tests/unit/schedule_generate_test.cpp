// Day generation with a seeded random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "schedule/random.hpp"
#include "schedule_fixture.hpp"

using namespace schedule;

namespace {

// A fixture subject renamed and given its own teacher: practice counts for both halves, and the
// week count saved and per half.
Subject subjectNamed(const std::string& name, const std::string& teacher, std::uint64_t theory,
                     std::uint64_t practice, std::uint64_t week) {
    Subject s = fixture::subject(theory, practice, week);
    s.Name = name;
    s.Teacher = teacher;
    return s;
}

// Adds or replaces group `name`; subjects are moved in by name, so a repeated name keeps the last.
void addGroup(Generator& g, const std::string& name, std::uint64_t quantity, std::vector<Subject> subjects) {
    Group& group = (*g.Groups)[name];
    group.Name = name;
    group.Quantity = quantity;
    for (Subject& s : subjects) group.Subjects[s.Name] = std::move(s);
}

// A generator for `day` with no groups and teachers T1, T2 and T3, each owning one non-computer
// cabinet named C plus the teacher's name.
Generator emptyGenerator(DayType day) {
    Generator g;
    g.Day = day;
    g.Groups.emplace();
    g.Teachers.emplace();
    for (const char* t : {"T1", "T2", "T3"}) (*g.Teachers)[t] = Teacher{t, {{std::string("C") + t, false}}};
    return g;
}

// The first slot whose half `h` holds a lesson, or -1.
int firstSlot(const Schedule& s, SubgroupType h) {
    for (std::size_t i = 0; i < s.Table.size(); ++i)
        if (!s.Table[i].Subject[index(h)].empty()) return static_cast<int>(i);
    return -1;
}

// Requires that `group` has a record in `day`.
const Schedule& recordOf(const DayList& day, const std::string& group) {
    return *std::find_if(day.begin(), day.end(), [&](const Schedule& s) { return s.Group == group; });
}

// Sunday leaves every table empty and counts nothing down. It refills each subject's per-half week
// lessons from SaveWeek, and then the day moves on to Monday.
TEST(DayGeneration, SundayRefillsWeekCountersAndPlacesNothing) {
    Generator g = emptyGenerator(DayType::SUNDAY);
    addGroup(g, "G1", 20, {subjectNamed("S1", "T1", 4, 4, 3), subjectNamed("S2", "T2", 0, 4, 5)});
    addGroup(g, "G2", 10, {subjectNamed("S1", "T1", 4, 4, 2)});
    for (auto& [name, group] : *g.Groups)
        for (auto& [sn, s] : group.Subjects) s.WeekLessons = {0, 1};

    DayList day = g.Generate();

    ASSERT_EQ(day.size(), 2u);
    for (const Schedule& s : day) {
        EXPECT_EQ(s.Day, DayType::SUNDAY);
        EXPECT_EQ(s.Table, std::vector<Row>(NUM_TABLES));
    }
    for (auto& [name, group] : *g.Groups)
        for (auto& [sn, s] : group.Subjects) {
            EXPECT_EQ(s.WeekLessons, (Subgroup{s.SaveWeek, s.SaveWeek})) << name << " " << sn;
            EXPECT_EQ(s.Theory, name == "G1" && sn == "S2" ? 0u : 4u);  // nothing counted down
        }
    EXPECT_EQ(g.Day, DayType::MONDAY);
}

TEST(DayGeneration, DayAdvancesAndReservationsAreCleared) {
    struct Case {
        DayType from, to;
    } cases[] = {{DayType::MONDAY, DayType::TUESDAY}, {DayType::FRIDAY, DayType::SATURDAY}, {DayType::SATURDAY, DayType::SUNDAY}, {DayType::SUNDAY, DayType::MONDAY}};
    // Generate returns the records of the day it was called on, then advances the day and leaves
    // no teacher or cabinet reservations. Saturday leads to Sunday and Sunday to Monday.
    for (const Case& c : cases) {
        Generator g = emptyGenerator(c.from);
        addGroup(g, "G1", 10, {subjectNamed("S1", "T1", 4, 0, 4)});
        DayList day = g.Generate();
        EXPECT_EQ(g.Day, c.to);
        EXPECT_EQ(day.at(0).Day, c.from);
        EXPECT_TRUE(g.Reserved.Teachers.empty());
        EXPECT_TRUE(g.Reserved.Cabinets.empty());
    }
}

TEST(DayGeneration, WithoutGroupsTheDayIsEmpty) {
    // Groups is never set here, and the day still advances.
    Generator g;
    g.Day = DayType::MONDAY;
    EXPECT_TRUE(g.Generate().empty());
    EXPECT_EQ(g.Day, DayType::TUESDAY);
}

// Names sort by bytes: A-10 precedes A-2 because '1' is below '2', and the Cyrillic name's UTF-8
// bytes sort after the ASCII ones. Every seed gives the same order.
TEST(DayGeneration, SortedByGroupNameBytes) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        reseedRandom(seed);
        Generator g = emptyGenerator(DayType::MONDAY);
        for (const char* name : {"B-1", "A-2", "A-10", "Б-1"}) addGroup(g, name, 10, {});
        DayList day = g.Generate();
        std::vector<std::string> names;
        for (const Schedule& s : day) names.push_back(s.Group);
        EXPECT_EQ(names, (std::vector<std::string>{"A-10", "A-2", "B-1", "Б-1"}));
    }
}

// Three groups share one teacher, so the order in which they are visited shows
// in the slots they get: the first 0-2, the second 3-5, the third only 6.
TEST(DayGeneration, GroupsAreVisitedInTheDrawnOrder) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        reseedRandom(seed);
        std::vector<std::string> order{"G1", "G2", "G3"};  // the map's order
        // Replays the shuffle with the same seed: swaps from the last index down, each against a
        // draw from randomUpTo(i).
        for (std::size_t i = order.size() - 1; i >= 1; --i) std::swap(order[i], order[randomUpTo(i)]);

        reseedRandom(seed);
        Generator g = emptyGenerator(DayType::MONDAY);
        // Each group has five theory lessons with T1, so the shared teacher's slots go out in
        // visiting order.
        for (const char* name : {"G1", "G2", "G3"}) addGroup(g, name, 10, {subjectNamed("S", "T1", 5, 0, 5)});
        DayList day = g.Generate();
        EXPECT_EQ(firstSlot(recordOf(day, order[0]), SubgroupType::A), 0) << seed;
        EXPECT_EQ(firstSlot(recordOf(day, order[1]), SubgroupType::A), 3) << seed;
        EXPECT_EQ(firstSlot(recordOf(day, order[2]), SubgroupType::A), 6) << seed;
    }
}

// Two split groups with one practical subject each: the groups' shuffle draw
// comes first, then each group's subgroup draw as its subject is reached; the
// subgroup drawn is placed first and the other follows after the teacher's lessons.
TEST(DayGeneration, SplitGroupDrawsItsSubgroupWhenTheSubjectIsReached) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        reseedRandom(seed);
        std::vector<std::string> order{"G1", "G2"};
        // Replays the draws: one for the two-group shuffle, then one subgroup draw per group in
        // visiting order, where 0 means half A first.
        std::swap(order[1], order[randomUpTo(1)]);
        std::map<std::string, SubgroupType> first;
        for (const std::string& name : order) first[name] = randomUpTo(1) == 0 ? SubgroupType::A : SubgroupType::B;

        reseedRandom(seed);
        Generator g = emptyGenerator(DayType::MONDAY);
        // Groups of 17 and 30 are split, and each half has two practicals. The drawn half fills
        // slots 0 and 1, and the other half starts at 2.
        addGroup(g, "G1", 17, {subjectNamed("P", "T1", 0, 2, 2)});
        addGroup(g, "G2", 30, {subjectNamed("P", "T2", 0, 2, 2)});
        DayList day = g.Generate();
        for (const char* name : {"G1", "G2"}) {
            const SubgroupType drawn = first[name];
            const SubgroupType other = drawn == SubgroupType::A ? SubgroupType::B : SubgroupType::A;
            EXPECT_EQ(firstSlot(recordOf(day, name), drawn), 0) << seed << name;
            EXPECT_EQ(firstSlot(recordOf(day, name), other), 2) << seed << name;
        }
    }
}

TEST(DayGeneration, GroupOfSixteenIsNotSplit) {
    Generator g = emptyGenerator(DayType::MONDAY);
    addGroup(g, "G", 16, {subjectNamed("P", "T1", 0, 2, 2)});
    DayList day = g.Generate();
    // Sixteen students stay one group: two whole-group practicals in slots 0 and 1, shown as x
    // because the subject is not named S.
    EXPECT_EQ(fixture::render(day.at(0)), fixture::full("xx xx"));
}

// Theory 2, practice 4, week 5, in an unsplit group of 10. Monday places the two theory lessons.
// Tuesday places three practicals, taking practice from 4 to 1 in both halves and the week count
// from 5 to 0.
TEST(DayGeneration, TheoryComesBeforePractice) {
    Generator g = emptyGenerator(DayType::MONDAY);
    addGroup(g, "G", 10, {subjectNamed("S", "T1", 2, 4, 5)});
    DayList monday = g.Generate();
    const Subject& s = g.Groups->at("G").Subjects.at("S");
    EXPECT_EQ(fixture::render(monday.at(0)), fixture::full("SS SS"));
    EXPECT_EQ(s.Theory, 0u);
    EXPECT_EQ(s.Practice, (Subgroup{4, 4}));

    DayList tuesday = g.Generate();
    EXPECT_EQ(fixture::render(tuesday.at(0)), fixture::full("SS SS SS"));
    EXPECT_EQ(s.Practice, (Subgroup{1, 1}));
    EXPECT_EQ(s.WeekLessons, (Subgroup{0, 0}));
}

TEST(DayGeneration, DebugLines) {
    Generator g = emptyGenerator(DayType::MONDAY);
    g.Debug = true;
    addGroup(g, "Big", 20, {subjectNamed("Th", "T1", 1, 0, 1), subjectNamed("Pr", "T2", 0, 1, 1)});
    addGroup(g, "Small", 10, {subjectNamed("Pr", "T3", 0, 1, 1)});
    reseedRandom(7);
    testing::internal::CaptureStdout();
    DayList day = g.Generate();
    std::string out = testing::internal::GetCapturedStdout();

    // A multiset, because the lines come out in the drawn order of groups and subjects.
    std::multiset<std::string> lines;
    // Splits the output at each newline; text after the last newline is dropped.
    for (std::size_t p = 0, e; (e = out.find('\n', p)) != std::string::npos; p = e + 1)
        lines.insert(out.substr(p, e - p));
    // Draws: the groups' shuffle, Big's subjects' shuffle, then Big's subgroup.
    reseedRandom(7);
    randomUpTo(1);
    randomUpTo(1);
    // A 0 on the third draw means Big's half A is placed first.
    const bool aFirst = randomUpTo(1) == 0;
    std::multiset<std::string> expected{"Big Th : not splited THEORETICAL;",
                                        aFirst ? "Big Pr : splited (A -> B);" : "Big Pr : splited (B -> A);",
                                        "Small Pr : not splited PRACTICAL;"};
    EXPECT_EQ(lines, expected);

    // Sundays and generators without Debug write nothing.
    testing::internal::CaptureStdout();
    g.Day = DayType::SUNDAY;
    g.Generate();
    g.Debug = false;
    g.Generate();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
