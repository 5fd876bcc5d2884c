/*
 * Plants a college around a week it fills itself, so every counted unit has a known place. Group
 * by group and day by day, it lays a run of consecutive lessons, reusing or inventing subjects
 * whose teacher and cabinet are free in each slot. It then derives the input (groups, subjects,
 * teachers' cabinets) from what it placed. Planter holds the random engine and the day-by-slot
 * busy tables of teachers and cabinets, shared by all groups, so no teacher or cabinet is placed
 * twice in one slot. groupsJSON and teachersJSON write an input as the two input files. A given
 * seed yields the same college as long as the order of random draws is unchanged.
 */
#include "planted.hpp"

#include <algorithm>
#include <map>
#include <random>

#include "json/escape.hpp"

namespace bench {
namespace {

constexpr int SLOTS = static_cast<int>(schedule::NUM_TABLES);
constexpr std::uint64_t SEMESTER_WEEKS = 16;

struct Planter {
    std::mt19937_64 rng;
    std::size_t nTeachers, nCabinets;
    std::vector<std::vector<std::size_t>> cabsOf;  // teacher -> cabinets in preference
    std::vector<bool> computerRoom;
    std::vector<std::array<std::array<bool, SLOTS>, 7>> teacherBusy, cabinetBusy;

    struct PlantedSubject {
        std::string name;
        std::size_t teacher;
        bool practical, computer;
        std::uint64_t week = 0;  // lessons per half
    };

    // n must be above zero; teachers, cabinets and the count of run starts are all passed here.
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(rng() % n); }

    std::string teacherName(std::size_t t) const { return "Преподаватель " + std::to_string(t + 1); }
    std::string cabinetName(std::size_t c) const { return "Каб. " + std::to_string(100 + c); }

    // A free suitable cabinet of the teacher in every given slot, or none.
    long freeCabinet(std::size_t t, bool computer, int d, std::initializer_list<int> slots) {
        // Cabinets are tried in the teacher's order, so the first listed one is used whenever it
        // is free; a computer subject skips rooms that are not computer rooms.
        for (std::size_t c : cabsOf[t]) {
            if (computer && !computerRoom[c]) continue;
            bool free = true;
            for (int s : slots) free = free && !cabinetBusy[c][d][s];
            if (free) return static_cast<long>(c);
        }
        return -1;
    }
    bool teacherFree(std::size_t t, int d, std::initializer_list<int> slots) {
        for (int s : slots)
            if (teacherBusy[t][d][s]) return false;
        return true;
    }

    // A subject of the group (existing, or new with a teacher free there) that
    // can take the slots; returns its index or -1 and the cabinet found.
    long subjectFor(std::vector<PlantedSubject>& subjects, bool practical, int d, std::initializer_list<int> slots,
                    long avoid, long& cab) {
        std::vector<std::size_t> order(subjects.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        for (std::size_t i : order) {
            const PlantedSubject& s = subjects[i];
            // Existing subjects are tried first, in shuffled order, skipping the other kind, the
            // one to avoid and any already at 4 lessons per half.
            if (s.practical != practical || static_cast<long>(i) == avoid || s.week >= 4) continue;
            if (!teacherFree(s.teacher, d, slots)) continue;
            cab = freeCabinet(s.teacher, s.computer, d, slots);
            if (cab >= 0) return static_cast<long>(i);
        }
        // Otherwise up to 50 random teachers are tried for a new subject; when all fail, the
        // caller gets -1.
        for (int tries = 0; tries < 50; ++tries) {
            const std::size_t t = pick(nTeachers);
            if (!teacherFree(t, d, slots)) continue;
            bool computer = practical && pick(2) == 0;
            cab = freeCabinet(t, computer, d, slots);
            // A practical drawn as a computer subject falls back to an ordinary cabinet when no
            // computer room is free, and is then recorded as not a computer subject.
            if (cab < 0 && computer) computer = false, cab = freeCabinet(t, false, d, slots);
            if (cab < 0) continue;
            // A new subject starts at 0 lessons; the caller counts them, and one left at 0 is
            // dropped from the input.
            subjects.push_back(PlantedSubject{"Предмет " + std::to_string(subjects.size() + 1), t, practical, computer, 0});
            return static_cast<long>(subjects.size() - 1);
        }
        return -1;
    }

    // A half of -1 writes both halves of the row for a whole-group lesson, while 0 or 1 writes
    // only that half; the teacher and cabinet are marked busy either way.
    void take(schedule::Row& row, int half, const PlantedSubject& s, std::size_t cab, int d, int slot) {
        teacherBusy[s.teacher][d][slot] = true;
        cabinetBusy[cab][d][slot] = true;
        for (int h = 0; h < 2; ++h) {
            if (half >= 0 && h != half) continue;
            row.Subject[h] = s.name;
            row.Teacher[h] = teacherName(s.teacher);
            row.Cabinet[h] = cabinetName(cab);
        }
    }
};

}  // namespace

PlantedCollege plantedCollege(std::size_t groups, std::size_t teachers, std::size_t cabinets, std::uint64_t seed,
                              bool fullDays) {
    Planter p{std::mt19937_64(seed), teachers, cabinets, {}, {}, {}, {}};
    p.computerRoom.resize(cabinets);
    // Every fourth cabinet, starting at 0, is a computer room: 60 cabinets give 15.
    for (std::size_t c = 0; c < cabinets; ++c) p.computerRoom[c] = c % 4 == 0;
    p.cabsOf.resize(teachers);
    for (std::size_t t = 0; t < teachers; ++t) {
        // The first cabinet is handed out round-robin, so with 60 cabinets teacher 75 prefers
        // cabinet 15. A random second one is added only when it differs, leaving one or two.
        p.cabsOf[t].push_back(t % cabinets);
        const std::size_t second = p.pick(cabinets);
        if (second != t % cabinets) p.cabsOf[t].push_back(second);
    }
    p.teacherBusy.assign(teachers, {});
    p.cabinetBusy.assign(cabinets, {});

    PlantedCollege out;
    out.week.assign(7, {});
    std::vector<std::string> names;
    for (std::size_t g = 0; g < groups; ++g) names.push_back("Гр-" + std::to_string(100 + g));
    // Sorting makes index g in names also the row index of that group on every day, even once
    // names reach four digits and Гр-1000 sorts before Гр-101.
    std::sort(names.begin(), names.end());
    for (int d = 0; d < 7; ++d)
        for (const std::string& n : names) {
            schedule::Schedule rec;
            rec.Day = static_cast<schedule::DayType>(d);
            rec.Group = n;
            rec.Table.resize(schedule::NUM_TABLES);
            out.week[static_cast<std::size_t>(d)].push_back(std::move(rec));
        }

    for (std::size_t g = 0; g < groups; ++g) {
        const bool split = p.pick(3) == 0;
        std::vector<Planter::PlantedSubject> subjects;
        // Only days 1 to 6 get lessons; the rows of day 0 stay empty.
        for (int d = 1; d <= 6; ++d) {
            auto& table = out.week[static_cast<std::size_t>(d)][g].Table;
            const int length = fullDays ? 3 : 2 + static_cast<int>(p.pick(2));
            // A start keeping the run inside the day's usable slots.
            std::vector<int> starts;
            for (int s = 0; s + length <= SLOTS; ++s) {
                bool ok = true;
                for (int i = 0; i < length; ++i) ok = ok && schedule::usableSlot(d, static_cast<std::size_t>(s + i));
                if (ok) starts.push_back(s);
            }
            const int start = starts[p.pick(starts.size())];
            // On about half the days, a split group ends its run with a swapped practical pair;
            // with a run of length 2, the pair takes the whole run.
            const bool pair = split && p.pick(2) == 0;
            const int wholeCount = pair ? length - 2 : length;
            bool whole = true;
            for (int i = 0; i < wholeCount && whole; ++i) {
                const int slot = start + i;
                long cab = -1;
                long k = p.subjectFor(subjects, false, d, {slot}, -1, cab);
                if (k < 0) {
                    whole = false;  // nothing free: the run ends short
                    break;
                }
                ++subjects[static_cast<std::size_t>(k)].week;
                p.take(table[static_cast<std::size_t>(slot)], -1, subjects[static_cast<std::size_t>(k)],
                       static_cast<std::size_t>(cab), d, slot);
            }
            if (!pair || !whole) continue;
            // Two practicals whose halves swap: A has X then Y, B has Y then X.
            const int s1 = start + wholeCount, s2 = s1 + 1;
            long cx = -1, cy = -1;
            long x = p.subjectFor(subjects, true, d, {s1, s2}, -1, cx);
            if (x < 0) continue;
            Planter::PlantedSubject& sx = subjects[static_cast<std::size_t>(x)];
            // x's teacher and cabinet are marked busy in both slots while y is sought, so y gets
            // another teacher and cabinet, and avoid = x keeps y from being x. They are cleared
            // afterwards because take() marks them again below.
            p.teacherBusy[sx.teacher][d][s1] = p.teacherBusy[sx.teacher][d][s2] = true;
            p.cabinetBusy[static_cast<std::size_t>(cx)][d][s1] = p.cabinetBusy[static_cast<std::size_t>(cx)][d][s2] = true;
            long y = p.subjectFor(subjects, true, d, {s1, s2}, x, cy);
            p.teacherBusy[sx.teacher][d][s1] = p.teacherBusy[sx.teacher][d][s2] = false;
            p.cabinetBusy[static_cast<std::size_t>(cx)][d][s1] = p.cabinetBusy[static_cast<std::size_t>(cx)][d][s2] = false;
            // If y fails, x gets nothing that day; if x was just created, its count stays 0 and it
            // is left out of the input.
            if (y < 0) continue;
            // The second search may have added a subject and moved the vector's storage, so both
            // entries are looked up again by index.
            Planter::PlantedSubject& sx2 = subjects[static_cast<std::size_t>(x)];
            Planter::PlantedSubject& sy = subjects[static_cast<std::size_t>(y)];
            ++sx2.week, ++sy.week;
            // Half 0 takes X then Y and half 1 takes Y then X; each subject keeps its own cabinet
            // in both slots.
            p.take(table[static_cast<std::size_t>(s1)], 0, sx2, static_cast<std::size_t>(cx), d, s1);
            p.take(table[static_cast<std::size_t>(s2)], 1, sx2, static_cast<std::size_t>(cx), d, s2);
            p.take(table[static_cast<std::size_t>(s1)], 1, sy, static_cast<std::size_t>(cy), d, s1);
            p.take(table[static_cast<std::size_t>(s2)], 0, sy, static_cast<std::size_t>(cy), d, s2);
        }
        schedule::Group& group = out.input.Groups[names[g]];
        group.Name = names[g];
        group.Quantity = split ? 25 : 14;
        for (const auto& s : subjects) {
            if (s.week == 0) continue;
            schedule::Subject x;
            x.Name = s.name;
            x.Teacher = p.teacherName(s.teacher);
            x.IsComputer = s.computer;
            x.SaveWeek = s.week;
            // Whole-group lessons of a group that is not split may be theory or practice.
            const bool practical = s.practical || (!split && p.pick(2) == 0);
            // Totals are lessons per half times 16, so 3 lessons give 48.
            x.Theory = practical ? 0 : s.week * SEMESTER_WEEKS;
            const std::uint64_t practice = practical ? s.week * SEMESTER_WEEKS : 0;
            x.Practice = {practice, practice};
            x.WeekLessons = {s.week, s.week};
            // A practical of a split group counts once per half, so 2 lessons per half add 4
            // units; every other subject adds its count once.
            out.units += split && s.practical ? 2 * s.week : s.week;
            group.Subjects[x.Name] = x;
        }
    }
    // The rows hold the planted groups in name order, which is also the order of `names`.
    for (std::size_t t = 0; t < teachers; ++t) {
        // Every teacher is registered, with cabinets in preference order, even one who got no
        // lessons.
        schedule::Teacher& teacher = out.input.Teachers[p.teacherName(t)];
        teacher.Name = p.teacherName(t);
        for (std::size_t c : p.cabsOf[t]) teacher.Cabinets.push_back({p.cabinetName(c), p.computerRoom[c]});
    }
    return out;
}

// Names go through json::appendString; "practice" writes Practice.A only, which equals B in a
// planted input, and "week" carries SaveWeek.
std::string groupsJSON(const schedule::WeekInput& in) {
    std::string out = "[";
    bool firstGroup = true;
    for (const auto& [name, g] : in.Groups) {
        out += firstGroup ? "\n" : ",\n";
        firstGroup = false;
        out += "{\"name\":";
        json::appendString(out, name);
        out += ",\"quantity\":" + std::to_string(g.Quantity) + ",\"subjects\":[";
        bool first = true;
        for (const auto& [sname, s] : g.Subjects) {
            out += first ? "" : ",";
            first = false;
            out += "{\"name\":";
            json::appendString(out, sname);
            out += ",\"teacher\":";
            json::appendString(out, s.Teacher);
            out += std::string(",\"is_computer\":") + (s.IsComputer ? "true" : "false");
            out += ",\"lessons\":{\"theory\":" + std::to_string(s.Theory) + ",\"practice\":" +
                   std::to_string(s.Practice.A) + ",\"week\":" + std::to_string(s.SaveWeek) + "}}";
        }
        out += "]}";
    }
    return out + "\n]\n";
}

// Cabinets are written in the order stored, which for a planted college is the teacher's
// preference order.
std::string teachersJSON(const schedule::WeekInput& in) {
    std::string out = "[";
    bool first = true;
    for (const auto& [name, t] : in.Teachers) {
        out += first ? "" : ",";
        first = false;
        out += "{\"name\":";
        json::appendString(out, name);
        out += ",\"cabinets\":[";
        for (std::size_t c = 0; c < t.Cabinets.size(); ++c) {
            out += c ? "," : "";
            out += "{\"name\":";
            json::appendString(out, t.Cabinets[c].Name);
            out += std::string(",\"is_computer\":") + (t.Cabinets[c].IsComputer ? "true" : "false") + "}";
        }
        out += "]}";
    }
    return out + "]\n";
}

}  // namespace bench
