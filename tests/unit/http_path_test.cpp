/*
 * Tests for the path and URL helpers: cleanPath and cleanSlashPath fold "." and ".." segments and
 * repeated slashes, baseName takes the last segment, escapePath and decodePath convert between raw
 * and percent-escaped paths, and parseTarget splits a request target into a decoded path and a raw
 * query.
 */
#include <gtest/gtest.h>

#include "http/path.hpp"
#include "http/url.hpp"
#include "http/wire.hpp"

namespace {

struct Pair {
    std::string input;
    std::string expected;
};

// cleanPath always gives a rooted path and keeps a trailing slash, but "/a/." and "/a/.." end on a
// dot segment and come out without one; "..." and "..b" are ordinary names.
TEST(HttpCleanPath, FoldsDotsAndSlashesKeepingTheTrailingSlash) {
    const Pair cases[] = {
        {"", "/"},
        {"/", "/"},
        {"abc", "/abc"},
        {"abc/", "/abc/"},
        {"//abc", "/abc"},
        {"//plan/", "/plan/"},
        {"/abc//def//ghi", "/abc/def/ghi"},
        {"/abc/./def", "/abc/def"},
        {"/x/../plan/", "/plan/"},
        {"/abc/def/../ghi/../jkl", "/abc/jkl"},
        {"/../abc", "/abc"},
        {"/../../", "/"},
        {"/a/.", "/a"},
        {"/a/..", "/"},
        {"/a/b/./", "/a/b/"},
        {"/a/b/../", "/a/"},
        {"/./", "/"},
        {"/...", "/..."},
        {"/a/..b/", "/a/..b/"},
    };
    for (const auto& c : cases) EXPECT_EQ(http::cleanPath(c.input), c.expected) << c.input;
}

// cleanSlashPath does not add a root, drops the trailing slash, and keeps leading ".." segments it
// cannot fold; an empty result becomes ".".
TEST(HttpCleanPath, RelativePathsKeepLeadingDotDots) {
    const Pair cases[] = {
        {"", "."},
        {"./", "."},
        {"a/../..", ".."},
        {"../a/..", ".."},
        {"../../a/b/../c", "../../a/c"},
        {"a//b/", "a/b"},
        {"/a/b/", "/a/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(http::cleanSlashPath(c.input), c.expected) << c.input;
}

// Trailing slashes are stripped before the last segment is taken; a path of only slashes gives
// "/", and an empty one gives ".".
TEST(HttpCleanPath, BaseNameIgnoresTrailingSlashes) {
    const Pair cases[] = {{"/a/b/", "b"}, {"/a/b", "b"}, {"/", "/"}, {"", "."}, {"css", "css"}, {"//", "/"}};
    for (const auto& c : cases) EXPECT_EQ(http::baseName(c.input), c.expected) << c.input;
}

// Unreserved characters and $&+,:;=@ stay as they are, while ?, #, !'()*"<>%, space and every
// UTF-8 byte are escaped. urlFromPath prefixes "./" when the first segment holds a colon that
// could read as a scheme.
TEST(HttpUrl, EscapesPathsLikeBrowsersExpect) {
    const Pair cases[] = {
        {"/plan/", "/plan/"},
        {"/a b", "/a%20b"},
        {"/a?b#c", "/a%3Fb%23c"},
        {"/$&+,:;=@-_.~", "/$&+,:;=@-_.~"},
        {"/!'()*\"<>%", "/%21%27%28%29%2A%22%3C%3E%25"},
        {"/план", "/%D0%BF%D0%BB%D0%B0%D0%BD"},
    };
    for (const auto& c : cases) EXPECT_EQ(http::escapePath(c.input), c.expected) << c.input;
    EXPECT_EQ(http::urlFromPath("/a b/", "x=1&y=%20"), "/a%20b/?x=1&y=%20");
    EXPECT_EQ(http::urlFromPath("c:d.txt"), "./c:d.txt");  // not a scheme
    EXPECT_EQ(http::urlFromPath("dir/c:d"), "dir/c:d");
    EXPECT_EQ(http::hexEscapeNonASCII("/п?a b"), "/%D0%BF?a b");
}

// '+' stays a plus and "%2F" becomes a real slash; a truncated or non-hex escape gives an empty
// optional.
TEST(HttpUrl, DecodesEscapesAndRejectsBrokenOnes) {
    EXPECT_EQ(http::decodePath("/a%20b/%D0%BF+"), "/a b/п+");
    EXPECT_EQ(http::decodePath("/%2F"), "//");
    for (const char* bad : {"%", "/%4", "/%zz", "/%g0", "/a%"}) {
        EXPECT_FALSE(http::decodePath(bad).has_value()) << bad;
    }
}

// The path and query split at the first '?'. An absolute URL keeps only its path and query, and
// "*" is accepted; an empty target, a relative one, a bad escape or a control byte makes
// parseTarget return false.
TEST(HttpTarget, SplitsPathAndQueryOfEveryRequestForm) {
    struct Case {
        std::string target;
        bool ok;
        std::string path;
        std::string query;
    };
    const Case cases[] = {
        {"/api/teacher/5", true, "/api/teacher/5", ""},
        {"/a%20b?x=%20&y", true, "/a b", "x=%20&y"},
        {"/?", true, "/", ""},
        {"/a?b?c", true, "/a", "b?c"},
        {"http://example.com/plan/?q=1", true, "/plan/", "q=1"},
        {"http://example.com", true, "", ""},
        {"*", true, "*", ""},
        {"/bad%zz", false, "", ""},
        {"plan/", false, "", ""},
        {"", false, "", ""},
        {std::string("/a\x01", 3), false, "", ""},
    };
    for (const auto& c : cases) {
        http::Request r;
        r.target = c.target;
        ASSERT_EQ(http::parseTarget(r), c.ok) << c.target;
        if (!c.ok) continue;
        EXPECT_EQ(r.path, c.path) << c.target;
        EXPECT_EQ(r.rawQuery, c.query) << c.target;
    }
}

}  // namespace
