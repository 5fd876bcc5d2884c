#pragma once
// HTTP dates: "Mon, 02 Jan 2006 15:04:05 GMT" out; that form, the RFC 850 form
// and the asctime form in.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace http {

std::string formatHttpDate(std::time_t t);
std::optional<std::time_t> parseHttpDate(std::string_view text);

}  // namespace http
