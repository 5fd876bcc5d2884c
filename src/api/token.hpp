#pragma once
// Access tokens: the list in tokens.json and the bearer-token check.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/records.hpp"
#include "http/request.hpp"

namespace api {

// The entries of tokens.json, read afresh on every call; empty (with a console
// error line) when the file cannot be read or is not a JSON array of entries.
std::vector<token> getTokens(const char* file = "tokens.json");

// True when `presented` equals a listed token, compared in constant time; an
// entry without a token never matches: an empty secret would admit anyone.
bool isListedToken(std::string_view presented, const char* file = "tokens.json");

// True when the request's Authorization header presents a listed token.
bool CheckToken(const http::Request& r, const char* file = "tokens.json");

// The entry whose token the request's "Authorization: Bearer …" presents; nothing
// when it presents none that is listed (tokens.json is not read without the header).
std::optional<token> presentedEntry(const http::Request& r, const char* file = "tokens.json");

// That entry's name, "" when there is none: who made a change.
std::string tokenName(const http::Request& r, const char* file = "tokens.json");

// What a token may do, each role including the ones before it. `none` is a listed
// token whose Role is not one of the three: it is known but may do nothing.
enum class Role { none, viewer, editor, admin };

// The role named by an entry's Role ("" is editor, so files older than roles keep working).
Role roleNamed(std::string_view name);
std::string_view roleName(Role role);

// The entry that `presented` matches (compared as isListedToken does); nothing when none does.
std::optional<token> listedToken(std::string_view presented, const char* file = "tokens.json");

}  // namespace api
