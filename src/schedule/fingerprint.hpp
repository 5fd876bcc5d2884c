#pragma once
// A short name for everything a week's generation reads: two inputs with the
// same fingerprint give the same week for the same seed, mode and weeks. Used
// to keep recent weeks and to tell when a stored week's input has changed.
#include <map>
#include <string>

#include "schedule/week_input.hpp"

namespace schedule {

// 16 hex digits of a 64-bit FNV-1a hash over a canonical text of the input.
std::string fingerprint(const WeekInput& input);

// A fingerprint per group (its subjects and loads) and per teacher (cabinets,
// availability), to name what changed between two inputs.
struct PartFingerprints {
    std::map<std::string, std::string> Groups, Teachers;
};
PartFingerprints partFingerprints(const WeekInput& input);

}  // namespace schedule
