#pragma once
// The parts of HTTP/1.x that need no socket: reading the request target, and
// writing a reply's status line and headers once the handler has returned.
#include <string>
#include <string_view>

#include "http/request.hpp"
#include "http/response_writer.hpp"

namespace http {

// Fills r.path (percent-decoded) and r.rawQuery from r.target. Origin form
// ("/a%20b?x=1"), absolute form ("http://host/a?x=1") and "*" are accepted;
// false for anything else, a malformed escape or a control byte.
bool parseTarget(Request& r);

struct ReplyHead {
    std::string text;        // status line, headers, blank line
    bool sendBody = false;   // false for HEAD and for 1xx, 204 and 304
    bool keepAlive = true;   // false when the reply asks to close the connection
};

// Completes the reply for the wire: the standard reason phrase, the handler's
// headers (line breaks in values become spaces), Date, Content-Length, a sniffed
// Content-Type for a body without one, and Connection as the version needs.
// `minor` is the request's HTTP minor version (0 or 1), `keepAlive` whether the
// request allows the connection to stay open.
ReplyHead formatReply(const ResponseWriter& w, const Request& r, int minor, bool keepAlive);

// A reply the server sends on its own before closing the connection
// (400, 413, 431, 503): plain text "CODE Reason". `extraHeaders` are whole
// header lines ("Retry-After: 5\r\n").
std::string plainReply(int status, std::string_view extraHeaders = {});

// The current time as an HTTP date, computed once a second per thread.
std::string_view currentHttpDate();

}  // namespace http
