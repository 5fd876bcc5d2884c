// The only part of the service that speaks to sockets: Boost.Asio for accepting,
// Boost.Beast's parser for reading requests, one thread per connection.
#include "http/server.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <exception>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>

#include "http/wire.hpp"

namespace http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using boost::system::error_code;

constexpr std::uint32_t kMaxHeaderBytes = 1 << 20;       // as the standard platform allows
constexpr std::uint64_t kMaxBodyBytes = 8u << 20;
// Connection threads get a modest stack: a 10000-deep JSON body is read well
// within it. Sanitizer builds have far larger frames and get the usual 8 MiB.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kThreadStack = 8u << 20;
#else
constexpr std::size_t kThreadStack = 2u << 20;
#endif

// Reads a request straight into a Request, without an intermediate field table.
class RequestReader : public beast::http::basic_parser<true> {
public:
    explicit RequestReader(Request& r) : r_(r) {}
    int minor() const { return minor_; }
    int hostCount() const { return hosts_; }
    bool expectsContinue() const { return expectContinue_; }

private:
    void on_request_impl(beast::http::verb, beast::string_view method, beast::string_view target, int version,
                         error_code&) override {
        r_.method.assign(method.data(), method.size());
        r_.target.assign(target.data(), target.size());
        minor_ = version % 10;
    }
    void on_response_impl(int, beast::string_view, int, error_code&) override {}
    void on_field_impl(beast::http::field f, beast::string_view name, beast::string_view value,
                       error_code&) override {
        if (f == beast::http::field::host) ++hosts_;
        if (f == beast::http::field::expect && beast::iequals(value, "100-continue")) expectContinue_ = true;
        r_.headers.push_back({std::string(name.data(), name.size()), std::string(value.data(), value.size())});
    }
    void on_header_impl(error_code&) override {}
    void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code&) override {
        if (length) r_.body.reserve(static_cast<std::size_t>(*length));
    }
    std::size_t on_body_impl(beast::string_view body, error_code&) override {
        r_.body.append(body.data(), body.size());
        return body.size();
    }
    void on_chunk_header_impl(std::uint64_t, beast::string_view, error_code&) override {}
    std::size_t on_chunk_body_impl(std::uint64_t, beast::string_view body, error_code&) override {
        r_.body.append(body.data(), body.size());
        return body.size();
    }
    void on_finish_impl(error_code&) override {}

    Request& r_;
    int minor_ = 1;
    int hosts_ = 0;
    bool expectContinue_ = false;
};

std::string remoteAddress(const tcp::endpoint& ep) {
    asio::ip::address a = ep.address();
    if (a.is_v6() && a.to_v6().is_v4_mapped()) a = asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
    std::string out = a.is_v6() ? "[" + a.to_string() + "]" : a.to_string();
    out += ':';
    out += std::to_string(ep.port());
    return out;
}

void resetRequest(Request& r) {
    r.method.clear();
    r.target.clear();
    r.path.clear();
    r.rawQuery.clear();
    r.headers.clear();
    r.body.clear();
}

// Sends a reply of the server's own and closes. Unread request bytes are
// drained for a moment first, so the client sees the reply rather than a reset.
void rejectAndClose(tcp::socket& sock, int status) {
    error_code ec;
    asio::write(sock, asio::buffer(plainReply(status)), ec);
    sock.shutdown(tcp::socket::shutdown_send, ec);
    timeval timeout{0, 500000};
    ::setsockopt(sock.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char sink[16384];
    for (std::size_t drained = 0; drained < (16u << 20);) {
        ssize_t n = ::recv(sock.native_handle(), sink, sizeof sink, 0);
        if (n <= 0) break;
        drained += static_cast<std::size_t>(n);
    }
    sock.close(ec);
}

// A request line that ends in a well-formed version other than HTTP/1.x
// ("GET / HTTP/2.0"): the client gets 505 rather than 400.
bool otherHttpVersion(const beast::flat_buffer& buffer) {
    std::string_view data(static_cast<const char*>(buffer.data().data()), buffer.size());
    std::size_t eol = data.find("\r\n");
    if (eol == std::string_view::npos || eol < 9) return false;
    std::string_view version = data.substr(eol - 9, 9);
    return version.starts_with(" HTTP/") && std::isdigit(static_cast<unsigned char>(version[6])) &&
           version[7] == '.' && std::isdigit(static_cast<unsigned char>(version[8])) && version[6] != '1';
}

// One record on standard error, written at once.
void logAbandoned(const std::string& remote, std::string_view what) {
    std::string line = "http: panic serving " + remote + ": ";
    line += what;
    line += '\n';
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
}

void serveConnection(tcp::socket sock, const Handler& handler) {
    error_code ec;
    sock.set_option(tcp::no_delay(true), ec);
    tcp::endpoint peer = sock.remote_endpoint(ec);
    if (ec) return;
    Request req;
    req.remoteAddr = remoteAddress(peer);
    beast::flat_buffer buffer;
    for (;;) {
        resetRequest(req);
        RequestReader reader(req);
        reader.header_limit(kMaxHeaderBytes);
        reader.body_limit(kMaxBodyBytes);
        beast::http::read_header(sock, buffer, reader, ec);
        if (!ec && reader.expectsContinue() && reader.minor() >= 1 && !reader.is_done()) {
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            asio::write(sock, asio::buffer(kContinue.data(), kContinue.size()), ec);
        }
        if (!ec && !reader.is_done()) beast::http::read(sock, buffer, reader, ec);
        if (ec) {
            if (ec == beast::http::error::header_limit) rejectAndClose(sock, 431);
            else if (ec == beast::http::error::body_limit) rejectAndClose(sock, 413);
            else if (ec == beast::http::error::bad_version && otherHttpVersion(buffer)) rejectAndClose(sock, 505);
            else if (ec.category() == beast::http::make_error_code(beast::http::error::bad_target).category() &&
                     ec != beast::http::error::end_of_stream && ec != beast::http::error::partial_message) {
                rejectAndClose(sock, 400);
            }
            return;
        }
        const int minor = reader.minor();
        if (!parseTarget(req) || (minor >= 1 && reader.hostCount() != 1) || reader.hostCount() > 1) {
            rejectAndClose(sock, 400);
            return;
        }

        ResponseWriter w;
        bool abandoned = false;
        try {
            handler(w, req);
        } catch (const std::exception& e) {
            logAbandoned(req.remoteAddr, e.what());
            abandoned = true;
        } catch (...) {
            logAbandoned(req.remoteAddr, "unknown exception");
            abandoned = true;
        }
        if (!abandoned && (w.status() < 100 || w.status() > 999)) {
            logAbandoned(req.remoteAddr, "invalid status code " + std::to_string(w.status()));
            abandoned = true;
        }
        if (abandoned) {
            w = ResponseWriter();
            w.setHeader("Content-Type", "text/plain; charset=utf-8");
            w.setHeader("X-Content-Type-Options", "nosniff");
            w.setHeader("Connection", "close");
            w.writeHeader(500);
            w.write("500 Internal Server Error\n");
        }

        ReplyHead head = formatReply(w, req, minor, reader.keep_alive());
        std::array<asio::const_buffer, 2> parts{asio::buffer(head.text),
                                                 head.sendBody ? asio::buffer(w.body()) : asio::const_buffer()};
        asio::write(sock, parts, ec);
        if (ec) return;
        if (!head.keepAlive) {
            sock.shutdown(tcp::socket::shutdown_send, ec);
            sock.close(ec);
            return;
        }
    }
}

// The io_context comes first so that it outlives the socket: a connection may
// last longer than the Server that accepted it.
struct ConnectionStart {
    std::shared_ptr<asio::io_context> io;
    tcp::socket sock;
    std::shared_ptr<const Handler> handler;
};

void* connectionThread(void* arg) {
    std::unique_ptr<ConnectionStart> start(static_cast<ConnectionStart*>(arg));
    serveConnection(std::move(start->sock), *start->handler);
    return nullptr;
}

// A detached thread with a modest stack; false when no thread could be made.
bool spawnConnection(const std::shared_ptr<asio::io_context>& io, tcp::socket sock,
                     const std::shared_ptr<const Handler>& handler) {
    auto start = std::make_unique<ConnectionStart>(ConnectionStart{io, std::move(sock), handler});
    pthread_attr_t attr;
    ::pthread_attr_init(&attr);
    ::pthread_attr_setstacksize(&attr, kThreadStack);
    ::pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    int rc = ::pthread_create(&thread, &attr, connectionThread, start.get());
    ::pthread_attr_destroy(&attr);
    if (rc != 0) return false;
    start.release();
    return true;
}

struct SplitAddress {
    std::string host;
    std::string port;
    std::string error;
};

SplitAddress splitHostPort(const std::string& address) {
    SplitAddress out;
    std::size_t colon = address.rfind(':');
    if (colon == std::string::npos) {
        out.error = "address " + address + ": missing port in address";
        return out;
    }
    out.host = address.substr(0, colon);
    out.port = address.substr(colon + 1);
    if (!out.host.empty() && out.host.front() == '[') {
        if (out.host.back() != ']') {
            out.error = "address " + address + ": missing ']' in address";
            return out;
        }
        out.host = out.host.substr(1, out.host.size() - 2);
    } else if (out.host.find(':') != std::string::npos) {
        out.error = "address " + address + ": too many colons in address";
    }
    return out;
}

}  // namespace

struct Server::Impl {
    std::shared_ptr<asio::io_context> io = std::make_shared<asio::io_context>();
    tcp::acceptor acceptor{*io};
    std::shared_ptr<const Handler> handler;
    std::atomic<bool> closing{false};

    std::string openAndBind(const tcp::endpoint& ep, bool dualStack) {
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
        if (ec) {
            acceptor.close();
            return "listen: " + ec.message();
        }
        return {};
    }
};

Server::Server(Handler handler) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::make_shared<const Handler>(std::move(handler));
}

Server::~Server() {
    error_code ec;
    impl_->acceptor.close(ec);
}

ListenResult Server::listen(const std::string& address) {
    ListenResult result;
    auto fail = [&](const std::string& why) {
        result.error = "listen tcp " + address + ": " + why;
        return result;
    };
    SplitAddress split = splitHostPort(address);
    if (!split.error.empty()) return fail(split.error);

    unsigned port = 0;
    auto [ptr, perr] = std::from_chars(split.port.data(), split.port.data() + split.port.size(), port);
    if (split.port.empty() || perr != std::errc() || ptr != split.port.data() + split.port.size() || port > 65535) {
        return fail("address " + split.port + ": invalid port");
    }
    const auto portNumber = static_cast<unsigned short>(port);

    std::string why;
    if (split.host.empty()) {
        // All local addresses: one IPv6 socket that takes IPv4 too, or IPv4 alone.
        why = impl_->openAndBind(tcp::endpoint(asio::ip::address_v6::any(), portNumber), true);
        if (!why.empty() && !impl_->acceptor.is_open() && why.starts_with("socket:")) {
            why = impl_->openAndBind(tcp::endpoint(asio::ip::address_v4::any(), portNumber), false);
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
        why = impl_->openAndBind(tcp::endpoint(addr, portNumber), false);
    }
    if (!why.empty()) return fail(why);
    error_code ec;
    result.port = impl_->acceptor.local_endpoint(ec).port();
    return result;
}

void Server::run() {
    while (!impl_->closing.load()) {
        error_code ec;
        tcp::socket sock(*impl_->io);
        impl_->acceptor.accept(sock, ec);
        if (ec) {
            if (impl_->closing.load() || !impl_->acceptor.is_open()) return;
            // Out of descriptors or a client that left early: wait a little, go on.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (!spawnConnection(impl_->io, std::move(sock), impl_->handler)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

void Server::close() {
    impl_->closing.store(true);
    // Wakes a thread blocked in accept; the acceptor itself closes in the destructor.
    ::shutdown(impl_->acceptor.native_handle(), SHUT_RDWR);
}

std::string listenAndServe(const std::string& address, Handler handler) {
    Server server(std::move(handler));
    ListenResult listening = server.listen(address);
    if (!listening.ok()) return listening.error;
    server.run();
    return "http: Server closed";
}

}  // namespace http
