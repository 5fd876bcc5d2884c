#pragma once
// The HTTP/1.1 server: one thread per accepted connection.
//
// A handler that throws abandons its request: the client gets 500 "500 Internal
// Server Error" and the connection is closed, standard error gets one line with
// the client's address and the exception's message, and the server goes on.
// Bodies over 8 MiB get 413, headers over 1 MiB get 431, malformed requests 400;
// none of those reach the handler.
#include <memory>
#include <string>

#include "http/handler.hpp"

namespace http {

// Listens on `address` (":8080", "127.0.0.1:8080", "[::1]:8080") and serves every
// request with `handler` until the process ends. Returns only when listening fails,
// with the reason.
std::string listenAndServe(const std::string& address, Handler handler);

struct ListenResult {
    unsigned short port = 0;  // the bound port (useful with ":0")
    std::string error;        // why listening failed, "" on success
    bool ok() const { return error.empty(); }
};

// The server behind listenAndServe, for callers that need the bound port first
// (tests listen on ":0" and run the server on a thread of their own).
class Server {
public:
    explicit Server(Handler handler);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    ListenResult listen(const std::string& address);
    // Accepts connections until close(); each is served on a detached thread.
    void run();
    // Stops accepting; open connections are served to their end.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace http
