#pragma once
// Test colleges whose best week is known: a complete week is planted first
// (every group a run of 2-3 lessons a day, split groups with two practicals
// whose halves swap, no teacher or cabinet taken twice) and the input is read
// off it, so every unit of the input is placeable.
#include <cstddef>
#include <cstdint>

#include "schedule/model.hpp"
#include "schedule/week_input.hpp"

namespace bench {

struct PlantedCollege {
    schedule::WeekInput input;
    schedule::Week week;      // the planted week: every unit placed
    std::uint64_t units = 0;  // lesson units it holds
};

// With `fullDays` every run is 3 lessons long: 18 a week for every half.
PlantedCollege plantedCollege(std::size_t groups, std::size_t teachers, std::size_t cabinets, std::uint64_t seed,
                              bool fullDays = false);

// The input as the two input files.
std::string groupsJSON(const schedule::WeekInput& in);
std::string teachersJSON(const schedule::WeekInput& in);

}  // namespace bench
