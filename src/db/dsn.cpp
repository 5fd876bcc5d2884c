/*
 * Parses a data source name into a Dsn, starting from the Dsn defaults. parseDsn splits the text
 * at its last slash into a head (credentials and network address) and a tail (database name and
 * parameters). The head is cut at its last "@", and the network name is split from the
 * parenthesised address. parseTcpAddress and parseParams write straight into the same Dsn and
 * report failure as a reason text, which parseDsn rewraps with invalid().
 */
#include "db/dsn.hpp"

#include <charconv>

#include "text/ascii.hpp"

namespace db {
namespace {

// A part of the text read into the Dsn, or why it cannot be.
using Parsed = text::Result<void>;

// The failed parse (Dsn is an aggregate, so the error is named explicitly).
text::Result<Dsn> invalid(std::string reason) { return text::fail<Dsn>(std::move(reason)); }

// Percent-decoding of a parameter value or the database name ("+" stays itself).
std::optional<std::string> unescape(std::string_view s) {
    // Returns nullopt on a malformed escape, so callers can tell a bad escape apart from an empty
    // result.
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // A "%" needs two more characters: in "ab%4", i = 2 and 2 + 2 >= 4, so the text is
        // refused.
        if (i + 2 >= s.size()) return std::nullopt;
        const auto hi = ascii::hexDigitValue(s[i + 1]);
        const auto lo = ascii::hexDigitValue(s[i + 2]);
        if (!hi || !lo) return std::nullopt;
        // Two hex digits give one byte, e.g. "%2F" gives 2 * 16 + 15 = 47, which is "/".
        out += static_cast<char>(*hi * 16 + *lo);
        i += 2;
    }
    return out;
}

// An empty address keeps the default host and port. "[::1]:3307" gives host "::1" and port 3307,
// "db:3307" splits at its last colon, and "db" sets only the host.
Parsed parseTcpAddress(std::string_view addr, Dsn& dsn) {
    std::string_view host = addr, port;
    if (!addr.empty() && addr.front() == '[') {  // [IPv6]:port
        std::size_t close = addr.find(']');
        if (close == std::string_view::npos) {
            return "invalid DSN: bad IPv6 address";
        }
        host = addr.substr(1, close - 1);
        std::string_view rest = addr.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                return "invalid DSN: bad network address";
            }
            port = rest.substr(1);
        }
    } else if (std::size_t colon = addr.rfind(':'); colon != std::string_view::npos) {
        host = addr.substr(0, colon);
        port = addr.substr(colon + 1);
    }
    // An empty host part, as in ":3307", keeps the default host. An empty port, as in "db:", keeps
    // the default port.
    if (!host.empty()) dsn.host = std::string(host);
    if (!port.empty()) {
        unsigned value = 0;
        auto r = std::from_chars(port.data(), port.data() + port.size(), value);
        // Rejects a port with trailing characters, one that overflows unsigned, 0, and anything
        // above 65535.
        if (r.ec != std::errc() || r.ptr != port.data() + port.size() || value == 0 || value > 65535) {
            return "invalid DSN: bad port number";
        }
        dsn.port = value;
    }
    return {};
}

// Pairs are split at "&", and empty pairs such as the one in "a=1&&b=2" are skipped. Only values
// are unescaped, not names. Unknown names are ignored, but they must still have a "=" and valid
// escapes.
Parsed parseParams(std::string_view params, Dsn& dsn) {
    while (!params.empty()) {
        std::size_t amp = params.find('&');
        std::string_view pair = params.substr(0, amp);
        params = amp == std::string_view::npos ? std::string_view() : params.substr(amp + 1);
        if (pair.empty()) continue;
        std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            return "invalid DSN: a parameter has no value";
        }
        std::string_view name = pair.substr(0, eq);
        auto value = unescape(pair.substr(eq + 1));
        if (!value) {
            return "invalid DSN: bad escape in a parameter value";
        }
        if (name == "charset") {
            // A list such as "utf8mb4,utf8": the first is the one asked for.
            std::string first = value->substr(0, value->find(','));
            // A list that starts with a comma, such as ",utf8", leaves nothing to ask for.
            if (first.empty()) {
                return "invalid DSN: empty charset";
            }
            dsn.charset = first;
        }
        // parseTime, loc and the rest concern columns this service does not have.
    }
    return {};
}

}  // namespace

text::Result<Dsn> parseDsn(std::string_view text) {
    if (text.empty()) {
        return invalid("invalid DSN: no data source name is set (TIMETABLE_DSN)");
    }
    Dsn dsn;
    std::size_t slash = text.rfind('/');
    // The slash of a unix socket path lies inside the parentheses; the database name
    // starts after the last slash that follows the closing one.
    if (slash == std::string_view::npos) {
        return invalid("invalid DSN: missing the slash separating the database name");
    }
    std::string_view head = text.substr(0, slash);
    std::string_view tail = text.substr(slash + 1);

    // The credentials end at the last "@" before the database slash. "u:p:q@" gives user "u" and
    // password "p:q". Without "@", both stay empty.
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
        // Because "(" was found, address is not empty and back() is valid. "tcp(a)b" is refused
        // here.
        if (address.back() != ')') {
            return invalid("invalid DSN: network address not terminated (missing closing brace)");
        }
        net = address.substr(0, open);
        // Takes the text between the parentheses: for "tcp(db:3306)", open = 3 and the length is
        // 12 - 3 - 2 = 7, which gives "db:3306".
        addr = address.substr(open + 1, address.size() - open - 2);
    }
    // No network name, as in "/db" or "(db)/x", means TCP.
    if (net.empty() || net == "tcp") {
        dsn.protocol = Dsn::Protocol::Tcp;
        if (auto parsed = parseTcpAddress(addr, dsn); !parsed) return invalid(parsed.error());
    } else if (net == "unix") {
        dsn.protocol = Dsn::Protocol::Unix;
        dsn.socket = addr.empty() ? "/tmp/mysql.sock" : std::string(addr);
    } else {
        return invalid("invalid DSN: unknown network");
    }

    std::size_t question = tail.find('?');
    // The name runs up to the first "?", and an empty name is accepted.
    auto database = unescape(tail.substr(0, question));
    if (!database) {
        return invalid("invalid DSN: bad escape in the database name");
    }
    dsn.database = std::move(*database);
    if (question != std::string_view::npos) {
        if (auto parsed = parseParams(tail.substr(question + 1), dsn); !parsed) return invalid(parsed.error());
    }
    return dsn;
}

}  // namespace db
