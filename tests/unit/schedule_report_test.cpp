// The quality report on small hand-made weeks.
#include <gtest/gtest.h>

#include <algorithm>

#include "schedule/report.hpp"
#include "schedule_week_fixture.hpp"

using namespace schedule;
using weekfix::Lesson;

namespace {

// The kind's index in kViolationKinds picks the same index in ViolationCounts; an unknown kind
// fails the test and yields 0.
std::uint64_t count(const Report& r, const std::string& kind) {
    for (std::size_t k = 0; k < std::size(kViolationKinds); ++k)
        if (kind == kViolationKinds[k]) return r.ViolationCounts[k];
    ADD_FAILURE() << "no kind " << kind;
    return 0;
}

// The first reason for the group and subject is returned, or nullptr if there is none.
const UnplacedReason* reasonOf(const Report& r, const std::string& group, const std::string& subject) {
    for (const UnplacedReason& u : r.Reasons)
        if (u.Group == group && u.Subject == subject) return &u;
    return nullptr;
}

// G (14 students) with Math by T1 (cabinet C1), H with Art by T2 (C2), S (split)
// with Lab, a computer practical by T3 (C3 a computer room, C4 not).
WeekInput college() {
    // The trailing {"S"} makes S split into halves, and the * after C3 marks it as a computer
    // room; lessons then refer to it as plain "C3".
    return weekfix::input(
        {{"G", "Math", "T1", 4, 0, 2}, {"H", "Art", "T2", 0, 4, 1}, {"S", "Lab", "T3", 0, 8, 2, true}},
        {{"T1", {"C1"}}, {"T2", {"C2"}}, {"T3", {"C3*", "C4"}}}, {"S"});
}

TEST(QualityReport, CountsUnitsPerGroupSubjectAndHalf) {
    const WeekInput in = college();
    const Week w = weekfix::week(in, {{1, "G", 0, -1, "Math", "T1", "C1"},
                                      {1, "S", 0, 0, "Lab", "T3", "C3"},
                                      {1, "S", 1, 1, "Lab", "T3", "C3"},
                                      {2, "S", 0, 0, "Lab", "T3", "C3"}});
    const Report r = makeReport(in, w);
    // G Math 2, H Art 1, S Lab 2 per half.
    EXPECT_EQ(r.Required, 2u + 1u + 4u);
    // S has three lessons placed: two in half A (slot 0 on days 1 and 2) and one in half B.
    EXPECT_EQ(r.Placed, 1u + 0u + 3u);
    EXPECT_EQ(r.Unplaced, 3u);
    EXPECT_EQ(r.GroupsAffected, (std::vector<std::string>{"G", "H", "S"}));
    // There is one line each for G and H and one per half of S, so S half A is at index 2 and S
    // half B at index 3.
    ASSERT_EQ(r.Lines.size(), 4u);
    const ReportLine& a = r.Lines[2];
    EXPECT_EQ(a.Group + a.Subject + a.Half, "SLabA");
    EXPECT_EQ(a.Placed, 2u);
    // S half B has one of its two lessons, so one is unplaced.
    EXPECT_EQ(r.Lines[3].Half, "B");
    EXPECT_EQ(r.Lines[3].Unplaced, 1u);
    EXPECT_EQ(r.violations(), 0u);
    EXPECT_EQ(r.Unplaceable, 0u);
    EXPECT_EQ(r.Placeable, r.Required);
}

// A case is one hand-made week and the count expected for one violation kind.
struct ViolationCase {
    const char* name;
    std::vector<Lesson> lessons;
    const char* kind;
    std::uint64_t expected;
};

TEST(QualityReport, FindsEachKindOfViolation) {
    const WeekInput in = college();
    // A single whole-group lesson is one booking, not a clash of its own. The slot cases show that
    // Monday slot 7, Wednesday slot 4 and Sunday (day 0) count as outside, while Saturday slot 10
    // does not.
    const std::vector<ViolationCase> cases = {
        {"teacher twice", {{1, "G", 0, -1, "Math", "T1", "C1"}, {1, "H", 0, -1, "Art", "T1", "C2"}},
         "teacher_double_booking", 1},
        {"cabinet twice", {{1, "G", 0, -1, "Math", "T1", "C1"}, {1, "H", 0, -1, "Art", "T2", "C1"}},
         "cabinet_double_booking", 1},
        {"whole-group lesson is one booking", {{1, "G", 0, -1, "Math", "T1", "C1"}}, "teacher_double_booking", 0},
        {"cabinet of another teacher", {{1, "H", 3, -1, "Art", "T2", "C1"}}, "cabinet_not_of_teacher", 1},
        {"computer practical in a plain room", {{2, "S", 1, 1, "Lab", "T3", "C4"}},
         "computer_practical_outside_computer_room", 1},
        {"computer practical in a computer room", {{2, "S", 1, 1, "Lab", "T3", "C3"}},
         "computer_practical_outside_computer_room", 0},
        {"three a day, then the next day", weekfix::filling("G", "Math", "T1", "C1", 4), "more_than_3_lessons_a_day", 0},
        {"Monday slot 7", {{1, "G", 7, -1, "Math", "T1", "C1"}}, "outside_usable_slots", 1},
        {"Wednesday slot 4", {{3, "G", 4, -1, "Math", "T1", "C1"}}, "outside_usable_slots", 1},
        {"Saturday slot 10", {{6, "G", 10, -1, "Math", "T1", "C1"}}, "outside_usable_slots", 0},
        {"Sunday", {{0, "G", 0, -1, "Math", "T1", "C1"}}, "outside_usable_slots", 1},
    };
    for (const ViolationCase& c : cases) {
        const Report r = makeReport(in, weekfix::week(in, c.lessons));
        EXPECT_EQ(count(r, c.kind), c.expected) << c.name;
    }
    // Four lessons of a half in one day.
    std::vector<Lesson> four;
    // Slots 0 to 3 on day 1, all in half A, give four lessons in a day. That is one violation,
    // tagged with its half.
    for (std::size_t s = 0; s < 4; ++s) four.push_back({1, "S", s, 0, "Lab", "T3", "C3"});
    const Report r = makeReport(in, weekfix::week(in, four));
    EXPECT_EQ(count(r, "more_than_3_lessons_a_day"), 1u);
    EXPECT_EQ(r.Violations.front().Half, "A");
}

TEST(QualityReport, ComputerPracticalOfAGroupNotSplitComesAfterItsTheory) {
    // One theory lesson first, then practice: only the second must be in a computer room.
    WeekInput in = weekfix::input({{"G", "Code", "T1", 1, 5, 2, true}}, {{"T1", {"C1", "C2*"}}});
    const Report first = makeReport(in, weekfix::week(in, {{1, "G", 0, -1, "Code", "T1", "C1"},
                                                           {1, "G", 1, -1, "Code", "T1", "C2"}}));
    EXPECT_EQ(first.violations(), 0u);
    const Report second = makeReport(in, weekfix::week(in, {{1, "G", 0, -1, "Code", "T1", "C2"},
                                                            {1, "G", 1, -1, "Code", "T1", "C1"}}));
    EXPECT_EQ(count(second, "computer_practical_outside_computer_room"), 1u);
}

TEST(QualityReport, WindowsOfHalvesAndTeachers) {
    const WeekInput in = college();
    // T3: slots 0 and 3 on Monday (two windows); Wednesday slots 3 and 6 are
    // around the break, which is no window.
    const Report r = makeReport(in, weekfix::week(in, {{1, "S", 0, 0, "Lab", "T3", "C3"},
                                                       {1, "S", 3, 0, "Lab", "T3", "C3"},
                                                       {3, "G", 3, -1, "Math", "T1", "C1"},
                                                       {3, "G", 6, -1, "Math", "T1", "C1"}}));
    EXPECT_EQ(r.TeacherWindowsTotal, 2u);
    EXPECT_EQ(r.WorstTeacher.Name, "T3");
    EXPECT_EQ(r.WorstTeacher.Windows, 2u);
    EXPECT_EQ(r.GroupWindowsTotal, 2u);
    const auto a = std::find_if(r.GroupWindows.begin(), r.GroupWindows.end(),
                                [](const WindowLine& w) { return w.Name == "S" && w.Half == "A"; });
    ASSERT_NE(a, r.GroupWindows.end());
    EXPECT_EQ(a->Windows, 2u);
}

// A case names the subject whose reason is checked, text the reason must contain, and text the
// move suggestion must contain.
struct ReasonCase {
    const char* name;
    WeekInput in;
    std::vector<Lesson> lessons;
    const char* subject;
    const char* reasonHas;
    const char* moveHas;  // "" for no move
};

TEST(QualityReport, SaysWhyAUnitIsMissing) {
    WeekInput blocked = college();
    // Blocking T2 leaves H's Art with no teacher, which makes that reason the one to find.
    blocked.Blocked["T2"] = true;
    // G fills 17 slots with Math (three a day, two on Monday), so its one Art
    // lesson can only go to Monday slot 2, where T2 teaches H.
    auto busy = [](const char* otherCabinet) {
        return weekfix::input({{"G", "Math", "T1", 17, 0, 17}, {"G", "Art", "T2", 1, 0, 1}, {"H", "Art", "T2", 1, 0, 1},
                               {"H", "Draw", "T3", 1, 0, 1}},
                              {{"T1", {"C1"}}, {"T2", {"C2"}}, {"T3", {otherCabinet}}});
    };
    // filling gives 15 Math lessons, and Monday slots 0 and 1 add two more, making 17. That leaves
    // Monday slot 2 (pair 3) as G's one free slot.
    std::vector<Lesson> full = weekfix::filling("G", "Math", "T1", "C1", 15, 2);
    full.push_back({1, "G", 0, -1, "Math", "T1", "C1"});
    full.push_back({1, "G", 1, -1, "Math", "T1", "C1"});
    std::vector<Lesson> teacherTaken = full;
    // T2 teaching H at Monday slot 2 takes the teacher at G's only free slot.
    teacherTaken.push_back({1, "H", 2, -1, "Art", "T2", "C2"});
    std::vector<Lesson> cabinetTaken = full;
    // T3 using C2 at Monday slot 2 takes T2's only cabinet at that slot.
    cabinetTaken.push_back({1, "H", 2, -1, "Draw", "T3", "C2"});
    // Eighteen Math lessons fill G's whole week, so Art finds every day at three lessons.
    std::vector<Lesson> overfull = weekfix::filling("G", "Math", "T1", "C1", 18);

    std::vector<ReasonCase> cases = {
        {"blocked", blocked, {}, "Art", "заблокирован", ""},
        {"unknown teacher", weekfix::input({{"G", "Math", "T9", 2, 0, 2}}, {{"T1", {"C1"}}}), {}, "Math",
         "нет в списке преподавателей", ""},
        {"no computer room", weekfix::input({{"S", "Lab", "T1", 0, 2, 2, true}}, {{"T1", {"C1"}}}, {"S"}), {}, "Lab",
         "нет компьютерного кабинета", ""},
        {"more than the week holds", weekfix::input({{"G", "Math", "T1", 10, 0, 10}, {"G", "Art", "T2", 10, 0, 10}},
                                                    {{"T1", {"C1"}}, {"T2", {"C2"}}}),
         {}, "Math", "не больше 18", ""},
        {"teacher taken", busy("C3"), teacherTaken, "Art", "занят во всех парах", "с пары 3 на пару 2"},
        {"cabinet taken", busy("C2"), cabinetTaken, "Art", "заняты все его кабинеты", "с пары 3 на пару 2"},
        {"free place left", busy("C3"), full, "Art", "Есть свободное место: понедельник, пара 3", ""},
        {"three every day", weekfix::input({{"G", "Math", "T1", 17, 0, 17}, {"G", "Art", "T2", 1, 0, 1}},
                                           {{"T1", {"C1"}}, {"T2", {"C2"}}}),
         overfull, "Art", "уже по 3 занятия", ""},
    };
    // The reason is looked up in G first, then in H and S, since some cases concern only S.
    for (const ReasonCase& c : cases) {
        const Report r = makeReport(c.in, weekfix::week(c.in, c.lessons));
        const UnplacedReason* u = reasonOf(r, "G", c.subject);
        for (const char* g : {"H", "S"})
            if (u == nullptr) u = reasonOf(r, g, c.subject);
        ASSERT_NE(u, nullptr) << c.name;
        EXPECT_NE(u->Reason.find(c.reasonHas), std::string::npos) << c.name << ": " << u->Reason;
        // An empty moveHas means the report must give no move at all.
        if (*c.moveHas == '\0') {
            EXPECT_EQ(u->Move, "") << c.name;
        } else {
            EXPECT_NE(u->Move.find(c.moveHas), std::string::npos) << c.name << ": " << u->Move;
        }
    }
}

TEST(QualityReport, BoundCountsWhatNoPlacementHolds) {
    WeekInput in = weekfix::input({{"G", "Math", "T1", 10, 0, 10}, {"G", "Art", "T2", 10, 0, 10},
                                   {"H", "Art", "T3", 2, 0, 2}},
                                  {{"T1", {"C1"}}, {"T2", {"C2"}}, {"T3", {"C3"}}});
    in.Blocked["T3"] = true;
    // An empty week places nothing, so the counts come from the input alone: 10 + 10 + 2 required.
    const Report r = makeReport(in, Week(7));
    EXPECT_EQ(r.Required, 22u);
    EXPECT_EQ(r.Unplaceable, 2u + 2u);  // 20 asked of G's 18, and H's blocked teacher
    // Of the 22 required, G's 20 exceed the 18 slots by 2, and H's 2 lessons have a blocked
    // teacher, leaving 18 placeable.
    EXPECT_EQ(r.Placeable, 18u);
    ASSERT_EQ(r.Bound.size(), 2u);
}

TEST(QualityReport, JsonForm) {
    const WeekInput in = college();
    // One Math lesson at Monday slot 7 counts as placed and also as one outside_usable_slots
    // violation.
    const std::string json = reportJSON(makeReport(in, weekfix::week(in, {{1, "G", 7, -1, "Math", "T1", "C1"}})));
    // The output must start with the count fields in exactly this order.
    EXPECT_EQ(json.rfind("{\"Required\":7,\"Placed\":1,\"Unplaced\":6,\"Placeable\":7,\"Unplaceable\":0,", 0), 0u) << json;
    // With no teacher windows, WorstTeacher has an empty name and 0 windows, and Bound is an empty
    // list.
    for (const char* key : {"\"GroupsAffected\":[\"G\",\"H\",\"S\"]", "\"outside_usable_slots\":1",
                            "\"Violations\":{\"Total\":1,", "\"WorstTeacher\":{\"Name\":\"\",\"Windows\":0}",
                            "\"Bound\":[]"})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
}

}  // namespace
