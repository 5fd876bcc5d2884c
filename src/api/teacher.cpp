// The teacher route: "/api/teacher/". Ids are bounded by the table.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void TeacherRoute(W& w, const Req& r) {
    static constexpr auto ROUTE =
        checkedShaped<Teacher>("/api/teacher/", writes::CREATE_TEACHER, writes::UPDATE_TEACHER);
    serveResource(w, r, ROUTE);
}

}  // namespace api
