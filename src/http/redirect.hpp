#pragma once
// The redirect reply and the HTML escaping its body needs.
#include <string_view>

#include "http/handler.hpp"

namespace http {

// The standard redirect reply: status, Location, and for GET/HEAD a Content-Type
// "text/html; charset=utf-8"; for GET a body "<a href=\"TARGET\">Reason</a>.\n\n".
void redirect(ResponseWriter& w, const Request& r, std::string_view target, int status);

// The standard reason phrase of a status ("Moved Permanently", "Found", ...).
std::string_view reasonPhrase(int status);

// Escapes & < > " ' for HTML text.
std::string htmlEscape(std::string_view text);

}  // namespace http
