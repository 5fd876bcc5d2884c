// The complete placement mode.
//
// Method: simulated annealing over the whole week, with restarts from the best
// week found. The week is a set of lesson units (a whole-group lesson, or one
// half's practical of a split group), each either unplaced or at a day and slot
// with its cabinets. The rules that shape a group's day (usable slots, at most 3
// lessons a half, a half's lessons next to each other) are never broken: a move
// that would break them is not made. Teacher and cabinet double bookings are
// allowed on the way but cost more than an unplaced unit, so the search may take
// a clash for a moment to make room and must then resolve it; only weeks without
// clashes are kept as results. The cost is, in this order of weight: unplaced
// units, clashes, then the shape of the days (a group's single-pair day, a
// teacher's extra day, a teacher's window, a lesson's lateness, heavier from
// pair 7 on), then a subject's extra lessons on one day.
//
// Two weeks are planned as one search over twelve working days (day index =
// week * 7 + day number): every unit belongs to the odd or the even week, except
// a subject's odd pair of the cycle, which may go to either. A teacher's slots
// away are never offered (the single week must suit both weeks of the cycle).
//
// Why not an exact model: an integer program solves the demo college in seconds
// but does not reach even the greedy result for 50 groups in minutes, while the
// target is 200 groups in seconds. Why annealing over a greedy pass with repair:
// the hard part is the groups' days, which are full (18 lessons a week of 18
// possible) while teachers and cabinets are not; annealing moves whole runs of
// lessons around (shift a group's day, swap two units of a group) and so gets
// through states a greedy repair cannot. The random source is the search's own,
// seeded from the options, so a seed gives the same week whenever the step count
// (not the time budget) ends the search.
#include "schedule/complete.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <map>
#include <random>

namespace schedule {
namespace {

constexpr int DAYS = 7;  // a week's days by day number; 1 to 6 are used
constexpr int SLOTS = static_cast<int>(NUM_TABLES);
constexpr int PER_DAY = 3;
// Weighed on the generated colleges of the benchmark against the described
// generator's days: lighter teacher-day or lateness weights leave teachers on
// more days or days starting later than the described generator's.
constexpr std::int64_t W_UNPLACED = 1000, W_CLASH = 1300, W_SINGLE = 60, W_TEACHER_DAY = 80, W_WINDOW = 8,
                       W_LATE = 3, W_LATE_7 = 30, W_SPREAD = 1;
// Search steps per placeable unit (on top of a fixed 100000).
constexpr std::uint64_t STEPS_PER_UNIT = 1200;

// A lesson's lateness: its slot, and more from pair 7 on.
constexpr std::int64_t lateness(int s) { return W_LATE * s + (s >= 6 ? W_LATE_7 : 0); }

// usableSlot for the search's day indices (week * 7 + day) and signed slots, which a shift may take below zero.
bool usable(int d, int s) { return s >= 0 && usableSlot(d % DAYS, static_cast<std::size_t>(s)); }

// Free usable slots between the first and last set bit of a day's mask.
int countWindows(int d, unsigned mask) {
    if (mask == 0) return 0;
    const int lo = std::countr_zero(mask), hi = 31 - std::countl_zero(mask);
    int w = 0;
    for (int s = lo + 1; s < hi; ++s)
        if (!(mask >> s & 1u) && usable(d, s)) ++w;
    return w;
}

// The same for every day and mask, computed once: the search asks millions of times.
struct WindowTable {
    std::array<std::array<std::uint8_t, 1u << SLOTS>, DAYS> w{};
    WindowTable() {
        for (int d = 0; d < DAYS; ++d)
            for (unsigned m = 0; m < (1u << SLOTS); ++m) w[static_cast<std::size_t>(d)][m] = static_cast<std::uint8_t>(countWindows(d, m));
    }
};
const WindowTable windowTable;

int windowsOf(int d, unsigned mask) { return windowTable.w[static_cast<std::size_t>(d % DAYS)][mask]; }

std::int64_t singleCost(unsigned groupMask) { return std::popcount(groupMask) == 1 ? W_SINGLE : 0; }

// A half's lessons of a day: at most 3, next to each other.
bool runOk(unsigned m) {
    if (std::popcount(m) > PER_DAY) return false;
    if (m == 0) return true;
    m >>= std::countr_zero(m);
    return (m & (m + 1)) == 0;
}

struct Unit {
    int group = 0, gs = 0;  // the group and its subject (index into subjects_)
    int kind = 0;           // 0 whole group, 1 half A, 2 half B
    int t1 = -1, t2 = -1;   // t2: the second teacher of a split group's double lesson
    bool computer = false;  // needs a computer cabinet
    bool theory = false;    // a theoretical lesson: comes before the subject's practice
    bool impossible = false;
    int parity = 0;         // the week it belongs to; -1: either
};

struct Place {
    int day = 0;  // 0: unplaced
    int slot = 0;
    int c1 = -1, c2 = -1;
};

struct GroupInfo {
    const Group* group;
    bool split;
    std::vector<int> units;
};

struct SubjectRef {
    int group;
    const Subject* subject;
    std::vector<int> units;  // filled only when the week mixes theory and practice
};

class Search {
public:
    Search(const WeekInput& in, const CompleteOptions& opt)
        : in_(in), opt_(opt), rng_(opt.Seed), weeks_(opt.Weeks >= 2 ? 2 : 1), days_(DAYS * weeks_) {
        build();
    }

    std::vector<Week> run(CompleteStats* stats);

private:
    const WeekInput& in_;
    const CompleteOptions& opt_;
    std::mt19937_64 rng_;
    const int weeks_, days_;

    std::vector<GroupInfo> groups_;
    std::vector<SubjectRef> subjects_;
    std::vector<std::string> teacherNames_, cabinetNames_;
    std::vector<std::vector<std::pair<int, bool>>> teacherCabs_;  // (cabinet, is computer), in preference
    std::vector<Unit> units_;
    std::vector<Place> place_;
    std::uint64_t impossible_ = 0;

    std::vector<int> gocc_;               // (group, day, slot, half) -> unit or -1
    std::vector<std::uint16_t> gmask_;    // (group, day, half) -> slots
    std::vector<std::uint16_t> tcnt_, ccnt_;
    std::vector<std::uint16_t> tmask_;
    std::vector<std::uint16_t> away_;     // (teacher, day) -> slots the teacher cannot teach
    std::vector<std::uint8_t> scnt_;      // (subject, half, day) -> lessons
    std::vector<int> unplaced_, unplacedPos_;
    std::int64_t cost_ = 0, clashes_ = 0;

    std::size_t nd() const { return static_cast<std::size_t>(days_); }
    std::size_t gi(int g, int d, int s, int h) const { return ((static_cast<std::size_t>(g) * nd() + d) * SLOTS + s) * 2 + h; }
    std::size_t gm(int g, int d, int h) const { return (static_cast<std::size_t>(g) * nd() + d) * 2 + h; }
    std::size_t ti(int t, int d, int s) const { return (static_cast<std::size_t>(t) * nd() + d) * SLOTS + s; }
    std::size_t td(int t, int d) const { return static_cast<std::size_t>(t) * nd() + d; }
    std::size_t si(int gs, int h, int d) const { return (static_cast<std::size_t>(gs) * 2 + h) * nd() + d; }

    unsigned groupMask(int g, int d) const { return gmask_[gm(g, d, 0)] | gmask_[gm(g, d, 1)]; }
    bool away(int t, int d, int s) const { return t >= 0 && (away_[td(t, d)] >> s & 1u) != 0; }
    // A working day the unit may take: in its week, or in either week.
    int randomDay(const Unit& u) {
        const int w = u.parity >= 0 ? u.parity : static_cast<int>(rand(static_cast<std::uint64_t>(weeks_)));
        return w * DAYS + 1 + static_cast<int>(rand(6));
    }
    static bool inWeek(const Unit& u, int d) { return u.parity < 0 || d / DAYS == u.parity; }

    std::uint64_t rand(std::uint64_t n) { return rng_() % n; }
    double unit01() { return std::uniform_real_distribution<double>(0, 1)(rng_); }

    static int halvesOf(const Unit& u, int out[2]) {
        if (u.kind == 0) return out[0] = 0, out[1] = 1, 2;
        out[0] = u.kind - 1;
        return 1;
    }

    void build();
    bool groupDayValid(int g, int d) const {
        return runOk(gmask_[gm(g, d, 0)]) && runOk(gmask_[gm(g, d, 1)]);
    }
    // Whether the unit's halves are free in the slot and their days stay valid with it.
    bool fits(const Unit& u, int d, int s) const {
        if (!usable(d, s)) return false;
        int hs[2];
        const int n = halvesOf(u, hs);
        for (int i = 0; i < n; ++i) {
            const unsigned m = gmask_[gm(u.group, d, hs[i])];
            if ((m >> s & 1u) || !runOk(m | (1u << s))) return false;
        }
        return true;
    }
    // The first suitable cabinet free in the slot, else the first suitable one.
    // False as well when a teacher of the unit is away then.
    bool chooseCabs(const Unit& u, int d, int s, int& c1, int& c2) const {
        c1 = c2 = -1;
        if (away(u.t1, d, s) || away(u.t2, d, s)) return false;
        for (auto [c, comp] : teacherCabs_[static_cast<std::size_t>(u.t1)]) {
            if (u.computer && !comp) continue;
            if (c1 < 0) c1 = c;
            if (ccnt_[ti(c, d, s)] == 0) {
                c1 = c;
                break;
            }
        }
        if (c1 < 0) return false;
        if (u.t2 < 0) return true;
        // The second teacher's first free room; the first teacher's room when it
        // is the second teacher's too and no other is free (one room for both halves).
        bool shared = false;
        for (auto [c, comp] : teacherCabs_[static_cast<std::size_t>(u.t2)]) {
            if (c == c1) {
                shared = true;
                continue;
            }
            if (c2 < 0) c2 = c;
            if (ccnt_[ti(c, d, s)] == 0) return c2 = c, true;
        }
        if (shared && (c2 < 0 || ccnt_[ti(c2, d, s)] != 0)) c2 = c1;
        return c2 >= 0;
    }

    std::int64_t teacherAdd(int t, int d, int s) {
        std::int64_t delta = 0;
        std::uint16_t& n = tcnt_[ti(t, d, s)];
        if (n > 0) delta += W_CLASH, ++clashes_;
        std::uint16_t& m = tmask_[td(t, d)];
        const int before = windowsOf(d, m);
        if (m == 0) delta += W_TEACHER_DAY;
        ++n;
        m = static_cast<std::uint16_t>(m | (1u << s));
        return delta + W_WINDOW * (windowsOf(d, m) - before);
    }
    std::int64_t teacherRemove(int t, int d, int s) {
        std::int64_t delta = 0;
        std::uint16_t& n = tcnt_[ti(t, d, s)];
        std::uint16_t& m = tmask_[td(t, d)];
        const int before = windowsOf(d, m);
        --n;
        if (n > 0) delta -= W_CLASH, --clashes_;
        else m = static_cast<std::uint16_t>(m & ~(1u << s));
        if (m == 0) delta -= W_TEACHER_DAY;
        return delta + W_WINDOW * (windowsOf(d, m) - before);
    }
    std::int64_t cabinetAdd(int c, int d, int s) {
        std::uint16_t& n = ccnt_[ti(c, d, s)];
        return n++ > 0 ? (++clashes_, W_CLASH) : 0;
    }
    std::int64_t cabinetRemove(int c, int d, int s) {
        std::uint16_t& n = ccnt_[ti(c, d, s)];
        return --n > 0 ? (--clashes_, -W_CLASH) : 0;
    }

    // Theory before practice within a subject: each practical lesson placed
    // before one of the subject's theoretical lessons counts as a clash.
    std::int64_t order(int ui, int d, int s, int sign) {
        const Unit& u = units_[static_cast<std::size_t>(ui)];
        const auto& mates = subjects_[static_cast<std::size_t>(u.gs)].units;
        if (mates.empty()) return 0;
        const int at = d * SLOTS + s;
        int inverted = 0;
        for (int wi : mates) {
            const Unit& w = units_[static_cast<std::size_t>(wi)];
            const Place& pw = place_[static_cast<std::size_t>(wi)];
            if (wi == ui || pw.day == 0 || w.theory == u.theory || pw.day / DAYS != d / DAYS) continue;
            const int other = pw.day * SLOTS + pw.slot;
            if (u.theory ? other < at : other > at) ++inverted;
        }
        clashes_ += sign * inverted;
        return sign * inverted * W_CLASH;
    }

    std::int64_t add(int ui, int d, int s, int c1, int c2) {
        const Unit& u = units_[static_cast<std::size_t>(ui)];
        std::int64_t delta = -W_UNPLACED + lateness(s) - singleCost(groupMask(u.group, d));
        int hs[2];
        const int n = halvesOf(u, hs);
        for (int i = 0; i < n; ++i) {
            gocc_[gi(u.group, d, s, hs[i])] = ui;
            std::uint16_t& m = gmask_[gm(u.group, d, hs[i])];
            m = static_cast<std::uint16_t>(m | (1u << s));
            if (scnt_[si(u.gs, hs[i], d)]++ > 0) delta += W_SPREAD;
        }
        delta += singleCost(groupMask(u.group, d));
        delta += teacherAdd(u.t1, d, s) + cabinetAdd(c1, d, s);
        if (u.t2 >= 0) delta += teacherAdd(u.t2, d, s) + (c2 != c1 ? cabinetAdd(c2, d, s) : 0);
        delta += order(ui, d, s, +1);
        place_[static_cast<std::size_t>(ui)] = Place{d, s, c1, c2};
        // Out of the unplaced list.
        const int pos = unplacedPos_[static_cast<std::size_t>(ui)];
        const int last = unplaced_.back();
        unplaced_[static_cast<std::size_t>(pos)] = last;
        unplacedPos_[static_cast<std::size_t>(last)] = pos;
        unplaced_.pop_back();
        unplacedPos_[static_cast<std::size_t>(ui)] = -1;
        cost_ += delta;
        return delta;
    }

    std::int64_t remove(int ui) {
        const Unit& u = units_[static_cast<std::size_t>(ui)];
        const Place p = place_[static_cast<std::size_t>(ui)];
        std::int64_t delta = W_UNPLACED - lateness(p.slot) - singleCost(groupMask(u.group, p.day));
        int hs[2];
        const int n = halvesOf(u, hs);
        for (int i = 0; i < n; ++i) {
            gocc_[gi(u.group, p.day, p.slot, hs[i])] = -1;
            std::uint16_t& m = gmask_[gm(u.group, p.day, hs[i])];
            m = static_cast<std::uint16_t>(m & ~(1u << p.slot));
            if (--scnt_[si(u.gs, hs[i], p.day)] > 0) delta -= W_SPREAD;
        }
        delta += singleCost(groupMask(u.group, p.day));
        delta += teacherRemove(u.t1, p.day, p.slot) + cabinetRemove(p.c1, p.day, p.slot);
        if (u.t2 >= 0) delta += teacherRemove(u.t2, p.day, p.slot) + (p.c2 != p.c1 ? cabinetRemove(p.c2, p.day, p.slot) : 0);
        place_[static_cast<std::size_t>(ui)].day = 0;
        delta += order(ui, p.day, p.slot, -1);
        unplacedPos_[static_cast<std::size_t>(ui)] = static_cast<int>(unplaced_.size());
        unplaced_.push_back(ui);
        cost_ += delta;
        return delta;
    }

    // The cheapest slot of day d for the unplaced unit that keeps the group's day
    // valid; -1 when none. `delta` gets its cost change.
    int bestSlot(int ui, int d, int avoid, std::int64_t& delta) {
        const Unit& u = units_[static_cast<std::size_t>(ui)];
        int best = -1, ties = 0;
        for (int s = 0; s < SLOTS; ++s) {
            if (s == avoid || !fits(u, d, s)) continue;
            int c1, c2;
            if (!chooseCabs(u, d, s, c1, c2)) continue;
            const std::int64_t in = add(ui, d, s, c1, c2);
            remove(ui);
            if (best < 0 || in < delta) {
                best = s, delta = in, ties = 1;
            } else if (in == delta && rand(static_cast<std::uint64_t>(++ties)) == 0) {
                best = s;
            }
        }
        return best;
    }

    bool accept(std::int64_t delta, double temp) {
        return delta <= 0 || unit01() < std::exp(-static_cast<double>(delta) / temp);
    }

    int randomPlaced() {
        for (int tries = 0; tries < 8; ++tries) {
            int ui = static_cast<int>(rand(units_.size()));
            if (place_[static_cast<std::size_t>(ui)].day != 0) return ui;
        }
        return -1;
    }

    void movePlace(double temp);
    void moveRelocate(double temp);
    void moveSwap(double temp);
    void moveShift(double temp);
    void moveUnplace(double temp);
    void moveReplace(double temp);

    void reset(const std::vector<Place>& from);
    std::vector<Week> weeks(const std::vector<Place>& places) const;
};

void Search::build() {
    std::map<std::string, int, std::less<>> tIndex, cIndex;
    for (const auto& [name, t] : in_.Teachers) {
        tIndex[name] = static_cast<int>(teacherNames_.size());
        teacherNames_.push_back(name);
        std::vector<std::pair<int, bool>> cabs;
        for (const Cabinet& c : t.Cabinets) {
            auto it = cIndex.find(c.Name);
            if (it == cIndex.end()) {
                it = cIndex.emplace(c.Name, static_cast<int>(cabinetNames_.size())).first;
                cabinetNames_.push_back(c.Name);
            }
            cabs.emplace_back(it->second, c.IsComputer);
        }
        teacherCabs_.push_back(std::move(cabs));
    }
    auto teacher = [&](const std::string& name) {
        auto it = tIndex.find(name);
        return it == tIndex.end() || in_.Blocked.count(name) ? -1 : it->second;
    };
    auto hasCab = [&](int t, bool computer) {
        for (auto [c, comp] : teacherCabs_[static_cast<std::size_t>(t)])
            if (!computer || comp) return true;
        return false;
    };
    for (const auto& [gname, g] : in_.Groups) {
        const int gidx = static_cast<int>(groups_.size());
        groups_.push_back(GroupInfo{&g, g.Quantity > MAX_COUNT_WITHOUT_SUBGROUPS, {}});
        for (const auto& [sname, s] : g.Subjects) {
            const int gs = static_cast<int>(subjects_.size());
            subjects_.push_back(SubjectRef{gidx, &s, {}});
            // Theory first: each week's whole-group theory, then practice up to the week count.
            const std::vector<std::uint64_t> perWeek = lessonsPerWeek(in_, gname, s, weeks_);
            std::uint64_t t[2] = {}, p[2] = {};
            for (std::size_t w = 0; w < perWeek.size(); ++w) {
                t[w] = std::min(perWeek[w], s.Theory);
                p[w] = std::min(perWeek[w] - t[w], std::max(s.Practice.A, s.Practice.B));
            }
            const bool mixed = (t[0] > 0 || t[1] > 0) && (p[0] > 0 || p[1] > 0);
            const bool split = groups_.back().split;
            const bool twoTeachers = split && !s.Teacher2.empty() && s.Teacher2 != s.Teacher;
            // n[0] units in the odd week, n[1] in the even one: as many as both
            // share belong to each week, the rest (the cycle's odd pair) to either.
            auto addUnits = [&](const std::uint64_t* n, int kind, bool computer, bool theory) {
                const std::uint64_t both = weeks_ == 1 ? 0 : std::min(n[0], n[1]);
                std::vector<int> parities;
                for (std::uint64_t i = 0; i < both; ++i) parities.push_back(0), parities.push_back(1);
                for (std::uint64_t i = both; i < (weeks_ == 1 ? n[0] : std::max(n[0], n[1])); ++i)
                    parities.push_back(weeks_ == 1 ? 0 : -1);
                for (int parity : parities) {
                    Unit u;
                    u.group = gidx, u.gs = gs, u.kind = kind, u.computer = computer, u.theory = theory;
                    u.parity = parity;
                    if (mixed) subjects_.back().units.push_back(static_cast<int>(units_.size()));
                    u.t1 = teacher(s.Teacher);
                    if (kind == 0 && twoTeachers) {
                        u.t2 = teacher(s.Teacher2);
                        u.impossible = u.t2 < 0 || !hasCab(u.t2, false);
                    }
                    u.impossible = u.impossible || u.t1 < 0 || !hasCab(u.t1, computer);
                    groups_.back().units.push_back(static_cast<int>(units_.size()));
                    units_.push_back(u);
                }
            };
            addUnits(t, 0, false, true);
            if (split) {
                addUnits(p, 1, s.IsComputer, false);
                addUnits(p, 2, s.IsComputer, false);
            } else {
                addUnits(p, 0, s.IsComputer, false);
            }
        }
    }
    for (const Unit& u : units_) impossible_ += u.impossible;
    gocc_.assign(groups_.size() * nd() * SLOTS * 2, -1);
    gmask_.assign(groups_.size() * nd() * 2, 0);
    tcnt_.assign(teacherNames_.size() * nd() * SLOTS, 0);
    tmask_.assign(teacherNames_.size() * nd(), 0);
    ccnt_.assign(cabinetNames_.size() * nd() * SLOTS, 0);
    scnt_.assign(subjects_.size() * 2 * nd(), 0);
    // A single week repeats every week, so it avoids the slots of either week.
    away_.assign(teacherNames_.size() * nd(), 0);
    for (std::size_t t = 0; t < teacherNames_.size(); ++t) {
        const Availability* a = availabilityOf(in_, teacherNames_[t]);
        if (a == nullptr) continue;
        for (int d = 0; d < days_; ++d) {
            const std::size_t day = static_cast<std::size_t>(d % DAYS);
            away_[td(static_cast<int>(t), d)] =
                weeks_ == 1 ? static_cast<std::uint16_t>(a->Off[0][day] | a->Off[1][day]) : a->Off[static_cast<std::size_t>(d / DAYS)][day];
        }
    }
    place_.assign(units_.size(), Place{});
    unplacedPos_.assign(units_.size(), -1);
}

void Search::reset(const std::vector<Place>& from) {
    std::fill(gocc_.begin(), gocc_.end(), -1);
    std::fill(gmask_.begin(), gmask_.end(), 0);
    std::fill(tcnt_.begin(), tcnt_.end(), 0);
    std::fill(tmask_.begin(), tmask_.end(), 0);
    std::fill(ccnt_.begin(), ccnt_.end(), 0);
    std::fill(scnt_.begin(), scnt_.end(), 0);
    unplaced_.clear();
    cost_ = 0, clashes_ = 0;
    for (std::size_t i = 0; i < units_.size(); ++i) {
        place_[i] = Place{};
        unplacedPos_[i] = -1;
        if (units_[i].impossible) continue;
        unplacedPos_[i] = static_cast<int>(unplaced_.size());
        unplaced_.push_back(static_cast<int>(i));
        cost_ += W_UNPLACED;
    }
    for (std::size_t i = 0; i < units_.size(); ++i)
        if (from[i].day != 0) add(static_cast<int>(i), from[i].day, from[i].slot, from[i].c1, from[i].c2);
}

void Search::movePlace(double temp) {
    const int ui = unplaced_[rand(unplaced_.size())];
    const int d = randomDay(units_[static_cast<std::size_t>(ui)]);
    std::int64_t delta = 0;
    const int s = bestSlot(ui, d, -1, delta);
    if (s < 0 || !accept(delta, temp)) return;
    int c1, c2;
    chooseCabs(units_[static_cast<std::size_t>(ui)], d, s, c1, c2);
    add(ui, d, s, c1, c2);
}

void Search::moveRelocate(double temp) {
    const int ui = randomPlaced();
    if (ui < 0) return;
    const Place old = place_[static_cast<std::size_t>(ui)];
    const Unit& u = units_[static_cast<std::size_t>(ui)];
    std::int64_t delta = remove(ui);
    if (!groupDayValid(u.group, old.day)) {
        add(ui, old.day, old.slot, old.c1, old.c2);
        return;
    }
    const int d = randomDay(u);
    std::int64_t in = 0;
    const int s = bestSlot(ui, d, d == old.day ? old.slot : -1, in);
    if (s >= 0 && accept(delta + in, temp)) {
        int c1, c2;
        chooseCabs(u, d, s, c1, c2);
        add(ui, d, s, c1, c2);
        return;
    }
    add(ui, old.day, old.slot, old.c1, old.c2);
}

void Search::moveSwap(double temp) {
    const int ui = randomPlaced();
    if (ui < 0) return;
    const Unit& u = units_[static_cast<std::size_t>(ui)];
    const auto& mates = groups_[static_cast<std::size_t>(u.group)].units;
    const int vi = mates[rand(mates.size())];
    const Unit& v = units_[static_cast<std::size_t>(vi)];
    const Place pu = place_[static_cast<std::size_t>(ui)], pv = place_[static_cast<std::size_t>(vi)];
    if (vi == ui || pv.day == 0 || v.kind != u.kind || v.gs == u.gs || (pu.day == pv.day && pu.slot == pv.slot) ||
        !inWeek(u, pv.day) || !inWeek(v, pu.day))
        return;
    std::int64_t delta = remove(ui) + remove(vi);
    int c1, c2, e1, e2;
    const bool ok1 = chooseCabs(u, pv.day, pv.slot, c1, c2);
    if (ok1) delta += add(ui, pv.day, pv.slot, c1, c2);
    const bool ok2 = ok1 && chooseCabs(v, pu.day, pu.slot, e1, e2);
    if (ok2) delta += add(vi, pu.day, pu.slot, e1, e2);
    if (ok2 && accept(delta, temp)) return;
    if (ok2) remove(vi);
    if (ok1) remove(ui);
    add(ui, pu.day, pu.slot, pu.c1, pu.c2);
    add(vi, pv.day, pv.slot, pv.c1, pv.c2);
}

void Search::moveShift(double temp) {
    const int g = static_cast<int>(rand(groups_.size()));
    const int d = static_cast<int>(rand(static_cast<std::uint64_t>(weeks_))) * DAYS + 1 + static_cast<int>(rand(6));
    int shift = 1 + static_cast<int>(rand(3));
    if (rand(2)) shift = -shift;
    std::vector<int> moved;
    for (int s = 0; s < SLOTS; ++s)
        for (int h = 0; h < 2; ++h) {
            const int ui = gocc_[gi(g, d, s, h)];
            if (ui >= 0 && (moved.empty() || moved.back() != ui) &&
                std::find(moved.begin(), moved.end(), ui) == moved.end())
                moved.push_back(ui);
        }
    if (moved.empty()) return;
    for (int ui : moved)
        if (!usable(d, place_[static_cast<std::size_t>(ui)].slot + shift)) return;
    std::vector<Place> old;
    std::int64_t delta = 0;
    for (int ui : moved) old.push_back(place_[static_cast<std::size_t>(ui)]), delta += remove(ui);
    bool ok = true;
    std::size_t done = 0;
    for (; done < moved.size(); ++done) {
        const int ui = moved[done];
        int c1, c2;
        const int s = old[done].slot + shift;
        if (!chooseCabs(units_[static_cast<std::size_t>(ui)], d, s, c1, c2)) {
            ok = false;
            break;
        }
        delta += add(ui, d, s, c1, c2);
    }
    if (ok && accept(delta, temp)) return;
    for (std::size_t i = 0; i < done; ++i) remove(moved[i]);
    for (std::size_t i = 0; i < moved.size(); ++i) add(moved[i], d, old[i].slot, old[i].c1, old[i].c2);
}

void Search::moveUnplace(double temp) {
    const int ui = randomPlaced();
    if (ui < 0) return;
    const Place old = place_[static_cast<std::size_t>(ui)];
    const std::int64_t delta = remove(ui);
    if (groupDayValid(units_[static_cast<std::size_t>(ui)].group, old.day) && accept(delta, temp)) return;
    add(ui, old.day, old.slot, old.c1, old.c2);
}

// An unplaced unit takes the place of a placed unit of its group of the same
// kind, which becomes unplaced: the way into a group's full days.
void Search::moveReplace(double temp) {
    const int ui = unplaced_[rand(unplaced_.size())];
    const Unit& u = units_[static_cast<std::size_t>(ui)];
    const auto& mates = groups_[static_cast<std::size_t>(u.group)].units;
    const int vi = mates[rand(mates.size())];
    const Unit& v = units_[static_cast<std::size_t>(vi)];
    const Place pv = place_[static_cast<std::size_t>(vi)];
    if (pv.day == 0 || v.kind != u.kind || v.gs == u.gs || !inWeek(u, pv.day)) return;
    std::int64_t delta = remove(vi);
    int c1, c2;
    if (chooseCabs(u, pv.day, pv.slot, c1, c2)) {
        delta += add(ui, pv.day, pv.slot, c1, c2);
        if (accept(delta, temp)) return;
        remove(ui);
    }
    add(vi, pv.day, pv.slot, pv.c1, pv.c2);
}

std::vector<Week> Search::run(CompleteStats* stats) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };

    const std::uint64_t possible = units_.size() - impossible_;
    const std::uint64_t steps = opt_.Steps != 0 ? opt_.Steps : 100000 + STEPS_PER_UNIT * possible;
    constexpr int RUNS = 4;
    std::vector<Place> best(units_.size());
    reset(best);
    std::int64_t bestCost = cost_;
    std::uint64_t bestPlaced = 0, done = 0;
    double toBest = 0, toPlaced = 0;
    bool outOfTime = false;

    for (int r = 0; r < RUNS && !outOfTime && possible > 0; ++r) {
        if (r > 0) reset(best);
        const std::uint64_t length = steps / RUNS;
        const double t0 = r == 0 ? 400.0 : 120.0, t1 = 1.0;
        for (std::uint64_t i = 0; i < length; ++i, ++done) {
            if ((i & 1023) == 0 && seconds() > opt_.BudgetSeconds) {
                outOfTime = true;
                break;
            }
            const double temp = t0 * std::pow(t1 / t0, static_cast<double>(i) / static_cast<double>(length));
            const std::uint64_t pick = rand(100);
            if (!unplaced_.empty() && pick < 20) movePlace(temp);
            else if (!unplaced_.empty() && pick < 30) moveReplace(temp);
            else if (pick < 60) moveRelocate(temp);
            else if (pick < 85) moveSwap(temp);
            else if (pick < 97) moveShift(temp);
            else moveUnplace(temp);
            // The most units first, then the lowest cost: the shape never buys a unit.
            const std::uint64_t placedNow = possible - unplaced_.size();
            if (clashes_ == 0 && (placedNow > bestPlaced || (placedNow == bestPlaced && cost_ < bestCost))) {
                bestCost = cost_;
                best = place_;
                toBest = seconds();
                const std::uint64_t placed = possible - unplaced_.size();
                if (placed > bestPlaced) bestPlaced = placed, toPlaced = toBest;
            }
        }
    }
    if (stats != nullptr) {
        stats->Units = units_.size();
        stats->Impossible = impossible_;
        stats->Placed = bestPlaced;
        stats->Steps = done;
        stats->Seconds = seconds();
        stats->SecondsToBest = toPlaced;
        stats->Cut = outOfTime;
    }
    return weeks(best);
}

std::vector<Week> Search::weeks(const std::vector<Place>& places) const {
    std::vector<Week> out(static_cast<std::size_t>(weeks_), Week(DAYS));
    for (int dd = 0; dd < days_; ++dd) {
        const int d = dd % DAYS;
        DayList& list = out[static_cast<std::size_t>(dd / DAYS)][static_cast<std::size_t>(d)];
        list.reserve(groups_.size());
        for (const GroupInfo& g : groups_) {
            Schedule rec;
            rec.Day = static_cast<DayType>(d);
            rec.Group = g.group->Name;
            rec.Table.resize(NUM_TABLES);
            list.push_back(std::move(rec));
        }
    }
    for (std::size_t i = 0; i < units_.size(); ++i) {
        const Place& p = places[i];
        if (p.day == 0) continue;
        const Unit& u = units_[i];
        const Subject& s = *subjects_[static_cast<std::size_t>(u.gs)].subject;
        Row& row = out[static_cast<std::size_t>(p.day / DAYS)][static_cast<std::size_t>(p.day % DAYS)][static_cast<std::size_t>(u.group)]
                       .Table[static_cast<std::size_t>(p.slot)];
        const std::string& cab = cabinetNames_[static_cast<std::size_t>(p.c1)];
        if (u.kind == 0) {
            row.Subject = {s.Name, s.Name};
            row.Teacher = {s.Teacher, s.Teacher};
            row.Cabinet = {cab, cab};
            if (u.t2 >= 0) {
                row.Teacher[HALF_B] = s.Teacher2;
                row.Cabinet[HALF_B] = cabinetNames_[static_cast<std::size_t>(p.c2)];
            }
        } else {
            const int h = u.kind - 1;
            row.Subject[static_cast<std::size_t>(h)] = s.Name;
            row.Teacher[static_cast<std::size_t>(h)] = s.Teacher;
            row.Cabinet[static_cast<std::size_t>(h)] = cab;
        }
    }
    return out;
}

}  // namespace

std::vector<Week> completeWeeks(const WeekInput& input, const CompleteOptions& options, CompleteStats* stats) {
    Search search(input, options);
    return search.run(stats);
}

Week completeWeek(const WeekInput& input, const CompleteOptions& options, CompleteStats* stats) {
    CompleteOptions one = options;
    one.Weeks = 1;
    return std::move(completeWeeks(input, one, stats).front());
}

}  // namespace schedule
