#include "db/dsn.hpp"

#include <charconv>

namespace db {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding of a parameter value or the database name ("+" stays itself).
std::optional<std::string> unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        int hi = i + 1 < s.size() ? hexValue(s[i + 1]) : -1;
        int lo = i + 2 < s.size() ? hexValue(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

bool parseTcpAddress(std::string_view addr, Dsn& dsn, std::string& error) {
    std::string_view host = addr, port;
    if (!addr.empty() && addr.front() == '[') {  // [IPv6]:port
        std::size_t close = addr.find(']');
        if (close == std::string_view::npos) {
            error = "invalid DSN: bad IPv6 address";
            return false;
        }
        host = addr.substr(1, close - 1);
        std::string_view rest = addr.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                error = "invalid DSN: bad network address";
                return false;
            }
            port = rest.substr(1);
        }
    } else if (std::size_t colon = addr.rfind(':'); colon != std::string_view::npos) {
        host = addr.substr(0, colon);
        port = addr.substr(colon + 1);
    }
    if (!host.empty()) dsn.host = std::string(host);
    if (!port.empty()) {
        unsigned value = 0;
        auto r = std::from_chars(port.data(), port.data() + port.size(), value);
        if (r.ec != std::errc() || r.ptr != port.data() + port.size() || value == 0 || value > 65535) {
            error = "invalid DSN: bad port number";
            return false;
        }
        dsn.port = value;
    }
    return true;
}

bool parseParams(std::string_view params, Dsn& dsn, std::string& error) {
    while (!params.empty()) {
        std::size_t amp = params.find('&');
        std::string_view pair = params.substr(0, amp);
        params = amp == std::string_view::npos ? std::string_view() : params.substr(amp + 1);
        if (pair.empty()) continue;
        std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            error = "invalid DSN: a parameter has no value";
            return false;
        }
        std::string_view name = pair.substr(0, eq);
        auto value = unescape(pair.substr(eq + 1));
        if (!value) {
            error = "invalid DSN: bad escape in a parameter value";
            return false;
        }
        if (name == "charset") {
            // A list such as "utf8mb4,utf8": the first is the one asked for.
            std::string first = value->substr(0, value->find(','));
            if (first.empty()) {
                error = "invalid DSN: empty charset";
                return false;
            }
            dsn.charset = first;
        }
        // parseTime, loc and the rest concern columns this service does not have.
    }
    return true;
}

}  // namespace

std::optional<Dsn> parseDsn(std::string_view text, std::string& error) {
    if (text.empty()) {
        error = "invalid DSN: no data source name is set (TIMETABLE_DSN)";
        return std::nullopt;
    }
    Dsn dsn;
    std::size_t slash = text.rfind('/');
    // The slash of a unix socket path lies inside the parentheses; the database name
    // starts after the last slash that follows the closing one.
    if (slash == std::string_view::npos) {
        error = "invalid DSN: missing the slash separating the database name";
        return std::nullopt;
    }
    std::string_view head = text.substr(0, slash);
    std::string_view tail = text.substr(slash + 1);

    std::size_t at = head.rfind('@');
    std::string_view address = head;
    if (at != std::string_view::npos) {
        std::string_view credentials = head.substr(0, at);
        address = head.substr(at + 1);
        std::size_t colon = credentials.find(':');
        dsn.user = std::string(credentials.substr(0, colon));
        if (colon != std::string_view::npos) dsn.password = std::string(credentials.substr(colon + 1));
    }

    std::string_view net = address, addr;
    if (std::size_t open = address.find('('); open != std::string_view::npos) {
        if (address.back() != ')') {
            error = "invalid DSN: network address not terminated (missing closing brace)";
            return std::nullopt;
        }
        net = address.substr(0, open);
        addr = address.substr(open + 1, address.size() - open - 2);
    }
    if (net.empty() || net == "tcp") {
        dsn.protocol = Dsn::Protocol::Tcp;
        if (!parseTcpAddress(addr, dsn, error)) return std::nullopt;
    } else if (net == "unix") {
        dsn.protocol = Dsn::Protocol::Unix;
        dsn.socket = addr.empty() ? "/tmp/mysql.sock" : std::string(addr);
    } else {
        error = "invalid DSN: unknown network";
        return std::nullopt;
    }

    std::size_t question = tail.find('?');
    auto database = unescape(tail.substr(0, question));
    if (!database) {
        error = "invalid DSN: bad escape in the database name";
        return std::nullopt;
    }
    dsn.database = std::move(*database);
    if (question != std::string_view::npos && !parseParams(tail.substr(question + 1), dsn, error)) return std::nullopt;
    return dsn;
}

}  // namespace db
