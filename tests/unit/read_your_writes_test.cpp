// Who reads causally after writing: the cookie's time and the remembered tokens.
#include <gtest/gtest.h>

#include "api/read_your_writes.hpp"
#include "db/causal_reads.hpp"
#include "http/request.hpp"
#include "http/response_writer.hpp"

namespace {

TEST(ReadYourWritesCookie, AcceptsOnlyAWellFormedTimeInsideTheWindow) {
    constexpr std::int64_t now = 1'800'000'000, window = 10;
    const struct {
        const char* header;
        bool recent;
    } cases[] = {
        {"timetable-wrote=1800000000", true},
        {"a=1; timetable-wrote=1799999990; b=2", true},  // the window's first second
        {"a=1;timetable-wrote=1800000005", true},         // another instance's clock a little ahead
        {"timetable-wrote=1799999989", false},            // just too old
        {"timetable-wrote=1800000011", false},            // far in the future
        {"timetable-wrote=", false},
        {"timetable-wrote=12x", false},
        {"timetable-wrote=-5", false},
        {"xtimetable-wrote=1800000000", false},
        {"timetable-wrotten=1800000000", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(api::cookieSaysWroteRecently(c.header, now, window), c.recent) << c.header;
}

TEST(ReadYourWritesTokens, RemembersEachWriterForTheWindowOnly) {
    api::RecentWriters writers(std::chrono::seconds(10));
    const auto t0 = api::RecentWriters::Clock::now();
    writers.wrote("Bearer a", t0);
    EXPECT_TRUE(writers.wroteRecently("Bearer a", t0 + std::chrono::seconds(10)));
    EXPECT_FALSE(writers.wroteRecently("Bearer a", t0 + std::chrono::seconds(11)));
    EXPECT_FALSE(writers.wroteRecently("Bearer b", t0));
    // Many writers later, the old ones are forgotten and the new ones kept.
    for (int i = 0; i < 2000; ++i) writers.wrote("Bearer " + std::to_string(i), t0 + std::chrono::seconds(20));
    EXPECT_TRUE(writers.wroteRecently("Bearer 1999", t0 + std::chrono::seconds(25)));
    EXPECT_FALSE(writers.wroteRecently("Bearer a", t0 + std::chrono::seconds(25)));
}

TEST(ReadYourWritesHandler, MarksWritesAndReadsCausallyOnlyForRecentWriters) {
    bool causal = false;
    const auto handler = api::withReadYourWrites(10, [&](http::ResponseWriter&, const http::Request&) {
        causal = db::causalReadsAsked();
    });
    const auto serve = [&](const char* method, std::vector<http::Header> headers) {
        http::Request r;
        r.method = method;
        r.path = "/api/teacher/1";
        r.headers = std::move(headers);
        http::ResponseWriter w;
        handler(w, r);
        return w;
    };
    // A read from nobody in particular does not wait; the flag does not outlive it.
    serve("GET", {});
    EXPECT_FALSE(causal);
    // A write waits and sets the cookie.
    const auto written = serve("POST", {{"Authorization", "Bearer t"}});
    EXPECT_TRUE(causal);
    const std::string cookie(written.header("Set-Cookie"));
    EXPECT_TRUE(cookie.starts_with("timetable-wrote=")) << cookie;
    EXPECT_NE(cookie.find("Max-Age=10"), std::string::npos) << cookie;
    // The same token reads causally; another does not; the cookie alone does.
    serve("GET", {{"Authorization", "Bearer t"}});
    EXPECT_TRUE(causal);
    serve("GET", {{"Authorization", "Bearer u"}});
    EXPECT_FALSE(causal);
    serve("GET", {{"Cookie", cookie.substr(0, cookie.find(';'))}});
    EXPECT_TRUE(causal);
    EXPECT_FALSE(db::causalReadsAsked());
}

}  // namespace
