#pragma once
// The quality report of a generated week: what each group should get and got,
// why every missing lesson is missing, the hard rules the week breaks, the
// windows of groups and teachers, and how much no placement could ever hold.
//
// It reads only the input and the week's day tables, so it judges a week from
// any generator alike; its checks are written here and share nothing with the
// generators' own rules.
//
// A lesson unit is a whole-group lesson, or one half's practical lesson of a
// split group. Per subject the week asks T = min(week, theory) whole-group units
// and then P = min(week - T, practice) more: whole-group units in a group that is
// not split, units of each half in a split group (the week count holds per half).
#include <cstdint>
#include <string>
#include <vector>

#include "schedule/model.hpp"
#include "schedule/week_input.hpp"

namespace schedule {

// One subject of one group: "" for whole-group units, "A" or "B" for the
// practical units of a split group's half.
struct ReportLine {
    std::string Group, Subject, Half;
    std::uint64_t Required = 0, Placed = 0, Unplaced = 0;
};

struct UnplacedReason {
    std::string Group, Subject, Half;
    std::uint64_t Units = 0;
    std::string Reason;  // Russian, for the department's planners
    std::string Move;    // the cheapest single move that frees a slot, or ""
};

struct Violation {
    std::string Kind;  // see kViolationKinds
    int Day = 0;
    int Slot = -1;     // -1: the whole day
    std::string Group, Half, Teacher, Cabinet;
    std::string Text;  // Russian
};

// The kinds, in the order the report counts them.
inline constexpr const char* kViolationKinds[] = {
    "teacher_double_booking", "cabinet_double_booking", "cabinet_not_of_teacher",
    "computer_practical_outside_computer_room", "more_than_3_lessons_a_day", "outside_usable_slots",
};

struct WindowLine {
    std::string Name, Half;  // a group and its half ("" for a group that is not split), or a teacher
    std::uint64_t Windows = 0;
};

struct BoundLine {
    std::string Kind;  // "teacher_blocked", "teacher_unknown", "no_cabinet", "no_computer_cabinet",
                       // "half_over_week", "teacher_over_week", "computer_over_week"
    std::string Name;
    std::uint64_t Units = 0;
    std::string Text;
};

struct Report {
    std::vector<ReportLine> Lines;
    std::uint64_t Required = 0, Placed = 0, Unplaced = 0;
    std::vector<std::string> GroupsAffected;
    std::vector<UnplacedReason> Reasons;
    std::vector<Violation> Violations;
    std::vector<std::uint64_t> ViolationCounts;  // one per kind of kViolationKinds
    std::vector<WindowLine> GroupWindows, TeacherWindows;
    std::uint64_t GroupWindowsTotal = 0, TeacherWindowsTotal = 0;
    WindowLine WorstTeacher;
    std::vector<BoundLine> Bound;
    std::uint64_t Unplaceable = 0;  // units that no placement can hold
    std::uint64_t Placeable = 0;    // Required - Unplaceable

    std::uint64_t violations() const;
};

// `week` holds the day lists indexed by day number (0 = Sunday), as Template returns them.
Report makeReport(const WeekInput& input, const Week& week);

// The report as one compact JSON object.
void appendReport(std::string& out, const Report& r);
std::string reportJSON(const Report& r);

}  // namespace schedule
