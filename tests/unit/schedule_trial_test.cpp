// The placement trial on small hand-made day tables.
#include <gtest/gtest.h>

#include <vector>

#include "schedule_fixture.hpp"

using namespace schedule;
// The case tables below read best with the bare enumerator names.
using enum DayType;
using enum SubgroupType;
using enum SubjectType;

namespace {

// In `before` and `after`, each slot is two characters for halves A and B, with slots separated by
// spaces. "S" is a lesson of the subject on trial, "x" is another lesson and "." is free.
// fixture::full pads the text to the whole day.
struct TrialCase {
    const char* name;
    DayType day;
    std::uint64_t quantity;  // more than 16: a split group
    SubgroupType sg;
    SubjectType st;
    std::uint64_t theory, practice, week;
    const char* before;
    std::vector<std::size_t> teacherBusy;  // slots where T1 teaches another group
    // Lessons each half already has today when the trial starts. For example, {3, 3} means both
    // halves are at the daily limit of three, so nothing is placed.
    Subgroup countl;
    // When true, T1 is put into the generator's Blocked map.
    bool blocked;
    const char* after;
};

// The same day limit of three slots shows in several rows. With theory 5 and week 5, three slots
// are filled. With week 2, the week counter stops at two. With countl {3, 0}, a whole-group lesson
// still gets three slots, but a half-A lesson gets none.
const TrialCase trialCases[] = {
    {"theory fills the first three slots", MONDAY, 10, ALL, THEORETICAL, 5, 0, 5, "", {}, {}, false, "SS SS SS"},
    {"week counter caps the day", MONDAY, 10, ALL, THEORETICAL, 5, 0, 2, "", {}, {}, false, "SS SS"},
    {"no week lessons left", MONDAY, 10, ALL, THEORETICAL, 5, 0, 0, "", {}, {}, false, ""},
    {"no theory left", MONDAY, 10, ALL, THEORETICAL, 0, 4, 4, "", {}, {}, false, ""},
    {"practical lessons of a group that is not split", MONDAY, 16, ALL, PRACTICAL, 0, 4, 4, "", {}, {}, false,
     "SS SS SS"},
    {"daily limit already reached", MONDAY, 10, ALL, THEORETICAL, 5, 0, 5, "", {}, {3, 3}, false, ""},
    {"whole-group limit needs both halves at 3", MONDAY, 10, ALL, THEORETICAL, 5, 0, 5, "", {}, {3, 0}, false,
     "SS SS SS"},
    {"subgroup limit", MONDAY, 20, A, PRACTICAL, 0, 4, 4, "", {}, {3, 0}, false, ""},
    {"blocked teacher", MONDAY, 10, ALL, THEORETICAL, 5, 0, 5, "", {}, {}, true, ""},
    {"free slot before an occupied one", MONDAY, 10, ALL, THEORETICAL, 5, 0, 5, ".. xx", {}, {}, false,
     "SS xx SS SS"},
    {"subgroup A fills its halves", MONDAY, 20, A, PRACTICAL, 0, 4, 4, "", {}, {}, false, "S. S. S."},
    {"subgroup B after the teacher's morning", MONDAY, 20, B, PRACTICAL, 0, 4, 4, "S. S. S.", {0, 1, 2}, {}, false,
     "S. S. S. .S .S .S"},
    {"Wednesday leaves slot 4 empty", WEDNESDAY, 20, B, PRACTICAL, 0, 4, 4, "S. S. S.", {0, 1, 2}, {}, false,
     "S. S. S. .S"},
    {"Friday ends at slot 7", FRIDAY, 10, ALL, THEORETICAL, 5, 0, 5, "xx xx xx xx xx xx xx", {}, {}, false,
     "xx xx xx xx xx xx xx"},
    {"Saturday goes on after slot 6", SATURDAY, 10, ALL, THEORETICAL, 5, 0, 5, "xx xx xx xx xx xx xx", {}, {},
     false, "xx xx xx xx xx xx xx SS SS SS"},
    {"Monday continues after four lessons", MONDAY, 10, ALL, THEORETICAL, 5, 0, 5, "xx xx xx xx", {}, {}, false,
     "xx xx xx xx SS SS SS"},
    {"Wednesday skips 4 and 5 and then finds a gap", WEDNESDAY, 10, ALL, THEORETICAL, 5, 0, 5, "xx xx xx xx", {},
     {}, false, "xx xx xx xx"},
    {"half A then half B blocks whole-group lessons", MONDAY, 20, ALL, THEORETICAL, 5, 0, 5, ".. .. x. .x", {}, {},
     false, ".. .. x. .x"},
    {"one free slot between half-filled slots is taken", MONDAY, 20, ALL, THEORETICAL, 5, 0, 5, "x. .. x.", {}, {},
     false, "x. SS x."},
    {"two free slots between half-filled slots end the pass", MONDAY, 20, ALL, THEORETICAL, 5, 0, 5, "x. .. .. x.",
     {}, {}, false, "x. .. .. x."},
    {"no whole-group lesson before a half followed by a full slot", MONDAY, 20, ALL, THEORETICAL, 5, 0, 5,
     ".. x. xx", {}, {}, false, ".. x. xx SS SS SS"},
    {"subgroup joins beside the other half", MONDAY, 20, A, PRACTICAL, 0, 4, 4, "xx .x", {}, {}, false,
     "xx Sx S. S."},
    {"subgroup may not pass the other half after a full slot", MONDAY, 20, A, PRACTICAL, 0, 4, 4, "xx .x", {1}, {},
     false, "xx .x"},
    {"subgroup continues its own lessons", MONDAY, 20, A, PRACTICAL, 0, 4, 4, "x.", {}, {}, false, "x. S. S. S."},
    {"subgroup gap: the slot before must be its own", MONDAY, 20, A, PRACTICAL, 0, 4, 4, "x.", {1}, {}, false,
     "x."},
};

class PlacementTrial : public testing::TestWithParam<TrialCase> {};

// Builds a generator for the case, blocks T1 or marks its busy slots, and runs one trial with no
// template day (nullptr). It then checks both the resulting table and how far the per-half
// counters moved.
TEST_P(PlacementTrial, PlacesLessonsInto) {
    const TrialCase& c = GetParam();
    Generator g = fixture::generator(c.day, c.quantity, fixture::subject(c.theory, c.practice, c.week));
    if (c.blocked) g.Blocked[fixture::T1] = false;  // a key is enough, whatever the value
    // The returned reservation list is changed in place; marking a slot true stands for T1
    // teaching another group then.
    for (std::size_t slot : c.teacherBusy) g.teacherToReserved(fixture::T1)[slot] = true;
    Schedule table = fixture::table(c.before);
    // The trial works on a copy, so the expected values below are built from the case's original
    // counts.
    Subgroup countl = c.countl;

    g.tryGenerate(c.sg, c.st, fixture::group(g), fixture::subjectOf(g), table, countl, nullptr);

    EXPECT_EQ(fixture::render(table), fixture::full(c.after));
    // Every lesson placed counts for its halves.
    const std::string after = fixture::full(c.after), before = fixture::full(c.before);
    // Steps over the padded strings three characters at a time (A, B, separator). A half counts as
    // placed only when it became "S". For example, "x. S. S. S." after "x." gives placedA 3 and
    // placedB 0.
    std::uint64_t placedA = 0, placedB = 0;
    for (std::size_t i = 0; i < after.size(); i += 3) {
        placedA += after[i] == 'S' && before[i] != 'S';
        placedB += after[i + 1] == 'S' && before[i + 1] != 'S';
    }
    EXPECT_EQ(countl.A, c.countl.A + placedA);
    EXPECT_EQ(countl.B, c.countl.B + placedB);
}

// gtest parameter names may hold only letters, digits and underscores, so every other character
// becomes "_". For example, "no week lessons left" becomes "no_week_lessons_left".
INSTANTIATE_TEST_SUITE_P(Tables, PlacementTrial, testing::ValuesIn(trialCases),
                         [](const testing::TestParamInfo<TrialCase>& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Five theory lessons, but the day limit allows three. This leaves Theory at 5 - 3 = 2 and each
// week counter at 2, while practice stays untouched. Both halves count 3. T1 and C1 are reserved
// for slots 0 to 2, and the first slot carries both of them in both halves.
TEST(PlacementTrialCounts, TheoryCountsDownAndReserves) {
    Generator g = fixture::generator(MONDAY, 10, fixture::subject(5, 0, 5));
    Schedule table = fixture::table("");
    Subgroup countl;
    g.tryGenerate(ALL, THEORETICAL, fixture::group(g), fixture::subjectOf(g), table, countl, nullptr);

    const Subject& s = fixture::subjectOf(g);
    EXPECT_EQ(s.Theory, 2u);
    EXPECT_EQ(s.WeekLessons, (Subgroup{2, 2}));
    EXPECT_EQ(s.Practice, (Subgroup{0, 0}));
    EXPECT_EQ(countl, (Subgroup{3, 3}));
    const ReservationList expected{true, true, true};
    EXPECT_EQ(g.Reserved.Teachers.at("T1"), expected);
    EXPECT_EQ(g.Reserved.Cabinets.at("C1"), expected);
    EXPECT_EQ(table.Table[0].Teacher, (std::array<std::string, 2>{"T1", "T1"}));
    EXPECT_EQ(table.Table[0].Cabinet, (std::array<std::string, 2>{"C1", "C1"}));

    // The daily limit is shared by every subject of the group.
    Subject other = fixture::subject(5, 0, 5);
    other.Name = "Other";
    other.Teacher = "T2";
    g.tryGenerate(ALL, THEORETICAL, fixture::group(g), other, table, countl, nullptr);
    EXPECT_EQ(other.Theory, 5u);
    EXPECT_EQ(fixture::render(table), fixture::full("SS SS SS"));
}

// There is no theory, so the trial places practice for the whole group, and a half whose counter
// is zero stays at zero instead of wrapping. Case 1: practice {3,3} and week {0,2} place two
// slots, giving practice {1,1} and week {0,0}. Case 2: practice {0,2} and week {2,2} also place
// two slots and end at {0,0} for both.
TEST(PlacementTrialCounts, CountersAtZeroStayAtZero) {
    struct Case {
        Subgroup practice, week;
        Subgroup practiceAfter, weekAfter;
    } cases[] = {
        {{3, 3}, {0, 2}, {1, 1}, {0, 0}},  // one week counter already used up
        {{0, 2}, {2, 2}, {0, 0}, {0, 0}},  // one practice counter already used up
    };
    for (const Case& c : cases) {
        Subject s = fixture::subject(0, 0, 0);
        s.Practice = c.practice;
        s.WeekLessons = c.week;
        Generator g = fixture::generator(MONDAY, 10, s);
        Schedule table = fixture::table("");
        Subgroup countl;
        g.tryGenerate(ALL, PRACTICAL, fixture::group(g), fixture::subjectOf(g), table, countl, nullptr);
        EXPECT_EQ(fixture::render(table), fixture::full("SS SS"));
        EXPECT_EQ(fixture::subjectOf(g).Practice, c.practiceAfter);
        EXPECT_EQ(fixture::subjectOf(g).WeekLessons, c.weekAfter);
    }
}

// The subject is a computer subject. Practical lessons need a room marked as a computer room, so a
// teacher with only "101" gets nothing. While theory is left, any room serves. When both kinds are
// listed, the computer room "PC" is chosen even though "101" comes first. Only half A of slot 0 is
// checked.
TEST(PlacementTrialCabinets, ComputerRoomRule) {
    struct Case {
        const char* name;
        std::uint64_t theory;
        SubjectType st;
        std::vector<Cabinet> cabinets;
        const char* cabinetUsed;  // "" when nothing is placed
    } cases[] = {
        {"practical only needs a computer room", 0, PRACTICAL, {{"101", false}}, ""},
        {"theory left may use any room", 2, THEORETICAL, {{"101", false}}, "101"},
        {"the computer room is searched for", 0, PRACTICAL, {{"101", false}, {"PC", true}}, "PC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Subject s = fixture::subject(c.theory, 2, 2);
        s.IsComputer = true;
        Generator g = fixture::generator(MONDAY, 10, s);
        (*g.Teachers)["T1"].Cabinets = c.cabinets;
        Schedule table = fixture::table("");
        Subgroup countl;
        g.tryGenerate(ALL, c.st, fixture::group(g), fixture::subjectOf(g), table, countl, nullptr);
        EXPECT_EQ(table.Table[0].Cabinet[index(A)], c.cabinetUsed);
        EXPECT_EQ(table.Table[0].Subject[index(A)].empty(), std::string(c.cabinetUsed).empty());
    }
}

// Cabinets are chosen slot by slot. C1 is busy at slot 0, so C3 takes that slot, and slot 1
// returns to C1, the first cabinet in the list.
TEST(PlacementTrialCabinets, FirstFreeCabinetIsTaken) {
    Generator g = fixture::generator(MONDAY, 10, fixture::subject(2, 0, 2));
    (*g.Teachers)["T1"].Cabinets = {{"C1", false}, {"C3", false}};
    g.cabinetToReserved("C1")[0] = true;  // another teacher's lesson
    Schedule table = fixture::table("");
    Subgroup countl;
    g.tryGenerate(ALL, THEORETICAL, fixture::group(g), fixture::subjectOf(g), table, countl, nullptr);
    EXPECT_EQ(table.Table[0].Cabinet[index(A)], "C3");
    EXPECT_EQ(table.Table[1].Cabinet[index(A)], "C1");
}

// The teacher with cleared cabinets and the teacher missing from the list both place nothing. Yet
// `at` would throw if the trial had not created a reservation entry for them.
TEST(PlacementTrialCabinets, TeacherWithoutCabinetsOrUnknownGetsNothing) {
    for (bool known : {false, true}) {
        Subject s = fixture::subject(2, 0, 2);
        s.Teacher = known ? "T1" : "Nobody";
        Generator g = fixture::generator(MONDAY, 10, s);
        (*g.Teachers)["T1"].Cabinets.clear();
        Schedule table = fixture::table("");
        Subgroup countl;
        g.tryGenerate(ALL, THEORETICAL, fixture::group(g), fixture::subjectOf(g), table, countl, nullptr);
        EXPECT_EQ(fixture::render(table), fixture::full(""));
        // The teacher was looked at: the list exists, all false.
        EXPECT_EQ(g.Reserved.Teachers.at(s.Teacher), ReservationList{});
    }
}

// With 20 students the group is split, so a whole-group lesson puts T1 with C1 in half A and T2
// with C2 in half B. Both lessons reserve T2 and C2 for slots 0 and 1.
TEST(PlacementTrialDouble, WholeGroupLessonOfSplitGroupTakesBothTeachers) {
    Subject s = fixture::subject(2, 0, 2);
    s.Teacher2 = "T2";
    Generator g = fixture::generator(MONDAY, 20, s);
    Schedule table = fixture::table("");
    Subgroup countl;
    g.tryGenerate(ALL, THEORETICAL, fixture::group(g), fixture::subjectOf(g), table, countl, nullptr);
    EXPECT_EQ(fixture::render(table), fixture::full("SS SS"));
    EXPECT_EQ(table.Table[0].Teacher, (std::array<std::string, 2>{"T1", "T2"}));
    EXPECT_EQ(table.Table[0].Cabinet, (std::array<std::string, 2>{"C1", "C2"}));
    const ReservationList two{true, true};
    EXPECT_EQ(g.Reserved.Teachers.at("T2"), two);
    EXPECT_EQ(g.Reserved.Cabinets.at("C2"), two);
}

// When T2's only cabinet is C1, both halves of the slot use C1.
TEST(PlacementTrialDouble, SecondTeacherSharingTheCabinet) {
    Subject s = fixture::subject(1, 0, 1);
    s.Teacher2 = "T2";
    Generator g = fixture::generator(MONDAY, 20, s);
    (*g.Teachers)["T2"].Cabinets = {{"C1", false}};
    Schedule table = fixture::table("");
    Subgroup countl;
    g.tryGenerate(ALL, THEORETICAL, fixture::group(g), fixture::subjectOf(g), table, countl, nullptr);
    EXPECT_EQ(table.Table[0].Teacher, (std::array<std::string, 2>{"T1", "T2"}));
    EXPECT_EQ(table.Table[0].Cabinet, (std::array<std::string, 2>{"C1", "C1"}));
}

// With 16 students the group is not split (the limit is more than 16), so T1 teaches both halves
// and T2 never gets a reservation entry.
TEST(PlacementTrialDouble, GroupNotSplitIgnoresSecondTeacher) {
    Subject s = fixture::subject(2, 0, 2);
    s.Teacher2 = "T2";
    Generator g = fixture::generator(MONDAY, 16, s);
    Schedule table = fixture::table("");
    Subgroup countl;
    g.tryGenerate(ALL, THEORETICAL, fixture::group(g), fixture::subjectOf(g), table, countl, nullptr);
    EXPECT_EQ(table.Table[0].Teacher, (std::array<std::string, 2>{"T1", "T1"}));
    EXPECT_EQ(g.Reserved.Teachers.count("T2"), 0u);
}

// T2 is busy at slot 0, so half A starts at slot 1 even though T1 is free. Only T1 is written into
// the table. T2 keeps just its preset slot 0, and C2 has an entry with nothing marked.
TEST(PlacementTrialDouble, SubgroupLessonNeedsSecondTeacherFreeButReservesOnlyTheFirst) {
    Subject s = fixture::subject(0, 4, 4);
    s.Teacher2 = "T2";
    Generator g = fixture::generator(MONDAY, 20, s);
    g.teacherToReserved("T2")[0] = true;
    Schedule table = fixture::table("");
    Subgroup countl;
    g.tryGenerate(A, PRACTICAL, fixture::group(g), fixture::subjectOf(g), table, countl, nullptr);
    EXPECT_EQ(fixture::render(table), fixture::full(".. S. S. S."));
    EXPECT_EQ(table.Table[1].Teacher, (std::array<std::string, 2>{"T1", ""}));
    EXPECT_EQ(g.Reserved.Teachers.at("T2"), (ReservationList{true}));
    EXPECT_EQ(g.Reserved.Cabinets.at("C2"), ReservationList{});
}

TEST(PlacementTrialTemplate, FollowsTheTemplateDay) {
    // Slots the template leaves empty are skipped; the second pass sees the first.
    Generator g = fixture::generator(MONDAY, 10, fixture::subject(5, 0, 5));
    // The template day has lessons only in slots 2 and 3, so just those two of the five theory
    // lessons are placed.
    DayList templ{fixture::table(".. .. SS SS")};
    Schedule table = fixture::table("");
    Subgroup countl;
    g.tryGenerate(ALL, THEORETICAL, fixture::group(g), fixture::subjectOf(g), table, countl, &templ);
    EXPECT_EQ(fixture::render(table), fixture::full(".. .. SS SS"));
}

}  // namespace
