#pragma once
// The time now in UTC as the stored records write it: 2026-09-01T08:30:00Z.
#include <string>

namespace text {

std::string utcNow();

}  // namespace text
