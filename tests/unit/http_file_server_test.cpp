/*
 * Tests http::serveTree and http::serveFile against a small tree in a temporary directory whose
 * entries all share one modification time, so Last-Modified and every date comparison are fixed.
 * SetUp builds the tree and TearDown removes it. The get helper builds a Request, lets serveTree
 * answer it into a fresh ResponseWriter and returns that writer for inspection.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "http/file_server.hpp"

namespace {

namespace fs = std::filesystem;

// The time every entry gets; kMtimeText is the Last-Modified text expected for it, and kEarlier is
// the same text with the seconds one lower.
constexpr std::time_t kMtime = 1700000000;
constexpr const char* kMtimeText = "Tue, 14 Nov 2023 22:13:20 GMT";
constexpr const char* kEarlier = "Tue, 14 Nov 2023 22:13:19 GMT";

// A small static tree in a temporary directory, every entry with the same mtime.
class HttpFileServer : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/http-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        put("digits.txt", "0123456789");
        put("style.css", "body{}");
        put("noext", "<html><body>page</body></html>");
        put("empty.txt", "");
        put("sub/a.txt", "a");
        put("site/index.html", "<p>index</p>");
        // Names holding characters that need escaping in a URL or in HTML, for the listing test.
        put("list/<x>.txt", "");
        put("list/?q.txt", "");
        put("list/a&b.txt", "");
        put("list/c:d.txt", "");
        // An empty directory whose name has a space.
        fs::create_directories(root / "list" / "b dir");
        // Stamping waits until every file is written, since creating an entry changes its parent
        // directory's time. The root needs its own call because the iterator does not yield it.
        for (const auto& e : fs::recursive_directory_iterator(root)) stamp(e.path());
        stamp(root);
    }
    void TearDown() override { fs::remove_all(root); }

    void put(const std::string& name, const std::string& content) {
        fs::create_directories((root / name).parent_path());
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before stamp runs.
        std::ofstream(root / name, std::ios::binary) << content;
    }
    static void stamp(const fs::path& p) {
        timespec times[2] = {{kMtime, 0}, {kMtime, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), times, 0);
    }

    // Headers are moved into the request; the method defaults to GET and the query to empty.
    http::ResponseWriter get(const std::string& path, std::vector<http::Header> headers = {},
                             const std::string& method = "GET", const std::string& query = "") {
        http::Request r;
        r.method = method;
        r.path = path;
        r.rawQuery = query;
        r.headers = std::move(headers);
        http::ResponseWriter w;
        http::serveTree(w, r, root.string());
        return w;
    }

    fs::path root;
};

TEST_F(HttpFileServer, SendsAFileWithItsTypeDateAndLength) {
    http::ResponseWriter w = get("/digits.txt");
    EXPECT_EQ(w.status(), 200);
    EXPECT_EQ(w.body(), "0123456789");
    EXPECT_EQ(w.header("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(w.header("Last-Modified"), kMtimeText);
    EXPECT_EQ(w.header("Accept-Ranges"), "bytes");
    EXPECT_EQ(w.header("Content-Length"), "10");

    EXPECT_EQ(get("style.css").header("Content-Type"), "text/css; charset=utf-8");  // prefix already removed
    EXPECT_EQ(get("/noext").header("Content-Type"), "text/html; charset=utf-8");    // sniffed
}

TEST_F(HttpFileServer, KeepsAContentTypeTheHandlerSet) {
    http::Request r;
    r.method = "GET";
    r.path = "/noext";
    http::ResponseWriter w;
    // A Content-Type set before serveTree runs must win over the one sniffed from the HTML
    // content.
    w.setHeader("Content-Type", "application/x-custom");
    http::serveTree(w, r, root.string());
    EXPECT_EQ(w.header("Content-Type"), "application/x-custom");
}

TEST_F(HttpFileServer, HeadGetsTheHeadersOnly) {
    http::ResponseWriter w = get("/digits.txt", {}, "HEAD");
    EXPECT_EQ(w.status(), 200);
    EXPECT_EQ(w.body(), "");
    EXPECT_EQ(w.header("Content-Length"), "10");
}

TEST_F(HttpFileServer, AnswersConditionalRequests) {
    // If-Modified-Since is compared in whole seconds, read in all three HTTP date forms, ignored
    // when unreadable and used only for GET and HEAD. If-None-Match star gives 304 to GET and 412
    // to POST. A present If-None-Match makes If-Modified-Since be skipped, and a present If-Match
    // does the same for If-Unmodified-Since.
    const struct {
        const char* name;
        std::vector<http::Header> headers;
        const char* method;
        int status;
    } cases[] = {
        {"modified since: same second", {{"If-Modified-Since", kMtimeText}}, "GET", 304},
        {"modified since: earlier", {{"If-Modified-Since", kEarlier}}, "GET", 200},
        {"modified since: RFC 850 form", {{"If-Modified-Since", "Tuesday, 14-Nov-23 22:13:20 GMT"}}, "GET", 304},
        {"modified since: asctime form", {{"If-Modified-Since", "Tue Nov 14 22:13:20 2023"}}, "HEAD", 304},
        {"modified since: unreadable date", {{"If-Modified-Since", "yesterday"}}, "GET", 200},
        {"modified since: only for GET and HEAD", {{"If-Modified-Since", kMtimeText}}, "POST", 200},
        {"unmodified since: earlier", {{"If-Unmodified-Since", kEarlier}}, "GET", 412},
        {"unmodified since: same second", {{"If-Unmodified-Since", kMtimeText}}, "GET", 200},
        {"none match star", {{"If-None-Match", "*"}}, "GET", 304},
        {"none match star for POST", {{"If-None-Match", "*"}}, "POST", 412},
        {"none match other tag", {{"If-None-Match", "\"abc\""}}, "GET", 200},
        {"none match overrides modified since", {{"If-None-Match", "\"abc\""}, {"If-Modified-Since", kMtimeText}},
         "GET", 200},
        {"match a tag we do not have", {{"If-Match", "\"abc\""}}, "GET", 412},
        {"match star", {{"If-Match", "*"}}, "GET", 200},
        {"match overrides unmodified since", {{"If-Match", "*"}, {"If-Unmodified-Since", kEarlier}}, "GET", 200},
    };
    for (const auto& c : cases) {
        http::ResponseWriter w = get("/digits.txt", c.headers, c.method);
        EXPECT_EQ(w.status(), c.status) << c.name;
        if (c.status == 304) {
            EXPECT_FALSE(w.hasHeader("Content-Type")) << c.name;
            EXPECT_FALSE(w.hasHeader("Content-Length")) << c.name;
            EXPECT_EQ(w.body(), "") << c.name;
        }
    }
}

TEST_F(HttpFileServer, ServesSingleByteRanges) {
    // An empty contentRange expects the header to be absent or empty.
    const struct {
        std::vector<http::Header> headers;
        int status;
        const char* body;
        const char* contentRange;
    } cases[] = {
        {{{"Range", "bytes=0-3"}}, 206, "0123", "bytes 0-3/10"},
        {{{"Range", "bytes=-3"}}, 206, "789", "bytes 7-9/10"},
        {{{"Range", "bytes=7-"}}, 206, "789", "bytes 7-9/10"},
        {{{"Range", "bytes=8-100"}}, 206, "89", "bytes 8-9/10"},
        {{{"Range", "bytes=-100"}}, 206, "0123456789", "bytes 0-9/10"},
        {{{"Range", "bytes= 2-3 , 20-30"}}, 206, "23", "bytes 2-3/10"},
        {{{"Range", "bytes=0-5,3-9"}}, 200, "0123456789", ""},  // more bytes than the file
        {{{"Range", "bytes=10-"}}, 416, "invalid range: failed to overlap\n", "bytes */10"},
        {{{"Range", "bytes=5-2"}}, 416, "invalid range\n", ""},
        {{{"Range", "bytes=x-"}}, 416, "invalid range\n", ""},
        {{{"Range", "items=0-1"}}, 416, "invalid range\n", ""},
        {{{"Range", "bytes=0-1"}, {"If-Range", kMtimeText}}, 206, "01", "bytes 0-1/10"},
        {{{"Range", "bytes=0-1"}, {"If-Range", kEarlier}}, 200, "0123456789", ""},
        {{{"Range", "bytes=0-1"}, {"If-Range", "\"tag\""}}, 200, "0123456789", ""},
    };
    for (const auto& c : cases) {
        // The first header of every case is Range, so its value names the case.
        const std::string& range = c.headers.front().value;
        http::ResponseWriter w = get("/digits.txt", c.headers);
        EXPECT_EQ(w.status(), c.status) << range;
        EXPECT_EQ(w.body(), c.body) << range;
        EXPECT_EQ(w.header("Content-Range"), c.contentRange) << range;
    }
    // No range of an empty file is satisfiable, its first byte included.
    for (const char* range : {"bytes=0-0", "bytes=0-"}) {
        // An empty file has no byte 0, so even a range starting there is refused, and the error
        // body is sent as plain text.
        http::ResponseWriter empty = get("/empty.txt", {{"Range", range}});
        EXPECT_EQ(empty.status(), 416) << range;
        EXPECT_EQ(empty.header("Content-Range"), "bytes */0") << range;
        EXPECT_EQ(empty.header("Content-Type"), "text/plain; charset=utf-8") << range;
        EXPECT_EQ(empty.body(), "invalid range: failed to overlap\n") << range;
    }
}

TEST_F(HttpFileServer, ServesSeveralRangesAsMultipart) {
    http::ResponseWriter w = get("/digits.txt", {{"Range", "bytes=0-1,5-6"}});
    ASSERT_EQ(w.status(), 206);
    std::string type(w.header("Content-Type"));
    const std::string prefix = "multipart/byteranges; boundary=";
    ASSERT_TRUE(type.starts_with(prefix)) << type;
    // The boundary is whatever follows the prefix; each part opens with it after two dashes, and
    // the closing one ends with two more.
    std::string boundary = type.substr(prefix.size());
    EXPECT_EQ(boundary.size(), 60u);
    EXPECT_EQ(w.body(), "--" + boundary +
                            "\r\nContent-Range: bytes 0-1/10\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n01"
                            "\r\n--" + boundary +
                            "\r\nContent-Range: bytes 5-6/10\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n56"
                            "\r\n--" + boundary + "--\r\n");
    EXPECT_EQ(w.header("Content-Length"), std::to_string(w.body().size()));
    EXPECT_NE(get("/digits.txt", {{"Range", "bytes=0-1,5-6"}}).header("Content-Type"), type);  // fresh boundary
}

TEST_F(HttpFileServer, ListsADirectorySortedAndEscaped) {
    // Entries come in byte order of their names, and directories get a trailing slash. The href is
    // percent-escaped and the shown name HTML-escaped, while c:d.txt gets ./ so the text before
    // the colon is not read as a URL scheme.
    http::ResponseWriter w = get("/list/");
    EXPECT_EQ(w.status(), 200);
    EXPECT_EQ(w.header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(w.header("Last-Modified"), kMtimeText);
    EXPECT_EQ(w.body(),
              "<!doctype html>\n<meta name=\"viewport\" content=\"width=device-width\">\n<pre>\n"
              "<a href=\"%3Cx%3E.txt\">&lt;x&gt;.txt</a>\n"
              "<a href=\"%3Fq.txt\">?q.txt</a>\n"
              "<a href=\"a&b.txt\">a&amp;b.txt</a>\n"
              "<a href=\"b%20dir/\">b dir/</a>\n"
              "<a href=\"./c:d.txt\">c:d.txt</a>\n"
              "</pre>\n");
    EXPECT_EQ(get("/list/", {{"If-Modified-Since", kMtimeText}}).status(), 304);
}

TEST_F(HttpFileServer, RootIsListedForTheEmptyRest) {
    // An empty path stands for the root, which is listed rather than redirected.
    http::ResponseWriter w = get("");
    EXPECT_EQ(w.status(), 200);
    EXPECT_NE(w.body().find("<a href=\"digits.txt\">digits.txt</a>"), std::string::npos);
}

TEST_F(HttpFileServer, RedirectsToTheCanonicalPathWithoutBody) {
    // A directory without its slash goes to its last segment plus /, a file asked for as a
    // directory goes to ../name, and any index.html goes to ./ whether it exists or not, each
    // keeping the query.
    const struct {
        const char* path;
        const char* query;
        const char* location;
    } cases[] = {
        {"/sub", "", "sub/"},
        {"sub", "x=1", "sub/?x=1"},
        {"/list/b dir", "", "b dir/"},
        {"/digits.txt/", "", "../digits.txt"},
        {"/site/index.html", "", "./"},
        {"/site/index.html", "a=b", "./?a=b"},
        {"/nowhere/index.html", "", "./"},
    };
    for (const auto& c : cases) {
        http::ResponseWriter w = get(c.path, {}, "GET", c.query);
        EXPECT_EQ(w.status(), 301) << c.path;
        EXPECT_EQ(w.header("Location"), c.location) << c.path;
        EXPECT_EQ(w.body(), "") << c.path;
    }
}

TEST_F(HttpFileServer, ServesIndexHtmlForItsDirectory) {
    http::ResponseWriter w = get("/site/");
    EXPECT_EQ(w.status(), 200);
    EXPECT_EQ(w.body(), "<p>index</p>");
    EXPECT_EQ(w.header("Content-Type"), "text/html; charset=utf-8");
}

TEST_F(HttpFileServer, MissingFilesAndEscapesGetNotFound) {
    // A missing file, a path below a regular file, and two paths that climb above the root.
    for (const char* path : {"/missing.css", "/digits.txt/x", "/../../etc/passwd", "/sub/../../missing"}) {
        http::ResponseWriter w = get(path);
        EXPECT_EQ(w.status(), 404) << path;
        EXPECT_EQ(w.body(), "404 page not found\n") << path;
        EXPECT_EQ(w.header("Content-Type"), "text/plain; charset=utf-8") << path;
        EXPECT_EQ(w.header("X-Content-Type-Options"), "nosniff") << path;
    }
    // A cleaned path stays below the root: "/sub/../digits.txt" is the root's file.
    EXPECT_EQ(get("/sub/../digits.txt").body(), "0123456789");
}

TEST_F(HttpFileServer, UnreadableFileIsForbidden) {
    // The file is made unreadable, and the root is opened to others because mkdtemp makes it for
    // its owner only. That way a user without rights reaches the file and gets 403 instead of
    // failing at the directory.
    put("secret.txt", "x");
    ::chmod((root / "secret.txt").c_str(), 0);
    ::chmod(root.c_str(), 0755);
    auto check = [&] {
        http::ResponseWriter w = get("/secret.txt");
        return w.status() == 403 && w.body() == "403 Forbidden\n" &&
               w.header("X-Content-Type-Options") == "nosniff";
    };
    // Without root rights the check runs in this process.
    if (::geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    // Root reads files whatever their mode: ask as an unprivileged user.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The group goes first, since after setuid the process could no longer change it; _exit leaves
    // without running exit handlers or flushing the streams copied from the parent.
    if (child == 0) {
        bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && check();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(HttpFileServer, SingleFileKeepsTheHandlersHeadersOnErrors) {
    http::Request r;
    r.method = "GET";
    // The request path plays no part in choosing the file: serveFile is given the file's path
    // directly.
    r.path = "/api/modelsDownload";
    http::ResponseWriter missing;
    // A header set before the call must survive the 404, which still gets the not found body and
    // nosniff.
    missing.setHeader("Content-Disposition", "attachment; filename=\"models.txt\"");
    http::serveFile(missing, r, (root / "models.txt").string());
    EXPECT_EQ(missing.status(), 404);
    EXPECT_EQ(missing.body(), "404 page not found\n");
    EXPECT_EQ(missing.header("Content-Disposition"), "attachment; filename=\"models.txt\"");
    EXPECT_EQ(missing.header("X-Content-Type-Options"), "nosniff");

    http::ResponseWriter found;
    http::serveFile(found, r, (root / "digits.txt").string());
    EXPECT_EQ(found.status(), 200);
    EXPECT_EQ(found.body(), "0123456789");
    EXPECT_EQ(found.header("Content-Type"), "text/plain; charset=utf-8");

    http::ResponseWriter dir;  // a directory is listed, never redirected
    http::serveFile(dir, r, (root / "sub").string());
    EXPECT_EQ(dir.status(), 200);
    EXPECT_NE(dir.body().find("<a href=\"a.txt\">a.txt</a>"), std::string::npos);
}

}  // namespace
