// The report's figures of the days' shape and of the semester's hours, read off
// the day tables alone (and the input's loads for the hours).
#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <set>

#include "schedule/report.hpp"

namespace schedule {
namespace {

// A half counts as used when its subject is non-empty, whether or not a teacher is named.
bool used(const Row& row, int half) { return !row.Subject[static_cast<std::size_t>(half)].empty(); }

// Free usable slots between the first and the last used slot of a day.
std::uint64_t windows(int day, unsigned mask) {
    // Bit s of mask stands for slot s. An empty mask returns at once, because the scans below need
    // at least one set bit. Example: mask 0b1011 (slots 0, 1 and 3) gives first 0 and last 3, so
    // only slot 2 is checked, and it counts only if usableSlot says so.
    if (mask == 0) return 0;
    int first = 0, last = static_cast<int>(NUM_TABLES) - 1;
    while (!(mask >> first & 1u)) ++first;
    while (!(mask >> last & 1u)) --last;
    std::uint64_t w = 0;
    for (int s = first + 1; s < last; ++s)
        if (!(mask >> s & 1u) && usableSlot(day, static_cast<std::size_t>(s))) ++w;
    return w;
}

}  // namespace

Shape shapeOf(const std::vector<Week>& weeks) {
    Shape out;
    std::uint64_t firstSum = 0;
    for (const Week& week : weeks) {
        // Built anew for each week, so a teacher's day in the odd week and the same day in the
        // even week count as two teacher-days.
        std::map<std::string, std::array<unsigned, 7>> teacherDays;
        // Only days 1 to 6 are read, so Sunday at index 0 is skipped, and a short week is cut off
        // by its size.
        for (std::size_t d = 1; d < 7 && d < week.size(); ++d) {
            for (const Schedule& rec : week[d]) {
                unsigned any = 0, half[2] = {0, 0};
                bool split = false;
                for (std::size_t s = 0; s < NUM_TABLES && s < rec.Table.size(); ++s) {
                    const Row& row = rec.Table[s];
                    for (int h = 0; h < 2; ++h) {
                        if (!used(row, h)) continue;
                        half[h] |= 1u << s;
                        // Lessons with an empty teacher name are not recorded. If a teacher has
                        // both halves in one slot, the same bit is set only once.
                        if (!row.Teacher[static_cast<std::size_t>(h)].empty())
                            teacherDays[row.Teacher[static_cast<std::size_t>(h)]][d] |= 1u << s;
                    }
                    // Any row whose two halves hold different subjects marks the day as split,
                    // including a row where one half is free.
                    split = split || row.Subject[0] != row.Subject[1];
                }
                any = half[0] | half[1];
                if (any == 0) continue;
                ++out.GroupDays;
                int first = 0;
                while (!(any >> first & 1u)) ++first;
                firstSum += static_cast<std::uint64_t>(first) + 1;
                // Slot index 6 is pair 7. Each late slot used by either half counts once per
                // group-day.
                for (std::size_t s = 6; s < NUM_TABLES; ++s) out.LatePairs += any >> s & 1u;
                if (std::popcount(any) == 1) ++out.SingleDays;
                // A group whose halves differ that day counts its windows per half.
                out.GroupWindows += split ? windows(static_cast<int>(d), half[0]) + windows(static_cast<int>(d), half[1])
                                          : windows(static_cast<int>(d), any);
            }
        }
        // Teacher windows use the union of the teacher's slots across every group that day.
        for (const auto& [name, days] : teacherDays)
            for (int d = 1; d < 7; ++d) {
                if (days[static_cast<std::size_t>(d)] == 0) continue;
                ++out.TeacherDays;
                out.TeacherWindows += windows(d, days[static_cast<std::size_t>(d)]);
            }
    }
    // With no group-days, the mean and the share stay 0 instead of dividing by zero.
    if (out.GroupDays > 0) {
        out.MeanFirstPair = static_cast<double>(firstSum) / static_cast<double>(out.GroupDays);
        out.SingleShare = static_cast<double>(out.SingleDays) / static_cast<double>(out.GroupDays);
    }
    return out;
}

std::vector<HoursLine> hoursOf(const WeekInput& input, const std::vector<Week>& weeks) {
    std::vector<HoursLine> out;
    for (const auto& [key, load] : input.Loads) {
        auto g = input.Groups.find(key.first);
        // Loads whose group is unknown, or whose subject the group does not list, get no line.
        if (g == input.Groups.end() || !g->second.Subjects.count(key.second)) continue;
        const bool split = g->second.Quantity > MAX_COUNT_WITHOUT_SUBGROUPS;
        std::uint64_t pairs[2] = {0, 0};  // rows each half attends
        for (const Week& week : weeks)
            for (std::size_t d = 1; d < 7 && d < week.size(); ++d)
                for (const Schedule& rec : week[d]) {
                    // Rows are matched by group name. A whole-group row carries the subject in
                    // both halves, so it adds to both counters.
                    if (rec.Group != key.first) continue;
                    for (const Row& row : rec.Table)
                        for (int h = 0; h < 2; ++h) pairs[h] += row.Subject[static_cast<std::size_t>(h)] == key.second;
                }
        // A week repeats W times; the two-week cycle W / 2 times.
        const std::uint64_t perPair = weeks.size() >= 2 ? load.Weeks : 2 * load.Weeks;
        // Delivered is n × perPair. Example: with W = 16 and 3 matching rows, the two-week cycle
        // gives 48 hours and a single week gives 96.
        auto line = [&](const char* half, std::uint64_t n) {
            HoursLine l{key.first, key.second, half, load.Weeks, load.Hours, n * perPair, 0};
            // The subtraction is done in signed integers, so a shortfall comes out negative.
            l.Difference = static_cast<std::int64_t>(l.Delivered) - static_cast<std::int64_t>(l.Plan);
            out.push_back(std::move(l));
        };
        if (split) {
            line("A", pairs[0]);
            line("B", pairs[1]);
        } else {
            // In a group that is not split, whole-group rows count in both halves, so the larger
            // count is the group's pairs; halves of 3 and 3 give 3, not 6.
            line("", std::max(pairs[0], pairs[1]));
        }
    }
    return out;
}

}  // namespace schedule
