#pragma once
// What one week's generation starts from: the groups with their subjects, the
// teachers with their cabinets and the blocked teachers. Built from the input
// files, from their JSON texts, or from the records the database export makes.
//
// For the two-week cycle the input may also carry:
// - Loads: per (group, subject) the semester's hours H and weeks W. The cycle
//   then gives the subject P = round(H / W) pairs per two weeks (a pair is two
//   academic hours, so P pairs every two weeks deliver P × W hours), the odd
//   week ⌈P/2⌉ and the even week ⌊P/2⌋; the complete mode may put the odd
//   pair in the even week instead. Without a load (the input files have none)
//   both weeks take the subject's week count.
// - Unavailable: per teacher name, the slots they cannot teach (availability.hpp).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "schedule/availability.hpp"
#include "schedule/model.hpp"
#include "schedule/result.hpp"

namespace schedule {

struct SubjectLoad {
    std::uint64_t Hours = 0, Weeks = 0;
    bool operator==(const SubjectLoad&) const = default;
};

struct WeekInput {
    GroupMap Groups;
    TeacherMap Teachers;
    BlockedMap Blocked;
    std::map<std::pair<std::string, std::string>, SubjectLoad> Loads;  // (group, subject)
    std::map<std::string, Availability, std::less<>> Unavailable;     // teacher -> slots away
};

// Pairs per two weeks from a load: round(H / W), halves rounded up; 0 without weeks.
std::uint64_t pairsPerTwoWeeks(const SubjectLoad& load);

// The subject's lessons in each week planned: one entry for a single week (the
// week count, as today), two for the cycle (odd, even) as described above.
std::vector<std::uint64_t> lessonsPerWeek(const WeekInput& in, const std::string& group, const Subject& s,
                                          int weeks);

// The teacher's slots away, or nullptr when they can always teach.
const Availability* availabilityOf(const WeekInput& in, std::string_view teacher);

// input/groups.json and input/teachers.json; the error names the file that is
// missing or not valid.
Result<WeekInput> readWeekInput(const std::string& groupsFile, const std::string& teachersFile);

// The two texts in the layout of the input files (the teacher text is also the
// layout of the teacher export); the error says which text is not valid.
Result<WeekInput> weekInputFromJSON(std::string_view groupsText, std::string_view teachersText);

// One group as the database export gathers it, with the subjects the export builds.
// Loads, when given, run beside Subjects: the hours and weeks of each subject.
struct ExportedGroup {
    std::string Name;
    std::uint64_t Quantity = 0;
    std::vector<Subject> Subjects;
    std::vector<SubjectLoad> Loads;

    ExportedGroup() = default;
    ExportedGroup(std::string name, std::uint64_t quantity, std::vector<Subject> subjects,
                  std::vector<SubjectLoad> loads = {})
        : Name(std::move(name)), Quantity(quantity), Subjects(std::move(subjects)), Loads(std::move(loads)) {}
};

// The input from exported records. The export names every subject's teacher as
// its second teacher too; a second teacher equal to the first is no double
// lesson, so it is dropped. A subject without a week count takes the larger of
// its week counters. A subject named twice in a group keeps its first record and
// takes the second record's teacher as its second teacher, as the input file does
// (and its first record's load).
WeekInput weekInputFromRecords(const std::vector<ExportedGroup>& groups, const std::vector<Teacher>& teachers);

// The input records of the files (what scripts/export-input writes), already decoded.
WeekInput weekInputFromFileRecords(const std::vector<GroupJSON>& groups, const std::vector<Teacher>& teachers);

}  // namespace schedule
