/*
 * Wraps a handler so each API request is reported and, for JSON bodies, the content type is set
 * before next runs.
 */
#include "api/api_log.hpp"

#include "api/management.hpp"
#include "api/reply.hpp"

namespace api {

http::Handler withApiLog(http::Handler next, BodyType body) {
    return [next = std::move(next), body](http::ResponseWriter& w, const http::Request& r) {
        showAPIRequest(r);
        if (body == BodyType::json) setJSONContentType(w);
        next(w, r);
    };
}

}  // namespace api
