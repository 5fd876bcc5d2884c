#pragma once
// The threads that serve the connections: each runs the server's I/O loop and
// runs a request's handler where the request was read, so a request needs no
// hand-over between threads. One per core to begin with; handlers block (on
// the database, on disk), so whenever every thread is stuck inside a handler
// another is started, up to a cap; a started thread idle for a while ends.
// The thread that called Server::run is one of them and stays.
#include <cstddef>
#include <memory>

#include <boost/asio/io_context.hpp>

namespace http {

class IoThreads {
public:
    IoThreads(std::shared_ptr<boost::asio::io_context> io, std::size_t maxThreads);

    // Runs the I/O loop on the calling thread until the server has no more work.
    void runHere();

    // Around a handler, so that stuck threads are seen.
    void enterHandler();
    void leaveHandler();

    struct State;  // shared with the threads, which may outlive the server

private:
    std::shared_ptr<State> state_;
};

}  // namespace http
