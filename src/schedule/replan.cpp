// Re-planning after an absence: a small search per lesson to re-place, over the
// who-is-where index, with every trial undone exactly.
#include "schedule/replan.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <optional>
#include <random>

#include "schedule/timetable_index.hpp"
#include "schedule/timetable_rules.hpp"

namespace schedule {
namespace {

constexpr int PAIRS = static_cast<int>(NUM_TABLES);
// The shape weights of the complete mode; a group's window, which the complete
// mode never makes, weighs as much as a single-pair day.
constexpr std::int64_t W_SINGLE = 60, W_TEACHER_DAY = 80, W_WINDOW = 8, W_GROUP_WINDOW = 60, W_LATE = 3, W_LATE_7 = 30;
constexpr int MAX_DEPTH = 2;          // lessons moved out of the way, then their own blockers
constexpr std::size_t MAX_BLOCKERS = 2;
// Trials a deepest search may make for one lesson, so that a hopeless lesson costs bounded time.
constexpr std::uint64_t TRIAL_BUDGET = 40000;
constexpr int ORDERS = 3;             // orders of the lessons to re-place tried

std::int64_t lateness(int slot) { return W_LATE * slot + (slot >= 6 ? W_LATE_7 : 0); }

int windows(int day, unsigned mask) {
    if (mask == 0) return 0;
    const int lo = std::countr_zero(mask), hi = 31 - std::countl_zero(mask);
    int w = 0;
    for (int s = lo + 1; s < hi; ++s)
        if (!(mask >> s & 1u) && usableSlot(day, static_cast<std::size_t>(s))) ++w;
    return w;
}

std::string addrKey(const LessonAddress& a) {
    return a.Group + '\x1f' + halfName(a.Part) + '\x1f' + std::to_string(a.At.Week) + '.' + std::to_string(a.At.Day) +
           '.' + std::to_string(a.At.Pair);
}

// One change of the index: a lesson taken from a place, put at one, or both.
struct Step {
    std::optional<Lesson> From, To;
};

struct Plan {
    std::vector<Step> Steps;
    int Moves = 0;
    std::int64_t Shape = 0;
    bool better(const Plan& o) const { return Moves != o.Moves ? Moves < o.Moves : Shape < o.Shape; }
};

// Why a lesson found no slot: how many slots of its week each cause closed.
struct Causes {
    int Away = 0, GroupBusy = 0, GroupFull = 0, TeacherBusy = 0, NoCabinet = 0, Other = 0;
};

class Replanner {
public:
    Replanner(const WeekInput& in, const Timetable& t, const std::vector<Absence>& absent, std::uint64_t seed)
        : out_(t), ix_(out_.Weeks), rules_(in, ix_), rng_(seed) {
        for (const Absence& a : absent) {
            std::uint16_t mask = 0;
            for (int p : a.Pairs)
                if (p >= 1 && p <= PAIRS) mask = static_cast<std::uint16_t>(mask | 1u << (p - 1));
            if (mask == 0) mask = WHOLE_DAY;
            for (int d : a.Days) rules_.addAway(a.Teacher, a.Week, d, mask);
            absent_.push_back(a);
        }
    }

    // The lessons the absences take out, in the order given by `shuffle` (0: by week, day and pair).
    std::vector<Lesson> displaced(int shuffle) {
        std::vector<Lesson> out;
        for (const Lesson& l : lessonsOf(out_.Weeks))
            if (absentAt(l.Teacher, l.At.At)) out.push_back(l);
        std::stable_sort(out.begin(), out.end(), [](const Lesson& a, const Lesson& b) { return a.At.At < b.At.At; });
        if (shuffle > 0) {
            std::mt19937_64 r(rng_() + static_cast<std::uint64_t>(shuffle));
            std::shuffle(out.begin(), out.end(), r);
        }
        return out;
    }

    ReplanResult run(const std::vector<Lesson>& lessons) {
        for (const Lesson& l : lessons) ix_.remove(l, false), waiting_.push_back(l);
        std::vector<UnplacedLesson> unplaced;
        std::int64_t shape = 0;
        for (const Lesson& l : lessons) {
            trials_ = 0;
            std::optional<Plan> plan;
            for (int depth = 0; depth <= MAX_DEPTH && !plan; ++depth) plan = best(l, depth);
            if (!plan) {
                unplaced.push_back(UnplacedLesson{l, reason(l)});
                continue;
            }
            shape += plan->Shape;
            commit(*plan);
        }
        repinAll();
        ReplanResult r;
        for (const auto& [key, moved] : moved_)
            r.Moved += moved.first.At.At != moved.second.At.At || moved.first.Cabinet != moved.second.Cabinet;
        r.Unplaced = std::move(unplaced);
        shape_ = shape;
        r.Result = std::move(out_);
        return r;
    }

    std::int64_t shape() const { return shape_; }

private:
    Timetable out_;
    TimetableIndex ix_;
    TimetableRules rules_;
    std::mt19937_64 rng_;
    std::vector<Absence> absent_;
    std::vector<Step> journal_;  // steps applied and not yet undone
    std::map<std::string, std::pair<Lesson, Lesson>> moved_;  // current address -> (now, as it was)
    std::vector<Lesson> waiting_;  // lessons off the board, as they were
    std::uint64_t trials_ = 0;
    std::int64_t shape_ = 0;

    bool absentAt(const std::string& teacher, Slot at) const {
        for (const Absence& a : absent_) {
            if (a.Teacher != teacher || (a.Week >= 0 && ix_.weeks() > 1 && a.Week != at.Week)) continue;
            if (std::find(a.Days.begin(), a.Days.end(), at.Day) == a.Days.end()) continue;
            if (a.Pairs.empty() || std::find(a.Pairs.begin(), a.Pairs.end(), at.Pair) != a.Pairs.end()) return true;
        }
        return false;
    }

    void apply(const Step& s) {
        if (s.From) ix_.remove(*s.From, false);
        if (s.To) ix_.place(*s.To, false);
        journal_.push_back(s);
    }
    void undoTo(std::size_t mark) {
        while (journal_.size() > mark) {
            const Step s = std::move(journal_.back());
            journal_.pop_back();
            if (s.To) ix_.remove(*s.To, false);
            if (s.From) ix_.place(*s.From, false);
        }
    }

    // Keeps the plan (its steps are undone when it comes back from the search)
    // and records what each lesson was before it first moved. A lesson taken off
    // the board waits among the unplaced until a step puts it back.
    void commit(const Plan& plan) {
        for (const Step& s : plan.Steps) {
            apply(s);
            std::optional<Lesson> original;
            if (s.From) {
                auto it = moved_.find(addrKey(s.From->At));
                original = it != moved_.end() ? it->second.second : *s.From;
                if (it != moved_.end()) moved_.erase(it);
                if (!s.To) waiting_.push_back(*original);
            } else {
                auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Lesson& w) {
                    return w.At.Group == s.To->At.Group && w.At.Part == s.To->At.Part && w.Subject == s.To->Subject &&
                           w.Teacher == s.To->Teacher;
                });
                original = it != waiting_.end() ? *it : *s.To;
                if (it != waiting_.end()) waiting_.erase(it);
            }
            if (s.To) moved_[addrKey(s.To->At)] = {*s.To, *original};
        }
        journal_.clear();
    }

    // Pins follow their lessons; a pinned lesson left out loses its pin.
    void repinAll() {
        std::vector<LessonAddress> pins;
        for (const LessonAddress& p : out_.Pins) {
            auto m = std::find_if(moved_.begin(), moved_.end(), [&](const auto& x) { return x.second.second.At == p; });
            if (m != moved_.end()) pins.push_back(m->second.first.At);
            else if (std::none_of(waiting_.begin(), waiting_.end(), [&](const Lesson& w) { return w.At == p; }))
                pins.push_back(p);
        }
        out_.Pins = std::move(pins);
    }

    // The cabinets to try for the lesson: its own first, then its teacher's in their order.
    std::vector<std::string> cabinetsFor(const Lesson& l) const {
        std::vector<std::string> out;
        if (!l.Cabinet.empty()) out.push_back(l.Cabinet);
        if (const auto* cabs = rules_.cabinetsOf(l.Teacher))
            for (const Cabinet& c : *cabs)
                if (std::find(out.begin(), out.end(), c.Name) == out.end()) out.push_back(c.Name);
        return out;
    }

    std::size_t computerCount(const Lesson& l) const {
        return rules_.computerBreaches(l.At.Group, l.Subject, l.At.At.Week).size();
    }

    // Puts the lesson (not on the board) at the slot if it breaks no rule there,
    // with the first cabinet that fits; false leaves the board as it was.
    bool tryPlace(const Lesson& l, Slot s) {
        ++trials_;
        if (!usableSlot(s.Day, static_cast<std::size_t>(s.Pair - 1)) || rules_.away(l.Teacher, s) ||
            ix_.teacherBusy(l.Teacher, l.At.Group, s) || !ix_.occupants(l.At.Group, l.At.Part, s).empty())
            return false;
        const std::size_t computerBefore = computerCount(l);
        for (const std::string& c : cabinetsFor(l)) {
            if (ix_.cabinetBusy(c, l.At.Group, s)) continue;
            Lesson m = l;
            m.At.At = s;
            m.Cabinet = c;
            apply(Step{std::nullopt, m});
            if (rules_.fits(m) && computerCount(m) <= computerBefore) return true;
            undoTo(journal_.size() - 1);
        }
        return false;
    }

    // The lessons in the way of the lesson at the slot, as alternative sets: its
    // group's lessons there (or, on a full day, one of that day's lessons), the
    // teacher's lesson elsewhere, the lessons in one of its fitting cabinets.
    std::vector<std::vector<Lesson>> blockers(const Lesson& l, Slot s) const {
        if (!usableSlot(s.Day, static_cast<std::size_t>(s.Pair - 1)) || rules_.away(l.Teacher, s)) return {};
        std::vector<Lesson> fixed = ix_.occupants(l.At.Group, l.At.Part, s);
        std::vector<std::vector<Lesson>> dayOptions{{}};
        if (fixed.empty()) {
            bool full = false;
            for (int h = 0; h < 2; ++h)
                if ((l.At.Part == Half::ALL || static_cast<int>(l.At.Part) == h) &&
                    ix_.lessonsOfHalf(l.At.Group, s, h) >= static_cast<int>(MAX_COUNT_LESSONS_IN_DAY))
                    full = true;
            if (full) {
                dayOptions.clear();
                for (int p = 1; p <= PAIRS; ++p)
                    for (Lesson& x : ix_.occupants(l.At.Group, l.At.Part, Slot{s.Week, s.Day, p}))
                        dayOptions.push_back({std::move(x)});
            }
        }
        for (const std::string& g : ix_.teacherElsewhere(l.Teacher, l.At.Group, s))
            for (Lesson& x : ix_.occupants(g, Half::ALL, s))
                if (x.Teacher == l.Teacher) fixed.push_back(std::move(x));
        std::vector<std::vector<Lesson>> cabinetOptions;
        bool cabinetFree = false;
        for (const std::string& c : cabinetsFor(l)) {
            if (!ix_.cabinetBusy(c, l.At.Group, s)) {
                cabinetFree = true;
                break;
            }
            std::vector<Lesson> in;
            for (const std::string& g : ix_.cabinetElsewhere(c, l.At.Group, s))
                for (Lesson& x : ix_.occupants(g, Half::ALL, s))
                    if (x.Cabinet == c) in.push_back(std::move(x));
            cabinetOptions.push_back(std::move(in));
        }
        if (cabinetFree || cabinetOptions.empty()) cabinetOptions = {{}};
        std::vector<std::vector<Lesson>> out;
        for (const auto& day : dayOptions)
            for (const auto& cab : cabinetOptions) {
                std::vector<Lesson> set = fixed;
                for (const auto* part : {&day, &cab})
                    for (const Lesson& x : *part)
                        if (std::find(set.begin(), set.end(), x) == set.end()) set.push_back(x);
                if (set.empty() || set.size() > MAX_BLOCKERS) continue;
                if (std::any_of(set.begin(), set.end(), [&](const Lesson& x) { return isPinned(out_, x.At); })) continue;
                out.push_back(std::move(set));
            }
        return out;
    }

    // The shape cost of the group-days and teacher-days the journal from `mark` touches.
    std::int64_t shapeOf(const std::vector<std::pair<std::string, Slot>>& groupDays,
                         const std::vector<std::pair<std::string, Slot>>& teacherDays) const {
        std::int64_t cost = 0;
        for (const auto& [g, at] : groupDays) {
            unsigned half[2] = {0, 0};
            for (int p = 1; p <= PAIRS; ++p)
                if (const Row* r = ix_.row(g, Slot{at.Week, at.Day, p}))
                    for (int h = 0; h < 2; ++h)
                        if (!r->Subject[static_cast<std::size_t>(h)].empty()) half[h] |= 1u << (p - 1);
            const unsigned any = half[0] | half[1];
            cost += (std::popcount(any) == 1 ? W_SINGLE : 0) +
                    W_GROUP_WINDOW * (windows(at.Day, half[0]) + (half[1] != half[0] ? windows(at.Day, half[1]) : 0));
            for (int p = 0; p < PAIRS; ++p)
                if (any >> p & 1u) cost += lateness(p);
        }
        for (const auto& [t, at] : teacherDays) {
            unsigned mask = 0;
            for (int p = 1; p <= PAIRS; ++p)
                if (ix_.teacherBusy(t, "", Slot{at.Week, at.Day, p})) mask |= 1u << (p - 1);
            cost += (mask != 0 ? W_TEACHER_DAY : 0) + W_WINDOW * windows(at.Day, mask);
        }
        return cost;
    }

    // The shape change of the steps after `mark`, measured and left applied.
    std::int64_t shapeDelta(std::size_t mark) {
        std::vector<std::pair<std::string, Slot>> groupDays, teacherDays;
        auto note = [](auto& list, const std::string& name, Slot at) {
            at.Pair = 1;
            if (std::find(list.begin(), list.end(), std::make_pair(name, at)) == list.end()) list.emplace_back(name, at);
        };
        for (std::size_t i = mark; i < journal_.size(); ++i)
            for (const auto* l : {&journal_[i].From, &journal_[i].To})
                if (*l) note(groupDays, (*l)->At.Group, (*l)->At.At), note(teacherDays, (*l)->Teacher, (*l)->At.At);
        const std::int64_t after = shapeOf(groupDays, teacherDays);
        std::vector<Step> steps(journal_.begin() + static_cast<std::ptrdiff_t>(mark), journal_.end());
        undoTo(mark);
        const std::int64_t before = shapeOf(groupDays, teacherDays);
        for (const Step& s : steps) apply(s);
        return after - before;
    }

    // The best plan that puts the lesson (off the board) somewhere in its week,
    // moving lessons out of its way `depth` levels deep; the board is left as it was.
    std::optional<Plan> best(const Lesson& l, int depth) {
        std::vector<Slot> slots;
        for (int d = 1; d <= 6; ++d)
            for (int p = 1; p <= PAIRS; ++p) slots.push_back(Slot{l.At.At.Week, d, p});
        std::shuffle(slots.begin(), slots.end(), rng_);
        std::optional<Plan> found;
        const std::size_t mark = journal_.size();
        auto consider = [&](int moves) {
            Plan p;
            p.Moves = moves;
            p.Shape = shapeDelta(mark);
            p.Steps.assign(journal_.begin() + static_cast<std::ptrdiff_t>(mark), journal_.end());
            if (!found || p.better(*found)) found = std::move(p);
            undoTo(mark);
        };
        for (const Slot& s : slots) {
            if (tryPlace(l, s)) {
                consider(1);
                continue;
            }
            if (depth == 0) continue;
            for (const std::vector<Lesson>& set : blockers(l, s)) {
                if (found && found->Moves <= 1 + static_cast<int>(set.size())) continue;
                if (trials_ > TRIAL_BUDGET * static_cast<std::uint64_t>(depth)) break;
                for (const Lesson& b : set) apply(Step{b, std::nullopt});
                bool ok = tryPlace(l, s);
                int moves = 1;
                for (std::size_t i = 0; ok && i < set.size(); ++i) {
                    std::optional<Plan> sub;
                    for (int dd = 0; dd < depth && !sub; ++dd) sub = best(set[i], dd);
                    ok = sub.has_value();
                    if (!ok) break;
                    for (const Step& st : sub->Steps) apply(st);
                    moves += sub->Moves;
                }
                if (ok) consider(moves);
                else undoTo(mark);
            }
        }
        return found;
    }

    bool teachesOtherHalf(const Lesson& l, Slot s) const {
        if (l.At.Part == Half::ALL) return false;
        const Row* r = ix_.row(l.At.Group, s);
        const std::size_t o = l.At.Part == Half::A ? HALF_B : HALF_A;
        return r != nullptr && !r->Subject[o].empty() && r->Teacher[o] == l.Teacher;
    }

    std::string reason(const Lesson& l) const {
        Causes c;
        for (int d = 1; d <= 6; ++d)
            for (int p = 1; p <= PAIRS; ++p) {
                const Slot s{l.At.At.Week, d, p};
                if (!usableSlot(d, static_cast<std::size_t>(p - 1))) continue;
                if (rules_.away(l.Teacher, s)) ++c.Away;
                else if (!ix_.occupants(l.At.Group, l.At.Part, s).empty()) ++c.GroupBusy;
                else if (ix_.teacherBusy(l.Teacher, l.At.Group, s) || teachesOtherHalf(l, s)) ++c.TeacherBusy;
                else {
                    bool full = false;
                    for (int h = 0; h < 2; ++h)
                        full = full || ((l.At.Part == Half::ALL || static_cast<int>(l.At.Part) == h) &&
                                        ix_.lessonsOfHalf(l.At.Group, s, h) >= static_cast<int>(MAX_COUNT_LESSONS_IN_DAY));
                    if (full) ++c.GroupFull;
                    else {
                        const auto cabs = cabinetsFor(l);
                        if (std::all_of(cabs.begin(), cabs.end(), [&](const std::string& x) { return ix_.cabinetBusy(x, l.At.Group, s); }))
                            ++c.NoCabinet;
                        else ++c.Other;
                    }
                }
            }
        std::string why;
        auto part = [&](int n, const std::string& text) {
            if (n > 0) why += (why.empty() ? "" : ", ") + text + ": " + std::to_string(n);
        };
        part(c.Away, "преподаватель недоступен или отсутствует");
        part(c.GroupBusy, "у " + TimetableRules::who(l.At.Group, l.At.Part) + " уже есть занятие");
        part(c.GroupFull, "у группы уже " + std::to_string(MAX_COUNT_LESSONS_IN_DAY) + " занятия в этот день");
        part(c.TeacherBusy, "преподаватель " + l.Teacher + " ведёт другую группу или подгруппу");
        part(c.NoCabinet, "заняты все его аудитории");
        part(c.Other, "нарушилось бы другое правило (компьютерный класс, аудитория не из списка)");
        const std::string week = ix_.weeks() < 2 ? "неделе" : l.At.At.Week == 0 ? "нечётной неделе" : "чётной неделе";
        return "«" + l.Subject + "» у " + TimetableRules::who(l.At.Group, l.At.Part) + " (" + l.Teacher +
               ") не поставить ни в одну пару в " + week +
               ", даже переставив одно-два других занятия; пар, где мешает: " + (why.empty() ? "—" : why);
    }
};

}  // namespace

ReplanResult replan(const WeekInput& input, const Timetable& t, const std::vector<Absence>& absent, std::uint64_t seed) {
    std::optional<ReplanResult> best;
    std::int64_t bestShape = 0;
    for (int order = 0; order < ORDERS; ++order) {
        Replanner r(input, t, absent, seed);
        const std::vector<Lesson> lessons = r.displaced(order);
        ReplanResult got = r.run(lessons);
        const std::int64_t shape = r.shape();
        // A lesson left out is worse than any number of moves that place it.
        const bool better = !best || got.Unplaced.size() < best->Unplaced.size() ||
                            (got.Unplaced.size() == best->Unplaced.size() &&
                             (got.Moved < best->Moved || (got.Moved == best->Moved && shape < bestShape)));
        if (better) best = std::move(got), bestShape = shape;
        if (lessons.size() < 2) break;  // one order is all there is
    }
    return std::move(*best);
}

}  // namespace schedule
