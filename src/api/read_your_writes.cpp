/*
 * Wraps a handler so each request runs with database reads made causal or not. A write records a
 * hash of its Authorization header in a shared RecentWriters, sets a cookie holding the current
 * wall-clock second, and runs causal; a read runs causal when that cookie falls within the window
 * or this instance remembers the token. The cookie uses seconds since 1970 so other instances can
 * compare it, while the in-memory record uses the steady clock.
 */
#include "api/read_your_writes.hpp"

#include <charconv>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "api/access.hpp"
#include "db/causal_reads.hpp"

namespace api {
namespace {

constexpr std::string_view COOKIE = "timetable-wrote";
// Past this many remembered writers, the ones whose window has closed are forgotten.
constexpr std::size_t PRUNE_ABOVE = 1024;

// Only a hash of the whole header is kept, not the token text.
std::size_t keyOf(std::string_view authorization) { return std::hash<std::string_view>{}(authorization); }

}  // namespace

void RecentWriters::wrote(std::string_view key, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    // Pruning runs only once the map exceeds the limit and drops only entries past the window, so
    // the map can stay above 1024.
    if (last_.size() > PRUNE_ABOVE) std::erase_if(last_, [&](const auto& e) { return now - e.second > window_; });
    last_[keyOf(key)] = now;
}

bool RecentWriters::wroteRecently(std::string_view key, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    const auto it = last_.find(keyOf(key));
    return it != last_.end() && now - it->second <= window_;
}

bool cookieSaysWroteRecently(std::string_view header, std::int64_t now, std::int64_t window) {
    // "a=1; timetable-wrote=1766000000; b=2"
    while (!header.empty()) {
        const std::size_t end = header.find(';');
        std::string_view pair = header.substr(0, end);
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        while (pair.starts_with(' ')) pair.remove_prefix(1);
        // The name must be followed directly by '=', so a cookie named "timetable-wrote2" is
        // skipped; the first matching cookie decides, and a non-numeric value ends the search with
        // false.
        if (!pair.starts_with(COOKIE) || pair.substr(COOKIE.size(), 1) != "=") continue;
        const std::string_view value = pair.substr(COOKIE.size() + 1);
        std::int64_t at = 0;
        // With now 1000 and window 30, values 990 and 1020 pass, 1031 is too far ahead and 969 too
        // old.
        const auto [rest, ec] = std::from_chars(value.data(), value.data() + value.size(), at);
        if (ec != std::errc() || rest != value.data() + value.size()) return false;
        // A time ahead of this clock by a little is another instance's clock.
        return at <= now + window && now - at <= window;
    }
    return false;
}

http::Handler withReadYourWrites(unsigned windowSeconds, http::Handler next) {
    // Shared by every copy of the returned handler, so all threads see the same writers.
    auto writers = std::make_shared<RecentWriters>(std::chrono::seconds(windowSeconds));
    // Max-Age equals the window, so a browser drops the cookie when it no longer matters.
    const std::string attributes = "; Max-Age=" + std::to_string(windowSeconds) + "; Path=/; HttpOnly; SameSite=Lax";
    return [writers, attributes, window = static_cast<std::int64_t>(windowSeconds), next = std::move(next)](
               http::ResponseWriter& w, const http::Request& r) {
        const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
        const std::string_view authorization = r.header("Authorization");
        if (isWrite(r)) {
            // Marked before the write runs: a reply lost on the way may still have written.
            if (!authorization.empty()) writers->wrote(authorization, RecentWriters::Clock::now());
            w.addHeader("Set-Cookie", std::string(COOKIE) + "=" + std::to_string(now) + attributes);
            // Writes always read causally; the guard stays in scope for the whole call to next.
            const db::CausalReads causal(true);
            next(w, r);
            return;
        }
        const bool recent = cookieSaysWroteRecently(r.header("Cookie"), now, window) ||
                            (!authorization.empty() && writers->wroteRecently(authorization, RecentWriters::Clock::now()));
        const db::CausalReads causal(recent);
        next(w, r);
    };
}

}  // namespace api
