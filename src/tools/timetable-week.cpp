// timetable-week: generates a week offline from the generator's input files and
// writes it as JSON; with --debug also the debug lines and output/template.xlsx.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "schedule/files.hpp"
#include "schedule/generator.hpp"
#include "schedule/json_form.hpp"
#include "schedule/random.hpp"
#include "schedule/workbook.hpp"

namespace {

constexpr const char* USAGE =
    "usage: timetable-week [--groups FILE] [--teachers FILE] [--start DAY] [--seed N] [--debug] [--out FILE]\n";

int usage() {
    std::fputs(USAGE, stderr);
    return 2;
}

// 0-6 or an English day name in any case.
std::optional<schedule::DayType> parseDay(std::string_view s) {
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '6') return static_cast<schedule::DayType>(s[0] - '0');
    for (int d = 0; d < 7; ++d) {
        std::string name = schedule::dayName(d);
        if (name.size() != s.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < s.size() && same; ++i) {
            char c = s[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            char n = name[i];
            if (n >= 'A' && n <= 'Z') n = static_cast<char>(n - 'A' + 'a');
            same = c == n;
        }
        if (same) return static_cast<schedule::DayType>(d);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> parseSeed(std::string_view s) {
    std::uint64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    std::string groups = "input/groups.json", teachers = "input/teachers.json", out;
    schedule::DayType start = schedule::MONDAY;
    std::optional<std::uint64_t> seed;
    bool debug = false;

    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (a == "--debug") {
            debug = true;
        } else if (a == "--groups" || a == "--teachers" || a == "--out" || a == "--start" || a == "--seed") {
            auto v = value();
            if (!v || v->empty()) return usage();
            if (a == "--groups") groups = *v;
            else if (a == "--teachers") teachers = *v;
            else if (a == "--out") out = *v;
            else if (a == "--start") {
                auto d = parseDay(*v);
                if (!d) return usage();
                start = *d;
            } else {
                seed = parseSeed(*v);
                if (!seed) return usage();
            }
        } else {
            return usage();
        }
    }

    schedule::reseedRandom(seed ? *seed : schedule::clockSeed());
    schedule::Generator g;
    g.Day = start;
    g.Debug = debug;
    g.Groups = schedule::ReadGroups(groups);
    g.Teachers = schedule::ReadTeachers(teachers);

    std::string text = schedule::weekJSON(g.Template());
    text += '\n';
    if (out.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::string err = schedule::writeFile(out, text);
    if (!err.empty()) {
        std::fprintf(stderr, "timetable-week: %s\n", err.c_str());
        return 1;
    }
    return 0;
}
