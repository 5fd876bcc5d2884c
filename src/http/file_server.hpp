#pragma once
// File serving: Last-Modified, conditional requests, byte ranges (also multipart),
// directory listings, the index.html and trailing-slash redirects, and 403/404/500
// plain-text error replies with X-Content-Type-Options: nosniff.
#include <string>

#include "http/handler.hpp"

namespace http {

// Serves one named file (or directory listing), no redirects.
void serveFile(ResponseWriter& w, const Request& r, const std::string& filename);

// Serves the tree below `root` for the request's path (a prefix already removed),
// with the corrective redirects of a directory file server.
void serveTree(ResponseWriter& w, const Request& r, const std::string& root);

}  // namespace http
