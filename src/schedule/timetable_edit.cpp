// Hand edits of a kept timetable and their conflicts.
#include "schedule/timetable_edit.hpp"

#include <algorithm>
#include <cstdlib>

#include "schedule/timetable_index.hpp"
#include "schedule/timetable_rules.hpp"

namespace schedule {
namespace {

// A and B map to their enum values, 0 and 1; ALL covers both.
std::vector<int> halvesOf(Half part) {
    if (part == Half::ALL) return {0, 1};
    return {static_cast<int>(part)};
}

// The lesson at exactly this address (a whole-group row answers ALL only).
std::optional<Lesson> lessonIn(const TimetableIndex& ix, const LessonAddress& at) {
    // Only an exact half matches: a whole-group lesson is not returned for A or B, nor a half's
    // lesson for ALL.
    for (Lesson& l : ix.occupants(at.Group, at.Part, at.At))
        if (l.At.Part == at.Part) return std::move(l);
    return std::nullopt;
}

Result<void> checkSlot(const TimetableIndex& ix, Slot s) {
    // Week is range-checked before the timetable is consulted; with one week, an even-week slot
    // gives "no even week: the timetable has only odd".
    if (s.Week < 0 || s.Week > 1) return fail("bad Week " + std::to_string(s.Week) + ": want odd or even");
    if (ix.weeks() == 0) return fail("the timetable has no weeks");
    if (s.Week >= ix.weeks()) return fail(std::string("no ") + weekName(s.Week) + " week: the timetable has only odd");
    if (s.Day < 1 || s.Day > 6) return fail("bad Day " + std::to_string(s.Day) + ": want 1 to 6");
    if (s.Pair < 1 || s.Pair > static_cast<int>(NUM_TABLES)) return fail("bad Pair " + std::to_string(s.Pair) + ": want 1 to 11");
    return {};
}

// A pin follows its lesson to the new address, or is dropped when there is none; for a lesson that
// is not pinned, the pins stay as they were.
void repin(Timetable& t, const LessonAddress& from, const std::optional<LessonAddress>& to) {
    auto it = std::find(t.Pins.begin(), t.Pins.end(), from);
    if (it == t.Pins.end()) return;
    if (to) *it = *to;
    else t.Pins.erase(it);
}

class Editor {
public:
    // rules_ is built on ix_, so ix_ must stay declared before rules_ for it to be constructed
    // first.
    Editor(const WeekInput& input, Timetable& t) : t_(t), ix_(t.Weeks), rules_(input, ix_) {}

    Result<void> apply(const Edit& e, int number) {
        if (auto ok = checkSlot(ix_, e.At.At); !ok) return ok;
        const std::optional<Lesson> l = lessonIn(ix_, e.At);
        if (!l) return fail("no lesson at " + addressText(e.At));
        switch (e.Kind) {
        case Edit::Op::Move: {
            if (auto ok = checkSlot(ix_, e.To); !ok) return fail("To: " + ok.error());
            move(*l, e.To, number);
            break;
        }
        case Edit::Op::Set: {
            Lesson n = *l;
            // Empty fields keep the old value, so Set cannot blank a subject, teacher or cabinet.
            if (!e.Subject.empty()) n.Subject = e.Subject;
            if (!e.Teacher.empty()) n.Teacher = e.Teacher;
            if (!e.Cabinet.empty()) n.Cabinet = e.Cabinet;
            ix_.remove(*l);
            ix_.place(n);
            touch(n.At, number);
            break;
        }
        case Edit::Op::Clear:
            ix_.remove(*l);
            repin(t_, l->At, std::nullopt);
            // A cleared lesson is no longer touched, so no conflicts are reported for it.
            untouch(l->At);
            break;
        case Edit::Op::Pin:
            if (!isPinned(t_, l->At)) t_.Pins.push_back(l->At);
            break;
        case Edit::Op::Unpin:
            repin(t_, l->At, std::nullopt);
            break;
        }
        return {};
    }

    std::vector<Conflict> conflicts() {
        // Collisions from moves come first, then each rule a touched lesson now breaks, unless it
        // already broke that rule there before the edits.
        std::vector<Conflict> out = collisions_;
        for (const auto& [at, number] : touched_) {
            const std::optional<Lesson> l = lessonIn(ix_, at);
            if (!l) continue;
            for (BrokenRule& b : rules_.broken(*l))
                if (!brokenBefore(b, *l)) out.push_back(Conflict{b.Kind, std::move(b.Text), std::nullopt, number, at});
        }
        // Stable, so within one edit collisions stay ahead of rule conflicts.
        std::stable_sort(out.begin(), out.end(), [](const Conflict& a, const Conflict& b) { return a.Edit < b.Edit; });
        // One search per lesson: its conflicts share the nearest free slot.
        std::vector<std::pair<LessonAddress, std::optional<Slot>>> found;
        for (Conflict& c : out) {
            auto f = std::find_if(found.begin(), found.end(), [&](const auto& x) { return x.first == c.At; });
            if (f == found.end()) {
                const std::optional<Lesson> l = lessonIn(ix_, c.At);
                found.emplace_back(c.At, l ? nearestFree(*l) : std::nullopt);
                f = std::prev(found.end());
            }
            c.Free = f->second;
        }
        return out;
    }

private:
    Timetable& t_;
    TimetableIndex ix_;
    TimetableRules rules_;
    std::vector<std::pair<LessonAddress, int>> touched_;  // lessons the edits put somewhere, with the edit
    std::vector<Conflict> collisions_;                    // moves onto a lesson of the same group

    void untouch(const LessonAddress& at) {
        touched_.erase(std::remove_if(touched_.begin(), touched_.end(), [&](const auto& x) { return x.first == at; }),
                       touched_.end());
    }
    // Touching an address again replaces its entry, so the latest edit's number is the one its
    // conflicts carry.
    void touch(const LessonAddress& at, int number) {
        untouch(at);
        touched_.emplace_back(at, number);
    }

    void move(const Lesson& l, Slot to, int number) {
        // Moving onto its own slot places nothing but still marks the lesson for checking.
        if (to == l.At.At) {
            touch(l.At, number);
            return;
        }
        Lesson moved = l;
        moved.At.At = to;
        ix_.remove(l);
        untouch(l.At);
        // Whatever occupants reports for the group's half at the target is displaced; each becomes
        // a "group" conflict on the moved lesson's address and leaves the index.
        const std::vector<Lesson> displaced = ix_.occupants(l.At.Group, l.At.Part, to);
        for (const Lesson& d : displaced) {
            collisions_.push_back(Conflict{"group",
                                           "У " + TimetableRules::who(d.At.Group, d.At.Part) + " в это время уже «" +
                                               d.Subject + "» (" + d.Teacher + (d.Cabinet.empty() ? "" : ", ауд. " + d.Cabinet) + ")",
                                           std::nullopt, number, moved.At});
            ix_.remove(d);
            untouch(d.At);
        }
        ix_.place(moved);
        repin(t_, l.At, moved.At);
        touch(moved.At, number);
        // The displaced lessons take the moved one's place when their halves are free there.
        for (const Lesson& d : displaced) {
            Lesson back = d;
            back.At.At = l.At.At;
            if (ix_.occupants(back.At.Group, back.At.Part, back.At.At).empty()) {
                ix_.place(back);
                repin(t_, d.At, back.At);
                touch(back.At, number);
            } else {
                repin(t_, d.At, std::nullopt);
            }
        }
    }

    // Whether the timetable broke the same rule at the lesson's place before the edits.
    bool brokenBefore(const BrokenRule& b, const Lesson& l) const {
        const Slot at = l.At.At;
        // Compares against the rows as they stood before the edits; an empty original cell never
        // counts as the old breach.
        const Row* o = ix_.originalRow(l.At.Group, at);
        auto held = [&](auto pred) {
            for (int h : halvesOf(l.At.Part))
                if (o != nullptr && !o->Subject[static_cast<std::size_t>(h)].empty() && pred(static_cast<std::size_t>(h)))
                    return true;
            return false;
        };
        auto otherHeld = [&](auto pred) {
            const Row* r = ix_.originalRow(b.Other, at);
            for (std::size_t h = 0; h < 2; ++h)
                if (r != nullptr && !r->Subject[h].empty() && pred(*r, h)) return true;
            return false;
        };
        // A teacher clash within the lesson's own group means both halves share the teacher; it is
        // old only if the original row had both halves filled with this teacher.
        if (b.Kind == "teacher" && b.Other == l.At.Group)  // the same teacher in both halves at once
            return o != nullptr && !o->Subject[0].empty() && !o->Subject[1].empty() && o->Teacher[0] == l.Teacher &&
                   o->Teacher[1] == l.Teacher;
        // Teacher and cabinet clashes are old only if this lesson's half and the other group both
        // held the same teacher or cabinet here before.
        if (b.Kind == "teacher")
            return held([&](std::size_t h) { return o->Teacher[h] == l.Teacher; }) &&
                   otherHeld([&](const Row& r, std::size_t h) { return r.Teacher[h] == l.Teacher; });
        // An unlisted cabinet is old when the same teacher already used the same cabinet in this
        // half here.
        if (b.Kind == "cabinet" && b.Unlisted)
            return held([&](std::size_t h) { return o->Teacher[h] == l.Teacher && o->Cabinet[h] == l.Cabinet; });
        if (b.Kind == "cabinet")
            return held([&](std::size_t h) { return o->Cabinet[h] == l.Cabinet; }) &&
                   otherHeld([&](const Row& r, std::size_t h) { return r.Cabinet[h] == l.Cabinet; });
        if (b.Kind == "availability") return held([&](std::size_t h) { return o->Teacher[h] == l.Teacher; });
        // Slot breaches are old whenever this half held any lesson here before.
        if (b.Kind == "slots") return held([](std::size_t) { return true; });
        if (b.Kind == "daily-limit") {
            for (int h : halvesOf(l.At.Part))
                if (ix_.lessonsOfHalf(l.At.Group, at, h) > ix_.lessonsOfHalf(l.At.Group, at, h, true)) return false;
            return true;
        }
        if (b.Kind == "computer") {
            // Old only if the list computed with the last flag set holds the same slot, half and
            // cabinet.
            const auto before = rules_.computerBreaches(l.At.Group, l.Subject, at.Week, true);
            for (int h : halvesOf(l.At.Part))
                if (std::find(before.begin(), before.end(), ComputerBreach{at, h, l.Cabinet}) != before.end()) return true;
            return false;
        }
        return false;
    }

    // The nearest slot (same week first, then the nearest day, then the nearest
    // pair) where the lesson would break nothing.
    std::optional<Slot> nearestFree(const Lesson& l) {
        const Slot from = l.At.At;
        std::vector<Slot> order;
        for (int w = 0; w < ix_.weeks(); ++w)
            for (int d = 1; d <= 6; ++d)
                for (int p = 1; p <= static_cast<int>(NUM_TABLES); ++p)
                    if (usableSlot(d, static_cast<std::size_t>(p - 1)) && Slot{w, d, p} != from) order.push_back({w, d, p});
        auto key = [&](const Slot& s) {
            // From day 3 pair 2, pairs 1 and 3 of day 3 tie at distance 1 and pair 1 comes first;
            // day 2 likewise precedes day 4; slots of the other week come last.
            return std::make_tuple(s.Week != from.Week, std::abs(s.Day - from.Day), s.Day, std::abs(s.Pair - from.Pair), s.Pair);
        };
        std::sort(order.begin(), order.end(), [&](const Slot& a, const Slot& b) { return key(a) < key(b); });
        // The lesson leaves the index for the search so that it does not block slots, and is put
        // back at the end whatever is found.
        ix_.remove(l, false);
        std::optional<Slot> found;
        for (const Slot& s : order) {
            // The cheap checks first: they need no trial placement.
            if (!ix_.occupants(l.At.Group, l.At.Part, s).empty() || ix_.teacherBusy(l.Teacher, l.At.Group, s) ||
                ix_.cabinetBusy(l.Cabinet, l.At.Group, s) || rules_.away(l.Teacher, s))
                continue;
            Lesson m = l;
            m.At.At = s;
            // A trial placement lets fits judge the lesson in place; it is removed right after.
            ix_.place(m, false);
            const bool fits = rules_.fits(m);
            ix_.remove(m, false);
            if (fits) {
                found = s;
                break;
            }
        }
        ix_.place(l, false);
        return found;
    }
};

}  // namespace

std::string addressText(const LessonAddress& at) {
    return at.Group + " " + halfName(at.Part) + " " + weekName(at.At.Week) + " day " + std::to_string(at.At.Day) +
           " pair " + std::to_string(at.At.Pair);
}

// t is a copy, so the caller's timetable is untouched on failure; edits run in order, numbered
// from 1, and the first refusal aborts the batch with its number.
Result<EditResult> applyEdits(const WeekInput& input, Timetable t, const std::vector<Edit>& edits) {
    std::vector<Conflict> conflicts;
    {
        Editor editor(input, t);
        for (std::size_t i = 0; i < edits.size(); ++i) {
            const int number = static_cast<int>(i + 1);
            if (auto ok = editor.apply(edits[i], number); !ok)
                return fail<EditResult>("edit " + std::to_string(number) + ": " + ok.error());
        }
        conflicts = editor.conflicts();
    }
    return EditResult{std::move(t), std::move(conflicts)};
}

}  // namespace schedule
