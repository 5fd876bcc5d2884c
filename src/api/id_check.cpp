// The id bound of the checked routes.
#include "api/id_check.hpp"

namespace api {

bool withinBound(std::int64_t id, std::uint64_t largest) {
    if (id < 0) return false;
    if (id == 0) return true;
    // id - 1 <= largest rather than id <= largest + 1, which could wrap around.
    return static_cast<std::uint64_t>(id) - 1 <= largest;
}

}  // namespace api
