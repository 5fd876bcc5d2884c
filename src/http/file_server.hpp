#pragma once
// File serving: Last-Modified, conditional requests, byte ranges (also multipart),
// directory listings, the index.html and trailing-slash redirects, and 403/404/500
// plain-text error replies with X-Content-Type-Options: nosniff.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "http/handler.hpp"

namespace http {

// Serves one named file (or directory listing), no redirects.
void serveFile(ResponseWriter& w, const Request& r, const std::string& filename);

// Serves the tree below `root` for the request's path (a prefix already removed),
// with the corrective redirects of a directory file server.
void serveTree(ResponseWriter& w, const Request& r, const std::string& root);

// The same for `path` (the request's, a prefix removed), where a path that names
// nothing goes to `missing` (when set) before any redirect, instead of the 404.
void serveTree(ResponseWriter& w, const Request& r, const std::string& root, std::string_view path,
               const Handler& missing);

// Serves the open file `fd` of `size` bytes: the content type from `name`'s
// extension or sniffed (unless the handler set one), Last-Modified from
// `modtime`, conditional and byte-range replies. The descriptor stays open.
void serveContent(ResponseWriter& w, const Request& r, std::string_view name, std::time_t modtime,
                  std::int64_t size, int fd);

}  // namespace http
