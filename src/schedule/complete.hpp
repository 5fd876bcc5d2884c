#pragma once
// The complete placement mode: a whole week (or the odd and the even week of the
// two-week cycle, planned together) for every group that places as many lesson
// units as the rules allow, then shapes the days: early, without windows, no
// single-pair days, teachers on few days and without windows; then spreads a
// subject over different days. It takes the same input and keeps the same hard
// rules as the described generator, plus the teachers' availability, but plans
// the weeks as a whole instead of greedily day by day.
//
// The seed and the input alone decide the result: the search runs a number of
// steps. The time cap is a safety only; a run it cuts says so (Cut).
#include <cstdint>

#include "schedule/model.hpp"
#include "schedule/week_input.hpp"

namespace schedule {

struct CompleteOptions {
    std::uint64_t Seed = 1;
    double BudgetSeconds = 60.0;  // a safety cap on the search time
    // Search steps; 0 chooses a number from the size of the input. The week is the
    // same for a seed whenever the steps, not the time cap, end the search.
    std::uint64_t Steps = 0;
    int Weeks = 1;  // 1: one week; 2: the odd and the even week of the cycle
};

struct CompleteStats {
    std::uint64_t Units = 0;       // units the week asks for
    std::uint64_t Impossible = 0;  // of them, units no cabinet or teacher can take
    std::uint64_t Placed = 0;
    std::uint64_t Steps = 0;       // search steps run
    double Seconds = 0;            // search time
    double SecondsToBest = 0;      // when the returned week was found
    bool Cut = false;              // the time cap, not the steps, ended the search
};

// Seven day lists indexed by day number (0 = Sunday, whose tables stay empty),
// each holding every group sorted by name, as the week template returns them.
// One week (options.Weeks is taken as 1).
Week completeWeek(const WeekInput& input, const CompleteOptions& options, CompleteStats* stats = nullptr);

// options.Weeks weeks (1 or 2), odd first, each as completeWeek returns one.
std::vector<Week> completeWeeks(const WeekInput& input, const CompleteOptions& options, CompleteStats* stats = nullptr);

}  // namespace schedule
