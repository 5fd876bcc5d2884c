#pragma once
// The server's plain-text error replies (status, text, no sniffing).
#include <string_view>

#include "http/response_writer.hpp"

namespace http {

// The plain-text error reply: Content-Type "text/plain; charset=utf-8",
// X-Content-Type-Options "nosniff", the status, and `text` plus a line end as
// the body. Other headers already set stay; a Content-Length set earlier goes.
void error(ResponseWriter& w, std::string_view text, int status);

// The reply to a request no route takes: 404 "404 page not found".
void notFound(ResponseWriter& w);

}  // namespace http
