#pragma once
// The generator's names for the one text-error result and its failure
// (text/result.hpp).
#include "text/result.hpp"

namespace schedule {

using text::fail;
using text::Result;

}  // namespace schedule
