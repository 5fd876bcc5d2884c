// The professional module endpoint: "/api/module/".
#include "api/module_shape.hpp"
#include "api/routes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void ModuleApi(W& w, const Req& r) {
    static constexpr ModuleShape MODULE{"/api/module/", writes::CREATE_MODULE, writes::UPDATE_MODULE};
    serveModuleShaped<Professionalmodule>(w, r, MODULE);
}

}  // namespace api
