#pragma once
// The directory listing the file server writes for a directory without index.html.
#include "http/response_writer.hpp"

namespace http {

// The HTML list of a directory's entries, sorted by name, each a link
// (directories with a trailing slash). `dirFd` stays open.
void writeDirListing(ResponseWriter& w, int dirFd);

}  // namespace http
