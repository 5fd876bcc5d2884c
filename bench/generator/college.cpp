/*
 * Builds one synthetic college in two forms: a schedule::Generator held in memory, and the text of
 * its groups.json and teachers.json. Every subject in both forms comes from subject(), so teacher,
 * computer flag and lesson counts agree between them. groupsFile writes the groups by itself and
 * repeats the quantity rule of college(). teachersFile builds the whole generator and reads its
 * teachers back. A change to either rule in college() must therefore be mirrored in groupsFile.
 */
#include "college.hpp"

#include "schedule/json_form.hpp"

namespace bench {
namespace {

constexpr std::size_t SUBJECTS = 12;

std::string groupName(std::size_t g) { return "Группа-" + std::to_string(g); }
std::string teacherName(std::size_t t) { return "Преподаватель " + std::to_string(t) + " А.Б."; }
// At least one teacher, otherwise a quarter of the groups rounded down: 10 groups give 2 teachers,
// and 3 groups give 1.
std::size_t teacherCount(std::size_t groups) { return groups < 4 ? 1 : groups / 4; }

// Subject s of group g: every other one theoretical, every third a computer one;
// the group's block of four shares its teacher.
schedule::Subject subject(std::size_t g, std::size_t s, std::size_t groups) {
    schedule::Subject x;
    x.Name = "Предмет " + std::to_string(s);
    // The index stays below teacherCount, the range college() registers names for. With 8 groups
    // (2 teachers), subject 3 of group 5 goes to teacher (1 + 3) % 2 = 0, and so does subject 3 of
    // group 4.
    x.Teacher = teacherName((g / 4 + s) % teacherCount(groups));
    x.IsComputer = s % 3 == 0;
    x.SaveWeek = 4;
    x.Theory = s % 2 == 0 ? 40 : 0;
    x.Practice = s % 2 == 0 ? schedule::Subgroup{} : schedule::Subgroup{40, 40};
    x.WeekLessons = {4, 4};
    return x;
}

}  // namespace

schedule::Generator college(std::size_t groups) {
    schedule::Generator gen;
    gen.Day = schedule::DayType::MONDAY;
    // Both start as empty containers so the loops below can fill them by name.
    gen.Groups.emplace();
    gen.Teachers.emplace();
    for (std::size_t g = 0; g < groups; ++g) {
        schedule::Group& group = (*gen.Groups)[groupName(g)];
        group.Name = groupName(g);
        // Every third group, starting with group 0, is the larger one; groupsFile repeats this
        // rule by hand.
        group.Quantity = g % 3 == 0 ? 25 : 15;
        for (std::size_t s = 0; s < SUBJECTS; ++s) {
            schedule::Subject x = subject(g, s, groups);
            group.Subjects[x.Name] = x;
        }
    }
    for (std::size_t t = 0; t < teacherCount(groups); ++t) {
        std::string n = teacherName(t);
        (*gen.Teachers)[n] = schedule::Teacher{
            n, {{"Кабинет " + std::to_string(t) + "-1", true}, {"Кабинет " + std::to_string(t) + "-2", false}}};
    }
    return gen;
}

std::string groupsFile(std::size_t groups) {
    std::string out = "[";
    for (std::size_t g = 0; g < groups; ++g) {
        if (g > 0) out += ",";
        out += "{\"name\":\"" + groupName(g) + "\",\"quantity\":" + (g % 3 == 0 ? "25" : "15") + ",\"subjects\":[";
        for (std::size_t s = 0; s < SUBJECTS; ++s) {
            schedule::Subject x = subject(g, s, groups);
            if (s > 0) out += ",";
            out += "{\"name\":\"" + x.Name + "\",\"teacher\":\"" + x.Teacher + "\",\"is_computer\":" +
                   (x.IsComputer ? "true" : "false") + ",\"lessons\":{\"theory\":" + std::to_string(x.Theory) +
                   ",\"practice\":" + std::to_string(x.Practice.A) + ",\"week\":4}}";
        }
        out += "]}";
    }
    return out + "]\n";
}

std::string teachersFile(std::size_t groups) {
    std::string out = "[";
    // The generator is built only to iterate the same teacher names and cabinets that college()
    // registers.
    schedule::Generator gen = college(groups);
    bool first = true;
    for (const auto& [name, t] : *gen.Teachers) {
        if (!first) out += ",";
        first = false;
        out += "{\"name\":\"" + name + "\",\"cabinets\":[";
        for (std::size_t c = 0; c < t.Cabinets.size(); ++c)
            out += std::string(c > 0 ? "," : "") + "{\"name\":\"" + t.Cabinets[c].Name +
                   "\",\"is_computer\":" + (t.Cabinets[c].IsComputer ? "true" : "false") + "}";
        out += "]}";
    }
    return out + "]\n";
}

}  // namespace bench
