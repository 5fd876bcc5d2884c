// The who-is-where index of a kept timetable.
#include "schedule/timetable_index.hpp"

#include <algorithm>
#include <set>

namespace schedule {
namespace {

// Day records run over indices 0..6 so a day's number indexes them directly; inRange admits only
// days 1..6, so day 0 is padded and indexed but never read through a slot.
constexpr int DAYS = 7;
constexpr int PAIRS = static_cast<int>(NUM_TABLES);

}  // namespace

TimetableIndex::TimetableIndex(std::vector<Week>& weeks)
    : weeks_(static_cast<int>(weeks.size())), slots_(static_cast<int>(weeks.size()) * DAYS * PAIRS) {
    // Group ids follow first appearance across weeks and days; a week with fewer than seven days
    // gets empty days so the loops below can index days 0..6.
    for (Week& week : weeks) {
        if (week.size() < DAYS) week.resize(DAYS);
        for (const DayList& day : week)
            for (const Schedule& s : day)
                if (groupIds_.emplace(s.Group, static_cast<int>(groupNames_.size())).second) groupNames_.push_back(s.Group);
    }
    // A record for every group on every day, so that any slot can take a lesson.
    for (Week& week : weeks)
        for (int d = 0; d < DAYS; ++d) {
            DayList& day = week[static_cast<std::size_t>(d)];
            if (day.size() >= groupNames_.size()) continue;  // the usual case: every group is there
            std::set<std::string_view> present;
            for (const Schedule& s : day) present.insert(s.Group);
            if (present.size() == groupNames_.size()) continue;
            for (const std::string& name : groupNames_) {
                if (present.count(name)) continue;
                Schedule s;
                s.Day = static_cast<DayType>(d);
                s.Group = name;
                s.Table.resize(NUM_TABLES);
                day.push_back(std::move(s));
            }
            // The stable sort keeps two records of one group in their first order, so the record
            // kept when records_ is filled below is the one that came first.
            std::stable_sort(day.begin(), day.end(), [](const Schedule& a, const Schedule& b) { return a.Group < b.Group; });
        }
    // One pointer per (group, week, day), left nullptr where the group has no record. The pointers
    // point into the caller's day lists, so they hold only while no day list is resized or
    // reordered afterwards.
    records_.assign(groupNames_.size() * static_cast<std::size_t>(weeks_ * DAYS), nullptr);
    for (int w = 0; w < weeks_; ++w)
        for (int d = 0; d < DAYS; ++d)
            for (Schedule& s : weeks[static_cast<std::size_t>(w)][static_cast<std::size_t>(d)]) {
                // Padding makes Table[Pair - 1] exist for every pair inRange admits.
                if (s.Table.size() < NUM_TABLES) s.Table.resize(NUM_TABLES);
                // Example: group id 2 in a two-week timetable, week 1, day 3, lands at 2 * 14 + 1
                // * 7 + 3 = 38.
                Schedule*& slot = records_[static_cast<std::size_t>(groupId(s.Group) * weeks_ * DAYS + w * DAYS + d)];
                if (slot == nullptr) slot = &s;  // a second record of the group that day is not read
            }
}

bool TimetableIndex::inRange(Slot at) const {
    return at.Week >= 0 && at.Week < weeks_ && at.Day >= 1 && at.Day <= 6 && at.Pair >= 1 && at.Pair <= PAIRS;
}

int TimetableIndex::groupId(std::string_view group) const {
    auto it = groupIds_.find(group);
    return it == groupIds_.end() ? -1 : it->second;
}

// Hands out a writable row from a const method because the rows live in the caller's weeks, not in
// the index; group -1 gives nullptr, so an unknown group needs no separate check.
Row* TimetableIndex::rowOf(int group, Slot at) const {
    if (group < 0 || !inRange(at)) return nullptr;
    Schedule* s = records_[static_cast<std::size_t>(group * weeks_ * DAYS + at.Week * DAYS + at.Day)];
    return s == nullptr ? nullptr : &s->Table[static_cast<std::size_t>(at.Pair - 1)];
}

const Row* TimetableIndex::row(std::string_view group, Slot at) const { return rowOf(groupId(group), at); }

const Row* TimetableIndex::originalRow(std::string_view group, Slot at) const {
    const int g = groupId(group);
    if (g < 0 || !inRange(at)) return nullptr;
    auto it = original_.find({g, slotIndex(at)});
    return it != original_.end() ? &it->second : rowOf(g, at);
}

// A whole-group lesson matches any asked half, and asking for ALL matches lessons of either half.
std::vector<Lesson> TimetableIndex::occupants(std::string_view group, Half part, Slot at) const {
    std::vector<Lesson> out;
    const Row* r = row(group, at);
    if (r == nullptr) return out;
    for (Lesson& l : lessonsOfRow(std::string(group), at, *r))
        if (part == Half::ALL || l.At.Part == Half::ALL || l.At.Part == part) out.push_back(std::move(l));
    return out;
}

// The first INLINE cells sit inside Holders; a fifth and later go to an overflow list made once
// per place and owned by lists_, so the raw pointer in Holders stays valid when table_ grows and
// its entries move.
void TimetableIndex::HolderTable::add(std::size_t i, Cell c) {
    Holders& h = table_[i];
    if (h.n < Holders::INLINE) {
        h.cells[h.n++] = c;
        return;
    }
    if (h.more == nullptr) {
        lists_.push_back(std::make_unique<std::vector<Cell>>());
        h.more = lists_.back().get();
    }
    h.more->push_back(c);
}

// Order is not kept. Example: cells a b c d with e in the list; removing b puts d in its place and
// e fourth, giving a d c e and an empty list. Only the first match goes; a cell not held changes
// nothing.
void TimetableIndex::HolderTable::remove(std::size_t i, Cell c) {
    Holders& h = table_[i];
    for (std::size_t k = 0; k < h.n; ++k) {
        if (!(h.cells[k] == c)) continue;
        // The last cell takes the freed place, refilled from the list beyond.
        h.cells[k] = h.cells[--h.n];
        if (h.more != nullptr && !h.more->empty()) {
            h.cells[h.n++] = h.more->back();
            h.more->pop_back();
        }
        return;
    }
    if (h.more == nullptr) return;
    auto it = std::find(h.more->begin(), h.more->end(), c);
    if (it != h.more->end()) h.more->erase(it);
}

// On a name's first use it takes the next id, grows the table by one block of slots_ and fills
// that block from the rows as they are now; later row changes reach the block only through mark.
int TimetableIndex::nameId(Field field, std::string_view name) const {
    Ids& ids = field == Field::Teacher ? teacherIds_ : cabinetIds_;
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    // First use of the name: every row holding it, read once.
    HolderTable& cells = field == Field::Teacher ? teacherCells_ : cabinetCells_;
    const int id = static_cast<int>(ids.size());
    ids.emplace(std::string(name), id);
    cells.resize(cells.size() + static_cast<std::size_t>(slots_));
    const std::size_t base = static_cast<std::size_t>(id) * static_cast<std::size_t>(slots_);
    // Day 0 is skipped, matching inRange. Only a half with a subject counts as holding its teacher
    // or cabinet; a group holding the name in both halves adds two cells at that place.
    for (std::size_t g = 0; g < groupNames_.size(); ++g)
        for (int w = 0; w < weeks_; ++w)
            for (int d = 1; d < DAYS; ++d) {
                const Schedule* s = records_[g * static_cast<std::size_t>(weeks_ * DAYS) + static_cast<std::size_t>(w * DAYS + d)];
                if (s == nullptr) continue;
                for (int p = 1; p <= PAIRS; ++p) {
                    const Row& r = s->Table[static_cast<std::size_t>(p - 1)];
                    const auto& names = field == Field::Teacher ? r.Teacher : r.Cabinet;
                    for (int h = 0; h < 2; ++h)
                        if (names[static_cast<std::size_t>(h)] == name && !r.Subject[static_cast<std::size_t>(h)].empty())
                            cells.add(base + static_cast<std::size_t>(slotIndex(Slot{w, d, p})), {static_cast<int>(g), h});
                }
            }
    return id;
}

// A long result lets -1 mean no place; any name that passes the check is read into its table
// first.
long TimetableIndex::cellsOf(Field field, std::string_view name, Slot at) const {
    if (name.empty() || !inRange(at)) return -1;
    return static_cast<long>(nameId(field, name)) * slots_ + slotIndex(at);
}

// The callback always returns false, so every cell is visited. Each other group is listed once
// even when both its halves hold the name; for a group the index does not know, own is -1 and no
// group is left out.
std::vector<std::string> TimetableIndex::elsewhere(Field field, std::string_view name, std::string_view group,
                                                   Slot at) const {
    std::vector<std::string> out;
    const long i = cellsOf(field, name, at);
    const HolderTable& cells = field == Field::Teacher ? teacherCells_ : cabinetCells_;
    if (i < 0) return out;
    const int own = groupId(group);
    cells.any(static_cast<std::size_t>(i), [&](const Cell& c) {
        const std::string& other = groupNames_[static_cast<std::size_t>(c.group)];
        if (c.group != own && std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
        return false;
    });
    return out;
}

// Stops at the first cell of another group; cells of the asking group, in either half, never make
// the name busy.
bool TimetableIndex::busy(Field field, std::string_view name, std::string_view group, Slot at) const {
    const long i = cellsOf(field, name, at);
    const HolderTable& cells = field == Field::Teacher ? teacherCells_ : cabinetCells_;
    if (i < 0) return false;
    const int own = groupId(group);
    return cells.any(static_cast<std::size_t>(i), [&](const Cell& c) { return c.group != own; });
}

std::vector<std::string> TimetableIndex::teacherElsewhere(std::string_view teacher, std::string_view group, Slot at) const {
    return elsewhere(Field::Teacher, teacher, group, at);
}

std::vector<std::string> TimetableIndex::cabinetElsewhere(std::string_view cabinet, std::string_view group, Slot at) const {
    return elsewhere(Field::Cabinet, cabinet, group, at);
}

bool TimetableIndex::teacherBusy(std::string_view teacher, std::string_view group, Slot at) const {
    return busy(Field::Teacher, teacher, group, at);
}

bool TimetableIndex::cabinetBusy(std::string_view cabinet, std::string_view group, Slot at) const {
    return busy(Field::Cabinet, cabinet, group, at);
}

// Counts over every pair of the day in `at`, whatever its pair; a missing row counts as none, and
// a lesson already placed counts itself.
int TimetableIndex::lessonsOfHalf(std::string_view group, Slot at, int half, bool original) const {
    int n = 0;
    for (int p = 1; p <= PAIRS; ++p) {
        const Slot s{at.Week, at.Day, p};
        const Row* r = original ? originalRow(group, s) : row(group, s);
        n += r != nullptr && !r->Subject[static_cast<std::size_t>(half)].empty();
    }
    return n;
}

// A name not read yet is left alone: its first use reads the rows as they are then.
void TimetableIndex::mark(int group, int half, Slot at, const Row& row, bool holds) {
    const auto h = static_cast<std::size_t>(half);
    const auto si = static_cast<std::size_t>(slotIndex(at));
    const auto n = static_cast<std::size_t>(slots_);
    auto update = [&](HolderTable& cells, const auto& ids, const std::string& name) {
        const auto id = ids.find(name);
        if (id == ids.end()) return;
        const std::size_t place = static_cast<std::size_t>(id->second) * n + si;
        if (holds) cells.add(place, {group, half});
        else cells.remove(place, {group, half});
    };
    // Both names come from the row as passed, so callers pass it before clearing to take a half
    // out and after filling to enter it.
    update(teacherCells_, teacherIds_, row.Teacher[h]);
    update(cabinetCells_, cabinetIds_, row.Cabinet[h]);
}

// Only the first call for a (group, slot) stores the row, so later edits never overwrite the
// before-edit copy. rowOf must give a row here; remove and place call this only after finding one.
void TimetableIndex::remember(int group, Slot at) {
    const auto key = std::make_pair(group, slotIndex(at));
    if (!original_.count(key)) original_.emplace(key, *rowOf(group, at));
}

// Each half is marked out before it is cleared, since mark reads the names from the row. Empty
// halves are skipped, so removing from an empty slot changes neither row nor index.
void TimetableIndex::remove(const Lesson& l, bool remembered) {
    const int g = groupId(l.At.Group);
    Row* r = rowOf(g, l.At.At);
    if (r == nullptr) return;
    if (remembered) remember(g, l.At.At);
    for (int h = 0; h < 2; ++h) {
        if (l.At.Part != Half::ALL && static_cast<int>(l.At.Part) != h) continue;
        const auto i = static_cast<std::size_t>(h);
        if (r->Subject[i].empty()) continue;
        mark(g, h, l.At.At, *r, false);
        r->Subject[i].clear(), r->Teacher[i].clear(), r->Cabinet[i].clear();
    }
}

// A half already holding a lesson has its names taken out first so no stale holder stays; then the
// new values are written and entered. An ALL lesson gives both halves the same subject, teacher
// and cabinet.
void TimetableIndex::place(const Lesson& l, bool remembered) {
    const int g = groupId(l.At.Group);
    Row* r = rowOf(g, l.At.At);
    if (r == nullptr) return;
    if (remembered) remember(g, l.At.At);
    for (int h = 0; h < 2; ++h) {
        if (l.At.Part != Half::ALL && static_cast<int>(l.At.Part) != h) continue;
        const auto i = static_cast<std::size_t>(h);
        if (!r->Subject[i].empty()) mark(g, h, l.At.At, *r, false);
        r->Subject[i] = l.Subject, r->Teacher[i] = l.Teacher, r->Cabinet[i] = l.Cabinet;
        mark(g, h, l.At.At, *r, true);
    }
}

}  // namespace schedule
