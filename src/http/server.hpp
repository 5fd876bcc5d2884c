#pragma once
// The HTTP/1.1 server: an asynchronous front on a few I/O threads (one per
// core) that read requests and run each handler where its request was read; a
// thread is added whenever handlers that stay blocked leave fewer than one per
// core free. An idle connection costs no thread, and handlers that block still
// run concurrently.
//
// A handler that throws abandons its request: the client gets 500 "500 Internal
// Server Error" and the connection is closed, standard error gets one line with
// the client's address and the exception's message, and the server goes on.
// Bodies over 8 MiB get 413, headers over 1 MiB get 431, malformed requests 400;
// none of those reach the handler.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "text/result.hpp"

#include "http/handler.hpp"

namespace http {

// Deadlines and limits of the connections. A client that misses a deadline is
// disconnected.
struct ServerOptions {
    // From the connection's start (or the first byte of a later request) to the
    // end of the request's headers.
    std::chrono::milliseconds headerTimeout{std::chrono::seconds(30)};
    // From the end of the headers to the end of the body.
    std::chrono::milliseconds bodyTimeout{std::chrono::seconds(30)};
    // Between requests on a kept-alive connection.
    std::chrono::milliseconds idleTimeout{std::chrono::seconds(60)};
    // For the client to take a reply.
    std::chrono::milliseconds writeTimeout{std::chrono::seconds(60)};
    // Open connections; one more is answered 503 with Retry-After and closed.
    std::size_t maxConnections = 10000;
    // Threads serving connections, and so handlers running at once; further
    // requests wait for a free thread.
    std::size_t handlerThreads = 256;
};

// Listens on `address` (":8080", "127.0.0.1:8080", "[::1]:8080") and serves every
// request with `handler` until the process ends. Returns only when listening fails,
// with the reason ("listen tcp :80: bind: Permission denied").
text::Result<void> listenAndServe(const std::string& address, Handler handler,
                                                        ServerOptions options = {});

// Raises the process's soft limit of open descriptors to its hard limit, so that
// the connection cap rather than the descriptor limit bounds the connections.
void raiseOpenFileLimit();

// Connections open now in every server of the process (for the metrics page).
std::size_t openConnectionCount();

// The server behind listenAndServe, for callers that need the bound port first
// (tests listen on ":0" and run the server on a thread of their own).
class Server {
public:
    explicit Server(Handler handler, ServerOptions options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // The bound port (useful with ":0"), or why listening failed.
    text::Result<unsigned short> listen(const std::string& address);
    // Accepts and serves connections on the calling thread until close() and the
    // end of every open connection.
    void run();
    // Stops accepting (from any thread); open connections are served to their end.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace http
