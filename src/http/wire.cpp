/*
 * Turns parsed requests and finished handler output into HTTP/1.x text. parseTarget splits the
 * request target into a decoded path and a raw query. formatReply walks the handler's headers
 * once, drops the framing headers the server sets itself, then adds Date, Content-Length,
 * Content-Type and Connection as the status, method and version require. plainReply builds the
 * server's own replies, and currentHttpDate formats the date at most once a second per thread.
 */
#include "http/wire.hpp"

#include <ctime>
#include <optional>

#include "http/header_list.hpp"
#include "http/http_date.hpp"
#include "http/redirect.hpp"
#include "http/sniff.hpp"
#include "http/url.hpp"
#include "text/ascii.hpp"

namespace http {
namespace {

// formatReply skips a header whose name is empty or holds a space, a control byte, a byte from
// 0x7F up or a colon, and does so without reporting it.
bool validName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (c <= ' ' || c >= 0x7F || c == ':') return false;
    }
    return true;
}

// The Connection value is split on commas and each token is trimmed of spaces and tabs, so
// "keep-alive, Close" counts as a request to close.
bool hasCloseToken(std::string_view value) {
    while (!value.empty()) {
        std::size_t comma = value.find(',');
        std::string_view token = value.substr(0, comma);
        while (!token.empty() && (token.front() == ' ' || token.front() == '\t')) token.remove_prefix(1);
        while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) token.remove_suffix(1);
        if (ascii::equalsIgnoreCase(token, "close")) return true;
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

void appendStatusLine(std::string& out, int minor, int status) {
    out += minor == 0 ? "HTTP/1.0 " : "HTTP/1.1 ";
    // The code is written as three digits by arithmetic, so 404 gives '4', '0', '4'.
    char code[4] = {static_cast<char>('0' + status / 100 % 10), static_cast<char>('0' + status / 10 % 10),
                    static_cast<char>('0' + status % 10), ' '};
    out.append(code, 4);
    std::string_view reason = reasonPhrase(status);
    if (reason.empty()) {
        out += "status code ";
        out += std::to_string(status);
    } else {
        out += reason;
    }
    out += "\r\n";
}

void appendHeader(std::string& out, std::string_view name, std::string_view value) {
    out += name;
    out += ": ";
    std::size_t at = out.size();
    out += value;
    // Only the value, from `at` on, is scanned, so a CR or LF in it cannot start a new header
    // line.
    for (std::size_t i = at; i < out.size(); ++i) {
        if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
    }
    out += "\r\n";
}

}  // namespace

bool parseTarget(Request& r) {
    std::string_view t = r.target;
    for (unsigned char c : t) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    r.rawQuery.clear();
    if (t == "*") {
        r.path = "*";
        return true;
    }
    if (t.empty()) return false;
    if (t.front() != '/') {
        // Absolute form: scheme ":" ["//" authority] path.
        std::size_t i = 0;
        if (!ascii::isLetter(t[0])) return false;
        while (i < t.size() && (ascii::isLetterOrDigit(t[i]) || t[i] == '+' || t[i] == '-' || t[i] == '.')) {
            ++i;
        }
        if (i >= t.size() || t[i] != ':') return false;
        t.remove_prefix(i + 1);
        if (t.starts_with("//")) {
            std::size_t end = t.find_first_of("/?", 2);
            t.remove_prefix(end == std::string_view::npos ? t.size() : end);
        } else if (!t.empty() && t.front() != '/') {
            // Without "//" or a leading '/', the rest up to the query is dropped too: for
            // "urn:x?y" only "?y" is kept.
            t = t.substr(t.find('?') == std::string_view::npos ? t.size() : t.find('?'));
        }
    }
    std::size_t q = t.find('?');
    if (q != std::string_view::npos) r.rawQuery.assign(t.substr(q + 1));
    // With no '?', q is npos and substr takes the whole rest. "/a%20b?x=1" gives the path "/a b"
    // and the raw query "x=1".
    std::optional<std::string> path = decodePath(t.substr(0, q));
    if (!path) return false;
    r.path = std::move(*path);
    return true;
}

std::string_view currentHttpDate() {
    // Each thread has its own cache, so no lock is taken. The returned view points into that
    // thread's string and holds only until the same thread calls again in a later second.
    thread_local std::time_t cachedSecond = -1;
    thread_local std::string cached;
    std::time_t now = std::time(nullptr);
    if (now != cachedSecond) {
        cached = formatHttpDate(now);
        cachedSecond = now;
    }
    return cached;
}

ReplyHead formatReply(const ResponseWriter& w, const Request& r, int minor, bool keepAlive) {
    ReplyHead head;
    const int status = w.status();
    // 1xx, 204 and 304 replies never get a Content-Length or Content-Type added. HEAD may state a
    // length but never sends a body.
    const bool bodyAllowed = !(status >= 100 && status < 200) && status != 204 && status != 304;
    const bool isHead = r.method == "HEAD";
    head.sendBody = bodyAllowed && !isHead;

    std::string& out = head.text;
    out.reserve(256 + w.headers().size() * 48);
    appendStatusLine(out, minor, status);

    bool handlerSaidClose = false;
    bool hasDate = false;
    bool hasType = false;
    std::string_view handlerLength;
    for (const Header& h : w.headers()) {
        if (!validName(h.name)) continue;
        // The handler's Content-Length is never copied through: it is kept only for a HEAD reply,
        // and otherwise the length comes from the body. If there are several, the last one is
        // used.
        if (sameHeaderName(h.name, "Content-Length")) {
            handlerLength = h.value;
            continue;
        }
        if (sameHeaderName(h.name, "Transfer-Encoding")) continue;
        // A handler's Content-Type stops the sniffing below; a 304 keeps none.
        if (sameHeaderName(h.name, "Content-Type")) {
            if (status == 304) continue;
            hasType = true;
        }
        if (sameHeaderName(h.name, "Date")) hasDate = true;
        if (sameHeaderName(h.name, "Connection")) {
            // Only a request to close is the handler's to make.
            if (!hasCloseToken(h.value)) continue;
            keepAlive = false;
            handlerSaidClose = true;
        }
        appendHeader(out, h.name, h.value);
    }
    if (!hasDate) appendHeader(out, "Date", currentHttpDate());
    if (bodyAllowed) {
        // A HEAD reply states the GET's length: the one the handler announced, else
        // the body it wrote anyway. A handler that wrote nothing for HEAD (a
        // redirect, a corrective reply) leaves the length unknown, so none is sent.
        if (!isHead) appendHeader(out, "Content-Length", std::to_string(w.body().size()));
        else if (!handlerLength.empty()) appendHeader(out, "Content-Length", handlerLength);
        else if (!w.body().empty()) appendHeader(out, "Content-Length", std::to_string(w.body().size()));
        if (!hasType && !w.body().empty()) appendHeader(out, "Content-Type", detectContentType(w.body()));
    }
    // HTTP/1.1 stays open by default, so only a close is stated, and not twice when the handler's
    // header already said so. HTTP/1.0 closes by default, so only keep-alive is stated.
    if (!keepAlive && minor >= 1 && !handlerSaidClose) appendHeader(out, "Connection", "close");
    if (keepAlive && minor == 0) appendHeader(out, "Connection", "keep-alive");
    out += "\r\n";
    head.keepAlive = keepAlive;
    return head;
}

// For plainReply(503, "Retry-After: 5\r\n") the body is "503 " plus the reason phrase, and
// Content-Length is that body's size. extraHeaders are inserted as given, so they must end with
// CRLF. The status line is always HTTP/1.1.
std::string plainReply(int status, std::string_view extraHeaders) {
    std::string body = std::to_string(status);
    body += ' ';
    body += reasonPhrase(status);
    std::string out = "HTTP/1.1 ";
    out += body;
    out += "\r\nContent-Type: text/plain; charset=utf-8\r\n";
    out += extraHeaders;
    out += "Content-Length: ";
    out += std::to_string(body.size());
    out += "\r\nConnection: close\r\n\r\n";
    out += body;
    return out;
}

}  // namespace http
