#pragma once
#include <string>
#include <string_view>

namespace http {

// The shortest path equivalent to `p` by lexical processing: repeated slashes
// collapse, "." segments go, ".." removes the segment before it, a rooted path
// never climbs above "/". A trailing slash is kept; "" becomes "/".
std::string cleanPath(std::string_view p);

}  // namespace http
