/*
 * Builds a handler's buffered reply. Headers sit in order in a vector, names compared without
 * regard to case, and new names are stored in canonical spelling. The status stays 0 until
 * writeHeader or the first write sets it. setHeader updates the first match in place and drops
 * later duplicates, while addHeader appends.
 */
#include "http/response_writer.hpp"

#include "http/header_list.hpp"
#include "text/ascii.hpp"

namespace http {
namespace {

bool isTokenChar(unsigned char c) {
    // Bytes at or above 0x80, controls, space and DEL are not token bytes; the switch rejects the
    // separators.
    if (c >= 0x80 || c <= ' ' || c == 0x7F) return false;
    switch (c) {
        case '(': case ')': case ',': case '/': case ':': case ';': case '<': case '=':
        case '>': case '?': case '@': case '[': case '\\': case ']': case '{': case '}':
        case '"':
            return false;
        default:
            return true;
    }
}

// Header names go out in their usual spelling ("content-type" -> "Content-Type"),
// as clients and tests expect; a name with a byte that is not a token byte is
// left as given.
std::string canonicalName(std::string_view name) {
    std::string out(name);
    for (unsigned char c : out) {
        if (!isTokenChar(c)) return out;
    }
    bool upper = true;
    for (char& c : out) {
        c = upper ? ascii::toUpper(c) : ascii::toLower(c);
        // Each letter after a hyphen is upper-cased: "x-request-id" becomes "X-Request-Id".
        upper = c == '-';
    }
    return out;
}

}  // namespace

void ResponseWriter::setHeader(std::string_view name, std::string value) {
    for (auto it = headers_.begin(); it != headers_.end(); ++it) {
        if (sameHeaderName(it->name, name)) {
            // The matched entry keeps its stored spelling; only its value changes.
            it->value = std::move(value);
            // Later duplicates go: the header now has exactly one value.
            for (auto rest = it + 1; rest != headers_.end();) {
                if (sameHeaderName(rest->name, name)) rest = headers_.erase(rest);
                else ++rest;
            }
            return;
        }
    }
    headers_.push_back({canonicalName(name), std::move(value)});
}

void ResponseWriter::addHeader(std::string_view name, std::string value) {
    headers_.push_back({canonicalName(name), std::move(value)});
}

void ResponseWriter::delHeader(std::string_view name) {
    std::erase_if(headers_, [&](const Header& h) { return sameHeaderName(h.name, name); });
}

std::string_view ResponseWriter::header(std::string_view name) const { return headerValue(headers_, name); }

bool ResponseWriter::hasHeader(std::string_view name) const { return findHeader(headers_, name) != nullptr; }

void ResponseWriter::writeHeader(int status) {
    // A later call, or a write that already set 200, leaves the status unchanged.
    if (status_ == 0) status_ = status;
}

void ResponseWriter::write(std::string_view data) {
    if (status_ == 0) status_ = 200;
    body_.append(data);
}

void ResponseWriter::write(std::string&& data) {
    // An empty body takes over the string's buffer; otherwise the text is copied in through the
    // view overload.
    if (body_.empty()) {
        if (status_ == 0) status_ = 200;
        body_ = std::move(data);
        return;
    }
    write(std::string_view(data));
}

}  // namespace http
