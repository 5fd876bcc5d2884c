#pragma once
// Reading a request's query string.
#include <optional>
#include <string>
#include <string_view>

namespace http {

// The percent-decoded value of the first parameter named `key` ("a+b" reads as
// "a b"); nullopt when the query has none or cannot be read. An absent key is
// not an error (the route takes its default), so there is no reason to carry.
std::optional<std::string> queryValue(std::string_view rawQuery, std::string_view key);

}  // namespace http
