/*
 * Tests the export helpers in api::exporting by comparing their output with literal expected
 * values: the short teacher name, the per-subject record built from a subject, a teacher, a
 * semester and an hour count, and the JSON lists of teachers and subjects. The teacher helper
 * builds rows for both the name cases and the subject cases, so the short name "Kkkk Ll.Mm." is
 * expected in both. Each test loops over a table of cases.
 */
#include <gtest/gtest.h>

#include "api/export_records.hpp"

namespace {

using api::exporting::shortTeacherName;
using api::exporting::subjectRecord;

// Sets only the three name fields; every other Teacher field keeps its default value.
api::Teacher teacher(std::string name, std::string surname, std::string patronymic) {
    api::Teacher t;
    t.Name = std::move(name);
    t.Surname = std::move(surname);
    t.Patronymic = std::move(patronymic);
    return t;
}

// The first name is kept whole, and the surname and patronymic are each cut to their first two
// bytes, each followed by a dot. A Cyrillic letter takes two bytes in UTF-8, so "Бббб" gives the
// whole letter "Б.", while a Latin "Llll" gives "Ll.". The euro sign takes three bytes, so the cut
// leaves its first two.
TEST(ExportShortName, CutsSurnameAndPatronymicAfterTwoBytes) {
    const struct {
        api::Teacher row;
        std::string expected;
    } cases[] = {
        {teacher("Жжжж", "Бббб", "Вввв"), "Жжжж Б.В."},
        {teacher("Kkkk", "Llll", "Mmmm"), "Kkkk Ll.Mm."},
        // A part shorter than two bytes gives what it has.
        {teacher("Kkkk", "L", ""), "Kkkk L.."},
        {teacher("", "", ""), " .."},
        // A cut inside a three-byte character leaves a partial sequence.
        {teacher("A", "\xe2\x82\xac", "Mm"), "A \xe2\x82.Mm."},
    };
    for (const auto& c : cases) EXPECT_EQ(shortTeacherName(c.row), c.expected);
}

// The case table shows how the counts are derived. Type 0 puts the hours into Theory and sets
// IsComputer, type 1 puts them into Practice, and other types put them into neither. The count is
// the hours halved, and week lessons are the hours divided by the weeks and then halved: 7/2 = 3,
// and (7/2)/2 = 1. Likewise 75/2 = 37 and (75/18)/2 = 4/2 = 2. A semester with zero weeks gives 0
// week lessons rather than a division by zero.
TEST(ExportSubject, CountsFollowTheSubjectTypeAndTheSemester) {
    const struct {
        const char* name;
        std::uint64_t stype;
        std::uint64_t hours;
        std::uint64_t weeks;
        bool isComputer;
        std::uint64_t theory, practice, weekLessons;
    } cases[] = {
        {"practical subject", 1, 7, 2, false, 0, 3, 1},
        {"computer subject", 0, 7, 2, true, 3, 0, 1},
        {"other type", 5, 7, 2, false, 0, 0, 1},
        {"hours per week rounded down, then halved", 1, 75, 18, false, 0, 37, 2},
        {"semester of no weeks", 1, 75, 0, false, 0, 37, 0},
    };
    for (const auto& c : cases) {
        api::Subject subject;
        subject.Name = "Mathematics";
        subject.Shortname = "Math";
        subject.IDStype = c.stype;
        api::Semester semester;
        semester.ID = 3;
        semester.Weeksquantity = c.weeks;
        // Both teacher slots get the same short name, Name takes the subject's Shortname rather
        // than its Name, and the A and B halves are expected to be equal.
        const auto entry = subjectRecord(subject, teacher("Kkkk", "Llll", "Mmmm"), semester, c.hours);
        // Placed before the expectations so that any failure below is labelled with the case it
        // came from.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entry.Name, "Math");
        EXPECT_EQ(entry.Teacher, "Kkkk Ll.Mm.");
        EXPECT_EQ(entry.Teacher2, "Kkkk Ll.Mm.");
        EXPECT_EQ(entry.IsComputer, c.isComputer);
        EXPECT_EQ(entry.SaveWeek, 0u);
        EXPECT_EQ(entry.Theory, c.theory);
        EXPECT_EQ(entry.Practice.A, c.practice);
        EXPECT_EQ(entry.Practice.B, c.practice);
        EXPECT_EQ(entry.WeekLessons.A, c.weekLessons);
        EXPECT_EQ(entry.WeekLessons.B, c.weekLessons);
    }
}

TEST(ExportJson, EmptyListsAreNull) {
    std::string out;
    api::exporting::appendTeachers(out, {});
    EXPECT_EQ(out, "null");
    out.clear();
    api::exporting::appendTeachers(out, {{"Kkkk Ll.Mm.", {}}, {"A <b>", {{"214", true}}}});
    EXPECT_EQ(out, R"([{"name":"Kkkk Ll.Mm.","cabinets":null},)"
                   R"({"name":"A \u003cb\u003e","cabinets":[{"name":"214","is_computer":true}]}])");
    out.clear();
    api::exporting::appendSubjects(out, {});
    EXPECT_EQ(out, "null");
}

}  // namespace
