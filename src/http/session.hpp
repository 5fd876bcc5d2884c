#pragma once
// One accepted connection, served by the server's asynchronous front: reading,
// deadlines, the handler and writing, one step at a time on the connection's
// strand of the I/O threads. Internal to the server.
#include <atomic>
#include <cstddef>
#include <memory>

#include <boost/asio/ip/tcp.hpp>

#include "http/handler.hpp"
#include "http/io_threads.hpp"
#include "http/server.hpp"

namespace http {

// What every connection of one server shares.
struct ServerShared {
    ServerShared(std::shared_ptr<boost::asio::io_context> io, Handler h, ServerOptions o)
        : handler(std::move(h)), options(o), threads(std::move(io), o.handlerThreads) {}
    Handler handler;
    ServerOptions options;
    IoThreads threads;
    std::atomic<std::size_t> openConnections{0};
};

// Connections open in every server of the process (what openConnectionCount() reads).
extern std::atomic<std::size_t> processOpenConnections;

// The sockets are bound to a strand of their own.
// Serves a connection accepted under the cap; it counts in openConnections
// until it closes (the caller has counted it already).
void serveConnection(boost::asio::ip::tcp::socket sock, const std::shared_ptr<ServerShared>& shared);

// Answers a connection over the cap with 503 and Retry-After, then closes it.
void refuseConnection(boost::asio::ip::tcp::socket sock, const std::shared_ptr<ServerShared>& shared);

// The same for a bare descriptor accepted in a pinch (out of descriptors): the
// reply is sent if the socket takes it at once, and the descriptor is closed.
void refuseDescriptor(int fd);

}  // namespace http
