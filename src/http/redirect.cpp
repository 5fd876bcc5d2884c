/*
 * Writes redirect replies, with reason phrases by status and HTML escaping as helpers. redirect
 * uses shapeOf to sort targets. A target that a URL parser would treat as absolute or reject is
 * sent unchanged. A path is resolved against the request's directory and cleaned before going into
 * Location. A GET also gets a short HTML link.
 */
#include "http/redirect.hpp"

#include "http/path.hpp"
#include "http/url.hpp"
#include "text/ascii.hpp"

namespace http {
namespace {

// What a URL parser makes of the target: whether it fails to parse at all, and
// whether it names a scheme or a host (then it is left as it is).
struct TargetShape {
    bool unparsable = false;
    bool absolute = false;
};

TargetShape shapeOf(std::string_view target) {
    TargetShape shape;
    for (unsigned char c : target) {
        // Any control character, DEL included, makes the target unparsable before anything else is
        // checked.
        if (c < 0x20 || c == 0x7F) {
            shape.unparsable = true;
            return shape;
        }
    }
    std::string_view rest = target;
    // Scans for a scheme: a letter, then letters, digits, '+', '-' or '.'. A ':' ending such a run
    // makes the target absolute, as in "mailto:x". A leading ':' makes it unparsable. Any other
    // character, such as the '/' in "a/b:c", ends the scan with no scheme.
    for (std::size_t i = 0; i < target.size(); ++i) {
        char c = target[i];
        if (ascii::isLetter(c)) continue;
        if (ascii::isDigit(c) || c == '+' || c == '-' || c == '.') {
            if (i == 0) break;
            continue;
        }
        if (c == ':') {
            if (i == 0) {
                shape.unparsable = true;
                return shape;
            }
            shape.absolute = true;
            return shape;
        }
        break;
    }
    // "//host/x" names a host and is absolute; "///x" is treated as a path.
    if (rest.starts_with("//") && !rest.starts_with("///")) {
        shape.absolute = true;
        return shape;
    }
    std::string_view pathPart = rest.substr(0, rest.find_first_of("?#"));
    // Only the part before '?' or '#' goes to decodePath; if decodePath rejects it, the target is
    // marked unparsable.
    if (!decodePath(pathPart)) shape.unparsable = true;
    return shape;
}

}  // namespace

std::string_view reasonPhrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 101: return "Switching Protocols";
        case 102: return "Processing";
        case 103: return "Early Hints";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 203: return "Non-Authoritative Information";
        case 204: return "No Content";
        case 205: return "Reset Content";
        case 206: return "Partial Content";
        case 207: return "Multi-Status";
        case 208: return "Already Reported";
        case 226: return "IM Used";
        case 300: return "Multiple Choices";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 305: return "Use Proxy";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Request Entity Too Large";
        case 414: return "Request URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Requested Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 418: return "I'm a teapot";
        case 421: return "Misdirected Request";
        case 422: return "Unprocessable Entity";
        case 423: return "Locked";
        case 424: return "Failed Dependency";
        case 425: return "Too Early";
        case 426: return "Upgrade Required";
        case 428: return "Precondition Required";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 451: return "Unavailable For Legal Reasons";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        case 506: return "Variant Also Negotiates";
        case 507: return "Insufficient Storage";
        case 508: return "Loop Detected";
        case 510: return "Not Extended";
        case 511: return "Network Authentication Required";
        // Unknown codes give an empty phrase, which leaves the link text of the redirect body
        // empty.
        default: return {};
    }
}

std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            // Quotes become numeric references so the text can sit inside a double- or
            // single-quoted attribute.
            case '"': out += "&#34;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

void redirect(ResponseWriter& w, const Request& r, std::string_view target, int status) {
    std::string url(target);
    TargetShape shape = shapeOf(target);
    if (!shape.unparsable && !shape.absolute) {
        // A path: made absolute against the request's directory, then cleaned,
        // keeping a trailing slash and the query.
        if (url.empty() || url.front() != '/') {
            std::string_view old = r.path.empty() ? std::string_view("/") : std::string_view(r.path);
            // From "/a/b", the target "c" becomes "/a/c". An empty request path counts as "/". A
            // path with no slash gives rfind npos, which wraps to 0 when one is added, so nothing
            // is prefixed.
            url.insert(0, old.substr(0, old.rfind('/') + 1));
        }
        std::string query;
        // The query is split off so that cleaning cannot touch it. From "/a/b", "../x/?q=1"
        // becomes "/a/../x/" plus "?q=1", then "/x/?q=1" once the trailing slash is restored.
        if (std::size_t q = url.find('?'); q != std::string::npos) {
            query = url.substr(q);
            url.resize(q);
        }
        const bool trailing = !url.empty() && url.back() == '/';
        url = cleanSlashPath(url);
        if (trailing && url.back() != '/') url.push_back('/');
        url += query;
    }

    // Read before Location is set: when the handler already chose a Content-Type, no HTML type or
    // body is added. HEAD gets the type so its headers match GET, but only GET gets the body.
    const bool hadType = w.hasHeader("Content-Type");
    w.setHeader("Location", hexEscapeNonASCII(url));
    if (!hadType && (r.method == "GET" || r.method == "HEAD")) {
        w.setHeader("Content-Type", "text/html; charset=utf-8");
    }
    w.writeHeader(status);
    if (!hadType && r.method == "GET") {
        std::string body = "<a href=\"";
        body += htmlEscape(url);
        body += "\">";
        body += reasonPhrase(status);
        body += "</a>.\n\n";
        w.write(body);
    }
}

}  // namespace http
