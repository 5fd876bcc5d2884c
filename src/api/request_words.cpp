// Reading the method word, the path remainder and an id.
#include "api/request_words.hpp"

#include <limits>

#include "api/management.hpp"

namespace api {
namespace {

// The rejected text in double quotes, with quotes, backslashes and control bytes
// escaped so that a console line never carries raw control characters.
std::string quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : cutForLog(text)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
    out += cutMarker(text.size());
    return out;
}

ParsedId failure(std::string_view text, std::string_view reason) {
    return text::fail<std::int64_t>("strconv.ParseInt: parsing " + quoted(text) + ": " + std::string(reason));
}

}  // namespace

Verb verbOf(std::string_view method) {
    if (method == "GET") return Verb::get;
    if (method == "POST") return Verb::post;
    if (method == "PATCH" || method == "UPDATE") return Verb::update;
    return Verb::other;
}

std::string remainderOf(std::string_view path, std::string_view prefix) {
    std::string rest(path);
    if (const auto at = rest.find(prefix); at != std::string::npos) rest.erase(at, prefix.size());
    return rest;
}

ParsedId parseId(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return failure(text, "invalid syntax");
    // Accumulate as a magnitude so that the most negative value fits.
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t limit = negative ? kMaxPositive + 1 : kMaxPositive;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (const char c : digits) {
        if (c < '0' || c > '9') return failure(text, "invalid syntax");
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (overflow || magnitude > (limit - digit) / 10) {
            overflow = true;  // keep scanning: a later bad character is still a syntax error
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (overflow) return failure(text, "value out of range");
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

}  // namespace api
