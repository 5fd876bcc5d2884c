#pragma once
// A kept timetable seen lesson by lesson: the weeks a generation gave (one week,
// or the odd and the even week of the cycle) and the lessons pinned in them.
// Edits, re-planning, comparison, publishing and the calendar feeds address a
// lesson by its group, half, week, day and pair; this is that address and the
// flat list of the lessons a timetable holds.
//
// In a group's row a whole-group lesson fills both halves with the same subject,
// teacher and cabinet; a row whose halves differ holds one lesson per filled half.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/model.hpp"

namespace schedule {

enum class Half { A, B, ALL };

// "A", "B", "ALL"; nullopt for anything else.
std::optional<Half> parseHalf(std::string_view text);
const char* halfName(Half half);

// A place in the cycle: Week 0 is the odd week, 1 the even week; Day 1..6
// (Monday = 1); Pair 1..11 (the first pair = 1, the row Pair - 1 of a day table).
struct Slot {
    int Week = 0, Day = 1, Pair = 1;
    bool operator==(const Slot&) const = default;
    auto operator<=>(const Slot&) const = default;
};

// "odd" / "even".
const char* weekName(int week);
std::optional<int> parseWeekName(std::string_view text);

struct LessonAddress {
    std::string Group;
    Half Part = Half::ALL;
    Slot At;
    bool operator==(const LessonAddress&) const = default;
};

struct Lesson {
    LessonAddress At;
    std::string Subject, Teacher, Cabinet;
    bool operator==(const Lesson&) const = default;
};

struct Timetable {
    std::vector<Week> Weeks;          // each seven day lists indexed by day number, as generated
    std::vector<LessonAddress> Pins;  // lessons an edit or a re-plan must not move
};

// Every lesson of the weeks, by week, day, group name, pair, then half (ALL, A, B).
std::vector<Lesson> lessonsOf(const std::vector<Week>& weeks);

// The lessons one group's row holds, as lessonsOf lists them.
std::vector<Lesson> lessonsOfRow(const std::string& group, Slot at, const Row& row);

// The lesson at an address, if the weeks hold one there: a whole-group row
// answers Half ALL only, a half's lesson answers its own half only.
std::optional<Lesson> lessonAt(const std::vector<Week>& weeks, const LessonAddress& at);

bool isPinned(const Timetable& t, const LessonAddress& at);

}  // namespace schedule
