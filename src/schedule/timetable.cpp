// Lessons of a kept timetable, read from its day tables.
#include "schedule/timetable.hpp"

#include <algorithm>
#include <tuple>

namespace schedule {
namespace {

// A whole-group row needs a filled half A whose subject, teacher and cabinet all equal half B's;
// two empty halves never count.
bool wholeGroupRow(const Row& row) {
    return !row.Subject[HALF_A].empty() && row.Subject[HALF_A] == row.Subject[HALF_B] &&
           row.Teacher[HALF_A] == row.Teacher[HALF_B] && row.Cabinet[HALF_A] == row.Cabinet[HALF_B];
}

Lesson lessonOfHalf(const std::string& group, Half half, Slot at, const Row& row) {
    // Half ALL reads half A's cells, which equal half B's in a whole-group row.
    const std::size_t h = half == Half::B ? HALF_B : HALF_A;
    return Lesson{{group, half, at}, row.Subject[h], row.Teacher[h], row.Cabinet[h]};
}

// The lessons one row holds: one whole-group lesson, or one per filled half.
void appendRowLessons(std::vector<Lesson>& out, const std::string& group, Slot at, const Row& row) {
    if (wholeGroupRow(row)) {
        out.push_back(lessonOfHalf(group, Half::ALL, at, row));
        return;
    }
    if (!row.Subject[HALF_A].empty()) out.push_back(lessonOfHalf(group, Half::A, at, row));
    if (!row.Subject[HALF_B].empty()) out.push_back(lessonOfHalf(group, Half::B, at, row));
}

// Returns null for any address outside the weeks, the days, the pairs or the group's table; Day
// indexes the week directly and Pair 1 is row 0.
const Row* rowAt(const std::vector<Week>& weeks, const std::string& group, Slot at) {
    if (at.Week < 0 || static_cast<std::size_t>(at.Week) >= weeks.size()) return nullptr;
    const Week& week = weeks[static_cast<std::size_t>(at.Week)];
    if (at.Day < 1 || static_cast<std::size_t>(at.Day) >= week.size()) return nullptr;
    if (at.Pair < 1 || static_cast<std::size_t>(at.Pair) > NUM_TABLES) return nullptr;
    // The first day list entry with the group's name decides; later entries of that name are never
    // looked at.
    for (const Schedule& s : week[static_cast<std::size_t>(at.Day)]) {
        if (s.Group != group) continue;
        const auto r = static_cast<std::size_t>(at.Pair - 1);
        return r < s.Table.size() ? &s.Table[r] : nullptr;
    }
    return nullptr;
}

}  // namespace

std::optional<Half> parseHalf(std::string_view text) {
    if (text == "A") return Half::A;
    if (text == "B") return Half::B;
    if (text == "ALL") return Half::ALL;
    return std::nullopt;
}

const char* halfName(Half half) {
    switch (half) {
    case Half::A: return "A";
    case Half::B: return "B";
    // ALL and any value outside the enum fall through to "ALL".
    case Half::ALL: break;
    }
    return "ALL";
}

// Any week other than 1 is named "odd".
const char* weekName(int week) { return week == 1 ? "even" : "odd"; }

std::optional<int> parseWeekName(std::string_view text) {
    if (text == "odd") return 0;
    if (text == "even") return 1;
    return std::nullopt;
}

std::vector<Lesson> lessonsOf(const std::vector<Week>& weeks) {
    std::vector<Lesson> out;
    for (std::size_t w = 0; w < weeks.size(); ++w) {
        // Only days 1 to 6 are read; index 0 and any seventh entry are skipped.
        for (std::size_t d = 1; d < weeks[w].size() && d <= 6; ++d) {
            std::vector<const Schedule*> days;
            for (const Schedule& s : weeks[w][d]) days.push_back(&s);
            // Stable, so day lists sharing a group name keep their stored order.
            std::stable_sort(days.begin(), days.end(),
                             [](const Schedule* a, const Schedule* b) { return a->Group < b->Group; });
            for (const Schedule* s : days) {
                // Rows past NUM_TABLES are ignored; row r becomes Pair r + 1, so row 0 is the
                // first pair.
                for (std::size_t r = 0; r < s->Table.size() && r < NUM_TABLES; ++r) {
                    const Slot at{static_cast<int>(w), static_cast<int>(d), static_cast<int>(r + 1)};
                    appendRowLessons(out, s->Group, at, s->Table[r]);
                }
            }
        }
    }
    return out;
}

std::vector<Lesson> lessonsOfRow(const std::string& group, Slot at, const Row& row) {
    std::vector<Lesson> out;
    appendRowLessons(out, group, at, row);
    return out;
}

std::optional<Lesson> lessonAt(const std::vector<Week>& weeks, const LessonAddress& at) {
    const Row* row = rowAt(weeks, at.Group, at.At);
    if (row == nullptr) return std::nullopt;
    // A whole-group row answers only ALL, so asking for A there finds nothing even though half A
    // is filled.
    if (wholeGroupRow(*row)) {
        if (at.Part != Half::ALL) return std::nullopt;
        return lessonOfHalf(at.Group, Half::ALL, at.At, *row);
    }
    // In a split row ALL finds nothing, and a half finds its lesson only if its subject is set.
    if (at.Part == Half::ALL) return std::nullopt;
    const std::size_t h = at.Part == Half::B ? HALF_B : HALF_A;
    if (row->Subject[h].empty()) return std::nullopt;
    return lessonOfHalf(at.Group, at.Part, at.At, *row);
}

bool isPinned(const Timetable& t, const LessonAddress& at) {
    // A linear search matching group, half and slot exactly, so a pin on ALL does not cover A or
    // B.
    return std::find(t.Pins.begin(), t.Pins.end(), at) != t.Pins.end();
}

}  // namespace schedule
