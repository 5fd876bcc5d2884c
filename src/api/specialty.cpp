// The specialty route: "/api/specialty/". Every remainder that is not a GET of
// the bare prefix is read as an id, so other methods on the bare prefix fail to
// parse; a readable id is then refused as "not GET".
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void SpecialtyRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Specialty> ROUTE{.prefix = "/api/specialty/",
                                                    .create = &writes::CREATE_SPECIALTY,
                                                    .update = &writes::UPDATE_SPECIALTY,
                                                    .emptyOther = Otherwise::idRefuse,
                                                    .refusal = texts::NOT_GET};
    serveResource(w, r, ROUTE);
}

}  // namespace api
