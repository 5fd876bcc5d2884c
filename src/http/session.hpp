#pragma once
// One accepted connection, served by the server's asynchronous front: reading,
// deadlines and writing on the I/O thread, the handler on the handler pool.
// Internal to the server.
#include <atomic>
#include <cstddef>
#include <memory>

#include <boost/asio/ip/tcp.hpp>

#include "http/handler.hpp"
#include "http/handler_pool.hpp"
#include "http/server.hpp"

namespace http {

// What every connection of one server shares.
struct ServerShared {
    ServerShared(Handler h, ServerOptions o) : handler(std::move(h)), options(o), pool(o.handlerThreads) {}
    Handler handler;
    ServerOptions options;
    HandlerPool pool;
    std::atomic<std::size_t> openConnections{0};
};

// Serves a connection accepted under the cap; it counts in openConnections
// until it closes (the caller has counted it already).
void serveConnection(boost::asio::ip::tcp::socket sock, const std::shared_ptr<ServerShared>& shared);

// Answers a connection over the cap with 503 and Retry-After, then closes it.
void refuseConnection(boost::asio::ip::tcp::socket sock, const std::shared_ptr<ServerShared>& shared);

// The same for a bare descriptor accepted in a pinch (out of descriptors): the
// reply is sent if the socket takes it at once, and the descriptor is closed.
void refuseDescriptor(int fd);

}  // namespace http
