#pragma once
// Access: which API requests must present a bearer token from tokens.json, and
// which role that token needs.
//
// The rule is a setting of the installation (TIMETABLE_AUTH): `off` leaves every
// route open, `writes` guards POST, PATCH, UPDATE and PUT under /api/, `all`
// guards every /api/ request but the reference page /api/ itself, and the
// timetable views under /view/. A guarded request needs a role: a write (those
// methods) `editor`; a row of the route table marked ADMIN (publishing a version,
// the audit trail) `admin` (under `writes` too, whatever the method); any other
// request under `all` `viewer`. A request
// without a listed token is answered 401, one whose token lacks the role 403
// {"Error":"forbidden"}; both before any handler runs, so they touch no table.
#include <functional>
#include <string>
#include <string_view>

#include "api/route.hpp"
#include "api/token.hpp"
#include "http/handler.hpp"
#include "text/result.hpp"

namespace api {

enum class AccessRule { off, writes, all };

// The rule named by the setting's value ("" means off); an error text for any other value.
text::Result<AccessRule> parseAccessRule(std::string_view value);

// Whether `r` is a write: POST, PATCH, UPDATE or PUT.
bool isWrite(const http::Request& r);

// Whether `rule` asks `r` for a token at all (whatever the route's row says).
bool needsToken(AccessRule rule, const http::Request& r);

// The role `rule` asks of `r`, served by a row needing `row`; Role::none when the
// request needs no token.
Role neededRole(AccessRule rule, const http::Request& r, Access row);

// True when the Authorization header is "Bearer " followed by a non-empty token
// listed in `file`; entries with an empty token never grant.
bool presentsBearerToken(const http::Request& r, const char* file = "tokens.json");

// The role of the bearer token `r` presents; nothing when it presents no listed token.
std::optional<Role> presentedRole(const http::Request& r, const char* file = "tokens.json");

// The access the route table's row that will serve `r` needs (READ when no row of
// the table serves it).
using RowAccess = std::function<Access(const http::Request&)>;

// `next` behind the rule: requests that need a token and lack one get the 401
// refusal, those whose token lacks the role the 403 one.
http::Handler withAccessRule(AccessRule rule, http::Handler next, RowAccess rowAccess = {});

}  // namespace api
