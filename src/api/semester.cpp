// The semester route: "/api/semester/". It neither creates nor updates; a
// remainder holding "weeks/" goes to the weeks lookup. Ids are bounded by the table.
#include "api/resource_route.hpp"
#include "api/routes.hpp"

namespace api {

void SemesterRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Semester> ROUTE{.prefix = "/api/semester/",
                                                   .id = {.bounded = true},
                                                   .subPath = "weeks/",
                                                   .subPathHandler = GetSemestersByWeeks};
    serveResource(w, r, ROUTE);
}

}  // namespace api
