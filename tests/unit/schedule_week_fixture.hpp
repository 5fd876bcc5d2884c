#pragma once
// Small colleges and hand-made weeks for the tests of the quality report and
// the complete placement mode.
#include <string>
#include <vector>

#include "schedule/model.hpp"
#include "schedule/week_input.hpp"

namespace weekfix {

struct SubjectSpec {
    std::string group, name, teacher;
    std::uint64_t theory = 0, practice = 0, week = 0;
    bool computer = false;
    std::string teacher2 = "";
};

// Groups named in `subjects` get `quantity` students unless listed in `split`
// (25 students). Teachers: name -> cabinets "name" or "name*" (a computer room).
inline schedule::WeekInput input(const std::vector<SubjectSpec>& subjects,
                                 const std::vector<std::pair<std::string, std::vector<std::string>>>& teachers,
                                 const std::vector<std::string>& split = {}) {
    schedule::WeekInput in;
    for (const SubjectSpec& s : subjects) {
        schedule::Group& g = in.Groups[s.group];
        g.Name = s.group;
        g.Quantity = std::find(split.begin(), split.end(), s.group) != split.end() ? 25 : 14;
        schedule::Subject x;
        x.Name = s.name;
        x.Teacher = s.teacher;
        x.Teacher2 = s.teacher2;
        x.IsComputer = s.computer;
        x.SaveWeek = s.week;
        x.Theory = s.theory;
        x.Practice = {s.practice, s.practice};
        x.WeekLessons = {s.week, s.week};
        g.Subjects[x.Name] = x;
    }
    for (const auto& [name, cabs] : teachers) {
        schedule::Teacher& t = in.Teachers[name];
        t.Name = name;
        for (std::string c : cabs) {
            const bool computer = !c.empty() && c.back() == '*';
            if (computer) c.pop_back();
            t.Cabinets.push_back({c, computer});
        }
    }
    return in;
}

// One lesson of a hand-made week: half -1 for a whole-group lesson.
struct Lesson {
    int day;
    std::string group;
    std::size_t slot;
    int half;
    std::string subject, teacher, cabinet;
};

// A week holding a record for every group of the input on every day.
inline schedule::Week week(const schedule::WeekInput& in, const std::vector<Lesson>& lessons) {
    schedule::Week w(7);
    for (int d = 0; d < 7; ++d)
        for (const auto& [name, g] : in.Groups) {
            schedule::Schedule rec;
            rec.Day = static_cast<schedule::DayType>(d);
            rec.Group = name;
            rec.Table.resize(schedule::NUM_TABLES);
            w[static_cast<std::size_t>(d)].push_back(std::move(rec));
        }
    for (const Lesson& l : lessons) {
        auto& day = w[static_cast<std::size_t>(l.day)];
        for (schedule::Schedule& rec : day) {
            if (rec.Group != l.group) continue;
            schedule::Row& row = rec.Table[l.slot];
            for (int h = 0; h < 2; ++h) {
                if (l.half >= 0 && h != l.half) continue;
                row.Subject[h] = l.subject;
                row.Teacher[h] = l.teacher;
                row.Cabinet[h] = l.cabinet;
            }
        }
    }
    return w;
}

// `n` lessons of one whole-group subject, three a day from Monday at slots 0-2.
inline std::vector<Lesson> filling(const std::string& group, const std::string& subject, const std::string& teacher,
                                   const std::string& cabinet, int n, int firstDay = 1) {
    std::vector<Lesson> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Lesson{firstDay + i / 3, group, static_cast<std::size_t>(i % 3), -1, subject, teacher, cabinet});
    return out;
}

}  // namespace weekfix
