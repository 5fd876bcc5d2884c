// The cycle endpoint: "/api/cycle/".
#include "api/module_shape.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void CycleApi(W& w, const Req& r) {
    static constexpr ModuleShape CYCLE{"/api/cycle/", writes::CREATE_CYCLE, writes::UPDATE_CYCLE};
    serveModuleShaped<Cycle>(w, r, CYCLE);
}

}  // namespace api
