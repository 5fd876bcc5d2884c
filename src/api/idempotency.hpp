#pragma once
// Writes a retry cannot double: POST, PATCH and UPDATE under /api/ that carry an
// Idempotency-Key header.
//
// The key (1 to 255 printable ASCII characters) belongs to the token that sent it
// (the token's name; one shared space when no token is presented). The first
// request with a key runs inside a database transaction, and a successful reply
// is stored with the key in that same transaction, so the write and its reply are
// kept together or not at all. A repeat with the same key and the same method,
// target and body gets the stored reply with `Idempotent-Replayed: true` and
// writes nothing; the same key with another request gets 422, checked before
// anything else; the same key while its first request is still running, 409. A
// reply that is an error is not kept: nothing was written, and the key stays free
// for a retry. Keys live 24 hours. They are kept in the database (the table
// `idempotencykey`), so every instance over the same database honours them.
#include <string>
#include <string_view>

#include "db/database.hpp"
#include "http/handler.hpp"

namespace api {

// Keys older than this are forgotten (and deleted).
inline constexpr long long IDEMPOTENCY_KEY_SECONDS = 24 * 60 * 60;

// Whether `key` is 1 to 255 printable ASCII characters.
bool isIdempotencyKey(std::string_view key);

// A fingerprint of what a repeat must match: method, target and body.
std::string requestFingerprint(std::string_view method, std::string_view target, std::string_view body);

// `next` with the keyed writes served as above, their keys kept in `database`.
http::Handler withIdempotencyKeys(db::Database& database, http::Handler next);

}  // namespace api
