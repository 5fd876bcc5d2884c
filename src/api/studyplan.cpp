// The study plan route: "/api/studyplan/". Ids are bounded by the table.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void StudyplanRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Studyplan> ROUTE{.prefix = "/api/studyplan/",
                                                    .create = &writes::CREATE_STUDYPLAN,
                                                    .update = &writes::UPDATE_STUDYPLAN,
                                                    .id = {.bounded = true}};
    serveResource(w, r, ROUTE);
}

}  // namespace api
