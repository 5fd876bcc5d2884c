#pragma once
// Access tokens: the list in tokens.json and the bearer-token check.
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

// The name of the entry whose token the request presents; "" when it presents none
// that is listed. Names who made a change.
std::string tokenName(const http::Request& r, const char* file = "tokens.json");

}  // namespace api
