// The quality report. Everything here is computed from the input and the day
// tables as they stand; no generator's predicate or state is used.
#include "schedule/report.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace schedule {
namespace {

constexpr int WORKING_DAYS = 6;
// Day 0 is Sunday, so the odd week uses indices 1..6 and the even week 8..13; indices 0 and 7 are
// never working days.
constexpr int MAX_DAYS = 14;                                     // two weeks, day index = week * 7 + day
constexpr std::uint64_t PER_DAY = 3;                             // lessons of one half a day
constexpr std::uint64_t HALF_WEEK = PER_DAY * WORKING_DAYS;      // 18
constexpr std::uint64_t WEEK_SLOTS = 4 * 7 + 2 * 9;              // usable slots of a week: 46

// Indexed by day index % 7, so entry 0 is Sunday; DAY_IN and DAY_SHORT follow the same order.
const char* const DAY_NAMES[] = {"воскресенье", "понедельник", "вторник", "среда",
                                 "четверг",     "пятница",     "суббота"};
const char* const DAY_IN[] = {"в воскресенье", "в понедельник", "во вторник", "в среду",
                              "в четверг",     "в пятницу",     "в субботу"};
const char* const DAY_SHORT[] = {"вс", "пн", "вт", "ср", "чт", "пт", "сб"};

std::string quoted(const std::string& s) { return "«" + s + "»"; }
std::string lessonNo(std::size_t slot) { return std::to_string(slot + 1); }  // shown from 1

// A lesson of one group's row as seen by a teacher or a cabinet: which halves it holds.
struct Holder {
    // row points into the week data given to Builder and is the identity compared against `except`
    // in teacherFree and cabinetFree; the weeks must outlive every Holder.
    std::string group, subject;
    int day = 0;
    std::size_t slot = 0;
    bool halfA = false, halfB = false;
    const Row* row = nullptr;
};
using SlotHolders = std::array<std::array<std::vector<Holder>, NUM_TABLES>, MAX_DAYS>;

// One group's rows per day index (nullptr: no record that day).
using GroupRows = std::array<const Schedule*, MAX_DAYS>;

// A missing record, or a slot past the end of its table, counts as free, so callers may pass
// nullptr for a day with no record.
bool occupied(const Schedule* rec, std::size_t slot, int half) {
    return rec != nullptr && slot < rec->Table.size() && !rec->Table[slot].Subject[half].empty();
}

// Gives 0 for a null record, so a group without a record that day counts as having room.
std::uint64_t countHalf(const Schedule* rec, int half) {
    std::uint64_t n = 0;
    for (std::size_t s = 0; s < NUM_TABLES; ++s) n += occupied(rec, s, half);
    return n;
}

// Free usable slots between the first and the last of the given slots of a day.
std::uint64_t windowsOf(int day, const std::array<bool, NUM_TABLES>& busy) {
    // Example: busy at slots 1 and 4 with slots 2 and 3 free and usable gives 2. With nothing
    // busy, first stays -1 and the second loop never runs, giving 0.
    int first = -1, last = -1;
    for (int s = 0; s < static_cast<int>(NUM_TABLES); ++s)
        if (busy[static_cast<std::size_t>(s)]) {
            if (first < 0) first = s;
            last = s;
        }
    std::uint64_t w = 0;
    for (int s = first + 1; first >= 0 && s < last; ++s)
        if (!busy[static_cast<std::size_t>(s)] && usableSlot(day, static_cast<std::size_t>(s))) ++w;
    return w;
}

// The units one subject asks of the week.
struct Demand {
    std::uint64_t whole = 0;  // whole-group units (theory, or all of them when not split)
    std::uint64_t half = 0;   // practical units of each half of a split group
};
// Theory is filled first, then practice up to the larger half's count. Example: week 5, Theory 2,
// Practice A 3, B 2 gives t 2 and p min(3, 3) = 3, so split yields {2, 3} and unsplit {5, 0}. With
// week 1 and Theory 2, t is 1 and p is 0.
Demand demandOf(const Subject& s, std::uint64_t week, bool split) {
    const std::uint64_t t = std::min(week, s.Theory);
    const std::uint64_t p = std::min(week - t, std::max(s.Practice.A, s.Practice.B));
    return split ? Demand{t, p} : Demand{t + p, 0};
}

class Builder {
public:
    // Only the first two weeks are read, and an empty list is treated as one week. days_ is 7 or
    // 14. Both references must outlive the builder.
    Builder(const WeekInput& in, const std::vector<Week>& weeks)
        : in_(in), weeks_(weeks), nweeks_(weeks.size() >= 2 ? 2 : 1), days_(7 * nweeks_) {}

    // The order is required. index fills the group, teacher and cabinet maps that every later step
    // reads. lines fills r_.Lines and lineWeeks_. bound keys impossible_ by addresses inside
    // r_.Lines and fills the demand maps that reasons and explain use. No step after lines may add
    // to r_.Lines.
    Report build() {
        r_.Weeks = nweeks_;
        index();
        lines();
        bound();
        violations();
        windows();
        reasons();
        r_.Hours = hoursOf(in_, weeks_);
        for (const HoursLine& h : r_.Hours) {
            r_.PlanHours += h.Plan;
            r_.DeliveredHours += h.Delivered;
            r_.HoursDifference += h.Difference;
        }
        r_.DayShape = shapeOf(weeks_);
        // r_ is moved out, so build is meant to be called once per builder.
        return std::move(r_);
    }

private:
    const WeekInput& in_;
    const std::vector<Week>& weeks_;
    const int nweeks_, days_;
    Report r_;
    // Runs in parallel with r_.Lines: element i holds the odd and even units asked by line i.
    std::vector<std::array<std::uint64_t, 2>> lineWeeks_;  // per line: units asked of each week
    std::map<std::string, GroupRows, std::less<>> groups_;
    std::map<std::string, SlotHolders, std::less<>> teachers_, cabinets_;
    // A cabinet counts as a computer room if any teacher lists it as one, even if other teachers
    // list it as ordinary.
    std::map<std::string, bool, std::less<>> computerRoom_;
    // Lines that no placement can fill, with the reason; and the week's over-asked halves and teachers.
    std::map<const ReportLine*, std::pair<std::string, std::uint64_t>> impossible_;  // why, units
    std::map<std::pair<std::string, std::string>, std::uint64_t> halfDemand_;  // (group, half) -> lessons
    std::map<std::string, std::uint64_t, std::less<>> teacherDemand_;

    // Groups above MAX_COUNT_WITHOUT_SUBGROUPS are taught in halves A and B; all others are
    // checked as one group.
    static bool isSplit(const Group& g) { return g.Quantity > MAX_COUNT_WITHOUT_SUBGROUPS; }

    // Working days by index: 1-6, and 8-13 for the even week.
    bool working(int dd) const { return dd % 7 != 0 && dd < days_; }
    // The teacher is away at the slot of the day index (a single week: in either week).
    bool away(const std::string& teacher, int dd, std::size_t s) const {
        // A teacher without an availability entry is never away.
        const Availability* a = availabilityOf(in_, teacher);
        if (a == nullptr) return false;
        if (nweeks_ == 1) return a->away(0, dd % 7, s) || a->away(1, dd % 7, s);
        return a->away(dd / 7, dd % 7, s);
    }
    // Day names with their week when the report covers two.
    std::string weekOf(int dd) const {
        // With a single week, day texts carry no week name.
        if (nweeks_ == 1) return "";
        return dd / 7 == 0 ? "нечётная неделя, " : "чётная неделя, ";
    }
    std::string shortDay(int dd) const {
        return std::string(nweeks_ == 1 ? "" : dd / 7 == 0 ? "неч. " : "чёт. ") + DAY_SHORT[dd % 7];
    }
    std::string dayIn(int dd) const {
        return std::string(DAY_IN[dd % 7]) + (nweeks_ == 1 ? "" : dd / 7 == 0 ? " нечётной недели" : " чётной недели");
    }
    std::string where(int dd, std::size_t s) const {
        return weekOf(dd) + DAY_NAMES[dd % 7] + ", пара " + lessonNo(s);
    }
    const char* perWeekText() const { return nweeks_ == 1 ? " в неделю" : " за две недели"; }

    // Cabinets are indexed first, then every row of every day up to days_. If a group has two
    // records on one day, only the first is kept in groups_, but both still feed the teacher and
    // cabinet maps.
    void index() {
        for (const auto& [name, t] : in_.Teachers)
            for (const Cabinet& c : t.Cabinets) computerRoom_[c.Name] = computerRoom_[c.Name] || c.IsComputer;
        for (int dd = 0; dd < days_; ++dd) {
            const std::size_t w = static_cast<std::size_t>(dd / 7), d = static_cast<std::size_t>(dd % 7);
            if (w >= weeks_.size() || d >= weeks_[w].size()) continue;
            for (const Schedule& rec : weeks_[w][d]) {
                GroupRows& rows = groups_[rec.Group];
                if (rows[static_cast<std::size_t>(dd)] == nullptr) rows[static_cast<std::size_t>(dd)] = &rec;
                for (std::size_t s = 0; s < NUM_TABLES && s < rec.Table.size(); ++s) {
                    const Row& row = rec.Table[s];
                    hold(teachers_, row.Teacher, rec, row, dd, s);
                    hold(cabinets_, row.Cabinet, rec, row, dd, s);
                }
            }
        }
    }

    // Records which teacher (or cabinet) each occupied half of a row holds; the
    // same name in both halves of a row is one lesson.
    void hold(std::map<std::string, SlotHolders, std::less<>>& map, const std::array<std::string, 2>& names,
              const Schedule& rec, const Row& row, int d, std::size_t s) {
        // Example: a row with the same teacher and subjects in both halves gives one Holder with
        // halfA and halfB set. The half-0 Holder was pushed last into that same vector, so back()
        // is that Holder.
        for (int h = 0; h < 2; ++h) {
            if (row.Subject[h].empty() || names[h].empty()) continue;
            if (h == 1 && !row.Subject[0].empty() && names[0] == names[1]) {
                map[names[1]][d][s].back().halfB = true;
                continue;
            }
            Holder x{rec.Group, row.Subject[h], d, s, h == 0, h == 1, &row};
            map[names[h]][static_cast<std::size_t>(d)][s].push_back(std::move(x));
        }
    }

    using GroupRowsList = std::vector<Schedule>;
    // The day list of a day index, or an empty one.
    const GroupRowsList& recordsOf(int dd) const {
        // Day indices beyond the given weeks get this shared empty list instead of an out-of-range
        // access.
        static const GroupRowsList none;
        const std::size_t w = static_cast<std::size_t>(dd / 7), d = static_cast<std::size_t>(dd % 7);
        return w < weeks_.size() && d < weeks_[w].size() ? weeks_[w][d] : none;
    }

    // Returns nullptr for a group with no rows at all, as well as for a day without a record.
    const Schedule* recordOf(const std::string& group, int d) const {
        auto it = groups_.find(group);
        return it == groups_.end() ? nullptr : it->second[static_cast<std::size_t>(d)];
    }

    // Lessons of the subject in the group's week: whole-group rows and rows of one half only.
    std::array<std::uint64_t, 3> placedOf(const std::string& group, const std::string& subject) const {
        // Example: subject in both halves counts as whole; subject only in A counts under A; a row
        // with another subject in the other half still counts for its own half.
        std::array<std::uint64_t, 3> n{};  // whole, A only, B only
        for (int d = 0; d < days_; ++d) {
            const Schedule* rec = recordOf(group, d);
            if (rec == nullptr) continue;
            for (std::size_t s = 0; s < NUM_TABLES && s < rec->Table.size(); ++s) {
                const Row& row = rec->Table[s];
                const bool a = row.Subject[0] == subject, b = row.Subject[1] == subject;
                if (a && b) ++n[0];
                else if (a) ++n[1];
                else if (b) ++n[2];
            }
        }
        return n;
    }

    // The line's units placed in one week of the cycle.
    std::uint64_t placedInWeek(const ReportLine& l, int w) const {
        // An unsplit group counts any row that holds the subject. For a split group, a whole line
        // needs both halves and a half line needs that half alone.
        const bool split = isSplit(groupOf(l));
        std::uint64_t n = 0;
        for (int d = w * 7; d < w * 7 + 7; ++d) {
            const Schedule* rec = recordOf(l.Group, d);
            for (std::size_t s = 0; rec != nullptr && s < NUM_TABLES && s < rec->Table.size(); ++s) {
                const Row& row = rec->Table[s];
                const bool a = row.Subject[0] == l.Subject, b = row.Subject[1] == l.Subject;
                if (!split) n += a || b;
                else if (l.Half.empty()) n += a && b;
                else n += l.Half == "A" ? a && !b : b && !a;
            }
        }
        return n;
    }

    // Makes one line per group, subject and half with a nonzero demand. Placed counts come from
    // all days of the cycle.
    void lines() {
        for (const auto& [gname, g] : in_.Groups) {
            const bool split = isSplit(g);
            for (const auto& [sname, s] : g.Subjects) {
                const std::vector<std::uint64_t> counts = lessonsPerWeek(in_, gname, s, nweeks_);
                Demand need[2] = {};
                // With a single week, need[1] stays zero, so the even column of every line is 0.
                for (std::size_t w = 0; w < counts.size(); ++w) need[w] = demandOf(s, counts[w], split);
                const auto got = placedOf(gname, sname);
                auto add = [&](const char* half, std::uint64_t odd, std::uint64_t even, std::uint64_t placed) {
                    const std::uint64_t required = odd + even;
                    // Lines that ask nothing are skipped. This keeps r_.Lines and lineWeeks_ the
                    // same length, since both are pushed together below.
                    if (required == 0) return;
                    // Surplus lessons are capped so that Required - Placed cannot wrap around the
                    // unsigned type.
                    placed = std::min(placed, required);
                    r_.Lines.push_back(ReportLine{gname, sname, half, required, placed, required - placed});
                    lineWeeks_.push_back({odd, even});
                };
                if (split) {
                    add("", need[0].whole, need[1].whole, got[0]);
                    add("A", need[0].half, need[1].half, got[1]);
                    add("B", need[0].half, need[1].half, got[2]);
                } else {
                    // An unsplit group counts rows of either kind toward its one line.
                    add("", need[0].whole, need[1].whole, got[0] + got[1] + got[2]);
                }
            }
        }
        // A std::set gives GroupsAffected sorted and without duplicates.
        std::set<std::string> affected;
        for (const ReportLine& l : r_.Lines) {
            r_.Required += l.Required;
            r_.Placed += l.Placed;
            r_.Unplaced += l.Unplaced;
            if (l.Unplaced > 0) affected.insert(l.Group);
        }
        r_.GroupsAffected.assign(affected.begin(), affected.end());
    }

    // Assumes the group and subject exist in the input; every line comes from in_.Groups, so they
    // do.
    const Subject& subjectOf(const ReportLine& l) const {
        return in_.Groups.find(l.Group)->second.Subjects.find(l.Subject)->second;
    }
    const Group& groupOf(const ReportLine& l) const { return in_.Groups.find(l.Group)->second; }

    // The teachers a unit of the line needs: a split group's whole-group double
    // lesson needs both.
    std::vector<std::string> teachersOf(const ReportLine& l) const {
        // A half line names only the subject's main teacher. A whole line of a split group adds
        // Teacher2 when it is set and differs.
        const Subject& s = subjectOf(l);
        std::vector<std::string> t{s.Teacher};
        if (l.Half.empty() && isSplit(groupOf(l)) && !s.Teacher2.empty() && s.Teacher2 != s.Teacher)
            t.push_back(s.Teacher2);
        return t;
    }
    // The line's theory units over the weeks.
    std::uint64_t theoryUnits(const ReportLine& l) const {
        // Sums min(count, Theory) over each week's count. Example: counts 3 and 2 with Theory 2
        // give 4.
        const Subject& s = subjectOf(l);
        std::uint64_t t = 0;
        for (std::uint64_t c : lessonsPerWeek(in_, l.Group, s, nweeks_)) t += std::min(c, s.Theory);
        return t;
    }

    // Whether the line's missing units are computer practicals.
    bool needsComputer(const ReportLine& l) const {
        // Half lines of a computer subject are always practicals. The whole line of a split group
        // is theory, so it never is. An unsplit line is a practical only when it asks more than
        // its theory.
        const Subject& s = subjectOf(l);
        if (!s.IsComputer) return false;
        if (!l.Half.empty()) return true;
        if (isSplit(groupOf(l))) return false;
        return l.Required > theoryUnits(l);  // the last units are practice
    }

    // The units of the line that are computer practicals.
    std::uint64_t practiceUnits(const ReportLine& l) const {
        // Example: an unsplit line with Required 5 and theory 2 has 3 practice units. A half line
        // counts all of its units.
        if (!l.Half.empty()) return l.Required;
        return l.Required - std::min(l.Required, theoryUnits(l));
    }

    std::string whoOf(const ReportLine& l) const {
        std::string who = "группы " + quoted(l.Group);
        if (!l.Half.empty()) who += " (подгруппа " + l.Half + ")";
        return who;
    }

    // Finds units no placement can reach. For each line, the first failing check over its teachers
    // wins: blocked, unknown, no cabinet, then no computer cabinet for practicals. Only the
    // practice units are lost in that last case. Whatever remains feeds the half and teacher
    // demand totals used below and by explain.
    void bound() {
        // Units no cabinet or teacher can ever take.
        std::map<std::pair<std::string, std::string>, std::uint64_t> lost;  // (kind, teacher) -> units
        for (const ReportLine& l : r_.Lines) {
            std::string why, kind, name;
            std::uint64_t units = l.Required;
            for (const std::string& t : teachersOf(l)) {
                auto teacher = in_.Teachers.find(t);
                if (in_.Blocked.count(t)) {
                    kind = "teacher_blocked", name = t;
                    why = "преподаватель " + quoted(t) + " заблокирован: ему не ставят занятий";
                } else if (teacher == in_.Teachers.end()) {
                    kind = "teacher_unknown", name = t;
                    why = "преподавателя " + quoted(t) + " нет в списке преподавателей";
                } else if (teacher->second.Cabinets.empty()) {
                    kind = "no_cabinet", name = t;
                    why = "у преподавателя " + quoted(t) + " нет ни одного кабинета";
                } else if (needsComputer(l) &&
                           std::none_of(teacher->second.Cabinets.begin(), teacher->second.Cabinets.end(),
                                        [](const Cabinet& c) { return c.IsComputer; })) {
                    kind = "no_computer_cabinet", name = t;
                    why = "это практика за компьютерами, а у преподавателя " + quoted(t) +
                          " нет компьютерного кабинета";
                    units = practiceUnits(l);
                }
                // Stops at the first teacher with a reason, so a second teacher's problem is not
                // reported for the same line.
                if (!why.empty()) break;
            }
            if (!why.empty()) {
                impossible_[&l] = {why, units};
                lost[{kind, name}] += units;
                r_.Unplaceable += units;
            } else {
                // With no reason the whole line stays placeable, so rest becomes Required.
                units = 0;
            }
            // What the rest asks of the group's halves and of the teachers.
            const std::uint64_t rest = l.Required - units;
            // A whole lesson of a split group takes a slot from both halves, so its rest is added
            // to A and to B.
            const bool split = isSplit(groupOf(l));
            if (!split) halfDemand_[{l.Group, ""}] += rest;
            else if (l.Half.empty()) halfDemand_[{l.Group, "A"}] += rest, halfDemand_[{l.Group, "B"}] += rest;
            else halfDemand_[{l.Group, l.Half}] += rest;
            for (const std::string& t : teachersOf(l)) teacherDemand_[t] += rest;
        }
        for (const auto& [key, units] : lost) {
            std::string text = key.first == "teacher_blocked"  ? "заблокирован"
                               : key.first == "teacher_unknown" ? "нет в списке преподавателей"
                               : key.first == "no_cabinet"      ? "нет ни одного кабинета"
                                                                : "нет компьютерного кабинета для практики";
            r_.Bound.push_back(BoundLine{key.first, key.second, units, "Преподаватель " + quoted(key.second) + ": " + text});
        }
        // Over-asked halves: dropping a whole-group unit relieves both halves at once.
        std::uint64_t halves = 0, teachers = 0, computer = 0;
        const std::uint64_t halfWeeks = HALF_WEEK * static_cast<std::uint64_t>(nweeks_);
        const std::uint64_t slotWeeks = WEEK_SLOTS * static_cast<std::uint64_t>(nweeks_);
        std::map<std::string, std::uint64_t> groupExcess;
        for (const auto& [key, n] : halfDemand_)
            if (n > halfWeeks) groupExcess[key.first] = std::max(groupExcess[key.first], n - halfWeeks);
        for (const auto& [g, e] : groupExcess) {
            halves += e;
            r_.Bound.push_back(BoundLine{"half_over_week", g, e,
                                         "Группе " + quoted(g) + " нужно больше " + std::to_string(halfWeeks) +
                                             " занятий" + perWeekText() + " (3 в день × 6 дней) на " + std::to_string(e)});
        }
        for (const auto& [t, n] : teacherDemand_) {
            if (n <= slotWeeks) continue;
            teachers += n - slotWeeks;
            r_.Bound.push_back(BoundLine{"teacher_over_week", t, n - slotWeeks,
                                         "Преподавателю " + quoted(t) + " назначено " + std::to_string(n) +
                                             " занятий, а" + (nweeks_ == 1 ? " в неделе " : " в двух неделях ") +
                                             std::to_string(slotWeeks) + " пар"});
        }
        teachers += availabilityBound();
        // Computer practicals against the computer rooms' usable slots.
        std::uint64_t demand = 0;
        for (const ReportLine& l : r_.Lines)
            if (!impossible_.count(&l) && needsComputer(l)) demand += practiceUnits(l);
        std::uint64_t rooms = 0;
        // Counts distinct cabinet names marked as computer rooms, each giving slotWeeks places.
        for (const auto& [name, isComputer] : computerRoom_) rooms += isComputer;
        if (demand > rooms * slotWeeks) {
            computer = demand - rooms * slotWeeks;
            r_.Bound.push_back(BoundLine{"computer_over_week", "", computer,
                                         "Практик за компьютерами " + std::to_string(demand) +
                                             ", а у компьютерных кабинетов " + std::to_string(rooms * slotWeeks) + " пар" +
                                             perWeekText()});
        }
        // The three excesses may involve the same lessons, so only the largest is added. The total
        // is then capped at Required so Placeable cannot wrap.
        r_.Unplaceable += std::max({halves, teachers, computer});
        r_.Unplaceable = std::min(r_.Unplaceable, r_.Required);
        r_.Placeable = r_.Required - r_.Unplaceable;
    }

    // Teachers with more lessons in a week than slots they can teach in it:
    // "Иванов И.И.: 18 пар в неделю, доступно 16". Returns the units over.
    std::uint64_t availabilityBound() {
        // Skips teachers whose availability entry is empty. For each week, need sums lineWeeks_ of
        // every still-placeable line that names the teacher, and free counts the usable
        // Monday-to-Saturday slots the teacher is not away. With one week, away() blocks a slot
        // missing in either week.
        std::uint64_t over = 0;
        for (const auto& [t, a] : in_.Unavailable) {
            if (a.empty()) continue;
            for (int w = 0; w < nweeks_; ++w) {
                std::uint64_t need = 0;
                for (std::size_t i = 0; i < r_.Lines.size(); ++i) {
                    const ReportLine& l = r_.Lines[i];
                    if (impossible_.count(&l)) continue;
                    const auto ts = teachersOf(l);
                    if (std::find(ts.begin(), ts.end(), t) != ts.end()) need += lineWeeks_[i][static_cast<std::size_t>(w)];
                }
                std::uint64_t free = 0;
                for (int d = 1; d < 7; ++d)
                    for (std::size_t s = 0; s < NUM_TABLES; ++s) free += usableSlot(d, s) && !away(t, w * 7 + d, s);
                if (need <= free) continue;
                over += need - free;
                const char* week = nweeks_ == 1 ? " в неделю" : w == 0 ? " в нечётную неделю" : " в чётную неделю";
                r_.Bound.push_back(BoundLine{"teacher_unavailable", t, need - free,
                                             t + ": " + std::to_string(need) + " пар" + week + ", доступно " +
                                                 std::to_string(free)});
            }
        }
        return over;
    }

    void violate(const char* kind, int d, int s, std::string group, std::string half, std::string teacher,
                 std::string cabinet, std::string text) {
        r_.Violations.push_back(Violation{kind, d, s, std::move(group), std::move(half), std::move(teacher),
                                          std::move(cabinet), std::move(text)});
    }

    void violations() {
        // Double bookings.
        for (auto* map : {&teachers_, &cabinets_}) {
            // The same loop serves teachers and cabinets; availability applies only to teachers.
            const bool teacher = map == &teachers_;
            for (const auto& [name, days] : *map)
                for (int d = 0; d < days_; ++d)
                    for (std::size_t s = 0; s < NUM_TABLES; ++s) {
                        const auto& hs = days[static_cast<std::size_t>(d)][s];
                        if (hs.empty()) continue;
                        std::string who;
                        for (const Holder& h : hs) who += (who.empty() ? "" : ", ") + quoted(h.group) + " " + quoted(h.subject);
                        // Availability is checked even when the slot has a single holder.
                        if (teacher && away(name, d, s))
                            violate("teacher_unavailable", d, static_cast<int>(s), "", "", name, "",
                                    "Преподаватель " + quoted(name) + " недоступен (" + where(d, s) + "), а у него занятие: " + who);
                        // Both halves of one row under the same name form one Holder, so a
                        // whole-group lesson is not reported as a double booking.
                        if (hs.size() < 2) continue;
                        violate(teacher ? "teacher_double_booking" : "cabinet_double_booking", d, static_cast<int>(s), "",
                                "", teacher ? name : "", teacher ? "" : name,
                                (teacher ? "Преподаватель " : "Кабинет ") + quoted(name) + " занят дважды (" +
                                    where(d, s) + "): " + who);
                    }
        }
        for (int d = 0; d < days_; ++d) {
            const GroupRowsList& recs = recordsOf(d);
            for (const Schedule& rec : recs) {
                auto g = in_.Groups.find(rec.Group);
                for (std::size_t s = 0; s < NUM_TABLES && s < rec.Table.size(); ++s) {
                    const Row& row = rec.Table[s];
                    // Reported once per row, whichever half holds the lesson.
                    const bool any = !row.Subject[0].empty() || !row.Subject[1].empty();
                    if (any && !usableSlot(d % 7, s))
                        violate("outside_usable_slots", d, static_cast<int>(s), rec.Group, "", "", "",
                                "Занятие группы " + quoted(rec.Group) + " вне учебных пар дня: " + where(d, s));
                    for (int h = 0; h < 2; ++h) {
                        if (row.Subject[h].empty()) continue;
                        // When both halves share subject, teacher and cabinet, only half A is
                        // checked.
                        if (h == 1 && row.Subject[0] == row.Subject[1] && row.Teacher[0] == row.Teacher[1] &&
                            row.Cabinet[0] == row.Cabinet[1])
                            continue;  // a whole-group lesson is checked once
                        auto t = in_.Teachers.find(row.Teacher[h]);
                        // A teacher missing from the input counts as not having the cabinet.
                        const bool listed = t != in_.Teachers.end() &&
                                            std::any_of(t->second.Cabinets.begin(), t->second.Cabinets.end(),
                                                        [&](const Cabinet& c) { return c.Name == row.Cabinet[h]; });
                        if (!listed)
                            violate("cabinet_not_of_teacher", d, static_cast<int>(s), rec.Group, h ? "B" : "A",
                                    row.Teacher[h], row.Cabinet[h],
                                    "Кабинета " + quoted(row.Cabinet[h]) + " нет в списке преподавателя " +
                                        quoted(row.Teacher[h]) + " (" + where(d, s) + ", группа " + quoted(rec.Group) + ")");
                    }
                }
                for (int h = 0; h < 2; ++h) {
                    const std::uint64_t n = countHalf(&rec, h);
                    // For a known unsplit group whose B count equals its A count, the B report is
                    // skipped so that one day is not reported twice.
                    if (n > PER_DAY && !(h == 1 && g != in_.Groups.end() && !isSplit(g->second) && countHalf(&rec, 0) == n))
                        violate("more_than_3_lessons_a_day", d, -1, rec.Group, h ? "B" : "A", "", "",
                                "У группы " + quoted(rec.Group) + " (половина " + (h ? "B" : "A") + ") " +
                                    std::to_string(n) + " занятий " + dayIn(d));
                }
            }
        }
        computerPracticals();
        // Counts follow the order of kViolationKinds; a kind not in that list is stored in
        // Violations but not counted.
        r_.ViolationCounts.assign(std::size(kViolationKinds), 0);
        for (const Violation& v : r_.Violations)
            for (std::size_t k = 0; k < std::size(kViolationKinds); ++k)
                if (v.Kind == kViolationKinds[k]) ++r_.ViolationCounts[k];
    }

    // A practical lesson is a half's own lesson in a split group, or, in a group
    // that is not split, a lesson after the subject's theory is used up.
    void computerPracticals() {
        // For split groups, a row is a practical when exactly one half holds the subject. For
        // unsplit groups, rows are walked in day and slot order, and the first Theory occurrences
        // of each week are theory. Example: with Theory 2, the third occurrence onward is a
        // practical.
        for (const auto& [gname, g] : in_.Groups) {
            const bool split = isSplit(g);
            for (const auto& [sname, s] : g.Subjects) {
                if (!s.IsComputer) continue;
                std::uint64_t seen = 0;
                for (int d = 0; d < days_; ++d) {
                    if (d % 7 == 0) seen = 0;  // each week gives its theory first
                    const Schedule* rec = recordOf(gname, d);
                    for (std::size_t i = 0; rec != nullptr && i < NUM_TABLES && i < rec->Table.size(); ++i) {
                        const Row& row = rec->Table[i];
                        const bool a = row.Subject[0] == sname, b = row.Subject[1] == sname;
                        if (!a && !b) continue;
                        bool practical;
                        if (split) practical = a != b;
                        else practical = seen++ >= s.Theory;
                        if (!practical) continue;
                        for (int h = 0; h < 2; ++h) {
                            // When both halves hold the subject in one cabinet, only half A is
                            // checked, so a shared room is reported once.
                            if (row.Subject[h] != sname || (h == 1 && a && row.Cabinet[0] == row.Cabinet[1])) continue;
                            auto c = computerRoom_.find(row.Cabinet[h]);
                            // A cabinet no teacher lists is absent from computerRoom_ and so is
                            // reported.
                            if (c != computerRoom_.end() && c->second) continue;
                            violate("computer_practical_outside_computer_room", d, static_cast<int>(i), gname,
                                    split ? (h ? "B" : "A") : "", row.Teacher[h], row.Cabinet[h],
                                    "Практика за компьютерами " + quoted(sname) + " группы " + quoted(gname) +
                                        " в кабинете без компьютеров " + quoted(row.Cabinet[h]) + " (" + where(d, i) + ")");
                        }
                    }
                }
            }
        }
    }

    // Counts windows for each half of a split group, and for an unsplit group over both halves
    // together. Groups missing from the input are treated as unsplit. Sundays and days past the
    // cycle are skipped.
    void windows() {
        for (const auto& [gname, rows] : groups_) {
            auto g = in_.Groups.find(gname);
            const bool split = g != in_.Groups.end() && isSplit(g->second);
            for (int h = 0; h < (split ? 2 : 1); ++h) {
                std::uint64_t w = 0;
                for (int d = 1; d < days_; ++d) {
                    if (!working(d)) continue;
                    std::array<bool, NUM_TABLES> busy{};
                    for (std::size_t s = 0; s < NUM_TABLES; ++s)
                        busy[s] = split ? occupied(rows[static_cast<std::size_t>(d)], s, h)
                                        : occupied(rows[static_cast<std::size_t>(d)], s, 0) ||
                                              occupied(rows[static_cast<std::size_t>(d)], s, 1);
                    w += windowsOf(d % 7, busy);
                }
                r_.GroupWindows.push_back(WindowLine{gname, split ? (h ? "B" : "A") : "", w});
                r_.GroupWindowsTotal += w;
            }
        }
        for (const auto& [tname, days] : teachers_) {
            std::uint64_t w = 0;
            for (int d = 1; d < days_; ++d) {
                if (!working(d)) continue;
                std::array<bool, NUM_TABLES> busy{};
                for (std::size_t s = 0; s < NUM_TABLES; ++s) busy[s] = !days[static_cast<std::size_t>(d)][s].empty();
                w += windowsOf(d % 7, busy);
            }
            r_.TeacherWindows.push_back(WindowLine{tname, "", w});
            r_.TeacherWindowsTotal += w;
            // The strict comparison keeps the first teacher in name order among equals, and leaves
            // WorstTeacher unset when no teacher has a window.
            if (w > r_.WorstTeacher.Windows) r_.WorstTeacher = WindowLine{tname, "", w};
        }
    }

    // --- why a unit is missing, from the week as it stands ---

    struct Candidate {
        int day;
        std::size_t slot;
    };

    // True when none of the listed halves has a lesson at the slot.
    bool halfFree(const std::string& group, int d, std::size_t s, const std::vector<int>& halves) const {
        const Schedule* rec = recordOf(group, d);
        for (int h : halves)
            if (occupied(rec, s, h)) return false;
        return true;
    }

    // Whether the half's lessons of the day stay next to each other with `add`
    // taken and `drop` given up.
    bool staysJoined(const Schedule* rec, int h, std::size_t add, int drop) const {
        // Slot indices are 0-based. Example: lessons at 1 and 2, add 3 gives span 3 and count 3,
        // so they stay joined; add 5 gives span 5 and count 3, so they do not. Passing -1 as drop
        // gives up nothing.
        int first = -1, last = -1, n = 0;
        for (int s = 0; s < static_cast<int>(NUM_TABLES); ++s) {
            bool busy = (occupied(rec, static_cast<std::size_t>(s), h) && s != drop) || s == static_cast<int>(add);
            if (!busy) continue;
            if (first < 0) first = s;
            last = s;
            ++n;
        }
        return n == 0 || last - first + 1 == n;
    }

    const std::vector<Holder>& holders(const std::map<std::string, SlotHolders, std::less<>>& map,
                                       const std::string& name, int d, std::size_t s) const {
        // A name not in the map has no holders anywhere, so it reads as free.
        static const std::vector<Holder> none;
        auto it = map.find(name);
        return it == map.end() ? none : it->second[static_cast<std::size_t>(d)][s];
    }

    // The teacher's usable cabinets free at the slot, ignoring the lesson `except`.
    bool cabinetFree(const std::string& teacher, bool computer, int d, std::size_t s, const Row* except) const {
        // True when some cabinet of the teacher, computer ones only if asked, is empty or is held
        // only by `except`. An unknown teacher has none. Holders always carry a row, so a null
        // except requires an empty cabinet.
        auto t = in_.Teachers.find(teacher);
        if (t == in_.Teachers.end()) return false;
        for (const Cabinet& c : t->second.Cabinets) {
            if (computer && !c.IsComputer) continue;
            const auto& hs = holders(cabinets_, c.Name, d, s);
            if (std::all_of(hs.begin(), hs.end(), [&](const Holder& h) { return h.row == except; })) return true;
        }
        return false;
    }

    // True when the teacher has no lesson at the slot other than `except`.
    bool teacherFree(const std::string& teacher, int d, std::size_t s, const Row* except) const {
        const auto& hs = holders(teachers_, teacher, d, s);
        return std::all_of(hs.begin(), hs.end(), [&](const Holder& h) { return h.row == except; });
    }

    // Moving `h` to another slot of its day: its group's halves, teachers and
    // cabinets must be free there and its half's lessons stay joined. Returns the
    // slot or -1.
    int moveTarget(const Holder& h, std::size_t& cost) const {
        // Only slots of the same day are tried. The target must be usable and free for every half
        // the row holds, keep those halves contiguous once the old slot is given up, and have the
        // teachers and cabinets unheld and present. The nearest slot wins, with ties going to the
        // lower slot. cost is written only when a slot is found.
        const Schedule* rec = recordOf(h.group, h.day);
        int best = -1;
        for (std::size_t s2 = 0; s2 < NUM_TABLES; ++s2) {
            if (s2 == h.slot || !usableSlot(h.day % 7, s2)) continue;
            bool ok = true;
            for (int half = 0; half < 2 && ok; ++half) {
                const bool holds = half == 0 ? h.halfA : h.halfB;
                const bool rowHolds = !h.row->Subject[half].empty();
                if (!rowHolds) continue;
                ok = !occupied(rec, s2, half) && staysJoined(rec, half, s2, static_cast<int>(h.slot));
                (void)holds;
            }
            for (int half = 0; half < 2 && ok; ++half) {
                if (h.row->Subject[half].empty()) continue;
                ok = holders(teachers_, h.row->Teacher[half], h.day, s2).empty() &&
                     holders(cabinets_, h.row->Cabinet[half], h.day, s2).empty() && !away(h.row->Teacher[half], h.day, s2);
            }
            if (!ok) continue;
            const std::size_t c = s2 > h.slot ? s2 - h.slot : h.slot - s2;
            if (best < 0 || c < cost) best = static_cast<int>(s2), cost = c;
        }
        return best;
    }

    std::string moveText(const Holder& h, int to) const {
        return "перенести " + quoted(h.subject) + " группы " + quoted(h.group) + " " + dayIn(h.day) +
               " с пары " + lessonNo(h.slot) + " на пару " + lessonNo(static_cast<std::size_t>(to));
    }

    // When the unplaceable units cover all the missing ones, the fixed reason from bound is used;
    // otherwise explain looks at the week as it stands.
    void reasons() {
        for (const ReportLine& l : r_.Lines) {
            if (l.Unplaced == 0) continue;
            UnplacedReason u{l.Group, l.Subject, l.Half, l.Unplaced, "", ""};
            auto imp = impossible_.find(&l);
            if (imp != impossible_.end() && imp->second.second >= l.Unplaced) {
                u.Reason = "Не поставить никак: " + imp->second.first + ".";
                r_.Reasons.push_back(std::move(u));
                continue;
            }
            explain(l, u);
            r_.Reasons.push_back(std::move(u));
        }
    }

    // Tries reasons in order and returns at the first that applies: an over-asked half, an
    // over-asked teacher, no open day, no slot joining the half's lessons, then a fully free slot.
    // Otherwise it lists the slots blocked by absence, busy teachers or busy cabinets, and
    // suggests the cheapest single move that would free one.
    void explain(const ReportLine& l, UnplacedReason& u) const {
        const Group& g = groupOf(l);
        const bool split = isSplit(g);
        const std::vector<int> halves = l.Half == "A" ? std::vector<int>{0} : l.Half == "B" ? std::vector<int>{1} : std::vector<int>{0, 1};
        const std::vector<std::string> teachers = teachersOf(l);
        const bool computer = needsComputer(l);

        // Asked more than the week holds.
        const std::uint64_t halfWeeks = HALF_WEEK * static_cast<std::uint64_t>(nweeks_);
        const std::uint64_t slotWeeks = WEEK_SLOTS * static_cast<std::uint64_t>(nweeks_);
        for (int h : halves) {
            auto it = halfDemand_.find({l.Group, split ? (h ? "B" : "A") : ""});
            if (it != halfDemand_.end() && it->second > halfWeeks) {
                u.Reason = "Группе " + quoted(l.Group) + (split ? std::string(" (подгруппе ") + (h ? "B" : "A") + ")" : "") +
                           " нужно " + std::to_string(it->second) + " занятий" + perWeekText() + ", а помещается не больше " +
                           std::to_string(halfWeeks) + " (3 в день × 6 дней).";
                return;
            }
        }
        for (const std::string& t : teachers) {
            auto it = teacherDemand_.find(t);
            if (it != teacherDemand_.end() && it->second > slotWeeks) {
                u.Reason = "Преподавателю " + quoted(t) + " назначено " + std::to_string(it->second) +
                           " занятий, а" + (nweeks_ == 1 ? " в неделе " : " в двух неделях ") + "только " +
                           std::to_string(slotWeeks) + " пар.";
                return;
            }
        }
        // The weeks short of the line's units (both when only the cycle's odd
        // pair is missing, which either week may take).
        bool shortOf[2] = {true, nweeks_ == 2};
        // With one week, shortOf stays {true, false}; days_ is then 7, so d / 7 is always 0.
        if (nweeks_ == 2) {
            // l must be an element of r_.Lines, since its position is taken by pointer difference.
            const auto& asked = lineWeeks_[static_cast<std::size_t>(&l - r_.Lines.data())];
            for (int w = 0; w < 2; ++w) shortOf[w] = placedInWeek(l, w) < asked[static_cast<std::size_t>(w)];
            if (!shortOf[0] && !shortOf[1]) shortOf[0] = shortOf[1] = true;
        }
        // Days with room for the group's halves, and slots joining their lessons.
        std::vector<Candidate> cands;
        bool dayOpen = false;
        for (int d = 1; d < days_; ++d) {
            if (!working(d) || !shortOf[d / 7]) continue;
            const Schedule* rec = recordOf(l.Group, d);
            bool open = true;
            // A day is open only if every half the line uses has fewer than 3 lessons.
            for (int h : halves) open = open && countHalf(rec, h) < PER_DAY;
            if (!open) continue;
            dayOpen = true;
            for (std::size_t s = 0; s < NUM_TABLES; ++s) {
                if (!usableSlot(d % 7, s) || !halfFree(l.Group, d, s, halves)) continue;
                bool joined = true;
                for (int h : halves) joined = joined && staysJoined(rec, h, s, -1);
                if (joined) cands.push_back({d, s});
            }
        }
        if (!dayOpen) {
            u.Reason = "У " + whoOf(l) + " уже по 3 занятия в каждый рабочий день.";
            return;
        }
        if (cands.empty()) {
            u.Reason = "Свободные пары " + whoOf(l) + " не примыкают к её занятиям: занятия одной подгруппы в день идут подряд.";
            return;
        }
        std::vector<std::string> teacherBusy, cabinetBusy, teacherAway;
        std::size_t bestCost = 0;
        // Candidates where a teacher is away are only listed. The others are checked for teachers,
        // then cabinets, and any lesson in the way becomes a possible blocker to move.
        for (const Candidate& c : cands) {
            const std::string at = shortDay(c.day) + " " + lessonNo(c.slot);
            if (std::any_of(teachers.begin(), teachers.end(), [&](const std::string& t) { return away(t, c.day, c.slot); })) {
                teacherAway.push_back(at);
                continue;
            }
            std::vector<const Holder*> blockers;
            bool tFree = true;
            for (const std::string& t : teachers) {
                const auto& hs = holders(teachers_, t, c.day, c.slot);
                if (!hs.empty()) tFree = false;
                for (const Holder& h : hs) blockers.push_back(&h);
            }
            bool cFree = true;
            // Cabinets are checked only when the teachers are free; a busy teacher is reported as
            // such.
            if (tFree)
                for (const std::string& t : teachers) cFree = cFree && cabinetFree(t, computer, c.day, c.slot, nullptr);
            // The first fully free candidate ends the search and drops any move suggested for
            // earlier candidates.
            if (tFree && cFree) {
                u.Reason = "Есть свободное место: " + where(c.day, c.slot) + " — его не заняли при генерации.";
                u.Move.clear();
                return;
            }
            if (!tFree) {
                std::string who;
                for (const Holder* h : blockers) who += (who.empty() ? "" : ", ") + h->group + " " + quoted(h->subject);
                teacherBusy.push_back(at + " (" + who + ")");
            } else {
                cabinetBusy.push_back(at);
                // Any lesson in one of the teacher's cabinets may give way.
                for (const std::string& t : teachers) {
                    auto tt = in_.Teachers.find(t);
                    for (const Cabinet& cab : tt->second.Cabinets) {
                        if (computer && !cab.IsComputer) continue;
                        for (const Holder& h : holders(cabinets_, cab.Name, c.day, c.slot)) blockers.push_back(&h);
                    }
                }
            }
            // The cheapest move of one blocking lesson that frees this slot.
            for (const Holder* h : blockers) {
                // The line's own group is never moved, since moving its lesson would not give the
                // group this slot.
                if (h->group == l.Group) continue;
                std::size_t cost = 0;
                int to = moveTarget(*h, cost);
                if (to < 0) continue;
                bool frees = true;
                // The move counts only if, without that lesson, every teacher is free and still
                // has a fitting free cabinet at the candidate.
                for (const std::string& t : teachers)
                    frees = frees && teacherFree(t, c.day, c.slot, h->row) && cabinetFree(t, computer, c.day, c.slot, h->row);
                // Keeps the cheapest move over all candidates, where cost is the slot distance;
                // the first found wins a tie.
                if (frees && (u.Move.empty() || cost < bestCost)) {
                    bestCost = cost;
                    u.Move = moveText(*h, to) + " — освободится " + where(c.day, c.slot);
                }
            }
        }
        auto list = [](const std::vector<std::string>& v) {
            std::string s;
            // Shows at most eight entries, then an ellipsis.
            for (std::size_t i = 0; i < v.size() && i < 8; ++i) s += (i ? "; " : "") + v[i];
            if (v.size() > 8) s += "; …";
            return s;
        };
        std::string names;
        for (const std::string& t : teachers) names += (names.empty() ? "" : " и ") + quoted(t);
        const std::string awayText = teacherAway.empty() ? "" : "преподаватель недоступен: " + list(teacherAway);
        // No candidate was free, so with neither list filled every candidate was one where a
        // teacher is away.
        if (teacherBusy.empty() && cabinetBusy.empty()) {
            u.Reason = "Во всех парах, свободных у " + whoOf(l) + ", " + awayText + ".";
        } else if (cabinetBusy.empty()) {
            u.Reason = "Преподаватель " + names + " занят во всех парах, свободных у " + whoOf(l) + ": " +
                       list(teacherBusy) + (awayText.empty() ? "" : "; в остальных " + awayText) + ".";
        } else {
            // Drops the leading "группы " from whoOf to reuse the rest inside this sentence.
            u.Reason = "В парах, где свободны и " + whoOf(l).substr(std::string("группы ").size()) + ", и преподаватель " +
                       names + ", заняты все его " + (computer ? "компьютерные кабинеты" : "кабинеты") + ": " +
                       list(cabinetBusy) + (teacherBusy.empty() ? "" : "; в остальных занят преподаватель: " + list(teacherBusy)) +
                       (awayText.empty() ? "" : "; " + awayText) + ".";
        }
    }
};

}  // namespace

// Sums only the per-kind counts, so violations of kinds outside kViolationKinds are left out.
std::uint64_t Report::violations() const {
    std::uint64_t n = 0;
    for (std::uint64_t c : ViolationCounts) n += c;
    return n;
}

// A fresh Builder per call, since build moves its report out.
Report makeReport(const WeekInput& input, const std::vector<Week>& weeks) { return Builder(input, weeks).build(); }

// Wraps the one week in a list, so the report covers a single week and reads both weeks'
// availability for each slot.
Report makeReport(const WeekInput& input, const Week& week) { return makeReport(input, std::vector<Week>{week}); }

}  // namespace schedule
