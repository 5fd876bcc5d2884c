#pragma once
// Write access: which API requests must present a bearer token from tokens.json.
//
// The rule is a setting of the installation (TIMETABLE_AUTH): `off` leaves every
// route open, `writes` guards POST, PATCH and UPDATE under /api/, `all` guards
// every /api/ request but the reference page /api/ itself, and the timetable
// views under /view/. A refused request is reported like any API request and
// answered 401 before any handler runs, so it touches no table.
#include <string>
#include <string_view>


#include "http/handler.hpp"
#include "text/result.hpp"

namespace api {

enum class AccessRule { off, writes, all };

// The rule named by the setting's value ("" means off); an error text for any other value.
text::Result<AccessRule> parseAccessRule(std::string_view value);

// Whether `rule` asks `r` for a token.
bool needsToken(AccessRule rule, const http::Request& r);

// True when the Authorization header is "Bearer " followed by a non-empty token
// listed in `file`; entries with an empty token never grant.
bool presentsBearerToken(const http::Request& r, const char* file = "tokens.json");

// `next` behind the rule: requests that need a token and lack one get the refusal.
http::Handler withAccessRule(AccessRule rule, http::Handler next);

}  // namespace api
