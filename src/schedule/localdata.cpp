// The placement trial: which slot of a group's day takes the next lesson of a
// subject, checked against the day's teacher and cabinet reservations.
#include <algorithm>

#include "schedule/generator.hpp"

namespace schedule {
namespace {

// Which halves of a group's day table are occupied, as two bit masks: the trial
// asks this hundreds of times per call. A slot of 11 or more counts as free.
struct Cells {
    std::uint32_t maskA = 0, maskB = 0;

    explicit Cells(const Schedule& t) {
        for (std::size_t i = 0; i < t.Table.size() && i < NUM_TABLES; ++i) {
            if (!t.Table[i].Subject[A].empty()) maskA |= 1u << i;
            if (!t.Table[i].Subject[B].empty()) maskB |= 1u << i;
        }
    }
    bool a(std::size_t i) const { return i < NUM_TABLES && ((maskA >> i) & 1u); }
    bool b(std::size_t i) const { return i < NUM_TABLES && ((maskB >> i) & 1u); }
    bool any(std::size_t i) const { return a(i) || b(i); }
    bool both(std::size_t i) const { return a(i) && b(i); }
    bool half(std::size_t i) const { return a(i) != b(i); }
    bool free(std::size_t i) const { return !a(i) && !b(i); }
    bool own(SubgroupType sg, std::size_t i) const { return sg == A ? a(i) : b(i); }
    bool other(SubgroupType sg, std::size_t i) const { return sg == A ? b(i) : a(i); }
    bool reserved(SubgroupType sg, std::size_t i) const {
        return sg == A ? a(i) : sg == B ? b(i) : both(i);
    }
    // A half becomes occupied when a non-empty subject text is written to it.
    void mark(std::size_t i, bool halfA, bool halfB) {
        if (halfA) maskA |= 1u << i;
        if (halfB) maskB |= 1u << i;
    }
};

// Unsigned counters stay at 0 instead of wrapping.
void countDown(std::uint64_t& v) {
    if (v > 0) --v;
}

}  // namespace

bool Generator::cellIsReserved(SubgroupType sg, const Schedule& table, std::size_t slot) {
    if (slot >= NUM_TABLES) return false;
    return Cells(table).reserved(sg, slot);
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
    TeacherLookup t(*this, teacher);
    const Cabinet* found = findCabinet(sg, s, t, slot);
    if (found == nullptr) return true;
    cabinet = found->Name;
    return false;
}

Generator::TeacherLookup::TeacherLookup(Generator& g, std::string_view name) : gen(g), name(name) {}

ReservationList& Generator::TeacherLookup::list() {
    if (list_ == nullptr) list_ = &gen.teacherToReserved(name);
    return *list_;
}

const Teacher* Generator::TeacherLookup::teacher() {
    if (!resolved_) {
        resolved_ = true;
        if (gen.Teachers) {
            auto it = gen.Teachers->find(name);
            if (it != gen.Teachers->end()) {
                teacher_ = &it->second;
                cabinets_.assign(teacher_->Cabinets.size(), nullptr);
            }
        }
    }
    return teacher_;
}

ReservationList& Generator::TeacherLookup::cabinetList(std::size_t i) {
    if (cabinets_[i] == nullptr) cabinets_[i] = &gen.cabinetToReserved(teacher_->Cabinets[i].Name);
    return *cabinets_[i];
}

// The first cabinet of the teacher usable in the slot, or nullptr.
const Cabinet* Generator::findCabinet(SubgroupType sg, const Subject& s, TeacherLookup& t, std::size_t slot) {
    const Teacher* teacher = t.teacher();
    if (teacher == nullptr) return nullptr;
    for (std::size_t i = 0; i < teacher->Cabinets.size(); ++i) {
        const Cabinet& c = teacher->Cabinets[i];
        ReservationList& list = t.cabinetList(i);
        // A computer subject with only practical lessons left needs a computer room.
        if (s.IsComputer && !c.IsComputer && havePracticalLessons(sg, s) && !haveTheoreticalLessons(s)) continue;
        if (!list[slot]) return &c;
    }
    return nullptr;
}

void Generator::tryGenerate(SubgroupType sg, SubjectType st, const Group& group, Subject& subject,
                            Schedule& table, Subgroup& countl, const DayList* templt) {
    TeacherLookup first(*this, subject.Teacher);
    TeacherLookup second(*this, subject.Teacher2);
    const bool split = withSubgroups(group.Name);
    TrialFacts facts{split, split && isDoubleLesson(group.Name, subject.Name), first, second};
    trial(sg, st, group, subject, table, countl, templt, facts);
}

void Generator::trial(SubgroupType sg, SubjectType st, const Group& group, Subject& subject, Schedule& table,
                      Subgroup& countl, const DayList* templt, TrialFacts& facts) {
    bool flag = false;
    for (;;) {
        runPass(sg, st, group, subject, table, countl, templt, facts);
        if (templt == nullptr || flag) return;
        flag = true;
    }
}

// One pass over the positions 0..10; returns when the pass ends.
bool Generator::runPass(SubgroupType sg, SubjectType st, const Group& group, Subject& subject,
                        Schedule& table, Subgroup& countl, const DayList* templt, TrialFacts& facts) {
    Cells c(table);  // kept in step with the table as lessons are written
    const bool whole = sg == ALL;
    // Nothing looked up by name changes during a pass: look once.
    const bool blocked = inBlocked(subject.Teacher);
    const bool twoTeachers = facts.twoTeachers;
    TeacherLookup& first = facts.first;
    TeacherLookup& second = facts.second;
    const Cabinet* cabinet = nullptr;
    const Cabinet* cabinet2 = nullptr;
    for (std::size_t saved = 0; saved < NUM_TABLES; ++saved) {
        // 1. Stop conditions.
        if (isLimitLessons(sg, countl)) return false;
        if (st == THEORETICAL && !haveTheoreticalLessons(subject)) return false;
        if (st == PRACTICAL && !havePracticalLessons(sg, subject)) return false;
        if (blocked || notHaveWeekLessons(sg, subject)) return false;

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
            cabinet = nullptr;
            cabinet2 = nullptr;
            bool unavailable = c.reserved(sg, lesson) || first.list()[lesson] ||
                               (cabinet = findCabinet(sg, subject, first, lesson)) == nullptr ||
                               (whole && c.any(lesson)) || (twoTeachers && second.list()[lesson]) ||
                               (twoTeachers && (cabinet2 = findCabinet(sg, subject, second, lesson)) == nullptr);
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
        first.list()[lesson] = true;
        cabinetToReserved(cabinet->Name)[lesson] = true;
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
        const bool named = !subject.Name.empty();
        c.mark(lesson, named && sg != B, named && sg != A);
        if (whole) {
            row.Subject = {subject.Name, subject.Name};
            row.Teacher = {subject.Teacher, subject.Teacher};
            row.Cabinet = {cabinet->Name, cabinet->Name};
            if (twoTeachers) {
                second.list()[lesson] = true;
                cabinetToReserved(cabinet2->Name)[lesson] = true;
                row.Teacher[B] = subject.Teacher2;
                row.Cabinet[B] = cabinet2->Name;
            }
        } else {
            row.Subject[sg] = subject.Name;
            row.Teacher[sg] = subject.Teacher;
            row.Cabinet[sg] = cabinet->Name;
        }
    }
    return true;
}

}  // namespace schedule
