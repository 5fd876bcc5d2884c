#pragma once
// The threads that serve the connections: each runs the server's I/O loop and
// runs a request's handler where the request was read, so a request needs no
// hand-over between threads. One per core to begin with, and as many as are
// needed to keep one per core free of blocked handlers: a handler that blocks
// (on the database, on a generation, on disk) for a while gets a thread added
// beside it, up to a cap, while a handler that merely runs (or waits for a
// core) never does, so the threads that compete for the cores stay as many as
// the cores. A started thread idle for a while ends. The thread that called
// Server::run is one of them and stays.
#include <cstddef>
#include <memory>

#include <boost/asio/io_context.hpp>

namespace http {

class IoThreads {
public:
    IoThreads(std::shared_ptr<boost::asio::io_context> io, std::size_t maxThreads);

    // Runs the I/O loop on the calling thread until the server has no more work.
    void runHere();

    // Around a handler, so that blocked threads are seen.
    void enterHandler();
    void leaveHandler();

    // Threads serving the loop now (for tests and figures).
    std::size_t running() const;

    struct State;  // shared with the threads, which may outlive the server

private:
    std::shared_ptr<State> state_;
};

}  // namespace http
