// The who-is-where index of a kept timetable.
#include "schedule/timetable_index.hpp"

#include <algorithm>
#include <set>

namespace schedule {
namespace {

constexpr int DAYS = 7;
constexpr int PAIRS = static_cast<int>(NUM_TABLES);

}  // namespace

TimetableIndex::TimetableIndex(std::vector<Week>& weeks)
    : weeks_(static_cast<int>(weeks.size())), slots_(static_cast<int>(weeks.size()) * DAYS * PAIRS) {
    std::set<std::string, std::less<>> names;
    for (Week& week : weeks) {
        if (week.size() < DAYS) week.resize(DAYS);
        for (const DayList& day : week)
            for (const Schedule& s : day) names.insert(s.Group);
    }
    for (const std::string& name : names) {
        groupIds_.emplace(name, static_cast<int>(groupNames_.size()));
        groupNames_.push_back(name);
    }
    // A record for every group on every day, so that any slot can take a lesson.
    for (Week& week : weeks)
        for (int d = 0; d < DAYS; ++d) {
            DayList& day = week[static_cast<std::size_t>(d)];
            std::set<std::string_view> present;
            for (const Schedule& s : day) present.insert(s.Group);
            if (present.size() == names.size()) continue;
            for (const std::string& name : names) {
                if (present.count(name)) continue;
                Schedule s;
                s.Day = static_cast<DayType>(d);
                s.Group = name;
                s.Table.resize(NUM_TABLES);
                day.push_back(std::move(s));
            }
            std::stable_sort(day.begin(), day.end(), [](const Schedule& a, const Schedule& b) { return a.Group < b.Group; });
        }
    records_.assign(groupNames_.size() * static_cast<std::size_t>(weeks_ * DAYS), nullptr);
    for (int w = 0; w < weeks_; ++w)
        for (int d = 0; d < DAYS; ++d)
            for (Schedule& s : weeks[static_cast<std::size_t>(w)][static_cast<std::size_t>(d)]) {
                if (s.Table.size() < NUM_TABLES) s.Table.resize(NUM_TABLES);
                const int g = groupId(s.Group);
                Schedule*& slot = records_[static_cast<std::size_t>(g * weeks_ * DAYS + w * DAYS + d)];
                if (slot != nullptr) continue;  // a second record of the group that day is not read
                slot = &s;
                if (d == 0) continue;
                for (int p = 1; p <= PAIRS; ++p)
                    for (int h = 0; h < 2; ++h)
                        if (!s.Table[static_cast<std::size_t>(p - 1)].Subject[static_cast<std::size_t>(h)].empty())
                            hold(g, h, Slot{w, d, p}, s.Table[static_cast<std::size_t>(p - 1)]);
            }
}

bool TimetableIndex::inRange(Slot at) const {
    return at.Week >= 0 && at.Week < weeks_ && at.Day >= 1 && at.Day <= 6 && at.Pair >= 1 && at.Pair <= PAIRS;
}

int TimetableIndex::groupId(std::string_view group) const {
    auto it = groupIds_.find(group);
    return it == groupIds_.end() ? -1 : it->second;
}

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

std::vector<Lesson> TimetableIndex::occupants(std::string_view group, Half part, Slot at) const {
    std::vector<Lesson> out;
    const Row* r = row(group, at);
    if (r == nullptr) return out;
    for (Lesson& l : lessonsOfRow(std::string(group), at, *r))
        if (part == Half::ALL || l.At.Part == Half::ALL || l.At.Part == part) out.push_back(std::move(l));
    return out;
}

int TimetableIndex::nameId(Ids& ids, std::vector<std::vector<Cell>>& cells, std::string_view name) {
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    const int id = static_cast<int>(ids.size());
    ids.emplace(std::string(name), id);
    cells.resize(cells.size() + static_cast<std::size_t>(slots_));
    return id;
}

const std::vector<TimetableIndex::Cell>* TimetableIndex::cellsOf(const Ids& ids, const std::vector<std::vector<Cell>>& cells,
                                                                 std::string_view name, Slot at) const {
    auto it = ids.find(name);
    if (it == ids.end() || !inRange(at)) return nullptr;
    return &cells[static_cast<std::size_t>(it->second * slots_ + slotIndex(at))];
}

std::vector<std::string> TimetableIndex::elsewhere(const Ids& ids, const std::vector<std::vector<Cell>>& cells,
                                                   std::string_view name, std::string_view group, Slot at) const {
    std::vector<std::string> out;
    const std::vector<Cell>* held = cellsOf(ids, cells, name, at);
    if (held == nullptr || name.empty()) return out;
    const int own = groupId(group);
    for (const Cell& c : *held) {
        const std::string& other = groupNames_[static_cast<std::size_t>(c.group)];
        if (c.group != own && std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
    }
    return out;
}

std::vector<std::string> TimetableIndex::teacherElsewhere(std::string_view teacher, std::string_view group, Slot at) const {
    return elsewhere(teacherIds_, teacherCells_, teacher, group, at);
}

std::vector<std::string> TimetableIndex::cabinetElsewhere(std::string_view cabinet, std::string_view group, Slot at) const {
    return elsewhere(cabinetIds_, cabinetCells_, cabinet, group, at);
}

bool TimetableIndex::teacherBusy(std::string_view teacher, std::string_view group, Slot at) const {
    const std::vector<Cell>* held = cellsOf(teacherIds_, teacherCells_, teacher, at);
    const int own = groupId(group);
    return held != nullptr && !teacher.empty() &&
           std::any_of(held->begin(), held->end(), [&](const Cell& c) { return c.group != own; });
}

bool TimetableIndex::cabinetBusy(std::string_view cabinet, std::string_view group, Slot at) const {
    const std::vector<Cell>* held = cellsOf(cabinetIds_, cabinetCells_, cabinet, at);
    const int own = groupId(group);
    return held != nullptr && !cabinet.empty() &&
           std::any_of(held->begin(), held->end(), [&](const Cell& c) { return c.group != own; });
}

int TimetableIndex::lessonsOfHalf(std::string_view group, Slot at, int half, bool original) const {
    int n = 0;
    for (int p = 1; p <= PAIRS; ++p) {
        const Slot s{at.Week, at.Day, p};
        const Row* r = original ? originalRow(group, s) : row(group, s);
        n += r != nullptr && !r->Subject[static_cast<std::size_t>(half)].empty();
    }
    return n;
}

void TimetableIndex::hold(int group, int half, Slot at, const Row& row) {
    const auto h = static_cast<std::size_t>(half);
    const int si = slotIndex(at);
    if (!row.Teacher[h].empty())
        teacherCells_[static_cast<std::size_t>(nameId(teacherIds_, teacherCells_, row.Teacher[h]) * slots_ + si)].push_back({group, half});
    if (!row.Cabinet[h].empty())
        cabinetCells_[static_cast<std::size_t>(nameId(cabinetIds_, cabinetCells_, row.Cabinet[h]) * slots_ + si)].push_back({group, half});
}

void TimetableIndex::release(int group, int half, Slot at, const Row& row) {
    const auto h = static_cast<std::size_t>(half);
    auto drop = [&](Ids& ids, std::vector<std::vector<Cell>>& cells, const std::string& name) {
        auto it = ids.find(name);
        if (name.empty() || it == ids.end()) return;
        auto& held = cells[static_cast<std::size_t>(it->second * slots_ + slotIndex(at))];
        auto c = std::find(held.begin(), held.end(), Cell{group, half});
        if (c != held.end()) held.erase(c);
    };
    drop(teacherIds_, teacherCells_, row.Teacher[h]);
    drop(cabinetIds_, cabinetCells_, row.Cabinet[h]);
}

void TimetableIndex::remember(int group, Slot at) {
    const auto key = std::make_pair(group, slotIndex(at));
    if (!original_.count(key)) original_.emplace(key, *rowOf(group, at));
}

void TimetableIndex::remove(const Lesson& l) {
    const int g = groupId(l.At.Group);
    Row* r = rowOf(g, l.At.At);
    if (r == nullptr) return;
    remember(g, l.At.At);
    for (int h = 0; h < 2; ++h) {
        if (l.At.Part != Half::ALL && static_cast<int>(l.At.Part) != h) continue;
        const auto i = static_cast<std::size_t>(h);
        if (r->Subject[i].empty()) continue;
        release(g, h, l.At.At, *r);
        r->Subject[i].clear(), r->Teacher[i].clear(), r->Cabinet[i].clear();
    }
}

void TimetableIndex::place(const Lesson& l) {
    const int g = groupId(l.At.Group);
    Row* r = rowOf(g, l.At.At);
    if (r == nullptr) return;
    remember(g, l.At.At);
    for (int h = 0; h < 2; ++h) {
        if (l.At.Part != Half::ALL && static_cast<int>(l.At.Part) != h) continue;
        const auto i = static_cast<std::size_t>(h);
        if (!r->Subject[i].empty()) release(g, h, l.At.At, *r);
        r->Subject[i] = l.Subject, r->Teacher[i] = l.Teacher, r->Cabinet[i] = l.Cabinet;
        hold(g, h, l.At.At, *r);
    }
}

}  // namespace schedule
