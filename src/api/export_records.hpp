#pragma once
// The generator's records as the export builds them from database rows, and
// their JSON form (the layout of the generator's teacher input file).
#include <cstdint>
#include <string>
#include <vector>

#include "api/records.hpp"
#include "schedule/model.hpp"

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

// JSON lists; an empty list (and an empty cabinet list) is written as null.
void appendTeachers(std::string& out, const std::vector<schedule::Teacher>& teachers);
void appendSubjects(std::string& out, const std::vector<schedule::Subject>& subjects);

}  // namespace api::exporting
