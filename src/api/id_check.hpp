#pragma once
// The id bound of the checked routes: an id passes when it is 0 or more and at
// most the table's largest id plus one (so 0 and one past the end still pass,
// and gaps in the ids never make a row unreachable). The largest id is read
// with one aggregate query for each check.
#include <cstdint>

namespace api {

// Whether `id` lies within 0 .. largest + 1.
bool withinBound(std::int64_t id, std::uint64_t largest);

}  // namespace api
