/*
 * Plain-text error replies: the text plus a newline under the given status, with sniffing turned
 * off.
 */
#include "http/error_reply.hpp"

namespace http {

void error(ResponseWriter& w, std::string_view text, int status) {
    w.delHeader("Content-Length");
    w.setHeader("Content-Type", "text/plain; charset=utf-8");
    w.setHeader("X-Content-Type-Options", "nosniff");
    w.writeHeader(status);
    w.write(text);
    w.write("\n");
}

void notFound(ResponseWriter& w) {
    error(w, "404 page not found", 404);
}

}  // namespace http
