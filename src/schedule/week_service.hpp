#pragma once
// One call for the HTTP layer: a week in either mode from a week input, with its
// quality report, as JSON or as a workbook.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "schedule/model.hpp"
#include "schedule/report.hpp"
#include "schedule/week_input.hpp"

namespace schedule {

enum class WeekMode { Described, Complete };

// "described" or "complete"; nullopt for anything else.
std::optional<WeekMode> parseWeekMode(std::string_view text);
const char* weekModeName(WeekMode mode);

struct GeneratedWeek {
    std::uint64_t Seed = 0;
    WeekMode Mode = WeekMode::Described;
    Week Days;  // seven day lists, index = day number
    Report Quality;
};

// The described generator standing on Monday (Template, with its draws from a
// private sequence seeded with `seed`, so concurrent requests do not change
// it), or the complete mode with that seed and time budget.
GeneratedWeek generateWeek(const WeekInput& input, WeekMode mode, std::uint64_t seed, double budgetSeconds = 2.0);

// {"Seed":N,"Mode":"…","Week":[seven day lists],"Report":{…}}
std::string generatedWeekJSON(const GeneratedWeek& week);

// The workbook of the week (six day sheets and the report sheet) as XLSX bytes.
Result<std::string> generatedWeekWorkbook(const GeneratedWeek& week);

}  // namespace schedule
