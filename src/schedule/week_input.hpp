#pragma once
// What one week's generation starts from: the groups with their subjects, the
// teachers with their cabinets and the blocked teachers. Built from the input
// files, from their JSON texts, or from the records the database export makes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/model.hpp"
#include "schedule/result.hpp"

namespace schedule {

struct WeekInput {
    GroupMap Groups;
    TeacherMap Teachers;
    BlockedMap Blocked;
};

// input/groups.json and input/teachers.json; the error names the file that is
// missing or not valid.
Result<WeekInput> readWeekInput(const std::string& groupsFile, const std::string& teachersFile);

// The two texts in the layout of the input files (the teacher text is also the
// layout of the teacher export); the error says which text is not valid.
Result<WeekInput> weekInputFromJSON(std::string_view groupsText, std::string_view teachersText);

// One group as the database export gathers it, with the subjects the export builds.
struct ExportedGroup {
    std::string Name;
    std::uint64_t Quantity = 0;
    std::vector<Subject> Subjects;
};

// The input from exported records. The export names every subject's teacher as
// its second teacher too; a second teacher equal to the first is no double
// lesson, so it is dropped. A subject without a week count takes the larger of
// its week counters. A subject named twice in a group keeps its first record and
// takes the second record's teacher as its second teacher, as the input file does.
WeekInput weekInputFromRecords(const std::vector<ExportedGroup>& groups, const std::vector<Teacher>& teachers);

// The input records of the files (what scripts/export-input writes), already decoded.
WeekInput weekInputFromFileRecords(const std::vector<GroupJSON>& groups, const std::vector<Teacher>& teachers);

}  // namespace schedule
