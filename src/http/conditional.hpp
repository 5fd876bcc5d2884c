#pragma once
// Conditional requests against a resource's modification time and the ETag the
// handler may have set: If-Match, If-Unmodified-Since, If-None-Match,
// If-Modified-Since and If-Range, evaluated in the standard order.
#include <ctime>
#include <string>

#include "http/request.hpp"
#include "http/response_writer.hpp"

namespace http {

struct PreconditionResult {
    bool done = false;  // the reply (304 or 412) is written
    std::string range;  // the Range header to honour, "" when none applies
};

// `modtime` 0 means unknown: the date conditions then do not apply.
PreconditionResult checkPreconditions(ResponseWriter& w, const Request& r, std::time_t modtime);

// A date-only If-Modified-Since check, as a directory listing uses it;
// true when the client's copy is current.
bool notModifiedSince(const Request& r, std::time_t modtime);

// 304 without Content-Type, Content-Length or Content-Encoding.
void writeNotModified(ResponseWriter& w);

}  // namespace http
