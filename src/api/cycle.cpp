// The cycle endpoint: "/api/cycle/", shaped like the module endpoint.
#include "api/resource_route.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void CycleApi(W& w, const Req& r) {
    static constexpr auto ROUTE = moduleShaped<Cycle>("/api/cycle/", writes::CREATE_CYCLE, writes::UPDATE_CYCLE);
    serveResource(w, r, ROUTE);
}

}  // namespace api
