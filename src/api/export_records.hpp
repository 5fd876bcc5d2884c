#pragma once
// The generator's records as the export builds them from database rows, and
// their JSON form (the layout of the generator's teacher input file).
#include <cstdint>
#include <string>
#include <vector>

#include "api/records.hpp"

namespace api::exporting {

struct Cabinet {
    std::string Name;
    bool IsComputer = false;
};

struct TeacherEntry {
    std::string Name;
    std::vector<Cabinet> Cabinets;
};

struct Subgroup {
    std::uint64_t A = 0;
    std::uint64_t B = 0;
};

struct SubjectEntry {
    std::string Name;
    std::string Teacher;
    std::string Teacher2;
    bool IsComputer = false;
    std::uint64_t SaveWeek = 0;
    std::uint64_t Theory = 0;
    Subgroup Practice;
    Subgroup WeekLessons;
};

// Name, a space, the first two bytes of Surname, ".", the first two bytes of
// Patronymic, ".". The cut is by bytes: one Cyrillic letter, or two Latin ones;
// a shorter part gives what it has.
std::string shortTeacherName(const Teacher& teacher);

// One subject row of a group (its hours `hours`) as the generator's subject.
SubjectEntry subjectEntry(const Subject& subject, const Teacher& teacher, const Semester& semester,
                          std::uint64_t hours);

// JSON lists; an empty list (and an empty cabinet list) is written as null.
void appendTeachers(std::string& out, const std::vector<TeacherEntry>& teachers);
void appendSubjects(std::string& out, const std::vector<SubjectEntry>& subjects);

}  // namespace api::exporting
