// The classroom route: "/api/classroom/". Its ids have no bound, so negative
// ids pass (and find no row); other methods with a remainder are refused.
#include <string>

#include "api/management.hpp"
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {
namespace {

// The created room as the console shows it: {7 30 true 2 214}
void printCreated(const Classroom& room) {
    consoleLine("{" + std::to_string(room.ID) + " " + std::to_string(room.Placequantity) + " " +
                (room.Iscomputer ? "true" : "false") + " " + std::to_string(room.IDBuilding) + " " + room.Name +
                "}");
}

}  // namespace

void ClassroomRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Classroom> ROUTE{
        .prefix = "/api/classroom/",
        .create = &writes::CREATE_CLASSROOM,
        .update = &writes::UPDATE_CLASSROOM,
        .created = printCreated,
        .id = {.parseFailure = Report::showError, .negativePasses = true},
        .idOther = Otherwise::refuse};
    serveResource(w, r, ROUTE);
}

}  // namespace api
