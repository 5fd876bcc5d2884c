#pragma once
// Small hand-made generators and day tables for the generator's tests.
//
// A day table is written as up to 11 slots separated by spaces, each slot two
// characters for its halves A and B: '.' free, 'x' another subject, 'S' the
// subject under test. "xx S. .S" is a whole-group lesson of another subject in
// slot 0, the subject under test for subgroup A in slot 1 and for B in slot 2.
#include <sstream>
#include <string>

#include "schedule/generator.hpp"
#include "schedule/model.hpp"

namespace fixture {

inline constexpr const char* GROUP = "G";
inline constexpr const char* SUBJECT = "S";
inline constexpr const char* T1 = "T1";
inline constexpr const char* T2 = "T2";

inline schedule::Schedule table(const std::string& text) {
    schedule::Schedule s;
    s.Group = GROUP;
    s.Table.resize(schedule::NUM_TABLES);
    std::istringstream in(text);
    std::string slot;
    for (std::size_t i = 0; in >> slot && i < schedule::NUM_TABLES; ++i) {
        for (int h = 0; h < 2; ++h) {
            char c = slot[static_cast<std::size_t>(h)];
            if (c == '.') continue;
            std::string name = c == 'S' ? SUBJECT : "X";
            s.Table[i].Subject[h] = name;
            s.Table[i].Teacher[h] = "TX";
            s.Table[i].Cabinet[h] = "CX";
        }
    }
    return s;
}

// All 11 slots, in the notation of table().
inline std::string render(const schedule::Schedule& s) {
    std::string out;
    for (std::size_t i = 0; i < s.Table.size(); ++i) {
        if (i > 0) out += ' ';
        for (int h = 0; h < 2; ++h) {
            const std::string& name = s.Table[i].Subject[h];
            out += name.empty() ? '.' : (name == SUBJECT ? 'S' : 'x');
        }
    }
    return out;
}

// Pads a short table text to all 11 slots.
inline std::string full(const std::string& text) { return render(table(text)); }

inline schedule::Subject subject(std::uint64_t theory, std::uint64_t practice, std::uint64_t week) {
    schedule::Subject s;
    s.Name = SUBJECT;
    s.Teacher = T1;
    s.SaveWeek = week;
    s.Theory = theory;
    s.Practice = {practice, practice};
    s.WeekLessons = {week, week};
    return s;
}

// A generator holding the one group G (of `quantity` students) taught S, and
// the teachers T1 (cabinet C1) and T2 (cabinet C2).
inline schedule::Generator generator(schedule::DayType day, std::uint64_t quantity, const schedule::Subject& s) {
    schedule::Generator g;
    g.Day = day;
    g.Groups.emplace();
    schedule::Group& group = (*g.Groups)[GROUP];
    group.Name = GROUP;
    group.Quantity = quantity;
    group.Subjects[s.Name] = s;
    g.Teachers.emplace();
    (*g.Teachers)[T1] = schedule::Teacher{T1, {{"C1", false}}};
    (*g.Teachers)[T2] = schedule::Teacher{T2, {{"C2", false}}};
    return g;
}

inline schedule::Group& group(schedule::Generator& g) { return g.Groups->at(GROUP); }
inline schedule::Subject& subjectOf(schedule::Generator& g) { return group(g).Subjects.at(SUBJECT); }

}  // namespace fixture
