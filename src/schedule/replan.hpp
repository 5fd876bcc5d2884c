#pragma once
// Re-planning a kept timetable after an absence: the absent teacher's lessons in
// the absent pairs leave them, every pinned lesson stays, and as few other
// lessons as possible change. Each lesson to re-place goes to the best of:
// a free slot of its week (one lesson moved); a slot freed by moving one or two
// lessons that stand in its way (its group's lesson there, the teacher's lesson
// elsewhere, the lesson in the only fitting cabinet) to free slots of their own;
// one level deeper still. Fewest lessons moved first, then the shape of the days
// (early, without windows, no single-pair days, teachers on few days) as the
// complete mode weighs it. A lesson that fits nowhere is left out with its reason.
// A few orders of the lessons to re-place are tried; the result leaves out the
// fewest lessons, then moves the fewest. The seed only breaks ties.
//
// Pins bind the re-plan: a pinned lesson never gives way to another. A pinned
// lesson of the absent teacher in the absent pairs is re-placed all the same
// (its teacher cannot give it there) and takes its pin along.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/json/fwd.hpp>

#include "schedule/edit_json.hpp"
#include "schedule/timetable.hpp"
#include "schedule/week_input.hpp"

namespace schedule {

struct Absence {
    std::string Teacher;
    int Week = -1;           // 0 odd, 1 even, -1 both
    std::vector<int> Days;   // 1..6
    std::vector<int> Pairs;  // 1..11; empty: the whole day
};

struct UnplacedLesson {
    Lesson What;
    std::string Reason;  // Russian
};

struct ReplanResult {
    Timetable Result;
    std::vector<UnplacedLesson> Unplaced;
    std::size_t Moved = 0;  // lessons whose slot or cabinet changed, the displaced ones included
};

ReplanResult replan(const WeekInput& input, const Timetable& t, const std::vector<Absence>& absent, std::uint64_t seed);

// The absences of {"Absent":[…]} (or the list itself):
//   {"Teacher": ID or name, "Week":"odd"|"even"|"both" (default both), "Days":[1..6], "Pairs":[1..11]}
// Fails naming the entry (from 1) and the field.
Result<std::vector<Absence>> parseAbsences(const boost::json::value& absent, const NameOf& names);

// [{"Group","Half","Week","Day","Pair","Subject","Teacher","Cabinet","Reason"}]: the lesson where it stood.
void appendUnplaced(std::string& out, const std::vector<UnplacedLesson>& unplaced);

}  // namespace schedule
