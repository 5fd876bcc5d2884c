#pragma once
// Hand edits of a kept timetable: move, set (subject, teacher, cabinet), clear,
// pin and unpin a lesson, each checked against the rules the complete mode keeps
// and the teachers' availability. A broken rule is a conflict told in Russian
// with the nearest slot where the lesson would break nothing; whether to store
// the edited timetable anyway is the caller's choice.
#include <optional>
#include <string>
#include <vector>

#include "schedule/result.hpp"
#include "schedule/timetable.hpp"
#include "schedule/week_input.hpp"

namespace schedule {

struct Edit {
    enum class Op { Move, Set, Clear, Pin, Unpin } Kind = Op::Move;
    LessonAddress At;
    Slot To;                               // Move only
    std::string Subject, Teacher, Cabinet; // Set only; "" keeps the lesson's value
};

struct Conflict {
    std::string Kind;  // teacher, cabinet, group, computer, daily-limit, availability, slots
    std::string Text;  // Russian
    std::optional<Slot> Free;  // the nearest slot where the lesson would break nothing
    int Edit = 0;              // the edit (from 1) that put the lesson there
    LessonAddress At;          // where the lesson stands after the edits
};

struct EditResult {
    Timetable Result;
    std::vector<Conflict> Conflicts;
};

// Applies the edits in order to t. A moved lesson takes its pin along; a cleared
// one drops it. A move onto a lesson of the same group (a `group` conflict) puts
// that lesson where the moved one was when its halves are free there (a swap),
// and otherwise drops it. Fails naming the edit when an address holds no lesson,
// a value is out of range or the timetable has no such week. Conflicts: the
// rules the edited lessons break that the timetable did not already break.
Result<EditResult> applyEdits(const WeekInput& input, Timetable t, const std::vector<Edit>& edits);

// "ИС-21 A odd day 3 pair 2".
std::string addressText(const LessonAddress& at);

}  // namespace schedule
