#pragma once
// The one reader of the whole-number settings of the environment.
#include <optional>

namespace settings {

// The value of `name`: `fallback` when it is unset or empty; nothing when it is
// set to anything but a whole number from 1 to `largest` (no sign, no spaces).
std::optional<unsigned long> wholeNumberSetting(const char* name, unsigned long fallback, unsigned long largest);

}  // namespace settings
