// The only part of the service that speaks to sockets: Boost.Asio for listening
// and accepting; each accepted connection becomes a session (session.cpp) on a
// strand of its own, served by the I/O threads (io_threads.cpp).
#include "http/server.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include "http/session.hpp"

namespace http {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Clients taken at most at each turn of the accept loop, besides the first.
constexpr std::size_t ACCEPT_BATCH = 64;

// Why a step of listening failed, in the words the caller prints.
using Step = text::Result<void>;

struct SplitAddress {
    std::string host;
    std::string port;
};

text::Result<SplitAddress> splitHostPort(const std::string& address) {
    auto invalid = [&](const char* why) {
        return text::fail<SplitAddress>("address " + address + ": " + why);
    };
    std::size_t colon = address.rfind(':');
    if (colon == std::string::npos) return invalid("missing port in address");
    SplitAddress out{address.substr(0, colon), address.substr(colon + 1)};
    if (!out.host.empty() && out.host.front() == '[') {
        if (out.host.back() != ']') return invalid("missing ']' in address");
        out.host = out.host.substr(1, out.host.size() - 2);
    } else if (out.host.find(':') != std::string::npos) {
        return invalid("too many colons in address");
    }
    return out;
}

}  // namespace

std::size_t openConnectionCount() { return processOpenConnections.load(); }

struct Server::Impl {
    // Shared with the I/O threads, which end a moment after the server.
    std::shared_ptr<asio::io_context> io = std::make_shared<asio::io_context>();
    // The acceptor's steps and close() run one at a time on its strand.
    asio::strand<asio::io_context::executor_type> acceptStrand = asio::make_strand(*io);
    tcp::acceptor acceptor{acceptStrand};
    asio::steady_timer retry{acceptStrand};
    std::shared_ptr<ServerShared> shared;
    std::atomic<bool> closing{false};
    // Held open so that, out of descriptors, one can still be freed to accept
    // a waiting client and tell it 503 rather than leave it hanging.
    int spare = -1;

    Impl(Handler handler, ServerOptions options)
        : shared(std::make_shared<ServerShared>(io, std::move(handler), options)) {
        spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    ~Impl() {
        if (spare >= 0) ::close(spare);
    }

    // The error begins with the step that failed: "socket:", "bind:" or "listen:".
    Step openAndBind(const tcp::endpoint& ep, bool dualStack) {
        error_code ec;
        acceptor.open(ep.protocol(), ec);
        if (ec) return "socket: " + ec.message();
        if (dualStack) acceptor.set_option(asio::ip::v6_only(false), ec);
        acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
        acceptor.bind(ep, ec);
        if (ec) {
            acceptor.close();
            return "bind: " + ec.message();
        }
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
        if (!ec) acceptor.non_blocking(true, ec);  // for the batches of accepted()
        if (ec) {
            acceptor.close();
            return "listen: " + ec.message();
        }
        return {};
    }

    void acceptNext() {
        if (closing.load() || !acceptor.is_open()) return;
        acceptor.async_accept(asio::make_strand(*io),
                              [this](error_code ec, tcp::socket sock) { accepted(ec, std::move(sock)); });
    }

    void accepted(error_code ec, tcp::socket sock) {
        if (closing.load() || !acceptor.is_open()) return;
        if (ec) {
            if ((ec == asio::error::no_descriptors || ec.value() == ENFILE) && refuseWithSpare()) return acceptNext();
            // A client that left early, or no descriptor to spare: try again shortly.
            retry.expires_after(std::chrono::milliseconds(5));
            retry.async_wait([this](error_code) { acceptNext(); });
            return;
        }
        admit(std::move(sock));
        // The clients that queued meanwhile are taken now, a batch at a time,
        // rather than one per turn of the loop: a thousand clients that arrive
        // at once would otherwise wait, the last of them, for every request of
        // those before them. An error ends the batch; the accept below meets
        // it again and deals with it.
        for (std::size_t i = 0; i < ACCEPT_BATCH; ++i) {
            tcp::socket next(asio::make_strand(*io));
            acceptor.accept(next, ec);
            if (ec) break;
            admit(std::move(next));
        }
        acceptNext();
    }

    // Serves an accepted client, or refuses it when the cap is reached.
    void admit(tcp::socket sock) {
        if (shared->openConnections.load() >= shared->options.maxConnections) {
            refuseConnection(std::move(sock), shared);
        } else {
            shared->openConnections.fetch_add(1);
            processOpenConnections.fetch_add(1);
            serveConnection(std::move(sock), shared);
        }
    }

    // Frees the spare descriptor for one waiting client, answers it 503 and
    // takes the spare back; false when there was none to free.
    bool refuseWithSpare() {
        if (spare < 0) return false;
        ::close(spare);
        const int fd = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) refuseDescriptor(fd);
        spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        return true;
    }
};

Server::Server(Handler handler, ServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(handler), options)) {}

Server::~Server() {
    error_code ec;
    impl_->acceptor.close(ec);
}

text::Result<unsigned short> Server::listen(const std::string& address) {
    auto fail = [&](const std::string& why) { return text::fail<unsigned short>("listen tcp " + address + ": " + why);
    };
    const auto splitOrError = splitHostPort(address);
    if (!splitOrError) return fail(splitOrError.error());
    const SplitAddress& split = *splitOrError;

    unsigned port = 0;
    auto [ptr, perr] = std::from_chars(split.port.data(), split.port.data() + split.port.size(), port);
    if (split.port.empty() || perr != std::errc() || ptr != split.port.data() + split.port.size() || port > 65535) {
        return fail("address " + split.port + ": invalid port");
    }
    const auto portNumber = static_cast<unsigned short>(port);

    Step bound;
    if (split.host.empty()) {
        // All local addresses: one IPv6 socket that takes IPv4 too, or IPv4 alone.
        bound = impl_->openAndBind(tcp::endpoint(asio::ip::address_v6::any(), portNumber), true);
        if (!bound && !impl_->acceptor.is_open() && bound.error().starts_with("socket:")) {
            bound = impl_->openAndBind(tcp::endpoint(asio::ip::address_v4::any(), portNumber), false);
        }
    } else {
        error_code ec;
        asio::ip::address addr = asio::ip::make_address(split.host, ec);
        if (ec) {
            tcp::resolver resolver(*impl_->io);
            auto found = resolver.resolve(split.host, split.port, tcp::resolver::numeric_service, ec);
            if (ec || found.empty()) return fail("lookup " + split.host + ": no such host");
            addr = found.begin()->endpoint().address();
            for (const auto& entry : found) {
                if (entry.endpoint().address().is_v4()) {
                    addr = entry.endpoint().address();
                    break;
                }
            }
        }
        bound = impl_->openAndBind(tcp::endpoint(addr, portNumber), false);
    }
    if (!bound) return fail(bound.error());
    error_code ec;
    return impl_->acceptor.local_endpoint(ec).port();
}

void Server::run() {
    asio::post(impl_->acceptStrand, [impl = impl_.get()] { impl->acceptNext(); });
    impl_->shared->threads.runHere();
}

void Server::close() {
    impl_->closing.store(true);
    asio::post(impl_->acceptStrand, [impl = impl_.get()] {
        error_code ec;
        impl->acceptor.close(ec);
        impl->retry.cancel();
    });
}

void raiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

text::Result<void> listenAndServe(const std::string& address, Handler handler,
                                                        ServerOptions options) {
    Server server(std::move(handler), options);
    if (auto listening = server.listen(address); !listening) return listening.error();
    server.run();
    return {};
}

}  // namespace http
