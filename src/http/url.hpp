#pragma once
// Percent-encoding of paths the way browsers and the standard platform expect:
// request paths are decoded once on arrival and re-escaped whenever a path goes
// back out in a Location header or a link.
#include <optional>
#include <string>
#include <string_view>

namespace http {

// Decodes %XX escapes of a request path ("+" stays "+"); nullopt when an escape
// is malformed ("%", "%4", "%zz").
std::optional<std::string> decodePath(std::string_view raw);

// Escapes a decoded path for use in a URL: letters, digits, "-_.~" and
// "$&+,/:;=@" stay, every other byte becomes %XX (upper-case hex).
std::string escapePath(std::string_view path);

// The text of a relative URL made of `path` and an optional query, as a browser
// would read it back: the escaped path ("./" in front when its first segment
// holds a ":", so it is not taken for a scheme), then "?" and the raw query.
std::string urlFromPath(std::string_view path, std::string_view rawQuery = {});

// Escapes bytes >= 0x80 as %XX, leaving everything else alone.
std::string hexEscapeNonASCII(std::string_view s);

}  // namespace http
