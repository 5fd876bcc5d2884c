// Day generation: groups and subjects in random order, each subject's lessons
// placed by the trial, then the day's reservations cleared and the day advanced.
#include "schedule/generator.hpp"

#include <unistd.h>

#include <algorithm>

#include "schedule/random.hpp"

namespace schedule {

// Builds an empty schedule for the group, stamped with the current Day and sized to NUM_TABLES
// rows, so the placement trial can index any slot below NUM_TABLES without growing the table.
Schedule Generator::NewSchedule(const std::string& group) const {
    Schedule s;
    s.Day = Day;
    s.Group = group;
    s.Table.resize(NUM_TABLES);
    return s;
}

template <class T>
void shuffle(std::vector<T*>& list) {
    // The `i-- > 1` test runs before the decrement, so i goes from size-1 down to 1 and lists of
    // zero or one item are left untouched; three items take two draws, at i=2 and i=1.
    for (std::size_t i = list.size(); i-- > 1;) {
        std::size_t j = static_cast<std::size_t>(randomUpTo(i));
        std::swap(list[i], list[j]);
    }
}
// The template's body is only in this file, so these two explicit instantiations are what other
// files link against for groups and subjects.
template void shuffle<Group>(std::vector<Group*>&);
template void shuffle<Subject>(std::vector<Subject*>&);

std::vector<Group*> getGroups(GroupMap& groups) {
    std::vector<Group*> list;
    list.reserve(groups.size());
    // The list points at the map's own records, so the trial's changes to subject counts land in
    // Groups itself.
    for (auto& [name, g] : groups) list.push_back(&g);
    shuffle(list);
    return list;
}

std::vector<Subject*> getSubjects(SubjectMap& subjects) {
    std::vector<Subject*> list;
    getSubjects(subjects, list);
    return list;
}

void getSubjects(SubjectMap& subjects, std::vector<Subject*>& list) {
    list.clear();
    list.reserve(subjects.size());
    for (auto& [name, s] : subjects) list.push_back(&s);
    shuffle(list);
}

// The sort is stable, so records sharing a group name keep their generated order.
DayList& sortSchedule(DayList& list) {
    // std::string compares as unsigned bytes, so UTF-8 sorts by code point.
    std::stable_sort(list.begin(), list.end(),
                     [](const Schedule& x, const Schedule& y) { return x.Group < y.Group; });
    return list;
}

SubgroupType RandSubgroup() { return randomUpTo(1) == 0 ? SubgroupType::A : SubgroupType::B; }

void Generator::debugLine(const Group& g, const Subject& s, std::string_view message) const {
    // When Debug is off, no string is built.
    if (!Debug) return;
    std::string line;
    line.reserve(g.Name.size() + s.Name.size() + message.size() + 3);
    line.append(g.Name).append(" ").append(s.Name).append(" ").append(message).append("\n");
    // One write per line, so lines of concurrent writers never mix.
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        // A failed or zero-byte write ends the loop, and the rest of the line is dropped without
        // an error.
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Lookups of the teachers named by the subjects, kept for one call of Generate:
// inside it nothing else touches the reservation maps, so the entries stay valid.
class Generator::DayTeachers {
public:
    explicit DayTeachers(Generator& g) : gen_(g) {}
    // The first request for a name builds its lookup. The key views the caller's string, here a
    // subject's teacher name held in Groups, so that string must outlive this object.
    TeacherLookup& operator()(const std::string& name) {
        auto it = map_.find(std::string_view(name));
        if (it == map_.end()) it = map_.emplace(std::string_view(name), TeacherLookup(gen_, name)).first;
        return it->second;
    }

private:
    Generator& gen_;
    std::unordered_map<std::string_view, TeacherLookup, NameHash, std::equal_to<>> map_;
};

DayList Generator::Generate(const Week* templ) {
    // A nullopt Groups yields an empty group list, so the loop below never runs and the unchecked
    // Groups->find inside it is never reached.
    static GroupMap noGroups;
    std::vector<Group*> groups = getGroups(Groups ? *Groups : noGroups);
    // The template is used only when it holds a day list at this day's index; otherwise the trial
    // runs without one.
    const DayList* templt = templ != nullptr && index(Day) < templ->size() ? &(*templ)[index(Day)] : nullptr;

    DayList day;
    day.reserve(groups.size());
    DayTeachers teachers(*this);
    std::vector<Subject*> subjects;  // one buffer for every group
    for (Group* g : groups) {
        Schedule table = NewSchedule(g->Name);
        getSubjects(g->Subjects, subjects);
        Subgroup countl;
        // Sunday gets an empty table and places no lessons. Instead, both halves of each subject's
        // WeekLessons are refilled from SaveWeek, which sets the quotas for the next week.
        if (Day == DayType::SUNDAY) {
            day.push_back(std::move(table));
            for (Subject* s : subjects) s->WeekLessons = {s->SaveWeek, s->SaveWeek};
            continue;
        }
        // withSubgroups and isDoubleLesson, with the group looked up once.
        auto named = Groups->find(g->Name);
        const Group* byName = named == Groups->end() ? nullptr : &named->second;
        const bool split = byName != nullptr && byName->Quantity > MAX_COUNT_WITHOUT_SUBGROUPS;
        for (Subject* s : subjects) {
            bool twoTeachers = false;
            if (split) {
                auto it = byName->Subjects.find(s->Name);
                twoTeachers = it != byName->Subjects.end() && !it->second.Teacher2.empty();
            }
            // An empty Teacher2 also gets a lookup here, but the trial reads the second lookup
            // only when twoTeachers is set.
            TrialFacts facts{split, twoTeachers, teachers(s->Teacher), teachers(s->Teacher2)};
            auto place = [&](SubgroupType sg, SubjectType st) {
                trial(sg, st, *g, *s, table, countl, templt, facts);
            };
            // A subject with theory left is placed for the whole group even in a split group.
            // Split practice runs both subgroups in a random order, so neither half always gets
            // the first choice of slots.
            if (haveTheoreticalLessons(*s)) {
                debugLine(*g, *s, ": not splited THEORETICAL;");
                place(SubgroupType::ALL, SubjectType::THEORETICAL);
            } else if (!split) {
                debugLine(*g, *s, ": not splited PRACTICAL;");
                place(SubgroupType::ALL, SubjectType::PRACTICAL);
            } else if (RandSubgroup() == SubgroupType::A) {
                debugLine(*g, *s, ": splited (A -> B);");
                place(SubgroupType::A, SubjectType::PRACTICAL);
                place(SubgroupType::B, SubjectType::PRACTICAL);
            } else {
                debugLine(*g, *s, ": splited (B -> A);");
                place(SubgroupType::B, SubjectType::PRACTICAL);
                place(SubgroupType::A, SubjectType::PRACTICAL);
            }
        }
        day.push_back(std::move(table));
    }
    // Reservations are shared by all groups of one day and cleared only after the last group.
    // After this point the day's lookups, which point into these maps, are no longer used.
    Reserved.Teachers = ReservationMap{};
    Reserved.Cabinets = ReservationMap{};
    Day = nextDay(Day);
    sortSchedule(day);
    return day;
}

}  // namespace schedule
