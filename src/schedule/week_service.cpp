#include "schedule/week_service.hpp"

#include "schedule/complete.hpp"
#include "schedule/generator.hpp"
#include "schedule/json_form.hpp"
#include "schedule/random.hpp"
#include "schedule/week_workbook.hpp"

namespace schedule {

std::optional<WeekMode> parseWeekMode(std::string_view text) {
    if (text == "described") return WeekMode::Described;
    if (text == "complete") return WeekMode::Complete;
    return std::nullopt;
}

const char* weekModeName(WeekMode mode) { return mode == WeekMode::Complete ? "complete" : "described"; }

GeneratedWeek generateWeek(const WeekInput& input, WeekMode mode, std::uint64_t seed, double budgetSeconds) {
    GeneratedWeek out;
    out.Seed = seed;
    out.Mode = mode;
    if (mode == WeekMode::Complete) {
        out.Days = completeWeek(input, CompleteOptions{seed, budgetSeconds, 0});
    } else {
        PrivateRandom draws(seed);
        Generator g;
        g.Day = DayType::MONDAY;
        g.Groups = input.Groups;
        g.Teachers = input.Teachers;
        g.Blocked = input.Blocked;
        out.Days = g.Template();
    }
    out.Quality = makeReport(input, out.Days);
    return out;
}

std::string generatedWeekJSON(const GeneratedWeek& week) {
    std::string out = "{\"Seed\":" + std::to_string(week.Seed) + ",\"Mode\":\"" + weekModeName(week.Mode) + "\",\"Week\":";
    appendWeek(out, week.Days);
    out += ",\"Report\":";
    appendReport(out, week.Quality);
    out += '}';
    return out;
}

Result<std::string> generatedWeekWorkbook(const GeneratedWeek& week) {
    return workbookBytes(weekWorkbook(week.Days, &week.Quality));
}

}  // namespace schedule
