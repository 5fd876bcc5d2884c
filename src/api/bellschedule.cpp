// The bell schedule route: "/api/bellschedule/", over the lesson slots. Ids are
// bounded by the table.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void BellScheduleRoute(W& w, const Req& r) {
    static constexpr auto ROUTE =
        checkedShaped<Lesson>("/api/bellschedule/", writes::CREATE_LESSON, writes::UPDATE_LESSON);
    serveResource(w, r, ROUTE);
}

}  // namespace api
