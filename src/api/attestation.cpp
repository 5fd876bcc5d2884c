// The attestation route: "/api/attestation/". It creates nothing: POST is
// served like any other method that is not GET. Ids are bounded by the table.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void AttestationRoute(W& w, const Req& r) {
    static constexpr ResourceRoute<Attestation> ROUTE{
        .prefix = "/api/attestation/", .update = &writes::UPDATE_ATTESTATION, .id = {.bounded = true}};
    serveResource(w, r, ROUTE);
}

}  // namespace api
