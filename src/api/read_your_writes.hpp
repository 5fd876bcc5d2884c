#pragma once
// Read-your-writes on a cluster whose reads do not wait for the other nodes.
//
// With TIMETABLE_READ_YOUR_WRITES=N the database connections read without waiting
// for the cluster (see db/causal_reads.hpp), except for a client that wrote (POST,
// PATCH, UPDATE or PUT) in the last N seconds: its reads wait, so it sees its own
// write on whichever node serves them. Such a client is known by
//  - the cookie "timetable-wrote" that the write's reply sets to the write's time
//    (browsers and programs that keep cookies carry it to every instance), or
//  - the bearer token it wrote with, which this instance remembers for N seconds.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "http/handler.hpp"

namespace api {

// Who wrote lately, by a key (a hash of what identifies the client); shared by
// every thread of the service.
class RecentWriters {
public:
    using Clock = std::chrono::steady_clock;
    explicit RecentWriters(std::chrono::seconds window) : window_(window) {}

    void wrote(std::string_view key, Clock::time_point now);
    bool wroteRecently(std::string_view key, Clock::time_point now);

private:
    std::chrono::seconds window_;
    std::mutex mutex_;
    std::unordered_map<std::size_t, Clock::time_point> last_;
};

// Whether the Cookie header holds "timetable-wrote" with a time (seconds since
// 1970) from the last `window` seconds before `now`.
bool cookieSaysWroteRecently(std::string_view cookieHeader, std::int64_t now, std::int64_t window);

// `next` with the reads of recent writers made causal and every write marked.
http::Handler withReadYourWrites(unsigned windowSeconds, http::Handler next);

}  // namespace api
