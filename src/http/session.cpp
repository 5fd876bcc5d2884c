// A connection's life: wait for a request, read its headers and body under the
// deadlines, run the handler, write the reply, and start over while the
// connection is kept alive. Every step runs on the connection's strand, one at
// a time, so a session needs no lock.
#include "http/session.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>

#include "http/request_reader.hpp"
#include "http/wire.hpp"
#include "text/ascii.hpp"

namespace http {

// Defined beside the sessions that count it, so that they build without the server.
std::atomic<std::size_t> processOpenConnections{0};

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kMaxHeaderBytes = 1 << 20;  // as the standard platform allows
constexpr std::uint64_t kMaxBodyBytes = 8u << 20;
// After a rejected request the unread bytes are drained, so that the client
// sees the reply rather than a reset: until the client is quiet this long,
// this many bytes were read, or this much time passed in all.
constexpr auto kDrainQuiet = std::chrono::milliseconds(500);
constexpr auto kDrainTotal = std::chrono::seconds(5);
constexpr std::size_t kDrainBytes = 16u << 20;
// Buffers larger than this are given back between requests.
constexpr std::size_t kKeptBuffer = 16u << 10;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr std::string_view kRetryAfter = "Retry-After: 5\r\n";

std::string remoteAddress(const tcp::endpoint& ep) {
    asio::ip::address a = ep.address();
    if (a.is_v6() && a.to_v6().is_v4_mapped()) a = asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
    std::string out = a.is_v6() ? "[" + a.to_string() + "]" : a.to_string();
    out += ':';
    out += std::to_string(ep.port());
    return out;
}

// Empties the request for the next one; large buffers are released so that an
// idle connection holds little.
void resetRequest(Request& r) {
    r.method.clear();
    r.target.clear();
    r.path.clear();
    r.rawQuery.clear();
    r.headers.clear();
    r.body.clear();
    if (r.body.capacity() > kKeptBuffer) r.body.shrink_to_fit();
    if (r.headers.capacity() > 64) r.headers.shrink_to_fit();
}

// A request line that ends in a well-formed version other than HTTP/1.x
// ("GET / HTTP/2.0"): the client gets 505 rather than 400.
bool otherHttpVersion(const beast::flat_buffer& buffer) {
    std::string_view data(static_cast<const char*>(buffer.data().data()), buffer.size());
    std::size_t eol = data.find("\r\n");
    if (eol == std::string_view::npos || eol < 9) return false;
    std::string_view version = data.substr(eol - 9, 9);
    return version.starts_with(" HTTP/") && ascii::isDigit(version[6]) && version[7] == '.' &&
           ascii::isDigit(version[8]) && version[6] != '1';
}

// One record on standard error, written at once.
void writeRecord(std::string line) {
    line += '\n';
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
}

void logAbandoned(const std::string& remote, std::string_view what) {
    std::string line = "http: panic serving " + remote + ": ";
    line += what;
    writeRecord(std::move(line));
}

std::string seconds(std::chrono::milliseconds d) {
    if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + "s";
    return std::to_string(d.count()) + "ms";
}

// Which deadline is running, and whether its passing is worth a record: a
// client that went quiet between requests is closed without one.
enum class Deadline { quiet, headers, body, write };

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket sock, std::shared_ptr<ServerShared> shared, bool counted)
        : sock_(std::move(sock)), timer_(sock_.get_executor()), shared_(std::move(shared)), counted_(counted) {}

    void start() {
        error_code ec;
        sock_.set_option(tcp::no_delay(true), ec);
        tcp::endpoint peer = sock_.remote_endpoint(ec);
        if (ec) return closeNow();
        req_.remoteAddr = remoteAddress(peer);
        // Replies are written at once as far as the socket takes them, never waiting.
        sock_.non_blocking(true, ec);
        if (ec) return closeNow();
        // The first request's headers are due from the connection's start; a
        // connection that never sends a byte is closed quietly.
        arm(options().headerTimeout, Deadline::quiet);
        awaitRequest();
    }

    void refuse() {
        error_code ec;
        sock_.set_option(tcp::no_delay(true), ec);
        reject(503, kRetryAfter);
    }

private:
    const ServerOptions& options() const { return shared_->options; }

    // --- deadlines ----------------------------------------------------------
    // One timer per connection, set anew only when a deadline comes earlier
    // than its wake-up: a request's steps move the deadline without a call into
    // the timer, and a timer that wakes before the deadline waits on.
    void arm(Clock::duration after, Deadline kind) {
        deadline_ = kind;
        deadlineAt_ = Clock::now() + after;
        if (timerWaiting_ && timer_.expiry() <= deadlineAt_) return;
        startTimer();
    }
    void disarm() { deadlineAt_ = Clock::time_point::max(); }

    void startTimer() {
        timerWaiting_ = true;
        timer_.expires_at(deadlineAt_);
        timer_.async_wait([self = shared_from_this()](error_code ec) { self->onTimer(ec); });
    }

    void onTimer(error_code ec) {
        if (ec == asio::error::operation_aborted || closed_) return;
        if (timer_.expiry() > Clock::now()) return;  // set anew meanwhile: that wait goes on
        timerWaiting_ = false;
        if (deadlineAt_ == Clock::time_point::max()) return;  // no deadline runs now
        if (Clock::now() < deadlineAt_) return startTimer();  // moved later since
        if (deadline_ == Deadline::headers) {
            writeRecord("http: " + req_.remoteAddr + ": request headers not received within " +
                        seconds(options().headerTimeout) + "; connection closed");
        } else if (deadline_ == Deadline::body) {
            writeRecord("http: " + req_.remoteAddr + ": request body not received within " +
                        seconds(options().bodyTimeout) + "; connection closed");
        } else if (deadline_ == Deadline::write) {
            writeRecord("http: " + req_.remoteAddr + ": reply not taken within " +
                        seconds(options().writeTimeout) + "; connection closed");
        }
        closeNow();
    }

    // --- reading ------------------------------------------------------------
    // Waits for the first byte of a request without holding a read buffer.
    void awaitRequest() {
        if (buffer_.size() > 0) return readHeader();
        sock_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](error_code ec) {
            if (ec) return self->closeNow();
            self->onFirstBytes();
        });
    }

    void onFirstBytes() {
        if (firstRequest_) deadline_ = Deadline::headers;  // the same deadline, now worth a record
        else arm(options().headerTimeout, Deadline::headers);
        readHeader();
    }

    void readHeader() {
        resetRequest(req_);
        reader_.emplace(req_);
        reader_->header_limit(kMaxHeaderBytes);
        reader_->body_limit(kMaxBodyBytes);
        // What has arrived is read at once; the socket never blocks. Only a
        // request that is not all there waits for the rest.
        error_code ec;
        beast::http::read_header(sock_, buffer_, *reader_, ec);
        if (ec != asio::error::would_block && ec != asio::error::try_again) return onHeader(ec);
        beast::http::async_read_header(sock_, buffer_, *reader_, [self = shared_from_this()](error_code ec, std::size_t) {
            self->onHeader(ec);
        });
    }

    void onHeader(error_code ec) {
        if (closed_) return;  // the deadline passed as the headers came in
        if (ec) return failed(ec);
        // The body has a deadline of its own, from the end of the headers (or of
        // the interim 100 reply): a client that stops sending mid-body is let go.
        disarm();
        if (reader_->expectsContinue() && reader_->minor() >= 1 && !reader_->is_done()) {
            arm(options().writeTimeout, Deadline::write);
            asio::async_write(sock_, asio::buffer(kContinue.data(), kContinue.size()),
                              [self = shared_from_this()](error_code ec, std::size_t) {
                                  if (ec) return self->closeNow();
                                  self->readBody();
                              });
            return;
        }
        readBody();
    }

    void readBody() {
        if (reader_->is_done()) return dispatch();
        arm(options().bodyTimeout, Deadline::body);
        error_code ec;
        beast::http::read(sock_, buffer_, *reader_, ec);
        if (!ec) return dispatch();
        if (ec != asio::error::would_block && ec != asio::error::try_again) return failed(ec);
        beast::http::async_read(sock_, buffer_, *reader_, [self = shared_from_this()](error_code ec, std::size_t) {
            if (ec) return self->failed(ec);
            self->dispatch();
        });
    }

    // A request that could not be read: the server's own reply where one is
    // due, else (the client left, a deadline passed) the connection just ends.
    void failed(error_code ec) {
        namespace he = beast::http;
        if (ec == he::error::header_limit) return reject(431);
        if (ec == he::error::body_limit) return reject(413);
        if (ec == he::error::bad_version && otherHttpVersion(buffer_)) return reject(505);
        if (ec.category() == he::make_error_code(he::error::bad_target).category() &&
            ec != he::error::end_of_stream && ec != he::error::partial_message) {
            return reject(400);
        }
        closeNow();
    }

    // --- handling -----------------------------------------------------------
    // The handler runs here, on this I/O thread; while it does, another thread
    // serves the other connections.
    void dispatch() {
        if (closed_) return;
        disarm();  // a handler's own time is not the client's
        const int minor = reader_->minor();
        const int hosts = reader_->hostCount();
        keepAlive_ = reader_->keep_alive();
        minor_ = minor;
        reader_.reset();
        if (!parseTarget(req_) || (minor >= 1 && hosts != 1) || hosts > 1) return reject(400);

        shared_->threads.enterHandler();
        bool writeFailed = false;
        try {
            runHandler();
            head_ = formatReply(reply_, req_, minor_, keepAlive_);
            // Whatever the socket takes now is sent at once; the rest waits below.
            error_code ec;
            sent_ = asio::write(sock_, replyBuffers(0), ec);
            writeFailed = ec && ec != asio::error::would_block && ec != asio::error::try_again;
        } catch (...) {
            writeFailed = true;  // out of memory while formatting: give up the connection
        }
        shared_->threads.leaveHandler();

        if (writeFailed) return closeNow();
        if (sent_ >= replySize()) return replySent();
        arm(options().writeTimeout, Deadline::write);
        asio::async_write(sock_, replyBuffers(sent_), [self = shared_from_this()](error_code ec, std::size_t) {
            if (ec) return self->closeNow();
            self->disarm();
            self->replySent();
        });
    }

    void runHandler() {
        ResponseWriter w;
        bool abandoned = false;
        try {
            shared_->handler(w, req_);
        } catch (const std::exception& e) {
            logAbandoned(req_.remoteAddr, e.what());
            abandoned = true;
        } catch (...) {
            logAbandoned(req_.remoteAddr, "unknown exception");
            abandoned = true;
        }
        if (!abandoned && (w.status() < 100 || w.status() > 999)) {
            logAbandoned(req_.remoteAddr, "invalid status code " + std::to_string(w.status()));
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
        reply_ = std::move(w);
    }

    // The reply's head and body, less the first `skip` bytes.
    std::array<asio::const_buffer, 2> replyBuffers(std::size_t skip) const {
        const std::string& head = head_.text;
        std::string_view body = head_.sendBody ? std::string_view(reply_.body()) : std::string_view();
        if (skip < head.size()) {
            return {asio::buffer(head.data() + skip, head.size() - skip), asio::buffer(body.data(), body.size())};
        }
        skip -= head.size();
        return {asio::const_buffer(), asio::buffer(body.data() + skip, body.size() - skip)};
    }

    std::size_t replySize() const { return head_.text.size() + (head_.sendBody ? reply_.body().size() : 0); }

    // --- after the reply ------------------------------------------------------
    void replySent() {
        if (!head_.keepAlive) {
            error_code ec;
            sock_.shutdown(tcp::socket::shutdown_send, ec);
            return closeNow();
        }
        reply_ = ResponseWriter();
        head_ = ReplyHead();
        firstRequest_ = false;
        if (buffer_.size() > 0) {  // the next request came along with this one
            arm(options().headerTimeout, Deadline::headers);
            return readHeader();
        }
        if (buffer_.capacity() > kKeptBuffer) buffer_.shrink_to_fit();
        resetRequest(req_);
        arm(options().idleTimeout, Deadline::quiet);
        awaitRequest();
    }

    // --- the server's own replies ---------------------------------------------
    // Sends "CODE Reason" and closes, after draining what the client still sends.
    void reject(int status, std::string_view extraHeaders = {}) {
        rejectText_ = plainReply(status, extraHeaders);
        arm(options().writeTimeout, Deadline::quiet);
        asio::async_write(sock_, asio::buffer(rejectText_), [self = shared_from_this()](error_code ec, std::size_t) {
            if (ec) return self->closeNow();
            error_code ignored;
            self->sock_.shutdown(tcp::socket::shutdown_send, ignored);
            self->drainEnd_ = Clock::now() + kDrainTotal;
            self->drain();
        });
    }

    void drain() {
        const Clock::time_point now = Clock::now();
        if (drained_ >= kDrainBytes || now >= drainEnd_) return closeNow();
        arm(std::min<Clock::duration>(kDrainQuiet, drainEnd_ - now), Deadline::quiet);
        if (!sink_) sink_ = std::make_unique<char[]>(kSink);
        sock_.async_read_some(asio::buffer(sink_.get(), kSink), [self = shared_from_this()](error_code ec, std::size_t n) {
            if (ec) return self->closeNow();
            self->drained_ += n;
            self->drain();
        });
    }

    void closeNow() {
        if (closed_) return;
        closed_ = true;
        disarm();
        timer_.cancel();  // its wait holds the session
        error_code ec;
        sock_.close(ec);
        if (counted_) {
            shared_->openConnections.fetch_sub(1);
            processOpenConnections.fetch_sub(1);
        }
    }

    static constexpr std::size_t kSink = 16384;

    tcp::socket sock_;
    asio::steady_timer timer_;
    std::shared_ptr<ServerShared> shared_;
    const bool counted_;
    bool closed_ = false;
    bool firstRequest_ = true;
    Deadline deadline_ = Deadline::quiet;
    Clock::time_point deadlineAt_ = Clock::time_point::max();
    bool timerWaiting_ = false;

    beast::flat_buffer buffer_;
    std::optional<RequestReader> reader_;
    Request req_;
    int minor_ = 1;
    bool keepAlive_ = true;

    ResponseWriter reply_;
    ReplyHead head_;
    std::size_t sent_ = 0;

    std::string rejectText_;
    std::unique_ptr<char[]> sink_;
    std::size_t drained_ = 0;
    Clock::time_point drainEnd_;
};

}  // namespace

void serveConnection(tcp::socket sock, const std::shared_ptr<ServerShared>& shared) {
    std::make_shared<Session>(std::move(sock), shared, true)->start();
}

void refuseConnection(tcp::socket sock, const std::shared_ptr<ServerShared>& shared) {
    std::make_shared<Session>(std::move(sock), shared, false)->refuse();
}

void refuseDescriptor(int fd) {
    const std::string reply = plainReply(503, kRetryAfter);
    [[maybe_unused]] ssize_t sent = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    char sink[4096];
    [[maybe_unused]] ssize_t n = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
    ::close(fd);
}

}  // namespace http
