#pragma once
// The generator's records as the export builds them from database rows, and
// their JSON form (the layout of the generator's teacher input file).
#include <cstdint>
#include <string>
#include <vector>

#include "api/records.hpp"
#include "api/repository.hpp"
#include "schedule/model.hpp"
#include "schedule/week_input.hpp"

// The export builds the generator's own records: schedule::Teacher (a name and
// its cabinets) and schedule::Subject.
namespace api::exporting {

// Name, a space, the first two bytes of Surname, ".", the first two bytes of
// Patronymic, ".". The cut is by bytes: one Cyrillic letter, or two Latin ones;
// a shorter part gives what it has.
std::string shortTeacherName(const Teacher& teacher);

// Each teacher with the classroom its row names as its one cabinet (none when
// no classroom has that id), in the order of `teachers`.
std::vector<schedule::Teacher> teacherRecords(const std::vector<Teacher>& teachers,
                                              const std::vector<Classroom>& rooms);

// One subject row of a group (its hours `hours`) as the generator's subject.
schedule::Subject subjectRecord(const Subject& subject, const Teacher& teacher, const Semester& semester,
                                std::uint64_t hours);

// One subject row of a group as the generator's subject, with the semester it
// was counted by (all zero when the row names none that exists).
struct ExportedRow {
    schedule::Subject subject;
    Semester semester;
    std::uint64_t hours = 0;  // the row's hours over the semester
};

struct ExportedGroup {
    const Group* group;
    std::vector<ExportedRow> rows;
};

// The one assembly of the groups' subjects from the database's rows, shared by
// the group export and the week: the groups in their order, each with its subject
// rows in theirs; a row naming a subject, teacher or semester that does not exist
// gets the all-zero record in its place.
std::vector<ExportedGroup> exportedGroups(const GeneratorRows& rows);

// The generator's input from the database's rows: the groups as exportedGroups
// builds them and the teachers as teacherRecords does.
schedule::WeekInput weekInputFromRows(const GeneratorRows& rows);

// JSON lists; an empty list (and an empty cabinet list) is written as null.
void appendTeachers(std::string& out, const std::vector<schedule::Teacher>& teachers);
void appendSubjects(std::string& out, const std::vector<schedule::Subject>& subjects);

}  // namespace api::exporting
