// Hand edits of a kept timetable: each conflict kind with its nearest free
// slot, edits that break nothing, pins, refused edits and the request's form.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "schedule/edit_json.hpp"
#include "schedule/report.hpp"
#include "schedule/timetable_edit.hpp"
#include "schedule/timetable_index.hpp"
#include "schedule_week_fixture.hpp"

namespace {

using schedule::Edit;
using schedule::Half;
using schedule::LessonAddress;
using schedule::Slot;
using Op = schedule::Edit::Op;

// G1 and G2 (whole groups) and S (split). Monday is day 1, pairs count from 1.
struct EditFixture : ::testing::Test {
    // Builds the input once per fixture: the subjects of G1, G2 and S, each teacher's cabinets, S
    // as the split group, and then T2's whole Wednesday marked off in both weeks.
    schedule::WeekInput in = [] {
        schedule::WeekInput in = weekfix::input(
            {{"G1", "Math", "T1", 2, 0, 2}, {"G1", "Lab", "T3", 0, 2, 1, true}, {"G1", "Hist", "T4", 1, 0, 1},
             {"G1", "Bio", "T4", 1, 0, 1}, {"G2", "Phys", "T2", 1, 0, 1}, {"G2", "Math", "T1", 1, 0, 1},
             {"S", "Web", "T3", 0, 1, 1, true}},
            {{"T1", {"101"}}, {"T2", {"202", "303"}}, {"T3", {"303*", "304"}}, {"T4", {"404"}}}, {"S"});
        // T2 never teaches on Wednesday.
        in.Unavailable["T2"].Off[0][3] = in.Unavailable["T2"].Off[1][3] = schedule::WHOLE_DAY;
        return in;
    }();
    // One odd week. On Monday G1 has Math, Lab and Hist at pairs 1-3 and G2 has Phys at pair 2. On
    // Tuesday G1 has Bio and G2 has Math at pair 1. On Thursday S has Web for half A at pair 1 and
    // for half B at pair 3. There are no pins.
    schedule::Timetable t{{weekfix::week(in, {{1, "G1", 0, -1, "Math", "T1", "101"},
                                              {1, "G1", 1, -1, "Lab", "T3", "303"},
                                              {1, "G1", 2, -1, "Hist", "T4", "404"},
                                              {2, "G1", 0, -1, "Bio", "T4", "404"},
                                              {1, "G2", 1, -1, "Phys", "T2", "202"},
                                              {2, "G2", 0, -1, "Math", "T1", "101"},
                                              {4, "S", 0, 0, "Web", "T3", "303"},
                                              {4, "S", 2, 1, "Web", "T3", "304"}})},
                          {}};

    // A move of the lesson at `at` to `to`; the trailing strings stay empty.
    static Edit move(std::string group, Half half, Slot at, Slot to) { return Edit{Op::Move, {group, half, at}, to, "", "", ""}; }
    // A set of the whole-group lesson at `at`; an empty teacher leaves the lesson's teacher as it
    // was, as the T2 cabinet-list case shows.
    static Edit set(std::string group, Slot at, std::string teacher, std::string cabinet) {
        return Edit{Op::Set, {group, Half::ALL, at}, {}, "", teacher, cabinet};
    }
};

// Worked case: moving G2's Tuesday Math (T1) to Monday pair 1 clashes with T1 teaching G1 there.
// G2's own Phys fills pair 2, so Monday pair 3 is the nearest slot where G2, T1 and cabinet 101
// are all idle. The computer and cabinet-list cases expect no free slot, since another time would
// not change the cabinet.
TEST_F(EditFixture, EachBrokenRuleIsAConflictWithTheNearestFreeSlot) {
    struct Case {
        const char* name;
        Edit edit;
        const char* kind;
        const char* textHas;
        std::optional<Slot> free;
    };
    // Other expected slots: G1 fills Monday pairs 1-3, so its Math can go to pair 4. Bio moved
    // into Monday would make four lessons against a limit of 3, and Tuesday pair 4 is offered.
    // Pair 9 passes the 1-to-11 range check but is a slots conflict, with pair 7 offered. T2 is
    // off on Wednesday, and Tuesday pair 2 is offered.
    const std::vector<Case> cases = {
        {"teacher teaches another group", move("G2", Half::ALL, {0, 2, 1}, {0, 1, 1}), "teacher",
         "T1 в это время ведёт G1, ауд. 101", Slot{0, 1, 3}},
        {"teacher gives the other half a lesson at once", move("S", Half::A, {0, 4, 1}, {0, 4, 3}), "teacher",
         "T3 в это время ведёт S (подгруппа B), ауд. 304", Slot{0, 4, 2}},
        {"cabinet taken", set("G2", {0, 1, 2}, "", "303"), "cabinet", "Ауд. 303 в это время занята: G1, T3", Slot{0, 1, 1}},
        {"group has a lesson there", move("G1", Half::ALL, {0, 1, 1}, {0, 1, 2}), "group", "У G1 в это время уже «Lab»",
         Slot{0, 1, 4}},
        {"computer practical in a plain room", set("G1", {0, 1, 2}, "", "304"), "computer",
         "Практика за компьютерами «Lab» у G1 в аудитории без компьютеров 304", std::nullopt},
        {"a fourth lesson a day", move("G1", Half::ALL, {0, 2, 1}, {0, 1, 4}), "daily-limit",
         "У G1 в этот день больше 3 занятий: 4", Slot{0, 2, 4}},
        {"teacher away", move("G2", Half::ALL, {0, 1, 2}, {0, 3, 2}), "availability", "T2 в это время недоступен",
         Slot{0, 2, 2}},
        {"pair outside the day", move("G2", Half::ALL, {0, 1, 2}, {0, 1, 9}), "slots", "Пара 9", Slot{0, 1, 7}},
        {"cabinet not of the teacher", set("G2", {0, 1, 2}, "", "404"), "cabinet",
         "Ауд. 404 нет в списке аудиторий преподавателя T2", std::nullopt},
    };
    for (const Case& c : cases) {
        // Each edit is applied alone; a conflict does not make applyEdits fail but comes back in
        // Conflicts.
        auto r = schedule::applyEdits(in, t, {c.edit});
        ASSERT_TRUE(r) << c.name << ": " << r.error();
        auto it = std::find_if(r->Conflicts.begin(), r->Conflicts.end(),
                               [&](const schedule::Conflict& x) { return x.Kind == c.kind; });
        ASSERT_NE(it, r->Conflicts.end()) << c.name;
        EXPECT_NE(it->Text.find(c.textHas), std::string::npos) << c.name << ": " << it->Text;
        EXPECT_EQ(it->Free, c.free) << c.name;
        // Edits are numbered from 1 in the order given.
        EXPECT_EQ(it->Edit, 1) << c.name;
    }
}

// After the swap, Lab sits at Monday pair 1, so cabinet 303 is free at pair 2 when G2's Phys is
// set to it, and no cabinet conflict is expected.
TEST_F(EditFixture, TheEditedTimetableHoldsWhatTheEditsSay) {
    auto r = schedule::applyEdits(in, t,
                                  {move("G1", Half::ALL, {0, 1, 1}, {0, 1, 2}),             // onto Lab: they swap
                                   move("S", Half::A, {0, 4, 1}, {0, 4, 2}),                // a half moves alone
                                   Edit{Op::Clear, {"G2", Half::ALL, {0, 2, 1}}, {}, "", "", ""},
                                   set("G2", {0, 1, 2}, "", "303")});
    ASSERT_TRUE(r) << r.error();
    const auto& w = r->Result.Weeks;
    EXPECT_EQ(schedule::lessonAt(w, {"G1", Half::ALL, {0, 1, 2}})->Subject, "Math");
    EXPECT_EQ(schedule::lessonAt(w, {"G1", Half::ALL, {0, 1, 1}})->Subject, "Lab");
    EXPECT_TRUE(schedule::lessonAt(w, {"S", Half::A, {0, 4, 2}}));
    EXPECT_FALSE(schedule::lessonAt(w, {"S", Half::A, {0, 4, 1}}));
    EXPECT_FALSE(schedule::lessonAt(w, {"G2", Half::ALL, {0, 2, 1}}));
    EXPECT_EQ(schedule::lessonAt(w, {"G2", Half::ALL, {0, 1, 2}})->Cabinet, "303");
    // The swap's lessons break nothing but the collision itself.
    ASSERT_EQ(r->Conflicts.size(), 1u);
    EXPECT_EQ(r->Conflicts[0].Kind, "group");
}

// Half A cannot trade places with the pinned whole-group lesson at pair 2, because half B still
// holds pair 1. That lesson is dropped with its pin, leaving half B at pair 1 and half A at pair
// 2.
TEST_F(EditFixture, ALessonMovedOntoThatCannotTradePlacesIsDroppedWithItsPin) {
    // S's half A moves onto a whole-group lesson, whose way back is barred by half B.
    t.Weeks[0] = weekfix::week(in, {{4, "S", 0, 0, "Web", "T3", "303"}, {4, "S", 0, 1, "Web", "T3", "304"},
                                    {4, "S", 1, -1, "Web", "T3", "303"}});
    t.Pins = {{"S", Half::ALL, {0, 4, 2}}};
    auto r = schedule::applyEdits(in, t, {move("S", Half::A, {0, 4, 1}, {0, 4, 2})});
    ASSERT_TRUE(r) << r.error();
    ASSERT_FALSE(r->Conflicts.empty());
    EXPECT_EQ(r->Conflicts[0].Kind, "group");
    // The text names the displaced lesson with its teacher and cabinet.
    EXPECT_EQ(r->Conflicts[0].Text, "У S в это время уже «Web» (T3, ауд. 303)");
    const auto lessons = schedule::lessonsOf(r->Result.Weeks);
    ASSERT_EQ(lessons.size(), 2u);
    EXPECT_EQ(lessons[0].At, (LessonAddress{"S", Half::B, {0, 4, 1}}));
    EXPECT_EQ(lessons[1].At, (LessonAddress{"S", Half::A, {0, 4, 2}}));
    EXPECT_TRUE(r->Result.Pins.empty());
}

// The report counts T4's double booking in 404 as a violation before any edit. The edits are tried
// one by one: a move to a free Tuesday pair 1, a set of the cabinet G1 already has, and a move
// onto the lesson's own slot. None adds a conflict.
TEST_F(EditFixture, AMoveToAFreeSlotAndRulesBrokenBeforeGiveNoConflict) {
    // T4 already teaches two groups at Thursday pair 1: a rule the edits did not break.
    t.Weeks[0] = weekfix::week(in, {{1, "G1", 0, -1, "Math", "T1", "101"}, {1, "G2", 1, -1, "Phys", "T2", "202"},
                                    {4, "G1", 0, -1, "Hist", "T4", "404"}, {4, "G2", 0, -1, "Phys", "T4", "404"}});
    ASSERT_GT(schedule::makeReport(in, t.Weeks).violations(), 0u);
    for (const Edit& e : {move("G2", Half::ALL, {0, 1, 2}, {0, 2, 1}), set("G1", {0, 4, 1}, "", "404"),
                          move("G1", Half::ALL, {0, 4, 1}, {0, 4, 1})}) {
        auto r = schedule::applyEdits(in, t, {e});
        ASSERT_TRUE(r) << r.error();
        // The streamed message is built only on failure, when Conflicts is non-empty, so front()
        // has an element.
        EXPECT_TRUE(r->Conflicts.empty()) << r->Conflicts.front().Text;
    }
}

// The pin follows Math from Monday pair 1 to Friday pair 1. Clearing and unpinning, each applied
// on its own to that result, both remove it.
TEST_F(EditFixture, PinsFollowMovesAndLeaveWithClears) {
    const LessonAddress math{"G1", Half::ALL, {0, 1, 1}};
    auto r = schedule::applyEdits(in, t, {Edit{Op::Pin, math, {}, "", "", ""}, move("G1", Half::ALL, {0, 1, 1}, {0, 5, 1})});
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->Result.Pins, (std::vector<LessonAddress>{{"G1", Half::ALL, {0, 5, 1}}}));
    auto cleared = schedule::applyEdits(in, r->Result, {Edit{Op::Clear, {"G1", Half::ALL, {0, 5, 1}}, {}, "", "", ""}});
    ASSERT_TRUE(cleared) << cleared.error();
    EXPECT_TRUE(cleared->Result.Pins.empty());
    auto unpinned = schedule::applyEdits(in, r->Result, {Edit{Op::Unpin, {"G1", Half::ALL, {0, 5, 1}}, {}, "", "", ""}});
    ASSERT_TRUE(unpinned) << unpinned.error();
    EXPECT_TRUE(unpinned->Result.Pins.empty());
}

// A refused edit fails the whole call with one message. The message names the edit from 1 and the
// address as group, half, week, day and pair. For a slot it gives the allowed range: days 1 to 6
// and pairs 1 to 11, with To: for the target. The fixture has only an odd week.
TEST_F(EditFixture, RefusesEditsNamingTheEdit) {
    const std::vector<std::pair<std::vector<Edit>, const char*>> cases = {
        {{move("G1", Half::ALL, {0, 1, 1}, {0, 1, 5}), Edit{Op::Pin, {"G1", Half::A, {0, 1, 1}}, {}, "", "", ""}},
         "edit 2: no lesson at G1 A odd day 1 pair 1"},
        {{Edit{Op::Clear, {"G9", Half::ALL, {0, 1, 1}}, {}, "", "", ""}}, "edit 1: no lesson at G9 ALL odd day 1 pair 1"},
        {{move("G1", Half::ALL, {1, 1, 1}, {0, 1, 5})}, "edit 1: no even week: the timetable has only odd"},
        {{move("G1", Half::ALL, {0, 1, 1}, {0, 1, 12})}, "edit 1: To: bad Pair 12: want 1 to 11"},
        {{move("G1", Half::ALL, {0, 7, 1}, {0, 1, 2})}, "edit 1: bad Day 7: want 1 to 6"},
    };
    for (const auto& [edits, error] : cases) {
        auto r = schedule::applyEdits(in, t, edits);
        ASSERT_FALSE(r) << error;
        EXPECT_EQ(r.error(), error);
    }
}

// Only the group lookup is supplied: ID 7 resolves to a name, any other ID fails with the lookup's
// message, and a group given as a string is taken as it stands.
TEST(EditJSON, ReadsEditsWithIDsAndNames) {
    schedule::NameOf names;
    names.Group = [](std::uint64_t id) -> schedule::Result<std::string> {
        if (id == 7) return schedule::Result<std::string>(boost::system::in_place_value, "ИС-21");
        return schedule::fail<std::string>("no group with this ID");
    };
    auto edits = schedule::parseEdits(boost::json::parse(R"({"Edits":[
        {"Op":"move","Group":7,"Half":"A","Week":"odd","Day":3,"Pair":2,"To":{"Day":4,"Pair":1}},
        {"Op":"set","Group":"ИС-22","Day":1,"Pair":1,"Teacher":"Петров С.А."},
        {"Op":"unpin","Group":"ИС-22","Week":"even","Day":1.0,"Pair":1}]})"),
                                      names);
    ASSERT_TRUE(edits) << edits.error();
    ASSERT_EQ(edits->size(), 3u);
    EXPECT_EQ((*edits)[0].At, (LessonAddress{"ИС-21", Half::A, {0, 3, 2}}));
    EXPECT_EQ((*edits)[0].To, (Slot{0, 4, 1}));
    EXPECT_EQ((*edits)[1].Kind, Op::Set);
    EXPECT_EQ((*edits)[1].At.Part, Half::ALL);
    EXPECT_EQ((*edits)[1].Teacher, "Петров С.А.");
    // Day written as 1.0 is accepted as the whole number 1, while Pair 1.5 below is refused.
    EXPECT_EQ((*edits)[2].At.At, (Slot{1, 1, 1}));

    // The edits may come under Edits or as a bare array. An empty list is refused, and each other
    // message names the edit from 1 and the offending value.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {R"({"Edits":{}})", "bad Edits {}: want a list of edits"},
        {R"({"Edits":[]})", "bad Edits []: want a list of edits"},
        {R"([{"Op":"jump","Group":"A","Day":1,"Pair":1}])", "edit 1: bad Op \"jump\": want move, set, clear, pin or unpin"},
        {R"([{"Op":"pin","Day":1,"Pair":1}])", "edit 1: bad Group: want an ID or a name"},
        {R"([{"Op":"pin","Group":8,"Day":1,"Pair":1}])", "edit 1: Group 8: no group with this ID"},
        {R"([{"Op":"pin","Group":"A","Half":"C","Day":1,"Pair":1}])", "edit 1: bad Half \"C\": want A, B or ALL"},
        {R"([{"Op":"pin","Group":"A","Week":"third","Day":1,"Pair":1}])", "edit 1: bad Week \"third\": want odd or even"},
        {R"([{"Op":"pin","Group":"A","Day":1,"Pair":1},{"Op":"pin","Group":"A","Day":7,"Pair":1}])",
         "edit 2: bad Day 7: want 1 to 6"},
        {R"([{"Op":"pin","Group":"A","Day":1,"Pair":1.5}])", "edit 1: bad Pair 1.5: want 1 to 11"},
        {R"([{"Op":"move","Group":"A","Day":1,"Pair":1}])", "edit 1: bad To: want {\"Week\",\"Day\",\"Pair\"}"},
        {R"([{"Op":"move","Group":"A","Day":1,"Pair":1,"To":{"Day":1,"Pair":0}}])", "edit 1: To: bad Pair 0: want 1 to 11"},
        {R"([{"Op":"set","Group":"A","Day":1,"Pair":1}])", "edit 1: set names no Subject, Teacher or Cabinet to change"},
        {R"([{"Op":"set","Group":"A","Day":1,"Pair":1,"Teacher":3}])", "edit 1: Teacher 3: give its name"},
    };
    for (const auto& [text, error] : bad) {
        auto r = schedule::parseEdits(boost::json::parse(text), names);
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.error(), error) << text;
    }
}

TEST(EditJSON, WritesConflictsWithTheirFreeSlot) {
    std::string out;
    // Each conflict is written with kind, text, free slot (null when absent), edit number and
    // address, and '<' and '>' in the text come out escaped.
    schedule::appendConflicts(out, {{"teacher", "Т в это время ведёт <Г>", Slot{1, 2, 3}, 1, {"Г", Half::A, {0, 1, 1}}},
                                    {"slots", "x", std::nullopt, 2, {"Г", Half::ALL, {0, 1, 9}}}});
    EXPECT_EQ(out,
              R"([{"Kind":"teacher","Text":"Т в это время ведёт \u003cГ\u003e","Free":{"Week":"even","Day":2,"Pair":3},)"
              R"("Edit":1,"At":{"Group":"Г","Half":"A","Week":"odd","Day":1,"Pair":1}},)"
              R"({"Kind":"slots","Text":"x","Free":null,"Edit":2,"At":{"Group":"Г","Half":"ALL","Week":"odd","Day":1,"Pair":9}}])");
}

}  // namespace

namespace {

// A slot where one teacher stands in six groups (more than the index keeps in
// place) answers for every group, as lessons come and go.
TEST(TimetableIndex, KeepsEveryHolderOfACrowdedSlot) {
    std::vector<weekfix::SubjectSpec> subjects;
    std::vector<weekfix::Lesson> lessons;
    // Each of six groups has Math with T at Monday pair 1, each in its own cabinet C1 to C6.
    for (int g = 1; g <= 6; ++g) {
        subjects.push_back({"G" + std::to_string(g), "Math", "T", 1, 0, 1});
        lessons.push_back({1, "G" + std::to_string(g), 0, -1, "Math", "T", "C" + std::to_string(g)});
    }
    const schedule::WeekInput in = weekfix::input(subjects, {{"T", {"C1"}}});
    std::vector<schedule::Week> weeks{weekfix::week(in, lessons)};
    schedule::TimetableIndex ix(weeks);
    const Slot at{0, 1, 1};
    EXPECT_EQ(ix.teacherElsewhere("T", "G1", at).size(), 5u);
    // After G2, G1 and G6 are removed, a group with nothing there (G9) sees the three left; the
    // list is sorted because its order is not checked.
    for (int g : {2, 1, 6}) ix.remove(*schedule::lessonAt(weeks, {"G" + std::to_string(g), Half::ALL, at}));
    std::vector<std::string> left = ix.teacherElsewhere("T", "G9", at);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"G3", "G4", "G5"}));
    // G2's half A brings T back, so from G3's side T is busy with G4, G5 and G2.
    ix.place(schedule::Lesson{{"G2", Half::A, at}, "Math", "T", "C2"});
    EXPECT_TRUE(ix.teacherBusy("T", "G3", at));
    EXPECT_EQ(ix.teacherElsewhere("T", "G3", at).size(), 3u);
    // C1 was G1's cabinet, and G1's lesson was removed.
    EXPECT_FALSE(ix.cabinetBusy("C1", "G3", at));
    // originalRow keeps the lesson the index was built with, while row shows the removal.
    EXPECT_EQ(ix.originalRow("G1", at)->Subject[0], "Math");
    EXPECT_TRUE(ix.row("G1", at)->Subject[0].empty());
}

}  // namespace
