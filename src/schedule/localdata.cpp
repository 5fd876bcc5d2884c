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
            if (!t.Table[i].Subject[HALF_A].empty()) maskA |= 1u << i;
            if (!t.Table[i].Subject[HALF_B].empty()) maskB |= 1u << i;
        }
    }
    bool a(std::size_t i) const { return i < NUM_TABLES && ((maskA >> i) & 1u); }
    bool b(std::size_t i) const { return i < NUM_TABLES && ((maskB >> i) & 1u); }
    bool any(std::size_t i) const { return a(i) || b(i); }
    bool both(std::size_t i) const { return a(i) && b(i); }
    bool half(std::size_t i) const { return a(i) != b(i); }
    bool free(std::size_t i) const { return !a(i) && !b(i); }
    bool own(SubgroupType sg, std::size_t i) const { return sg == SubgroupType::A ? a(i) : b(i); }
    bool other(SubgroupType sg, std::size_t i) const { return sg == SubgroupType::A ? b(i) : a(i); }
    bool reserved(SubgroupType sg, std::size_t i) const {
        return sg == SubgroupType::A ? a(i) : sg == SubgroupType::B ? b(i) : both(i);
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

bool Generator::isLimitLessons(SubgroupType sg, const Subgroup& countl) {
    switch (sg) {
        case SubgroupType::A: return countl.A >= MAX_COUNT_LESSONS_IN_DAY;
        case SubgroupType::B: return countl.B >= MAX_COUNT_LESSONS_IN_DAY;
        default: return countl.A >= MAX_COUNT_LESSONS_IN_DAY && countl.B >= MAX_COUNT_LESSONS_IN_DAY;
    }
}

bool Generator::haveTheoreticalLessons(const Subject& s) { return s.Theory > 0; }

bool Generator::havePracticalLessons(SubgroupType sg, const Subject& s) {
    switch (sg) {
        case SubgroupType::A: return s.Practice.A > 0;
        case SubgroupType::B: return s.Practice.B > 0;
        default: return s.Practice.A > 0 || s.Practice.B > 0;
    }
}

bool Generator::notHaveWeekLessons(SubgroupType sg, const Subject& s) {
    switch (sg) {
        case SubgroupType::A: return s.WeekLessons.A == 0;
        case SubgroupType::B: return s.WeekLessons.B == 0;
        default: return s.WeekLessons.A == 0 && s.WeekLessons.B == 0;
    }
}

bool Generator::inBlocked(std::string_view teacher) const {
    return Blocked.find(teacher) != Blocked.end();
}

bool Generator::inGroups(std::string_view group) const {
    return Groups && Groups->find(group) != Groups->end();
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

// One pass of the trial: a step for each pass position 0 to 10, each step made
// of the numbered parts below, which share this state.
class Generator::Pass {
public:
    Pass(Generator& gen, SubgroupType sg, SubjectType st, const Group& group, Subject& subject, Schedule& table,
         Subgroup& countl, const DayList* templt, TrialFacts& facts)
        : gen_(gen), sg_(sg), st_(st), group_(group), subject_(subject), table_(table), countl_(countl),
          templt_(templt), facts_(facts), cells_(table), whole_(sg == SubgroupType::ALL),
          blocked_(gen.inBlocked(subject.Teacher)) {}

    void run() {
        for (saved_ = 0; saved_ < NUM_TABLES; ++saved_) {
            Outcome o = stopConditions();
            if (o == GO_ON) o = chooseCandidate();
            if (o == GO_ON) o = checkAvailability();
            if (o == GO_ON) o = followTemplate();
            if (o == GO_ON) o = keepToTheDay();
            if (o == GO_ON) o = checkJoining();
            if (o == GO_ON) o = checkGaps();
            if (o == END_PASS) return;
            if (o == GO_ON) place();
        }
    }

private:
    enum Outcome { GO_ON, NEXT_STEP, END_PASS };

    Generator& gen_;
    const SubgroupType sg_;
    const SubjectType st_;
    const Group& group_;
    Subject& subject_;
    Schedule& table_;
    Subgroup& countl_;
    const DayList* templt_;
    TrialFacts& facts_;
    Cells cells_;  // kept in step with the table as lessons are written
    const bool whole_;
    const bool blocked_;  // nothing looked up by name changes during a pass
    std::size_t saved_ = 0;   // the pass position
    std::size_t lesson_ = 0;  // the candidate slot
    bool isAfter_ = false;
    const Cabinet* cabinet_ = nullptr;
    const Cabinet* cabinet2_ = nullptr;

    // 1. Stop conditions.
    Outcome stopConditions() const {
        if (isLimitLessons(sg_, countl_)) return END_PASS;
        if (st_ == SubjectType::THEORETICAL && !haveTheoreticalLessons(subject_)) return END_PASS;
        if (st_ == SubjectType::PRACTICAL && !havePracticalLessons(sg_, subject_)) return END_PASS;
        if (blocked_ || notHaveWeekLessons(sg_, subject_)) return END_PASS;
        return GO_ON;
    }

    // 2. The candidate starts at the pass position.
    Outcome chooseCandidate() {
        isAfter_ = false;
        lesson_ = saved_;
        if (whole_) return wholeGroupCandidate();
        subgroupCandidate();
        return GO_ON;
    }

    // 3. Whole-group candidate.
    Outcome wholeGroupCandidate() {
        const Cells& c = cells_;
        // 3.1 A half of one subgroup directly followed by a half of the other.
        for (std::size_t i = 0; i + 1 < NUM_TABLES; ++i) {
            if ((c.a(i) && !c.b(i) && c.b(i + 1) && !c.a(i + 1)) || (c.b(i) && !c.a(i) && c.a(i + 1) && !c.b(i + 1)))
                return END_PASS;
        }
        // 3.2 Free slots counted after a half-filled slot: one is taken, more end the pass.
        bool subgroupSeen = false;
        std::size_t freeCount = 0, freeIndex = 0;
        for (std::size_t i = 0; i < NUM_TABLES; ++i) {
            if (c.half(i)) {
                if (freeCount == 0) {
                    subgroupSeen = true;
                } else if (freeCount == 1) {
                    lesson_ = freeIndex;
                    return GO_ON;
                } else {
                    return END_PASS;
                }
            } else if (c.free(i) && subgroupSeen) {
                if (freeCount == 0) freeIndex = i;
                ++freeCount;
            }
        }
        // 3.3 Right after the lessons before the pass position.
        if (saved_ > 1 && c.any(saved_ - 1) && !c.any(saved_ + 1)) return GO_ON;
        // 3.4 Otherwise the free slot before the first occupied one.
        for (std::size_t i = 0; i + 1 < NUM_TABLES; ++i) {
            if (c.free(i) && c.any(i + 1)) {
                lesson_ = i;
                break;
            }
        }
        return GO_ON;
    }

    // 4. Subgroup candidate.
    void subgroupCandidate() {
        const Cells& c = cells_;
        if (saved_ > 1 && c.own(sg_, saved_ - 1) && !c.own(sg_, saved_ + 1)) return;
        for (std::size_t i = 0; i + 1 < NUM_TABLES; ++i) {
            if (!c.own(sg_, i) && c.own(sg_, i + 1)) {
                lesson_ = i;
                return;
            }
        }
    }

    // 5. Availability, at most twice: the candidate, then the slot after the
    // lessons already placed.
    Outcome checkAvailability() {
        for (;;) {
            if (isAfter_) laterCandidate();
            if (available()) return GO_ON;
            if (isAfter_) return END_PASS;
            if (lesson_ == saved_) return NEXT_STEP;
            isAfter_ = true;
        }
    }

    // 5.1 The slot after the first run of lessons.
    void laterCandidate() {
        const Cells& c = cells_;
        for (std::size_t i = 0; i + 1 < NUM_TABLES; ++i) {
            const bool hit = whole_ ? (c.any(i) && c.free(i + 1)) : (c.own(sg_, i) && !c.own(sg_, i + 1));
            if (hit) {
                lesson_ = i + 1;
                return;
            }
        }
    }

    // 5.2-5.3 The half, the teacher and a cabinet free in the candidate slot (and,
    // for a split group's double lesson, the second teacher and a cabinet of
    // theirs); evaluation stops at the first that fails.
    bool available() {
        cabinet_ = nullptr;
        cabinet2_ = nullptr;
        const std::size_t l = lesson_;
        if (cells_.reserved(sg_, l) || facts_.first.list()[l]) return false;
        cabinet_ = gen_.findCabinet(sg_, subject_, facts_.first, l);
        if (cabinet_ == nullptr) return false;
        if (whole_ && cells_.any(l)) return false;
        if (!facts_.twoTeachers) return true;
        if (facts_.second.list()[l]) return false;
        cabinet2_ = gen_.findCabinet(sg_, subject_, facts_.second, l);
        return cabinet2_ != nullptr;
    }

    // 6. Template: follow the template's lessons of this group.
    Outcome followTemplate() const {
        if (templt_ == nullptr) return GO_ON;
        auto rec = std::find_if(templt_->begin(), templt_->end(),
                                [&](const Schedule& s) { return s.Group == group_.Name; });
        if (rec == templt_->end() || lesson_ >= rec->Table.size()) return GO_ON;
        const Row& r = rec->Table[lesson_];
        if (r.Subject[HALF_A].empty() && r.Subject[HALF_B].empty() && !cells_.half(lesson_)) return NEXT_STEP;
        return GO_ON;
    }

    // 7. Day of the week: slots 0-6 on most days; 4 and 5 stay empty on
    // Wednesday and Saturday, which may run up to slot 10.
    Outcome keepToTheDay() const {
        const bool longDay = gen_.Day == DayType::WEDNESDAY || gen_.Day == DayType::SATURDAY;
        if (!longDay && lesson_ >= 7) return END_PASS;
        if (longDay && (lesson_ == 4 || lesson_ == 5)) return NEXT_STEP;
        return GO_ON;
    }

    // 8. Joining checks.
    Outcome checkJoining() const {
        const Cells& c = cells_;
        if (whole_) {
            for (std::size_t i = lesson_; i + 1 < NUM_TABLES; ++i)
                if (c.half(i) && c.both(i + 1)) return NEXT_STEP;
            return GO_ON;
        }
        if (c.other(sg_, lesson_)) return GO_ON;
        bool fullLessons = false;
        for (std::size_t i = 0; i < lesson_; ++i) {
            if (c.both(i)) fullLessons = true;
            else if (fullLessons && c.other(sg_, i)) return END_PASS;
        }
        return GO_ON;
    }

    // 9. Gap check: an earlier lesson needs the slot before the candidate taken.
    Outcome checkGaps() const {
        const Cells& c = cells_;
        if (lesson_ <= 1) return GO_ON;
        for (std::size_t i = 0; i + 1 < lesson_; ++i) {
            const bool gap = whole_ ? ((c.a(i) && !c.a(lesson_ - 1)) || (c.b(i) && !c.b(lesson_ - 1)))
                                    : (c.own(sg_, i) && !c.own(sg_, lesson_ - 1));
            if (gap) return END_PASS;
        }
        return GO_ON;
    }

    // 10. Placement: reserve, count down, write the row.
    void place() {
        const std::size_t l = lesson_;
        facts_.first.list()[l] = true;
        gen_.cabinetToReserved(cabinet_->Name)[l] = true;
        countDownLessons();
        const bool named = !subject_.Name.empty();
        cells_.mark(l, named && sg_ != SubgroupType::B, named && sg_ != SubgroupType::A);
        Row& row = table_.Table[l];
        if (!whole_) {
            row.Subject[index(sg_)] = subject_.Name;
            row.Teacher[index(sg_)] = subject_.Teacher;
            row.Cabinet[index(sg_)] = cabinet_->Name;
            return;
        }
        row.Subject = {subject_.Name, subject_.Name};
        row.Teacher = {subject_.Teacher, subject_.Teacher};
        row.Cabinet = {cabinet_->Name, cabinet_->Name};
        if (facts_.twoTeachers) {
            facts_.second.list()[l] = true;
            gen_.cabinetToReserved(cabinet2_->Name)[l] = true;
            row.Teacher[HALF_B] = subject_.Teacher2;
            row.Cabinet[HALF_B] = cabinet2_->Name;
        }
    }

    // 10.2 The subject's counts and the group's lessons of the day.
    void countDownLessons() {
        switch (sg_) {
            case SubgroupType::A:
                countDown(subject_.WeekLessons.A);
                countDown(subject_.Practice.A);
                ++countl_.A;
                break;
            case SubgroupType::B:
                countDown(subject_.WeekLessons.B);
                countDown(subject_.Practice.B);
                ++countl_.B;
                break;
            default:
                countDown(subject_.WeekLessons.A);
                countDown(subject_.WeekLessons.B);
                ++countl_.A;
                ++countl_.B;
                if (st_ == SubjectType::THEORETICAL) {
                    countDown(subject_.Theory);
                } else {
                    countDown(subject_.Practice.A);
                    countDown(subject_.Practice.B);
                }
        }
    }
};

void Generator::trial(SubgroupType sg, SubjectType st, const Group& group, Subject& subject, Schedule& table,
                      Subgroup& countl, const DayList* templt, TrialFacts& facts) {
    // With a template a second pass follows the first and sees all it did.
    Pass(*this, sg, st, group, subject, table, countl, templt, facts).run();
    if (templt != nullptr) Pass(*this, sg, st, group, subject, table, countl, templt, facts).run();
}

}  // namespace schedule
