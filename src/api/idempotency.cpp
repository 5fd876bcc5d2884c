// Keyed writes: look the key up, run the write and store its reply in one
// transaction, or replay what was stored.
#include "api/idempotency.hpp"

#include <atomic>
#include <cstdint>
#include <ctime>

#include <boost/describe/class.hpp>

#include "api/access.hpp"
#include "api/management.hpp"
#include "api/reply.hpp"
#include "api/request_words.hpp"

namespace api {

// One kept key (db/migrations/004_idempotency_keys.sql).
struct Idempotencykey {
    std::uint64_t ID = 0;
    std::string Scope;
    std::string Fingerprint;
    std::uint64_t Created = 0;  // Unix time
    std::uint64_t Status = 0;
    std::string Headers;
    std::string Body;
};
BOOST_DESCRIBE_STRUCT(Idempotencykey, (), (ID, Scope, Fingerprint, Created, Status, Headers, Body))

namespace {

constexpr std::string_view KEY_HEADER = "Idempotency-Key";
constexpr std::string_view REPLAYED_HEADER = "Idempotent-Replayed";
// How long a keyed write waits for a row another transaction holds, its own key's
// first of all: a repeat of a running request gives up after this and gets 409.
constexpr unsigned LOCK_WAIT_SECONDS = 2;
// Expired keys are deleted at most this often by one instance.
constexpr std::uint64_t PURGE_EVERY_SECONDS = 60;
constexpr int ER_LOCK_WAIT_TIMEOUT = 1205;
constexpr int ER_DUP_ENTRY = 1062;

std::atomic<std::uint64_t> lastPurge{0};

std::uint64_t now() { return static_cast<std::uint64_t>(std::time(nullptr)); }

// The first moment of a key still alive.
std::uint64_t oldestAlive() { return now() - static_cast<std::uint64_t>(IDEMPOTENCY_KEY_SECONDS); }

bool isKeyedWrite(const http::Request& r) {
    if (!r.path.starts_with("/api/") || !r.hasHeader(KEY_HEADER)) return false;
    const Verb verb = verbOf(r.method);
    return verb == Verb::post || verb == Verb::update;
}

// The key's place: the token's name (length first, so no two names and keys run together) and the key.
std::string scopeOf(const http::Request& r, std::string_view key) {
    std::string name;
    constexpr std::string_view BEARER = "Bearer ";
    if (const std::string_view header = r.header("Authorization"); header.starts_with(BEARER)) {
        if (auto entry = listedToken(header.substr(BEARER.size()))) name = std::move(entry->Name);
    }
    return std::to_string(name.size()) + ":" + name + std::string(key);
}

// 64-bit FNV-1a, from `basis`.
std::uint64_t fnv(std::uint64_t basis, std::string_view text) {
    for (const char c : text) {
        basis ^= static_cast<unsigned char>(c);
        basis *= 0x100000001b3ULL;
    }
    return basis;
}

std::string hex(std::uint64_t value) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = DIGITS[value & 15];
    return out;
}

void answer(http::ResponseWriter& w, const http::Request& r, ErrorKind kind, std::string text) {
    showAPIRequest(r);
    deliver(w, r, apiError(kind, std::move(text)));
}

void answerDatabaseFailure(http::ResponseWriter& w, const http::Request& r) {
    answer(w, r, ErrorKind::FAILED, std::string(texts::DATABASE));
}

std::string headerLines(const http::ResponseWriter& w) {
    std::string lines;
    for (const auto& h : w.headers()) lines += h.name + ": " + h.value + "\n";
    return lines;
}

void replay(http::ResponseWriter& w, const http::Request& r, const Idempotencykey& kept) {
    showAPIRequest(r);
    std::string_view lines = kept.Headers;
    while (!lines.empty()) {
        const auto end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        if (const auto colon = line.find(": "); colon != std::string_view::npos) {
            w.addHeader(line.substr(0, colon), std::string(line.substr(colon + 2)));
        }
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    w.setHeader(REPLAYED_HEADER, "true");
    w.writeHeader(static_cast<int>(kept.Status));
    w.write(kept.Body);
}

// A reply worth keeping: a success, not a refusal ({"Error":...}) or a failure status.
bool succeeded(const http::ResponseWriter& w) {
    return w.status() >= 200 && w.status() < 300 && !w.body().starts_with("{\"Error\"");
}

void copyReply(http::ResponseWriter& w, const http::ResponseWriter& from) {
    for (const auto& h : from.headers()) w.addHeader(h.name, h.value);
    if (from.statusWritten()) w.writeHeader(from.status());
    w.write(from.body());
}

// Deletes keys past their life, once in a while.
void purgeExpired(db::Database& database) {
    const std::uint64_t t = now();
    std::uint64_t last = lastPurge.load();
    if (t < last + PURGE_EVERY_SECONDS || !lastPurge.compare_exchange_strong(last, t)) return;
    (void)database.removeWhere<Idempotencykey>("created < ?", oldestAlive());
}

enum class Found { none, answered, failed };

// Answers from a kept key when there is one: the stored reply, or 422 for another request.
Found answerFromKept(db::Database& database, http::ResponseWriter& w, const http::Request& r,
                     const std::string& scope, const std::string& fingerprint) {
    const auto kept = database.firstWhere<Idempotencykey>("scope = ?", scope);
    if (!kept) return Found::failed;
    if (kept->ID == 0) return Found::none;
    if (kept->Created < oldestAlive()) {
        if (!database.removeWhere<Idempotencykey>("id = ?", kept->ID)) return Found::failed;
        return Found::none;
    }
    if (kept->Fingerprint != fingerprint) {
        answer(w, r, ErrorKind::UNPROCESSABLE, "Idempotency-Key was used for another request");
    } else {
        replay(w, r, *kept);
    }
    return Found::answered;
}

void serveKeyed(db::Database& database, const http::Handler& next, http::ResponseWriter& w,
                const http::Request& r) {
    const std::string_view key = r.header(KEY_HEADER);
    if (!isIdempotencyKey(key)) {
        return answer(w, r, ErrorKind::BAD_PARAMETER, "bad Idempotency-Key: want 1 to 255 printable characters");
    }
    const std::string scope = scopeOf(r, key);
    const std::string fingerprint = requestFingerprint(r.method, r.target, r.body);
    switch (answerFromKept(database, w, r, scope, fingerprint)) {
        case Found::answered: return;
        case Found::failed: return answerDatabaseFailure(w, r);
        case Found::none: break;
    }

    auto transaction = database.begin(LOCK_WAIT_SECONDS);
    if (!transaction) return answerDatabaseFailure(w, r);
    Idempotencykey claim;
    claim.Scope = scope;
    claim.Fingerprint = fingerprint;
    claim.Created = now();
    // Inside the transaction the key's row stays locked until the end, so a repeat
    // waits for it: it finds the stored reply, or the lock wait runs out (409).
    const auto claimed = database.create(claim);
    if (!claimed) {
        const int code = claimed.error().value();
        if (code == ER_LOCK_WAIT_TIMEOUT) {
            return answer(w, r, ErrorKind::CONFLICT, "a request with this Idempotency-Key is still running");
        }
        if (code == ER_DUP_ENTRY) {
            // Stored meanwhile by a request that finished first.
            { auto ended = std::move(*transaction); }
            if (answerFromKept(database, w, r, scope, fingerprint) == Found::answered) return;
        }
        return answerDatabaseFailure(w, r);
    }
    claim.ID = *claimed;

    http::ResponseWriter reply;
    next(reply, r);
    if (!succeeded(reply)) return copyReply(w, reply);  // rolled back: nothing kept, the key stays free

    Idempotencykey stored = claim;
    Idempotencykey done;
    done.ID = claim.ID;
    done.Status = reply.status();
    done.Headers = headerLines(reply);
    done.Body = reply.body();
    if (!database.updateFromRecord(stored, done) || !transaction->commit()) {
        // The write's outcome is unknown (the commit may have reached the server):
        // a retry with the key finds the stored reply, or runs afresh.
        return answerDatabaseFailure(w, r);
    }
    copyReply(w, reply);
    purgeExpired(database);
}

}  // namespace

bool isIdempotencyKey(std::string_view key) {
    if (key.empty() || key.size() > 255) return false;
    for (const char c : key) {
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

std::string requestFingerprint(std::string_view method, std::string_view target, std::string_view body) {
    std::string text;
    text.reserve(method.size() + target.size() + body.size() + 2);
    text.append(method).append(1, '\0').append(target).append(1, '\0').append(body);
    return hex(fnv(0xcbf29ce484222325ULL, text)) + hex(fnv(0x84222325cbf29ce4ULL, text));
}

http::Handler withIdempotencyKeys(db::Database& database, http::Handler next) {
    return [&database, next = std::move(next)](http::ResponseWriter& w, const http::Request& r) {
        if (!isKeyedWrite(r)) return next(w, r);
        serveKeyed(database, next, w, r);
    };
}

}  // namespace api
