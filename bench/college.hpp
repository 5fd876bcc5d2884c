#pragma once
// A synthetic college for the generator's benchmarks: N groups of 12 subjects,
// one teacher per 4 groups with 2 cabinets each, a third of the groups split.
#include <cstddef>
#include <string>

#include "schedule/generator.hpp"

namespace bench {

schedule::Generator college(std::size_t groups);

// The same college as the two input files (groups.json, teachers.json).
std::string groupsFile(std::size_t groups);
std::string teachersFile(std::size_t groups);

}  // namespace bench
