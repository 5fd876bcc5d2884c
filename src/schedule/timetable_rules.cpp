// One lesson against the hard rules of a kept timetable.
#include "schedule/timetable_rules.hpp"

#include <algorithm>

namespace schedule {
namespace {

// Indexed by day number; index 0 is also the fallback where() uses for a day outside 0..6.
const char* const DAY_NAMES[] = {"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"};

// A whole-group part covers both halves; a half part covers only its own index, 0 for A and 1 for
// B.
bool covers(Half part, int h) { return part == Half::ALL || static_cast<int>(part) == h; }

}  // namespace

// A cabinet is a computer room when any teacher's entry for it says so; entries are OR-ed, so a
// false entry cannot undo a true one. The input and index are held by reference and must outlive
// the rules.
TimetableRules::TimetableRules(const WeekInput& input, const TimetableIndex& index) : in_(input), ix_(index) {
    for (const auto& [name, t] : in_.Teachers)
        for (const Cabinet& c : t.Cabinets) computerRoom_[c.Name] = computerRoom_[c.Name] || c.IsComputer;
}

// Days outside 0..6 are ignored and bits are OR-ed, so calls add up. Example: week 1 in a two-week
// timetable marks only w = 1; week -1, or any week in a one-week timetable, marks both.
void TimetableRules::addAway(const std::string& teacher, int week, int day, std::uint16_t slots) {
    if (day < 0 || day > 6) return;
    auto& off = extra_[teacher];
    for (int w = 0; w < 2; ++w)
        if (week < 0 || week == w || ix_.weeks() == 1)
            off[static_cast<std::size_t>(w)][static_cast<std::size_t>(day)] |= slots;
}

bool TimetableRules::away(std::string_view teacher, Slot at) const {
    // Pair p is bit p - 1 of an away mask: pair 3 tests bit 2, value 4.
    const auto slot = static_cast<std::size_t>(at.Pair - 1);
    // A one-week timetable repeats every week, so it must suit both.
    const int from = ix_.weeks() == 1 ? 0 : at.Week, to = ix_.weeks() == 1 ? 1 : at.Week;
    const Availability* a = availabilityOf(in_, teacher);
    auto e = extra_.find(teacher);
    for (int w = from; w <= to; ++w) {
        if (a != nullptr && a->away(w, at.Day, slot)) return true;
        if (e != extra_.end() && at.Day >= 0 && at.Day < 7 && slot < NUM_TABLES &&
            (e->second[static_cast<std::size_t>(w)][static_cast<std::size_t>(at.Day)] >> slot & 1u))
            return true;
    }
    return false;
}

bool TimetableRules::computerRoom(std::string_view cabinet) const {
    auto it = computerRoom_.find(cabinet);
    return it != computerRoom_.end() && it->second;
}

const std::vector<Cabinet>* TimetableRules::cabinetsOf(std::string_view teacher) const {
    auto t = in_.Teachers.find(teacher);
    return t == in_.Teachers.end() ? nullptr : &t->second.Cabinets;
}

bool TimetableRules::listed(std::string_view teacher, std::string_view cabinet) const {
    const std::vector<Cabinet>* cabs = cabinetsOf(teacher);
    return cabs != nullptr && std::any_of(cabs->begin(), cabs->end(), [&](const Cabinet& c) { return c.Name == cabinet; });
}

std::string TimetableRules::where(Slot at) const {
    std::string s = ix_.weeks() < 2 ? "" : at.Week == 0 ? "нечётная неделя, " : "чётная неделя, ";
    // A day outside 0..6 falls back to DAY_NAMES[0] instead of reading past the array.
    return s + DAY_NAMES[at.Day >= 0 && at.Day < 7 ? at.Day : 0] + ", пара " + std::to_string(at.Pair);
}

std::string TimetableRules::who(const std::string& group, Half part) {
    return part == Half::ALL ? group : group + " (подгруппа " + halfName(part) + ")";
}

std::vector<ComputerBreach> TimetableRules::computerBreaches(const std::string& group, const std::string& subject,
                                                             int week, bool original) const {
    std::vector<ComputerBreach> out;
    auto g = in_.Groups.find(group);
    if (g == in_.Groups.end()) return out;
    auto s = g->second.Subjects.find(subject);
    if (s == g->second.Subjects.end() || !s->second.IsComputer) return out;
    // A group over MAX_COUNT_WITHOUT_SUBGROUPS is split, and there a practical is a row where
    // exactly one half holds the subject.
    const bool split = g->second.Quantity > MAX_COUNT_WITHOUT_SUBGROUPS;
    std::uint64_t seen = 0;  // each week gives its theory first
    for (int d = 1; d <= 6; ++d)
        for (int p = 1; p <= static_cast<int>(NUM_TABLES); ++p) {
            const Slot at{week, d, p};
            const Row* row = original ? ix_.originalRow(group, at) : ix_.row(group, at);
            if (row == nullptr) continue;
            const bool a = row->Subject[0] == subject, b = row->Subject[1] == subject;
            if (!a && !b) continue;
            // In an unsplit group, rows holding the subject are counted in day, then pair order,
            // and the first Theory of them are theory. Example: Theory 2 with the subject at day 1
            // pair 2, day 2 pair 1 and day 3 pair 4: only the third is practical.
            const bool practical = split ? a != b : seen++ >= s->second.Theory;
            if (!practical) continue;
            for (int h = 0; h < 2; ++h) {
                const auto i = static_cast<std::size_t>(h);
                // Half B is skipped when half A holds the same subject in the same cabinet, so one
                // shared room is named once.
                if (row->Subject[i] != subject || (h == 1 && a && row->Cabinet[0] == row->Cabinet[1])) continue;
                if (!computerRoom(row->Cabinet[i])) out.push_back(ComputerBreach{at, h, row->Cabinet[i]});
            }
        }
    return out;
}

// A half's lesson whose teacher gives the other half a lesson of its own at the
// same time: one teacher in two rooms (the index counts only other groups).
const Row* TimetableRules::otherHalfTeacher(const Lesson& l) const {
    if (l.At.Part == Half::ALL || l.Teacher.empty()) return nullptr;
    const Row* r = ix_.row(l.At.Group, l.At.At);
    const std::size_t o = l.At.Part == Half::A ? HALF_B : HALF_A;
    return r != nullptr && !r->Subject[o].empty() && r->Teacher[o] == l.Teacher ? r : nullptr;
}

bool TimetableRules::fits(const Lesson& l) const {
    const Slot at = l.At.At;
    // The same tests as broken, returning at the first failure. The daily count includes the
    // lesson itself as it stands in the index, so only more than MAX_COUNT_LESSONS_IN_DAY fails.
    if (!usableSlot(at.Day, static_cast<std::size_t>(at.Pair - 1)) || ix_.teacherBusy(l.Teacher, l.At.Group, at) ||
        otherHalfTeacher(l) != nullptr ||
        ix_.cabinetBusy(l.Cabinet, l.At.Group, at) || (!l.Cabinet.empty() && !listed(l.Teacher, l.Cabinet)) ||
        away(l.Teacher, at))
        return false;
    for (int h = 0; h < 2; ++h)
        if (covers(l.At.Part, h) && ix_.lessonsOfHalf(l.At.Group, at, h) > static_cast<int>(MAX_COUNT_LESSONS_IN_DAY))
            return false;
    // Only a breach at this slot in a half the lesson covers counts; breaches elsewhere in the
    // week belong to other lessons.
    for (const ComputerBreach& b : computerBreaches(l.At.Group, l.Subject, at.Week))
        if (b.At == at && covers(l.At.Part, b.Half)) return false;
    return true;
}

std::vector<BrokenRule> TimetableRules::broken(const Lesson& l) const {
    std::vector<BrokenRule> out;
    const Slot at = l.At.At;
    const std::string whoText = who(l.At.Group, l.At.Part);
    if (!usableSlot(at.Day, static_cast<std::size_t>(at.Pair - 1)))
        out.push_back({"slots", "Пара " + std::to_string(at.Pair) + " не входит в учебные пары дня (" + where(at) + ")", "", false});
    for (const std::string& other : ix_.teacherElsewhere(l.Teacher, l.At.Group, at)) {
        std::string cabinet;
        // The cabinet shown is the one of the other group's half holding the teacher: half A when
        // its teacher matches, otherwise half B.
        if (const Row* r = ix_.row(other, at); r != nullptr)
            cabinet = r->Teacher[0] == l.Teacher ? r->Cabinet[0] : r->Cabinet[1];
        out.push_back({"teacher", l.Teacher + " в это время ведёт " + other + (cabinet.empty() ? "" : ", ауд. " + cabinet),
                       other, false});
    }
    if (const Row* r = otherHalfTeacher(l)) {
        const std::size_t o = l.At.Part == Half::A ? HALF_B : HALF_A;
        out.push_back({"teacher", l.Teacher + " в это время ведёт " + who(l.At.Group, o == HALF_A ? Half::A : Half::B) +
                                      (r->Cabinet[o].empty() ? "" : ", ауд. " + r->Cabinet[o]),
                       l.At.Group, false});
    }
    for (const std::string& other : ix_.cabinetElsewhere(l.Cabinet, l.At.Group, at)) {
        std::string teacher;
        if (const Row* r = ix_.row(other, at); r != nullptr)
            teacher = r->Cabinet[0] == l.Cabinet ? r->Teacher[0] : r->Teacher[1];
        out.push_back({"cabinet", "Ауд. " + l.Cabinet + " в это время занята: " + other + (teacher.empty() ? "" : ", " + teacher),
                       other, false});
    }
    // The only rule marked Unlisted; a lesson without a cabinet is not checked against the list.
    if (!l.Cabinet.empty() && !listed(l.Teacher, l.Cabinet))
        out.push_back({"cabinet", "Ауд. " + l.Cabinet + " нет в списке аудиторий преподавателя " + l.Teacher, "", true});
    if (away(l.Teacher, at))
        out.push_back({"availability", l.Teacher + " в это время недоступен (" + where(at) + ")", "", false});
    for (int h = 0; h < 2; ++h) {
        if (!covers(l.At.Part, h)) continue;
        const int n = ix_.lessonsOfHalf(l.At.Group, at, h);
        if (n <= static_cast<int>(MAX_COUNT_LESSONS_IN_DAY)) continue;
        out.push_back({"daily-limit", "У " + whoText + " в этот день больше " + std::to_string(MAX_COUNT_LESSONS_IN_DAY) +
                                          " занятий: " + std::to_string(n) + " (" + where(at) + ")",
                       "", false});
        break;  // a whole-group lesson is named once
    }
    // At most one computer conflict is named per lesson, as with the daily limit.
    for (const ComputerBreach& b : computerBreaches(l.At.Group, l.Subject, at.Week))
        if (b.At == at && covers(l.At.Part, b.Half)) {
            out.push_back({"computer", "Практика за компьютерами «" + l.Subject + "» у " + whoText +
                                           " в аудитории без компьютеров " + b.Cabinet,
                           "", false});
            break;
        }
    return out;
}

}  // namespace schedule
