#pragma once
// A short name for everything a week's generation reads: two inputs with the
// same fingerprint give the same week for the same seed, mode and weeks. Used
// to keep recent weeks and to tell when a stored week's input has changed.
#include <string>

#include "schedule/week_input.hpp"

namespace schedule {

// 16 hex digits of a 64-bit FNV-1a hash over a canonical text of the input.
std::string fingerprint(const WeekInput& input);

}  // namespace schedule
