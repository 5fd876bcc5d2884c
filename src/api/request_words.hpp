#pragma once
// How the API reads a request: the method word, the path remainder after a
// route's prefix, and an id written in that remainder.
#include <cstdint>
#include <string>
#include <string_view>

#include "text/result.hpp"

namespace api {

// Methods are compared exactly; "UPDATE" is this system's own word for "PATCH".
enum class Verb { get, post, update, other };
Verb verbOf(std::string_view method);

// The path with the first occurrence of `prefix` removed.
std::string remainderOf(std::string_view path, std::string_view prefix);

// An optionally signed 64-bit decimal ("+5" and "05" give 5). The error names
// the rejected text and the reason, for the console.
using ParsedId = text::Result<std::int64_t>;
ParsedId parseId(std::string_view text);

}  // namespace api
