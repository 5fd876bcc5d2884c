// The professional module endpoint: "/api/module/". No id bound; a missing row
// is an error reply; a method that is neither a write nor GET gets the empty reply.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void ModuleApi(W& w, const Req& r) {
    static constexpr auto ROUTE =
        moduleShaped<Professionalmodule>("/api/module/", writes::CREATE_MODULE, writes::UPDATE_MODULE);
    serveResource(w, r, ROUTE);
}

}  // namespace api
