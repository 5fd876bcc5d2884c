/*
 * Tests for request routing and replies: a ServeMux route table, the redirects it and
 * http::redirect produce, reason phrases and ResponseWriter headers. The fixture registers the
 * service's patterns, each answering with its own pattern as the body, so a test reads which
 * handler served a path from the reply. The cases show exact patterns beating subtrees, the
 * longest matching subtree pattern winning, and paths that need cleaning or lack a subtree's
 * trailing slash getting a 301 that keeps the query.
 */
#include <gtest/gtest.h>

#include "http/mux.hpp"
#include "http/redirect.hpp"

namespace {

// The target is rebuilt from path and query, with a '?' only when the query is non-empty:
// ("/plan", "q") gives "/plan?q", and ("/plan") gives "/plan".
http::Request request(std::string path, std::string query = {}, std::string method = "GET") {
    http::Request r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.rawQuery = std::move(query);
    r.target = r.path + (r.rawQuery.empty() ? "" : "?" + r.rawQuery);
    return r;
}

// A route table shaped like the service's: each handler names itself in the body.
class HttpMux : public ::testing::Test {
protected:
    // The name is copied into a std::string the lambda captures by value, so each handler carries
    // its own pattern text.
    void SetUp() override {
        for (const char* pattern : {"/static/", "/api/teacher/", "/api/classroom/", "/api/classroom/computer",
                                    "/api/classroom/name/", "/api/group/", "/api/group/specialty/",
                                    "/api/schedule/generate", "/api/logs", "/api/getgroups/", "/", "/plan/",
                                    "/api/", "/wekan", "/test/"}) {
            std::string name = pattern;
            mux.handle(pattern, [name](http::ResponseWriter& w, const http::Request&) { w.write(name); });
        }
    }
    // The writer is returned by value, so a test can read status, headers and body after the mux
    // has filled them.
    http::ResponseWriter serve(const http::Request& r) {
        http::ResponseWriter w;
        mux.serve(w, r);
        return w;
    }
    http::ServeMux mux;
};

// "/api/classroom/computer/" falls to "/api/classroom/" and "/wekan/" falls to "/" because a
// pattern without a trailing slash matches only its exact path; "/api/schedule/generate/" falls to
// "/api/" for the same reason.
TEST_F(HttpMux, ExactMatchWinsElseTheLongestSubtree) {
    const std::pair<const char*, const char*> cases[] = {
        {"/api/classroom/computer", "/api/classroom/computer"},
        {"/api/classroom/computer/", "/api/classroom/"},
        {"/api/classroom/name/101", "/api/classroom/name/"},
        {"/api/group/specialty/3", "/api/group/specialty/"},
        {"/api/group/3", "/api/group/"},
        {"/api/teacher/5", "/api/teacher/"},
        {"/api/logs", "/api/logs"},
        {"/api/logs/", "/api/"},
        {"/api/schedule/generate/", "/api/"},
        {"/api/nothing", "/api/"},
        {"/wekan", "/wekan"},
        {"/wekan/", "/"},
        {"/404Err", "/"},
        {"/", "/"},
        {"/plan/", "/plan/"},
        {"/plan/x/y", "/plan/"},
        {"/static/css/site.css", "/static/"},
    };
    for (const auto& [path, handler] : cases) {
        http::ResponseWriter w = serve(request(path));
        EXPECT_EQ(w.status(), 200) << path;
        EXPECT_EQ(w.body(), handler) << path;
        // The metrics page names the request by the pattern that served it.
        EXPECT_EQ(mux.patternOf(request(path)), handler) << path;
    }
}

// Lowercase and non-standard methods are routed like GET.
TEST_F(HttpMux, MethodPlaysNoPart) {
    for (const char* method : {"POST", "UPDATE", "get", "DELETE"}) {
        EXPECT_EQ(serve(request("/api/group/3", "", method)).body(), "/api/group/") << method;
    }
}

TEST_F(HttpMux, RedirectsToTheCleanPathOrTheSubtreeKeepingTheQuery) {
    const struct {
        const char* path;
        const char* query;
        const char* location;
    } cases[] = {
        {"/plan", "", "/plan/"},
        {"/static", "", "/static/"},
        {"/api", "", "/api/"},
        {"/api/teacher", "", "/api/teacher/"},
        {"/test", "", "/test/"},
        {"/api/getgroups", "a=1&b=%20", "/api/getgroups/?a=1&b=%20"},
        {"//plan/", "", "/plan/"},
        {"/x/../plan/", "", "/plan/"},
        {"/x/../plan", "q", "/plan/?q"},
        {"/plan/./a//b", "k=v", "/plan/a/b?k=v"},
        {"/a b//c", "", "/a%20b/c"},
        {"/план//", "", "/%D0%BF%D0%BB%D0%B0%D0%BD/"},
    };
    // "/x/../plan" with query "q" is first cleaned to "/plan", then sent to the "/plan/" subtree,
    // and the query is appended: "/plan/?q".
    for (const auto& c : cases) {
        int handlerRuns = 0;
        // A copy, so the fixture's table is left as it was; the counter on the copy's "/" pattern
        // shows whether any handler ran for a redirected request.
        http::ServeMux counting = mux;
        counting.handle("/", [&](http::ResponseWriter&, const http::Request&) { ++handlerRuns; });
        http::ResponseWriter w;
        counting.serve(w, request(c.path, c.query));
        EXPECT_EQ(w.status(), 301) << c.path;
        EXPECT_EQ(w.header("Location"), c.location) << c.path;
        EXPECT_EQ(handlerRuns, 0) << c.path;
        // A redirected request has no pattern to report.
        EXPECT_EQ(counting.patternOf(request(c.path, c.query)), "") << c.path;
    }
}

// A pattern without a trailing slash does not send its path to the slash form.
TEST_F(HttpMux, ExactPatternsWithoutSlashAreNotRedirected) {
    for (const char* path : {"/api/logs", "/wekan", "/api/schedule/generate"}) {
        EXPECT_EQ(serve(request(path)).status(), 200) << path;
    }
}

// Without a "/" pattern nothing catches an unmatched path, so the mux answers with its own
// plain-text 404.
TEST(HttpMuxWithoutRoot, UnmatchedPathGetsThePlainNotFound) {
    http::ServeMux mux;
    mux.handle("/plan/", [](http::ResponseWriter& w, const http::Request&) { w.write("plan"); });
    http::ResponseWriter w;
    mux.serve(w, request("/other"));
    EXPECT_EQ(w.status(), 404);
    EXPECT_EQ(w.body(), "404 page not found\n");
    EXPECT_EQ(w.header("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(w.header("X-Content-Type-Options"), "nosniff");
}

// GET gets an HTML link, HEAD gets the HTML Content-Type but no body, and other methods get
// neither.
TEST(HttpRedirect, ReplyDependsOnTheMethod) {
    const struct {
        const char* method;
        const char* contentType;
        const char* body;
    } cases[] = {
        {"GET", "text/html; charset=utf-8", "<a href=\"/plan/\">Found</a>.\n\n"},
        {"HEAD", "text/html; charset=utf-8", ""},
        {"POST", "", ""},
        {"UPDATE", "", ""},
    };
    for (const auto& c : cases) {
        http::ResponseWriter w;
        http::redirect(w, request("/", "", c.method), "/plan/", 302);
        EXPECT_EQ(w.status(), 302) << c.method;
        EXPECT_EQ(w.header("Location"), "/plan/") << c.method;
        EXPECT_EQ(w.header("Content-Type"), c.contentType) << c.method;
        EXPECT_EQ(w.body(), c.body) << c.method;
    }
}

// The link text is the reason phrase of the status passed in, here 404.
TEST(HttpRedirect, NotFoundRedirectBody) {
    http::ResponseWriter w;
    http::redirect(w, request("/plan/x"), "/404Err", 404);
    EXPECT_EQ(w.status(), 404);
    EXPECT_EQ(w.header("Location"), "/404Err");
    EXPECT_EQ(w.body(), "<a href=\"/404Err\">Not Found</a>.\n\n");
}

// A relative target is resolved against the request path's directory and cleaned ("/a/b/c" with
// "../x/" gives "/a/x/"); a target starting with "//" or a scheme is left as given. Location
// hex-escapes non-ASCII bytes, while the href keeps them and HTML-escapes <, >, &, ' and ".
TEST(HttpRedirect, ResolvesAndCleansPathTargetsOnly) {
    const struct {
        const char* requestPath;
        const char* target;
        const char* location;
        const char* body;
    } cases[] = {
        {"/a/b/c", "d", "/a/b/d", "<a href=\"/a/b/d\">Moved Permanently</a>.\n\n"},
        {"/a/b/c", "../x/", "/a/x/", "<a href=\"/a/x/\">Moved Permanently</a>.\n\n"},
        {"/a/", "./?q=1", "/a/?q=1", "<a href=\"/a/?q=1\">Moved Permanently</a>.\n\n"},
        {"/a", "//b//c/", "//b//c/", "<a href=\"//b//c/\">Moved Permanently</a>.\n\n"},
        {"/", "/x/./y/../z", "/x/z", "<a href=\"/x/z\">Moved Permanently</a>.\n\n"},
        {"/", "http://board.local:8080/b/../", "http://board.local:8080/b/../",
         "<a href=\"http://board.local:8080/b/../\">Moved Permanently</a>.\n\n"},
        {"/", "/q?a=<b>&c='d\"", "/q?a=<b>&c='d\"",
         "<a href=\"/q?a=&lt;b&gt;&amp;c=&#39;d&#34;\">Moved Permanently</a>.\n\n"},
        {"/", "/план", "/%D0%BF%D0%BB%D0%B0%D0%BD", "<a href=\"/план\">Moved Permanently</a>.\n\n"},
    };
    for (const auto& c : cases) {
        http::ResponseWriter w;
        http::redirect(w, request(c.requestPath), c.target, 301);
        EXPECT_EQ(w.header("Location"), c.location) << c.target;
        EXPECT_EQ(w.body(), c.body) << c.target;
    }
}

// When the handler has already set a Content-Type, redirect keeps it and writes no body.
TEST(HttpRedirect, KeepsAContentTypeTheHandlerSetAndWritesNoBody) {
    http::ResponseWriter w;
    w.setHeader("Content-Type", "application/json");
    http::redirect(w, request("/api/x"), "/404Err", 404);
    EXPECT_EQ(w.header("Content-Type"), "application/json");
    EXPECT_EQ(w.body(), "");
    EXPECT_EQ(w.status(), 404);
}

// A code without a known phrase gives an empty string.
TEST(HttpReasonPhrase, StandardTexts) {
    EXPECT_EQ(http::reasonPhrase(301), "Moved Permanently");
    EXPECT_EQ(http::reasonPhrase(302), "Found");
    EXPECT_EQ(http::reasonPhrase(404), "Not Found");
    EXPECT_EQ(http::reasonPhrase(416), "Requested Range Not Satisfiable");
    EXPECT_EQ(http::reasonPhrase(299), "");
}

// The stored name is "X-Multi" though "x-multi" came first, and setHeader replaces both added
// values, leaving two headers. The write before writeHeader fixes the status at 200, so the later
// 500 is ignored.
TEST(HttpResponseWriter, HeadersAreCaseInsensitiveAndStatusIsSetOnce) {
    http::ResponseWriter w;
    w.addHeader("x-multi", "1");
    w.addHeader("X-Multi", "2");
    w.setHeader("content-type", "a/b");
    EXPECT_EQ(w.headers().front().name, "X-Multi");
    EXPECT_EQ(w.header("CONTENT-TYPE"), "a/b");
    w.setHeader("X-MULTI", "3");
    EXPECT_EQ(w.headers().size(), 2u);
    EXPECT_EQ(w.header("x-multi"), "3");
    w.delHeader("X-Multi");
    EXPECT_FALSE(w.hasHeader("x-multi"));
    w.write("body");
    w.writeHeader(500);
    EXPECT_EQ(w.status(), 200);
}

}  // namespace
