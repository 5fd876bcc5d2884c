#pragma once
// Who is where in a kept timetable, per week, day and pair: each half of a
// group's row, and the teachers and cabinets those halves hold. Edits and
// re-plans check a lesson with a few lookups here instead of re-reading the
// whole weeks (a 200-group college has some 30 000 rows), and they change the
// weeks through the index so that the two stay in step. A teacher's or a
// cabinet's slots are gathered on the first question about them, so an edit
// check pays only for the few names it asks about.
//
// The index also keeps each row it changed as it was before the first change,
// so a check can tell a rule the edits broke from one the timetable already broke.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "schedule/model.hpp"
#include "schedule/timetable.hpp"

namespace schedule {

class TimetableIndex {
public:
    // Gives every group that appears in the weeks a record on every day of every
    // week (kept sorted by group), so a lesson can be placed at any slot.
    explicit TimetableIndex(std::vector<Week>& weeks);

    int weeks() const { return weeks_; }
    bool hasGroup(std::string_view group) const { return groupId(group) >= 0; }
    // Whether the slot is one the index covers: a week the timetable has, day 1..6, pair 1..11.
    bool inRange(Slot at) const;

    // The group's row at the slot; nullptr for an unknown group or a slot out of range.
    const Row* row(std::string_view group, Slot at) const;
    // The same row as it was before this index changed it.
    const Row* originalRow(std::string_view group, Slot at) const;

    // The lessons holding any half of `part` (ALL: either half) of the group's row.
    std::vector<Lesson> occupants(std::string_view group, Half part, Slot at) const;
    // The groups other than `group` whose row holds the teacher (the cabinet) at the slot.
    std::vector<std::string> teacherElsewhere(std::string_view teacher, std::string_view group, Slot at) const;
    std::vector<std::string> cabinetElsewhere(std::string_view cabinet, std::string_view group, Slot at) const;
    bool teacherBusy(std::string_view teacher, std::string_view group, Slot at) const;
    bool cabinetBusy(std::string_view cabinet, std::string_view group, Slot at) const;
    // Lessons of one half (0 A, 1 B) of the group on the day of `at`; `original` reads the rows as they were.
    int lessonsOfHalf(std::string_view group, Slot at, int half, bool original = false) const;

    // Empties the halves of l.At (ALL: both). The lesson must be there.
    // `remembered`: keep the row as it was for originalRow (a trial undone at once need not).
    void remove(const Lesson& l, bool remembered = true);
    // Fills the halves of l.At with the lesson. They must be empty.
    void place(const Lesson& l, bool remembered = true);

private:
    struct Cell {
        int group, half;
        bool operator==(const Cell&) const = default;
    };
    // The cells holding one teacher (cabinet) at one slot: a few, kept in place;
    // a slot holding more (a clash an edit made) keeps the rest in a list of its own.
    struct Holders {
        static constexpr std::size_t INLINE = 4;
        std::array<Cell, INLINE> cells{};
        std::uint8_t n = 0;
        std::vector<Cell>* more = nullptr;
    };
    class HolderTable {
    public:
        void resize(std::size_t n) { table_.resize(n); }
        std::size_t size() const { return table_.size(); }
        void add(std::size_t i, Cell c);
        void remove(std::size_t i, Cell c);
        // Calls f on each cell; stops when it returns true and says so.
        template <class F>
        bool any(std::size_t i, F f) const {
            const Holders& h = table_[i];
            for (std::size_t k = 0; k < h.n; ++k)
                if (f(h.cells[k])) return true;
            if (h.more != nullptr)
                for (const Cell& c : *h.more)
                    if (f(c)) return true;
            return false;
        }

    private:
        std::vector<Holders> table_;
        std::vector<std::unique_ptr<std::vector<Cell>>> lists_;
    };
    using Ids = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    int weeks_;
    int slots_;  // weeks * 7 days * NUM_TABLES
    Ids groupIds_;
    // Teachers and cabinets are read on their first use: a check needs a few of them.
    mutable Ids teacherIds_, cabinetIds_;
    std::vector<std::string> groupNames_;
    std::vector<Schedule*> records_;                  // (group, week * 7 + day)
    mutable HolderTable teacherCells_, cabinetCells_;  // (id, slot) -> cells holding it
    std::map<std::pair<int, int>, Row> original_;     // (group, slot) -> the row before the first change

    int groupId(std::string_view group) const;
    int slotIndex(Slot at) const { return ((at.Week * 7) + at.Day) * static_cast<int>(NUM_TABLES) + at.Pair - 1; }
    Row* rowOf(int group, Slot at) const;
    enum class Field { Teacher, Cabinet };
    int nameId(Field field, std::string_view name) const;
    // The place of (name, slot) in its table; -1 for no name or a slot out of range.
    long cellsOf(Field field, std::string_view name, Slot at) const;
    std::vector<std::string> elsewhere(Field field, std::string_view name, std::string_view group, Slot at) const;
    bool busy(Field field, std::string_view name, std::string_view group, Slot at) const;
    // Enters (holds) or takes out the half's teacher and cabinet at the slot.
    void mark(int group, int half, Slot at, const Row& row, bool holds);
    void remember(int group, Slot at);
};

}  // namespace schedule
