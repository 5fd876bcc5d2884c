#pragma once
// The body of a file reply: the whole file, one byte range (206 with
// Content-Range) or several (206 multipart/byteranges).
#include <cstdint>
#include <string>
#include <string_view>

#include "http/request.hpp"
#include "http/response_writer.hpp"

namespace http {

// Writes the status, Accept-Ranges, Content-Length and the body read from `fd`
// for the Range header `range` ("" for the whole file). A HEAD request gets the
// headers only. Unsatisfiable ranges give 416.
void sendRanges(ResponseWriter& w, const Request& r, std::string_view range, std::string_view contentType,
                std::int64_t size, int fd);

}  // namespace http
