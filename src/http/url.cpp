/*
 * Converts paths between percent-encoded text and decoded bytes, one byte at a time and with no
 * knowledge of UTF-8. decodePath undoes escapes once, escapePath and hexEscapeNonASCII add them
 * back from the shared kHex table, and urlFromPath builds on escapePath.
 */
#include "http/url.hpp"

#include "text/ascii.hpp"

namespace http {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// '?', '#', '%' and space are not in this set, so escapePath always escapes them.
bool keptInPath(unsigned char c) {
    if (ascii::isLetterOrDigit(static_cast<char>(c))) return true;
    switch (c) {
        case '-': case '_': case '.': case '~':
        case '$': case '&': case '+': case ',': case '/': case ':': case ';': case '=': case '@':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<std::string> decodePath(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            out.push_back(raw[i]);
            continue;
        }
        // Both hex digits must exist: "%4" at the end fails, while "%41" gives 'A'. "%2F" becomes
        // a plain '/'.
        if (i + 2 >= raw.size()) return std::nullopt;
        const auto hi = ascii::hexDigitValue(raw[i + 1]);
        const auto lo = ascii::hexDigitValue(raw[i + 2]);
        if (!hi || !lo) return std::nullopt;
        out.push_back(static_cast<char>(*hi * 16 + *lo));
        i += 2;
    }
    return out;
}

std::string escapePath(std::string_view path) {
    std::string out;
    out.reserve(path.size() + 8);
    for (unsigned char c : path) {
        if (keptInPath(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High nibble first, in upper case: a space (0x20) becomes "%20".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string urlFromPath(std::string_view path, std::string_view rawQuery) {
    std::string out;
    std::string_view firstSegment = path.substr(0, path.find('/'));
    // Only a colon before the first '/' can be read as a scheme: "a:b/c" becomes "./a:b/c", while
    // "/a:b" gets no prefix.
    if (firstSegment.find(':') != std::string_view::npos) out = "./";
    out += escapePath(path);
    if (!rawQuery.empty()) {
        out.push_back('?');
        out.append(rawQuery);
    }
    return out;
}

std::string hexEscapeNonASCII(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (c >= 0x80) {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

}  // namespace http
