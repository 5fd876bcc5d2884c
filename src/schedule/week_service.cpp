// The week service's generation and its JSON, written by hand around the week
// writer of json_form.cpp so the members keep one fixed order.
#include "schedule/week_service.hpp"

#include "schedule/complete.hpp"
#include "schedule/generator.hpp"
#include "schedule/json_form.hpp"
#include "schedule/random.hpp"
#include "schedule/week_workbook.hpp"

namespace schedule {

// Matching is exact and case-sensitive, so "Complete" gives nullopt.
std::optional<WeekMode> parseWeekMode(std::string_view text) {
    if (text == "described") return WeekMode::Described;
    if (text == "complete") return WeekMode::Complete;
    return std::nullopt;
}

const char* weekModeName(WeekMode mode) { return mode == WeekMode::Complete ? "complete" : "described"; }

GeneratedWeek generateWeek(const WeekInput& input, WeekMode mode, std::uint64_t seed, int weeks, double capSeconds) {
    GeneratedWeek out;
    out.Seed = seed;
    out.Mode = mode;
    if (mode == WeekMode::Complete) {
        // Any weeks value of 2 or more plans two weeks; anything below 2, including 0 or a
        // negative value, plans one.
        CompleteOptions options{seed, capSeconds, 0, weeks >= 2 ? 2 : 1};
        CompleteStats stats;
        out.Weeks = completeWeeks(input, options, &stats);
        out.Cut = stats.Cut;
    } else {
        PrivateRandom draws(seed);
        Generator g;
        g.Day = DayType::MONDAY;
        g.Groups = input.Groups;
        g.Teachers = input.Teachers;
        g.Blocked = input.Blocked;
        // The described branch pushes exactly one week, so Weeks.size() is 1 whatever weeks was.
        out.Weeks.push_back(g.Template());
    }
    // Days is a copy of the first week; the JSON writes it as "Week".
    out.Days = out.Weeks.front();
    // The report covers every planned week, not only the first.
    out.Quality = makeReport(input, out.Weeks);
    return out;
}

std::string generatedWeekJSON(const GeneratedWeek& week) {
    std::string out = "{\"Seed\":" + std::to_string(week.Seed) + ",\"Mode\":\"" + weekModeName(week.Mode) + "\",\"Week\":";
    appendWeek(out, week.Days);
    // The "Weeks" member appears only for two or more weeks, and "Cut" only in the complete mode.
    // The string is built in this order, so member order never varies.
    if (week.Weeks.size() >= 2) {
        out += ",\"Weeks\":[";
        for (std::size_t i = 0; i < week.Weeks.size(); ++i) {
            if (i) out += ',';
            appendWeek(out, week.Weeks[i]);
        }
        out += ']';
    }
    if (week.Mode == WeekMode::Complete) out += week.Cut ? ",\"Cut\":true" : ",\"Cut\":false";
    out += ",\"Report\":";
    appendReport(out, week.Quality);
    out += '}';
    return out;
}

Result<std::string> generatedWeekWorkbook(const GeneratedWeek& week) {
    return workbookBytes(weekWorkbook(week.Weeks, &week.Quality));
}

}  // namespace schedule
