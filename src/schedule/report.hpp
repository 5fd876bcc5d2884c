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
//
// A report may cover the two weeks of the cycle (odd, even): each week asks
// what its week count gives (week_input.hpp), the lines count both weeks
// together, and days are named with their week. Beside the units it gives the
// hours each group and subject gets over the semester against its plan, the
// shape of the days, and the teachers' availability: slots away are a broken
// rule when used, a reason when they keep a unit out, and a bound when a
// teacher has more lessons than free slots.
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
    "teacher_unavailable",
};

struct WindowLine {
    std::string Name, Half;  // a group and its half ("" for a group that is not split), or a teacher
    std::uint64_t Windows = 0;
};

struct BoundLine {
    std::string Kind;  // "teacher_blocked", "teacher_unknown", "no_cabinet", "no_computer_cabinet",
                       // "half_over_week", "teacher_over_week", "computer_over_week", "teacher_unavailable"
    std::string Name;
    std::uint64_t Units = 0;
    std::string Text;
};

// The hours one group (or one half of a split group) gets of one subject over
// the semester: the plan's H; what the planned weeks deliver when repeated for
// the semester's W weeks (a pair is 2 hours; one week: pairs × 2 × W, the
// two-week cycle: pairs × W); and the difference, delivered - plan.
struct HoursLine {
    std::string Group, Subject, Half;
    std::uint64_t Weeks = 0, Plan = 0, Delivered = 0;
    std::int64_t Difference = 0;
};

// What a student and a teacher feel of the days, over every working day of the
// weeks. A group-day is a group's working day with at least one lesson (either
// half); its first pair is the first slot either half uses, counted from 1.
struct Shape {
    double MeanFirstPair = 0;        // over group-days
    std::uint64_t LatePairs = 0;     // group rows used at pair 7 or later
    std::uint64_t SingleDays = 0;    // group-days with one pair only
    std::uint64_t GroupDays = 0;
    double SingleShare = 0;          // SingleDays / GroupDays
    std::uint64_t GroupWindows = 0;  // per half on days a group's halves differ
    std::uint64_t TeacherDays = 0;   // a teacher's working day with a lesson
    std::uint64_t TeacherWindows = 0;
};

struct Report {
    int Weeks = 1;  // weeks the report covers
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
    std::vector<HoursLine> Hours;   // subjects with a load in the input only
    std::uint64_t PlanHours = 0, DeliveredHours = 0;
    std::int64_t HoursDifference = 0;
    Shape DayShape;

    std::uint64_t violations() const;
};

// `week` holds the day lists indexed by day number (0 = Sunday), as Template returns them.
Report makeReport(const WeekInput& input, const Week& week);
// One or two weeks (odd, even), each as above.
Report makeReport(const WeekInput& input, const std::vector<Week>& weeks);

// The shape figures of the weeks alone.
Shape shapeOf(const std::vector<Week>& weeks);
// The hours lines of the weeks against the input's loads.
std::vector<HoursLine> hoursOf(const WeekInput& input, const std::vector<Week>& weeks);

// The report as one compact JSON object.
void appendReport(std::string& out, const Report& r);
std::string reportJSON(const Report& r);

}  // namespace schedule
