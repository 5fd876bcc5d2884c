// The teacher route: "/api/teacher/". Ids are bounded by the table.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void TeacherRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Teacher> ROUTE{.prefix = "/api/teacher/",
                                                  .create = &writes::CREATE_TEACHER,
                                                  .update = &writes::UPDATE_TEACHER,
                                                  .id = {.bounded = true}};
    serveResource(w, r, ROUTE);
}

}  // namespace api
