// The study plan route: "/api/studyplan/". Ids are bounded by the table.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void StudyplanRoute(W& w, const Req& r) {
    static constexpr auto ROUTE =
        checkedShaped<Studyplan>("/api/studyplan/", writes::CREATE_STUDYPLAN, writes::UPDATE_STUDYPLAN);
    serveResource(w, r, ROUTE);
}

}  // namespace api
