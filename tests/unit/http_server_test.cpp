/*
 * End-to-end tests of http::Server over loopback sockets. The fixture builds a server around
 * testHandler, listens on a port the system picks, and calls run() on a separate thread; each test
 * writes raw request bytes through Client and splits what comes back with splitReplies.
 * testHandler echoes the method, path, query, remote address, body size and headers it received,
 * so a reply shows what parsing produced. stop() must close the server before joining its thread,
 * since run() returns only after close.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "http/server.hpp"
#include "text/ascii.hpp"

namespace {

// A raw client: the test writes the bytes of its requests itself.
class Client {
public:
    // The connect result is kept in connected_ instead of failing, so callers decide what a
    // refused connection means, as the IPv6 test does.
    Client(int family, unsigned short port) {
        fd_ = ::socket(family, SOCK_STREAM, 0);
        if (family == AF_INET) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        } else {
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_port = htons(port);
            a.sin6_addr = in6addr_loopback;
            connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        }
        // A 10-second receive timeout, so readAll returns even if the server never closes the
        // connection.
        timeval timeout{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~Client() { ::close(fd_); }
    bool connected() const { return connected_; }

    // Loops because send may write only part of the bytes; MSG_NOSIGNAL keeps a peer that has
    // closed from raising SIGPIPE, and any error just stops sending.
    void send(const std::string& bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return;
            at += static_cast<std::size_t>(n);
        }
    }
    // Everything the server sends until it closes the connection.
    std::string readAll() {
        std::string out;
        char buf[65536];
        while (true) {
            // Zero means the server closed the connection, and -1 covers the receive timeout as
            // well as errors; either ends the read.
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    // The port the system bound for this client, which the server should report in the remote
    // address.
    unsigned short localPort() const {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        return ntohs(a.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(a).sin_port
                                            : reinterpret_cast<sockaddr_in6&>(a).sin6_port);
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

struct Reply {
    std::string statusLine;
    std::string headers;  // the header block as received
    std::string body;
    // headers begins with the CRLF that ends the status line, so searching for CRLF + name + ": "
    // also finds the first header. The name must match the case sent; skipping name.size() + 4
    // steps over CRLF, colon and space.
    std::string header(const std::string& name) const {
        std::size_t at = headers.find("\r\n" + name + ": ");
        if (at == std::string::npos) return {};
        at += name.size() + 4;
        return headers.substr(at, headers.find("\r\n", at) - at);
    }
    bool has(const std::string& name) const { return headers.find("\r\n" + name + ": ") != std::string::npos; }
};

// Splits a stream of replies; `heads` marks the replies to HEAD requests (no body).
std::vector<Reply> splitReplies(std::string data, std::vector<bool> heads = {}) {
    std::vector<Reply> out;
    while (!data.empty()) {
        std::size_t end = data.find("\r\n\r\n");
        // An incomplete header block is left unparsed and ends the split.
        if (end == std::string::npos) break;
        Reply r;
        std::size_t lineEnd = data.find("\r\n");
        r.statusLine = data.substr(0, lineEnd);
        // The block runs from the status line's CRLF to the CRLF of the last header, so every
        // header line has a CRLF on each side.
        r.headers = data.substr(lineEnd, end - lineEnd + 2);
        data.erase(0, end + 4);
        bool head = out.size() < heads.size() && heads[out.size()];
        // Offset 9 skips "HTTP/1.1 ": "HTTP/1.1 200 OK" gives "200".
        const std::string code = r.statusLine.substr(9, 3);
        if (code[0] == '1') {  // an interim reply: the final one follows
            out.push_back(std::move(r));
            continue;
        }
        // Replies to HEAD and 204 or 304 replies carry no body, whatever Content-Length says.
        head = head || code == "204" || code == "304";
        std::string length = r.header("Content-Length");
        // Without Content-Length the body runs to the end of the data, as for a reply ended by
        // closing the connection.
        std::size_t n = head ? 0 : length.empty() ? data.size() : std::stoul(length);
        r.body = data.substr(0, n);
        data.erase(0, n);
        out.push_back(std::move(r));
    }
    return out;
}

// Handlers that show what they received, and replies of every kind.
void testHandler(http::ResponseWriter& w, const http::Request& r) {
    if (r.path == "/html") return w.write("<html><body>hi</body></html>");
    if (r.path == "/json") return w.write(R"({"id":1})");
    if (r.path == "/empty") return;
    if (r.path == "/nocontent") return w.writeHeader(204);
    // 1000 is outside the valid status range, which the server must reject.
    if (r.path == "/badstatus") return w.writeHeader(1000);
    if (r.path == "/throw") throw std::runtime_error("can't load template");
    if (r.path == "/close") {
        w.setHeader("Connection", "close");
        return w.write("bye");
    }
    // The default echo; headers are listed in the order and letter case they arrived.
    w.setHeader("Content-Type", "text/plain; charset=utf-8");
    std::string out = "method=" + r.method + "\npath=" + r.path + "\nquery=" + r.rawQuery +
                      "\nremote=" + r.remoteAddr + "\nbody=" + std::to_string(r.body.size()) + "\n";
    for (const auto& h : r.headers) out += h.name + ":" + h.value + "\n";
    w.write(out);
}

class HttpServer : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free port, which listen returns.
    void SetUp() override { start("127.0.0.1:0"); }
    void TearDown() override { stop(); }

    // The ASSERT returns only from start, and a failed listen leaves runner unstarted.
    void start(const std::string& address) {
        server = std::make_unique<http::Server>(testHandler);
        const auto listening = server->listen(address);
        ASSERT_TRUE(listening) << listening.error();
        port = *listening;
        runner = std::thread([this] { server->run(); });
    }
    // The null check lets stop run twice, once in a test and again in TearDown; close makes run
    // return so the join can finish before the server is destroyed.
    void stop() {
        if (!server) return;
        server->close();
        runner.join();
        server.reset();
    }
    // One connection: sends `bytes`, reads until the server closes.
    std::string exchange(const std::string& bytes, int family = AF_INET) {
        Client c(family, port);
        EXPECT_TRUE(c.connected());
        c.send(bytes);
        return c.readAll();
    }

    std::unique_ptr<http::Server> server;
    std::thread runner;
    unsigned short port = 0;
};

// Ends a request's header block with Host and Connection: close, so the server closes after
// replying and readAll ends.
const std::string kClose = "Host: t\r\nConnection: close\r\n\r\n";

// The first request has no Connection header and keeps the connection open, and its reply carries
// no Connection header; only the second asks to close.
TEST_F(HttpServer, KeepsTheConnectionForSeveralRequests) {
    auto replies = splitReplies(exchange("GET /a?x=1 HTTP/1.1\r\nHost: t\r\n\r\n"
                                         "GET /b HTTP/1.1\r\n" + kClose));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].statusLine, "HTTP/1.1 200 OK");
    EXPECT_NE(replies[0].body.find("path=/a\nquery=x=1\n"), std::string::npos);
    EXPECT_FALSE(replies[0].has("Connection"));
    EXPECT_TRUE(replies[0].has("Date"));
    EXPECT_NE(replies[1].body.find("path=/b\n"), std::string::npos);
    EXPECT_EQ(replies[1].header("Connection"), "close");
}

// An HTTP/1.0 request without keep-alive closes the connection with no Connection header; with
// keep-alive the reply says so and the connection serves the next request.
TEST_F(HttpServer, SpeaksHttp10) {
    auto plain = splitReplies(exchange("GET /json HTTP/1.0\r\n\r\n"));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].statusLine, "HTTP/1.0 200 OK");
    EXPECT_FALSE(plain[0].has("Connection"));

    auto kept = splitReplies(exchange("GET /json HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"
                                      "GET /html HTTP/1.0\r\n\r\n"));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].header("Connection"), "keep-alive");
    EXPECT_EQ(kept[1].body, "<html><body>hi</body></html>");
}

TEST_F(HttpServer, MethodReachesTheHandlerAsSent) {
    for (const char* method : {"UPDATE", "get", "PATCH", "GET"}) {
        auto replies = splitReplies(exchange(std::string(method) + " /echo HTTP/1.1\r\n" + kClose));
        ASSERT_EQ(replies.size(), 1u) << method;
        EXPECT_NE(replies[0].body.find("method=" + std::string(method) + "\n"), std::string::npos) << method;
    }
}

// The path is decoded, while the query stays escaped; header order and case are kept.
TEST_F(HttpServer, DecodesThePathAndKeepsTheQueryAndHeaders) {
    auto replies = splitReplies(exchange("GET /a%20b/%D0%BF?q=%20x HTTP/1.1\r\nX-First: 1\r\nx-second: 2\r\n" +
                                         kClose));
    ASSERT_EQ(replies.size(), 1u);
    const std::string& body = replies[0].body;
    EXPECT_NE(body.find("path=/a b/п\nquery=q=%20x\n"), std::string::npos) << body;
    EXPECT_LT(body.find("X-First:1\n"), body.find("x-second:2\n"));

    // An absolute-form target reaches the handler with only its path and query.
    auto absolute = splitReplies(exchange("GET http://example.com/plan/?a=b HTTP/1.1\r\n" + kClose));
    ASSERT_EQ(absolute.size(), 1u);
    EXPECT_NE(absolute[0].body.find("path=/plan/\nquery=a=b\n"), std::string::npos);
}

// Chunked bodies are joined before the handler runs: 3 + 4 bytes give body=7.
TEST_F(HttpServer, ReadsBodiesWholeIncludingChunked) {
    auto sized = splitReplies(exchange("POST /echo HTTP/1.1\r\nContent-Length: 5\r\n" + kClose + "hello"));
    ASSERT_EQ(sized.size(), 1u);
    EXPECT_NE(sized[0].body.find("body=5\n"), std::string::npos);

    auto chunked = splitReplies(exchange("POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n" + kClose +
                                         "3\r\nabc\r\n4\r\ndefg\r\n0\r\n\r\n"));
    ASSERT_EQ(chunked.size(), 1u);
    EXPECT_NE(chunked[0].body.find("body=7\n"), std::string::npos);

    // The interim "100 Continue" reply counts as a reply of its own in splitReplies, so two come
    // back.
    auto expecting = splitReplies(exchange("POST /echo HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n" +
                                           kClose + "ok"));
    ASSERT_EQ(expecting.size(), 2u);
    EXPECT_EQ(expecting[0].statusLine, "HTTP/1.1 100 Continue");
    EXPECT_NE(expecting[1].body.find("body=2\n"), std::string::npos);
}

// Without a Content-Type from the handler, the server picks one from the body: HTML is recognised,
// JSON text is labelled text/plain, and an empty body gets no Content-Type but a Content-Length of
// 0.
TEST_F(HttpServer, LabelsRepliesWithoutContentType) {
    const struct {
        const char* path;
        const char* type;  // "" when none is expected
        const char* length;
    } cases[] = {
        {"/html", "text/html; charset=utf-8", "28"},
        {"/json", "text/plain; charset=utf-8", "8"},
        {"/empty", "", "0"},
    };
    for (const auto& c : cases) {
        auto replies = splitReplies(exchange(std::string("GET ") + c.path + " HTTP/1.1\r\n" + kClose));
        ASSERT_EQ(replies.size(), 1u) << c.path;
        EXPECT_EQ(replies[0].header("Content-Type"), c.type) << c.path;
        EXPECT_EQ(replies[0].has("Content-Type"), *c.type != '\0') << c.path;
        EXPECT_EQ(replies[0].header("Content-Length"), c.length) << c.path;
    }
}

// The first flag marks the HEAD reply so splitReplies reads no body for it; its Content-Length
// still gives the 28 bytes a GET would get.
TEST_F(HttpServer, HeadAndNoContentRepliesCarryNoBody) {
    auto replies = splitReplies(exchange("HEAD /html HTTP/1.1\r\nHost: t\r\n\r\n"
                                         "GET /nocontent HTTP/1.1\r\nHost: t\r\n\r\n"
                                         "GET /json HTTP/1.1\r\n" + kClose),
                                {true, false, false});
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].header("Content-Length"), "28");
    EXPECT_EQ(replies[0].header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(replies[1].statusLine, "HTTP/1.1 204 No Content");
    EXPECT_FALSE(replies[1].has("Content-Length"));
    // If a body had been sent for the HEAD or 204 reply, it would appear ahead of this JSON.
    EXPECT_EQ(replies[2].body, R"({"id":1})");  // nothing stray came before it
}

// After the handler sets Connection: close, the second pipelined request gets no reply.
TEST_F(HttpServer, HandlerMayCloseTheConnection) {
    auto replies = splitReplies(exchange("GET /close HTTP/1.1\r\nHost: t\r\n\r\nGET /json HTTP/1.1\r\n" + kClose));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].header("Connection"), "close");
    EXPECT_EQ(replies[0].body, "bye");
}

// The "two Host headers" case sends Host: a, then kClose adds Host: t.
TEST_F(HttpServer, MalformedRequestsGet400AndNeverReachTheHandler) {
    const std::pair<const char*, std::string> cases[] = {
        {"bad escape in the path", "GET /a%zz HTTP/1.1\r\n" + kClose},
        {"garbage request line", "GARBAGE\r\n\r\n"},
        {"relative target", "GET plan/ HTTP/1.1\r\n" + kClose},
        {"missing Host in HTTP/1.1", "GET /echo HTTP/1.1\r\n\r\n"},
        {"two Host headers", "GET /echo HTTP/1.1\r\nHost: a\r\n" + kClose},
        {"bad chunk size", "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n" + kClose + "zz\r\nabc\r\n0\r\n\r\n"},
        {"bad content length", "POST /echo HTTP/1.1\r\nContent-Length: x\r\n" + kClose},
        {"space in header name", "GET /echo HTTP/1.1\r\nBad Name: 1\r\n" + kClose},
    };
    for (const auto& [name, bytes] : cases) {
        auto replies = splitReplies(exchange(bytes));
        ASSERT_EQ(replies.size(), 1u) << name;
        EXPECT_EQ(replies[0].statusLine, "HTTP/1.1 400 Bad Request") << name;
        EXPECT_EQ(replies[0].body, "400 Bad Request") << name;
    }
}

// A well-formed but unsupported version gets 505, an unreadable one 400.
TEST_F(HttpServer, OnlyHttp1IsSpoken) {
    auto replies = splitReplies(exchange("GET /echo HTTP/2.0\r\n" + kClose));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].statusLine, "HTTP/1.1 505 HTTP Version Not Supported");
    auto garbled = splitReplies(exchange("GET /echo HTTP/x.y\r\n" + kClose));
    ASSERT_EQ(garbled.size(), 1u);
    EXPECT_EQ(garbled[0].statusLine, "HTTP/1.1 400 Bad Request");
}

// Exactly 8 MiB of body is accepted. A declared length one byte larger is refused with 413 before
// any body is read. Nine chunks of 0x100000 bytes (1 MiB each) total 9 MiB and are refused too. A
// 900 KiB header passes, while one over 1 MiB gets 431.
TEST_F(HttpServer, LimitsBodyAndHeaderSizes) {
    const std::size_t eightMiB = 8u << 20;
    auto atLimit = splitReplies(exchange("POST /echo HTTP/1.1\r\nContent-Length: " + std::to_string(eightMiB) +
                                         "\r\n" + kClose + std::string(eightMiB, 'x')));
    ASSERT_EQ(atLimit.size(), 1u);
    EXPECT_NE(atLimit[0].body.find("body=8388608\n"), std::string::npos);

    auto declared = splitReplies(exchange("POST /echo HTTP/1.1\r\nContent-Length: " +
                                          std::to_string(eightMiB + 1) + "\r\n" + kClose));
    ASSERT_EQ(declared.size(), 1u);
    EXPECT_EQ(declared[0].statusLine, "HTTP/1.1 413 Request Entity Too Large");

    std::string chunks;
    for (int i = 0; i < 9; ++i) chunks += "100000\r\n" + std::string(1 << 20, 'y') + "\r\n";
    auto chunked = splitReplies(exchange("POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n" + kClose + chunks +
                                         "0\r\n\r\n"));
    ASSERT_EQ(chunked.size(), 1u);
    EXPECT_EQ(chunked[0].statusLine, "HTTP/1.1 413 Request Entity Too Large");

    auto bigHeaders = splitReplies(exchange("GET /echo HTTP/1.1\r\nX-Big: " + std::string(900 << 10, 'a') +
                                            "\r\n" + kClose));
    ASSERT_EQ(bigHeaders.size(), 1u);
    EXPECT_EQ(bigHeaders[0].statusLine, "HTTP/1.1 200 OK");

    auto tooBig = splitReplies(exchange("GET /echo HTTP/1.1\r\nX-Big: " + std::string((1 << 20) + 1, 'a') +
                                        "\r\n" + kClose));
    ASSERT_EQ(tooBig.size(), 1u);
    EXPECT_EQ(tooBig[0].statusLine, "HTTP/1.1 431 Request Header Fields Too Large");
}

// stderr is captured to check that the failure is logged with the client's address and the
// exception message.
TEST_F(HttpServer, ThrowingHandlerGets500AndTheServerGoesOn) {
    testing::internal::CaptureStderr();
    auto failed = splitReplies(exchange("GET /throw HTTP/1.1\r\n" + kClose));
    std::string record = testing::internal::GetCapturedStderr();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].statusLine, "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(failed[0].body, "500 Internal Server Error\n");
    EXPECT_NE(record.find("127.0.0.1:"), std::string::npos) << record;
    EXPECT_NE(record.find("can't load template"), std::string::npos) << record;

    testing::internal::CaptureStderr();
    // An invalid status set by the handler is also turned into a 500 and logged.
    auto badStatus = splitReplies(exchange("GET /badstatus HTTP/1.1\r\n" + kClose));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("invalid status code 1000"), std::string::npos);
    ASSERT_EQ(badStatus.size(), 1u);
    EXPECT_EQ(badStatus[0].statusLine, "HTTP/1.1 500 Internal Server Error");

    // A new connection after the failures is still served.
    auto after = splitReplies(exchange("GET /json HTTP/1.1\r\n" + kClose));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].statusLine, "HTTP/1.1 200 OK");
}

TEST_F(HttpServer, RemoteAddressOfAnIPv4Client) {
    Client c(AF_INET, port);
    c.send("GET /echo HTTP/1.1\r\n" + kClose);
    auto replies = splitReplies(c.readAll());
    ASSERT_EQ(replies.size(), 1u);
    // The remote address is the client's loopback address and its own port.
    EXPECT_NE(replies[0].body.find("remote=127.0.0.1:" + std::to_string(c.localPort()) + "\n"), std::string::npos);
}

TEST_F(HttpServer, DualStackListenerWritesMappedClientsAsIPv4) {
    stop();
    start(":0");
    Client v4(AF_INET, port);
    v4.send("GET /echo HTTP/1.1\r\n" + kClose);
    EXPECT_NE(v4.readAll().find("remote=127.0.0.1:" + std::to_string(v4.localPort()) + "\n"), std::string::npos);

    Client v6(AF_INET6, port);
    if (!v6.connected()) GTEST_SKIP() << "no IPv6 loopback here";
    v6.send("GET /echo HTTP/1.1\r\n" + kClose);
    EXPECT_NE(v6.readAll().find("remote=[::1]:" + std::to_string(v6.localPort()) + "\n"), std::string::npos);
}

// Handlers block (on the database, on disk): each must get a thread of its own,
// or the ones that wait for the others never return.
TEST(HttpHandlers, RunConcurrently) {
    // Each of the 16 handlers waits until all have arrived, so if fewer threads served them, the
    // waits would time out after 10 seconds and answer "alone".
    constexpr int kClients = 16;
    std::mutex lock;
    std::condition_variable cv;
    int arrived = 0;
    http::Server server([&](http::ResponseWriter& w, const http::Request&) {
        std::unique_lock guard(lock);
        ++arrived;
        cv.notify_all();
        const bool together = cv.wait_for(guard, std::chrono::seconds(10), [&] { return arrived >= kClients; });
        w.write(together ? "together" : "alone");
    });
    const auto listening = server.listen("127.0.0.1:0");
    ASSERT_TRUE(listening) << listening.error();
    const unsigned short port = *listening;
    std::thread runner([&] { server.run(); });

    // One slot per client, so each thread writes only its own reply.
    std::vector<std::string> replies(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            Client c(AF_INET, port);
            c.send("GET / HTTP/1.1\r\n" + kClose);
            replies[i] = c.readAll();
        });
    }
    // All clients are joined before close, so every reply is in.
    for (auto& t : clients) t.join();
    server.close();
    runner.join();
    for (const std::string& reply : replies) {
        auto parsed = splitReplies(reply);
        ASSERT_EQ(parsed.size(), 1u);
        EXPECT_EQ(parsed[0].body, "together");
    }
}

// A failed listen reports the address and a reason, compared in lowercase. A port already taken by
// the first server, an address without a colon, a port out of range or not numeric, and an
// unclosed bracket each fail.
TEST(HttpListen, ReportsWhyListeningFailed) {
    http::Server first([](http::ResponseWriter&, const http::Request&) {});
    const auto taken = first.listen("127.0.0.1:0");
    ASSERT_TRUE(taken);
    const std::pair<std::string, const char*> cases[] = {
        {"127.0.0.1:" + std::to_string(*taken), "address already in use"},
        {"8080", "missing port"},
        {":99999", "invalid port"},
        {":http-alt-x", "invalid port"},
        {"[::1:80", "missing ']'"},
    };
    for (const auto& [address, reason] : cases) {
        http::Server second([](http::ResponseWriter&, const http::Request&) {});
        const auto result = second.listen(address);
        ASSERT_FALSE(result) << address;
        const std::string lower = ascii::toLower(result.error());
        EXPECT_NE(lower.find(reason), std::string::npos) << result.error();
        EXPECT_NE(result.error().find(address), std::string::npos) << result.error();
    }
    // listenAndServe fails on the taken port as listen does, before any handler is needed.
    const auto served = http::listenAndServe("127.0.0.1:" + std::to_string(*taken), {});
    ASSERT_FALSE(served);
    EXPECT_NE(ascii::toLower(served.error()).find("address already in use"), std::string::npos) << served.error();
}

}  // namespace
