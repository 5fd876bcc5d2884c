#pragma once
// One call for the HTTP layer: a week in either mode from a week input, with its
// quality report, as JSON or as a workbook.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    std::vector<Week> Weeks;  // one week, or the odd and the even week of the cycle
    Week Days;                // = Weeks[0]: seven day lists, index = day number
    bool Cut = false;         // the complete mode's time cap ended the search: not the seed's week
    Report Quality;           // of all the weeks
};

// The described generator standing on Monday (Template, with its draws from a
// private sequence seeded with `seed`, so concurrent requests do not change
// it): always one week, whatever `weeks` asks. Or the complete mode with that
// seed planning `weeks` (1 or 2) weeks; its search runs a number of steps that
// the input decides, and `capSeconds` is only a safety that sets Cut.
GeneratedWeek generateWeek(const WeekInput& input, WeekMode mode, std::uint64_t seed, int weeks = 1,
                           double capSeconds = 60.0);

// {"Seed":N,"Mode":"…","Week":[seven day lists],"Report":{…}}; the complete mode
// adds "Cut":false|true before "Report", and two weeks add
// "Weeks":[odd week, even week] after "Week" (which stays the odd week).
std::string generatedWeekJSON(const GeneratedWeek& week);

// The workbook of the week (six day sheets, or twelve for two weeks, and the
// report sheet) as XLSX bytes.
Result<std::string> generatedWeekWorkbook(const GeneratedWeek& week);

}  // namespace schedule
