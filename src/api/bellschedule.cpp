// The bell schedule route: "/api/bellschedule/", over the lesson slots. Ids are
// bounded by the table.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void BellScheduleRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Lesson> ROUTE{.prefix = "/api/bellschedule/",
                                                 .create = &writes::CREATE_LESSON,
                                                 .update = &writes::UPDATE_LESSON,
                                                 .id = {.bounded = true}};
    serveResource(w, r, ROUTE);
}

}  // namespace api
