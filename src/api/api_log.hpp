#pragma once
// The entry every reported API route shares, applied where the routes are
// registered: the request is reported (console and API log) and, for JSON
// routes, the content type set before the handler writes anything.
#include "http/handler.hpp"

namespace api {

enum class BodyType {
    json,     // "application/json"
    sniffed,  // none set: the server names the body from its first bytes
};

http::Handler withApiLog(http::Handler next, BodyType body = BodyType::json);

}  // namespace api
