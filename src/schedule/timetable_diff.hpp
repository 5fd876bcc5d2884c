#pragma once
// What changed between two kept timetables, lesson by lesson: lessons equal in
// both are unchanged; of the rest, those of one group, half and subject present
// in both are moved (from -> to), the others removed (only in `from`) or added
// (only in `to`).
#include <string>
#include <vector>

#include "schedule/timetable.hpp"

namespace schedule {

struct MovedLesson {
    Lesson From, To;
};

struct TimetableDiff {
    std::vector<MovedLesson> Moved;
    std::vector<Lesson> Added, Removed;
};

TimetableDiff diffTimetables(const std::vector<Week>& from, const std::vector<Week>& to);

// {"Group","Half","Week":"odd"|"even","Day","Pair","Subject","Teacher","Cabinet"}
void appendLesson(std::string& out, const Lesson& l);
// {"Moved":[{"From":lesson,"To":lesson}],"Added":[lesson],"Removed":[lesson]}
void appendDiff(std::string& out, const TimetableDiff& d);

}  // namespace schedule
