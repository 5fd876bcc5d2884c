// The group route: "/api/group/" (the table `group`, a reserved word in SQL,
// is quoted by the database layer). An id that is no number, or a negative
// one, is refused without a report; other methods are refused as "not GET".
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void GroupRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Group> ROUTE{.prefix = "/api/group/",
                                                .create = &writes::CREATE_GROUP,
                                                .update = &writes::UPDATE_GROUP,
                                                .id = QUIET_ID,
                                                .emptyOther = Otherwise::refuse,
                                                .idOther = Otherwise::refuse,
                                                .refusal = texts::NOT_GET};
    serveResource(w, r, ROUTE);
}

}  // namespace api
