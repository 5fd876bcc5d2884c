// timetable-week: generates a week offline from the generator's input files and
// writes it as JSON; with --debug also the debug lines and output/template.xlsx.
// --mode complete plans the week with the complete placement mode instead;
// --report adds the week's quality report, --workbook writes the whole week as
// one workbook. With --mode complete, --weeks 2 plans the odd and the even week
// of the two-week cycle together and writes [odd week, even week]; the report and
// the workbook then cover both. Output files are replaced whole or not at all.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "files/replace_file.hpp"
#include "schedule/complete.hpp"
#include "schedule/files.hpp"
#include "schedule/generator.hpp"
#include "schedule/json_form.hpp"
#include "schedule/random.hpp"
#include "schedule/report.hpp"
#include "schedule/week_input.hpp"
#include "schedule/week_workbook.hpp"
#include "schedule/workbook.hpp"
#include "text/ascii.hpp"

namespace {

constexpr const char* USAGE =
    "usage: timetable-week [--groups FILE] [--teachers FILE] [--start DAY] [--seed N] [--debug] [--out FILE]\n"
    "                      [--mode described|complete] [--budget SECONDS] [--report] [--report-out FILE]\n"
    "                      [--workbook FILE] [--weeks 1|2 (with --mode complete)]\n"
    "  --report prints the quality report as one more JSON line after the week.\n";

// Prints the usage to standard error; exit status 2 marks a bad command line and is kept apart
// from 1, which marks a failed run.
int usage() {
    std::fputs(USAGE, stderr);
    return 2;
}

// 0-6 or an English day name in any case.
std::optional<schedule::DayType> parseDay(std::string_view s) {
    // A single digit 0-6 is taken as the DayType number itself; any other text is compared,
    // ignoring case, with each dayName in turn.
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '6') return static_cast<schedule::DayType>(s[0] - '0');
    for (int d = 0; d < 7; ++d) {
        const auto day = static_cast<schedule::DayType>(d);
        if (ascii::equalsIgnoreCase(s, schedule::dayName(day))) return day;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> parseSeed(std::string_view s) {
    std::uint64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The seed must be digits only and fit in 64 bits: "12x" stops short of the end and "-1"
    // parses nothing, so both fail.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseSeconds(std::string_view s) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The negated test also rejects NaN, so only a positive number up to 3600 passes: "0.5"
    // passes, while "0" and "3601" fail.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !(v > 0) || v > 3600) return std::nullopt;
    return v;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "timetable-week: %s\n", message.c_str());
    return 1;
}

// Standard output, all of it, or an error.
bool printOut(const std::string& text) {
    // Both the write and the flush must succeed, so a full pipe or a closed output is reported
    // instead of being lost.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string groups = "input/groups.json", teachers = "input/teachers.json", out, reportOut, workbook;
    schedule::DayType start = schedule::DayType::MONDAY;
    std::optional<std::uint64_t> seed;
    bool debug = false, complete = false, report = false;
    double budget = 60.0;
    int weeks = 1;

    // Options are read in order, so a repeated option keeps its last value; any unknown argument
    // ends the run with the usage.
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // value() consumes the next argument by advancing i, so the loop does not read it again as
        // an option; at the end of argv it gives nothing.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (a == "--debug") {
            debug = true;
        } else if (a == "--report") {
            report = true;
        } else if (a == "--groups" || a == "--teachers" || a == "--out" || a == "--start" || a == "--seed" ||
                   a == "--mode" || a == "--budget" || a == "--report-out" || a == "--workbook" || a == "--weeks") {
            auto v = value();
            // A missing or empty value is a usage error, e.g. "--out" as the last argument.
            if (!v || v->empty()) return usage();
            if (a == "--groups") groups = *v;
            else if (a == "--teachers") teachers = *v;
            else if (a == "--out") out = *v;
            else if (a == "--report-out") reportOut = *v;
            else if (a == "--workbook") workbook = *v;
            else if (a == "--weeks") {
                if (*v != "1" && *v != "2") return usage();
                weeks = *v == "2" ? 2 : 1;
            } else if (a == "--mode") {
                if (*v != "described" && *v != "complete") return usage();
                complete = *v == "complete";
            } else if (a == "--budget") {
                auto b = parseSeconds(*v);
                if (!b) return usage();
                budget = *b;
            }
            else if (a == "--start") {
                auto d = parseDay(*v);
                if (!d) return usage();
                start = *d;
            } else {
                // Only --seed reaches this branch, because every other option that takes a value
                // is matched above.
                seed = parseSeed(*v);
                if (!seed) return usage();
            }
        } else {
            return usage();
        }
    }

    // Checked after the whole scan, so "--weeks 2 --mode complete" is accepted in either order.
    if (weeks == 2 && !complete) return usage();

    auto input = schedule::readWeekInput(groups, teachers);
    if (!input) return fail(input.error());

    const std::uint64_t drawn = seed ? *seed : schedule::clockSeed();
    schedule::Week week;
    std::vector<schedule::Week> cycle;
    if (complete) {
        // --start and --debug are not passed on here; they only steer the described-mode
        // generator. week keeps the first planned week for single-week output.
        cycle = schedule::completeWeeks(*input, schedule::CompleteOptions{drawn, budget, 0, weeks});
        week = cycle.front();
    } else {
        // The described mode takes the same drawn seed through the shared random state, which is
        // reseeded before the generator runs.
        schedule::reseedRandom(drawn);
        schedule::Generator g;
        g.Day = start;
        g.Debug = debug;
        g.Groups = input->Groups;
        g.Teachers = input->Teachers;
        week = g.Template();
        // cycle then holds the one week, so the report and the workbook take the same list in both
        // modes.
        cycle = {week};
    }

    std::string text;
    // Two weeks print as a JSON array of their texts, e.g. "[odd,even]"; one week prints as its
    // JSON alone.
    if (cycle.size() >= 2) {
        text = "[";
        for (std::size_t i = 0; i < cycle.size(); ++i) text += (i ? "," : "") + schedule::weekJSON(cycle[i]);
        text += "]";
    } else {
        text = schedule::weekJSON(week);
    }
    text += '\n';
    std::optional<schedule::Report> quality;
    // The report is built only when something needs it, and every later *quality is guarded by one
    // of these same three conditions.
    if (report || !reportOut.empty() || !workbook.empty()) quality = schedule::makeReport(*input, cycle);

    // All files are written before anything is printed, so a failed write exits with status 1 and
    // nothing on standard output.
    if (!out.empty()) {
        if (auto written = files::replaceFile(out, text); !written) return fail(written.error());
    }
    if (!reportOut.empty()) {
        auto written = files::replaceFile(reportOut, schedule::reportJSON(*quality) + "\n");
        if (!written) return fail(written.error());
    }
    if (!workbook.empty()) {
        auto saved = schedule::saveWorkbook(schedule::weekWorkbook(cycle, &*quality), workbook);
        if (!saved) return fail(saved.error());
    }
    // With --out the week goes only to the file; with --report the report line is still printed.
    std::string printed = out.empty() ? text : "";
    if (report) printed += schedule::reportJSON(*quality) + "\n";
    if (!printed.empty() && !printOut(printed)) return fail("standard output: cannot write");
    return 0;
}
