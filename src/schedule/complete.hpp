#pragma once
// The complete placement mode: a whole week for every group that places as many
// lesson units as the rules allow, then keeps teachers' days without windows,
// then spreads a subject over different days. It takes the same input and keeps
// the same hard rules as the described generator, but plans the week as a whole
// instead of greedily day by day.
#include <cstdint>

#include "schedule/model.hpp"
#include "schedule/week_input.hpp"

namespace schedule {

struct CompleteOptions {
    std::uint64_t Seed = 1;
    double BudgetSeconds = 2.0;  // a cap on the search time
    // Search steps; 0 chooses a number from the size of the input. The week is the
    // same for a seed whenever the steps, not the time budget, end the search.
    std::uint64_t Steps = 0;
};

struct CompleteStats {
    std::uint64_t Units = 0;       // units the week asks for
    std::uint64_t Impossible = 0;  // of them, units no cabinet or teacher can take
    std::uint64_t Placed = 0;
    std::uint64_t Steps = 0;       // search steps run
    double Seconds = 0;            // search time
    double SecondsToBest = 0;      // when the returned week was found
};

// Seven day lists indexed by day number (0 = Sunday, whose tables stay empty),
// each holding every group sorted by name, as the week template returns them.
Week completeWeek(const WeekInput& input, const CompleteOptions& options, CompleteStats* stats = nullptr);

}  // namespace schedule
