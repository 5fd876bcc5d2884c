#pragma once
// Lexical path cleaning, as the multiplexer and the file server use it.
#include <string>
#include <string_view>

namespace http {

// The shortest path equivalent to `p` by lexical processing: repeated slashes
// collapse, "." segments go, ".." removes the segment before it, a rooted path
// never climbs above "/". A trailing slash is kept; "" becomes "/".
std::string cleanPath(std::string_view p);

// Lexical cleaning of a slash-separated path without the trailing-slash rule:
// "" becomes ".", "/a/b/" becomes "/a/b", "a/../.." becomes "..".
std::string cleanSlashPath(std::string_view p);

// The last element of a slash-separated path, trailing slashes ignored:
// "/a/b/" gives "b", "/" gives "/", "" gives ".".
std::string baseName(std::string_view p);

}  // namespace http
