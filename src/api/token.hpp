#pragma once
// Access tokens: the list in tokens.json and the bearer-token check.
#include <string>
#include <vector>

#include "http/request.hpp"

namespace api {

struct token {
    std::string Name;
    std::string Token;
};

// The entries of tokens.json, read afresh on every call; empty (with a console
// error line) when the file cannot be read or is not a JSON array of entries.
std::vector<token> getTokens(const char* file = "tokens.json");

// True when the request's Authorization header presents a listed token.
bool CheckToken(const http::Request& r, const char* file = "tokens.json");

}  // namespace api
