// The placement trial: which slot of a group's day takes the next lesson of a
// subject, checked against the day's teacher and cabinet reservations.
#include <algorithm>

#include "schedule/generator.hpp"

namespace schedule {
namespace {

// Views of a group's day table; a slot of 11 or more counts as free.
struct Cells {
    const Schedule& t;
    bool a(std::size_t i) const { return i < NUM_TABLES && !t.Table[i].Subject[A].empty(); }
    bool b(std::size_t i) const { return i < NUM_TABLES && !t.Table[i].Subject[B].empty(); }
    bool any(std::size_t i) const { return a(i) || b(i); }
    bool both(std::size_t i) const { return a(i) && b(i); }
    bool half(std::size_t i) const { return a(i) != b(i); }
    bool free(std::size_t i) const { return !a(i) && !b(i); }
    bool own(SubgroupType sg, std::size_t i) const { return sg == A ? a(i) : b(i); }
    bool other(SubgroupType sg, std::size_t i) const { return sg == A ? b(i) : a(i); }
};

// Unsigned counters stay at 0 instead of wrapping.
void countDown(std::uint64_t& v) {
    if (v > 0) --v;
}

}  // namespace

bool Generator::cellIsReserved(SubgroupType sg, const Schedule& table, std::size_t slot) {
    if (slot >= NUM_TABLES) return false;
    Cells c{table};
    switch (sg) {
        case A: return c.a(slot);
        case B: return c.b(slot);
        default: return c.both(slot);
    }
}

bool Generator::isLimitLessons(SubgroupType sg, const Subgroup& countl) {
    switch (sg) {
        case A: return countl.A >= MAX_COUNT_LESSONS_IN_DAY;
        case B: return countl.B >= MAX_COUNT_LESSONS_IN_DAY;
        default: return countl.A >= MAX_COUNT_LESSONS_IN_DAY && countl.B >= MAX_COUNT_LESSONS_IN_DAY;
    }
}

bool Generator::haveTheoreticalLessons(const Subject& s) { return s.Theory > 0; }

bool Generator::havePracticalLessons(SubgroupType sg, const Subject& s) {
    switch (sg) {
        case A: return s.Practice.A > 0;
        case B: return s.Practice.B > 0;
        default: return s.Practice.A > 0 || s.Practice.B > 0;
    }
}

bool Generator::notHaveWeekLessons(SubgroupType sg, const Subject& s) {
    switch (sg) {
        case A: return s.WeekLessons.A == 0;
        case B: return s.WeekLessons.B == 0;
        default: return s.WeekLessons.A == 0 && s.WeekLessons.B == 0;
    }
}

bool Generator::inBlocked(std::string_view teacher) const {
    return Blocked.find(teacher) != Blocked.end();
}

bool Generator::inGroups(std::string_view group) const {
    return Groups && Groups->find(group) != Groups->end();
}

bool Generator::inTeachers(std::string_view teacher) const {
    return Teachers && Teachers->find(teacher) != Teachers->end();
}

bool Generator::isDoubleLesson(std::string_view group, std::string_view subject) const {
    if (!inGroups(group)) return false;
    const auto& subjects = Groups->find(group)->second.Subjects;
    auto it = subjects.find(subject);
    return it != subjects.end() && !it->second.Teacher2.empty();
}

bool Generator::withSubgroups(std::string_view group) const {
    if (!Groups) return false;
    auto it = Groups->find(group);
    return it != Groups->end() && it->second.Quantity > MAX_COUNT_WITHOUT_SUBGROUPS;
}

ReservationList& Generator::teacherToReserved(std::string_view teacher) {
    auto it = Reserved.Teachers.find(teacher);
    if (it == Reserved.Teachers.end()) it = Reserved.Teachers.emplace(std::string(teacher), ReservationList{}).first;
    return it->second;
}

ReservationList& Generator::cabinetToReserved(std::string_view cabinet) {
    auto it = Reserved.Cabinets.find(cabinet);
    if (it == Reserved.Cabinets.end()) it = Reserved.Cabinets.emplace(std::string(cabinet), ReservationList{}).first;
    return it->second;
}

bool Generator::teacherIsReserved(std::string_view teacher, std::size_t slot) {
    return teacherToReserved(teacher)[slot];
}

bool Generator::cabinetIsReserved(SubgroupType sg, const Subject& s, std::string_view teacher,
                                  std::size_t slot, std::string& cabinet) {
    if (!Teachers) return true;
    auto it = Teachers->find(teacher);
    if (it == Teachers->end()) return true;
    for (const Cabinet& c : it->second.Cabinets) {
        ReservationList& list = cabinetToReserved(c.Name);
        // A computer subject with only practical lessons left needs a computer room.
        if (s.IsComputer && !c.IsComputer && havePracticalLessons(sg, s) && !haveTheoreticalLessons(s)) continue;
        if (!list[slot]) {
            cabinet = c.Name;
            return false;
        }
    }
    return true;
}

void Generator::tryGenerate(SubgroupType sg, SubjectType st, const Group& group, Subject& subject,
                            Schedule& table, Subgroup& countl, const DayList* templt) {
    bool flag = false;
    for (;;) {
        runPass(sg, st, group, subject, table, countl, templt);
        if (templt == nullptr || flag) return;
        flag = true;
    }
}

// One pass over the positions 0..10; returns when the pass ends.
bool Generator::runPass(SubgroupType sg, SubjectType st, const Group& group, Subject& subject,
                        Schedule& table, Subgroup& countl, const DayList* templt) {
    const Cells c{table};
    const bool whole = sg == ALL;
    std::string cabinet, cabinet2;
    for (std::size_t saved = 0; saved < NUM_TABLES; ++saved) {
        // 1. Stop conditions.
        if (isLimitLessons(sg, countl)) return false;
        if (st == THEORETICAL && !haveTheoreticalLessons(subject)) return false;
        if (st == PRACTICAL && !havePracticalLessons(sg, subject)) return false;
        if (inBlocked(subject.Teacher) || notHaveWeekLessons(sg, subject)) return false;

        // 2.-4. The candidate slot.
        bool isAfter = false;
        std::size_t lesson = saved;
        if (whole) {
            // A half of one subgroup directly followed by a half of the other.
            for (std::size_t i = 0; i + 1 < NUM_TABLES; ++i) {
                if ((c.a(i) && !c.b(i) && c.b(i + 1) && !c.a(i + 1)) ||
                    (c.b(i) && !c.a(i) && c.a(i + 1) && !c.b(i + 1)))
                    return false;
            }
            bool subgroupSeen = false, found = false;
            std::size_t freeCount = 0, freeIndex = 0;
            for (std::size_t i = 0; i < NUM_TABLES; ++i) {
                if (c.half(i)) {
                    if (freeCount == 0) {
                        subgroupSeen = true;
                    } else if (freeCount == 1) {
                        lesson = freeIndex;
                        found = true;
                        break;
                    } else {
                        return false;
                    }
                } else if (c.free(i) && subgroupSeen) {
                    if (freeCount == 0) freeIndex = i;
                    ++freeCount;
                }
            }
            if (!found) {
                if (saved > 1 && c.any(saved - 1) && !c.any(saved + 1)) {
                    lesson = saved;
                } else {
                    lesson = saved;
                    for (std::size_t i = 0; i + 1 < NUM_TABLES; ++i) {
                        if (c.free(i) && c.any(i + 1)) {
                            lesson = i;
                            break;
                        }
                    }
                }
            }
        } else {
            if (saved > 1 && c.own(sg, saved - 1) && !c.own(sg, saved + 1)) {
                lesson = saved;
            } else {
                for (std::size_t i = 0; i + 1 < NUM_TABLES; ++i) {
                    if (!c.own(sg, i) && c.own(sg, i + 1)) {
                        lesson = i;
                        break;
                    }
                }
            }
        }

        // 5. Availability, at most twice: the candidate, then the slot after the
        // lessons already placed.
        bool nextStep = false;
        for (;;) {
            if (isAfter) {
                for (std::size_t i = 0; i + 1 < NUM_TABLES; ++i) {
                    bool hit = whole ? (c.any(i) && c.free(i + 1)) : (c.own(sg, i) && !c.own(sg, i + 1));
                    if (hit) {
                        lesson = i + 1;
                        break;
                    }
                }
            }
            cabinet.clear();
            cabinet2.clear();
            bool unavailable =
                cellIsReserved(sg, table, lesson) || teacherIsReserved(subject.Teacher, lesson) ||
                cabinetIsReserved(sg, subject, subject.Teacher, lesson, cabinet) || (whole && c.any(lesson)) ||
                (withSubgroups(group.Name) && isDoubleLesson(group.Name, subject.Name) &&
                 teacherIsReserved(subject.Teacher2, lesson)) ||
                (withSubgroups(group.Name) && isDoubleLesson(group.Name, subject.Name) &&
                 cabinetIsReserved(sg, subject, subject.Teacher2, lesson, cabinet2));
            if (!unavailable) break;
            if (isAfter) return false;
            if (lesson == saved) {
                nextStep = true;
                break;
            }
            isAfter = true;
        }
        if (nextStep) continue;

        // 6. Template: follow the template's lessons of this group.
        if (templt != nullptr) {
            auto rec = std::find_if(templt->begin(), templt->end(),
                                    [&](const Schedule& s) { return s.Group == group.Name; });
            if (rec != templt->end() && lesson < rec->Table.size()) {
                const Row& r = rec->Table[lesson];
                if (r.Subject[A].empty() && r.Subject[B].empty() && !c.half(lesson)) continue;
            }
        }

        // 7. Day of the week: slots 0-6 on most days; 4 and 5 stay empty on
        // Wednesday and Saturday, which may run up to slot 10.
        const bool longDay = Day == WEDNESDAY || Day == SATURDAY;
        if (!longDay && lesson >= 7) return false;
        if (longDay && (lesson == 4 || lesson == 5)) continue;

        // 8. Joining checks.
        if (whole) {
            bool skip = false;
            for (std::size_t i = lesson; i + 1 < NUM_TABLES; ++i) {
                if (c.half(i) && c.both(i + 1)) {
                    skip = true;
                    break;
                }
            }
            if (skip) continue;
        } else if (!c.other(sg, lesson)) {
            bool fullLessons = false;
            for (std::size_t i = 0; i < lesson; ++i) {
                if (c.both(i)) fullLessons = true;
                else if (fullLessons && c.other(sg, i)) return false;
            }
        }

        // 9. Gap check: an earlier lesson needs the slot before the candidate taken.
        if (lesson > 1) {
            for (std::size_t i = 0; i + 1 < lesson; ++i) {
                bool gap = whole ? ((c.a(i) && !c.a(lesson - 1)) || (c.b(i) && !c.b(lesson - 1)))
                                 : (c.own(sg, i) && !c.own(sg, lesson - 1));
                if (gap) return false;
            }
        }

        // 10. Placement.
        teacherToReserved(subject.Teacher)[lesson] = true;
        cabinetToReserved(cabinet)[lesson] = true;
        Row& row = table.Table[lesson];
        switch (sg) {
            case A:
                countDown(subject.WeekLessons.A);
                countDown(subject.Practice.A);
                ++countl.A;
                break;
            case B:
                countDown(subject.WeekLessons.B);
                countDown(subject.Practice.B);
                ++countl.B;
                break;
            default:
                countDown(subject.WeekLessons.A);
                countDown(subject.WeekLessons.B);
                ++countl.A;
                ++countl.B;
                if (st == THEORETICAL) {
                    countDown(subject.Theory);
                } else {
                    countDown(subject.Practice.A);
                    countDown(subject.Practice.B);
                }
        }
        if (whole) {
            row.Subject = {subject.Name, subject.Name};
            row.Teacher = {subject.Teacher, subject.Teacher};
            row.Cabinet = {cabinet, cabinet};
            if (isDoubleLesson(group.Name, subject.Name) && withSubgroups(group.Name)) {
                teacherToReserved(subject.Teacher2)[lesson] = true;
                cabinetToReserved(cabinet2)[lesson] = true;
                row.Teacher[B] = subject.Teacher2;
                row.Cabinet[B] = cabinet2;
            }
        } else {
            row.Subject[sg] = subject.Name;
            row.Teacher[sg] = subject.Teacher;
            row.Cabinet[sg] = cabinet;
        }
    }
    return true;
}

}  // namespace schedule
