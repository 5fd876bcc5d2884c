/*
 * Decides, before content is sent, whether the request's preconditions end it with 412 or 304, and
 * whether its Range header still applies. Each condition is none when its header is absent or
 * unusable, and yes or no otherwise. If-Unmodified-Since counts only when If-Match gave none, and
 * If-Modified-Since only when If-None-Match gave none. The ETag is read from the reply's headers,
 * so it must be set before checkPreconditions runs.
 */
#include "http/conditional.hpp"

#include <optional>

#include "http/http_date.hpp"

namespace http {
namespace {

enum class Cond { none, yes, no };

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// The first entity tag of `s` ("xyz" or W/"xyz") and what follows it;
// an empty tag when `s` does not start with one.
std::pair<std::string_view, std::string_view> scanETag(std::string_view s) {
    s = trimLeft(s);
    std::size_t start = s.starts_with("W/") ? 2 : 0;
    // A tag needs at least its two quotes, so a lone quote or a bare W/ is not one.
    if (s.size() - start < 2 || s[start] != '"') return {};
    for (std::size_t i = start + 1; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"') return {s.substr(0, i + 1), s.substr(i + 1)};
        // Only characters allowed inside a tag are accepted; anything else, including a space,
        // ends the scan with no tag.
        if (!(c == 0x21 || (c >= 0x23 && c <= 0x7E) || c >= 0x80)) return {};
    }
    return {};
}

bool strongMatch(std::string_view a, std::string_view b) {
    // A weak tag never matches strongly, because it starts with W/ rather than a quote.
    return a == b && !a.empty() && a.front() == '"';
}

bool weakMatch(std::string_view a, std::string_view b) {
    if (a.starts_with("W/")) a.remove_prefix(2);
    if (b.starts_with("W/")) b.remove_prefix(2);
    // The W/ prefix is dropped on both sides, so W/"a" matches "a".
    return a == b;
}

bool isGetOrHead(const Request& r) { return r.method == "GET" || r.method == "HEAD"; }

// Walks a list of entity tags; `onTag` returns true to stop with `hit`.
template <typename OnTag>
Cond walkTags(std::string_view list, Cond hit, Cond miss, OnTag onTag) {
    while (true) {
        list = trimLeft(list);
        if (list.empty()) break;
        if (list.front() == ',') {
            list.remove_prefix(1);
            continue;
        }
        // A '*' counts as a hit without any comparison.
        if (list.front() == '*') return hit;
        auto [tag, rest] = scanETag(list);
        // Unparsable text stops the walk; the tags already passed did not match, so the result is
        // a miss.
        if (tag.empty()) break;
        if (onTag(tag)) return hit;
        list = rest;
    }
    return miss;
}

Cond ifMatch(const ResponseWriter& w, const Request& r) {
    std::string_view im = r.header("If-Match");
    if (im.empty()) return Cond::none;
    std::string_view etag = w.header("ETag");
    return walkTags(im, Cond::yes, Cond::no, [&](std::string_view tag) { return strongMatch(tag, etag); });
}

Cond ifNoneMatch(const ResponseWriter& w, const Request& r) {
    std::string_view inm = r.header("If-None-Match");
    if (inm.empty()) return Cond::none;
    std::string_view etag = w.header("ETag");
    return walkTags(inm, Cond::no, Cond::yes, [&](std::string_view tag) { return weakMatch(tag, etag); });
}

Cond ifUnmodifiedSince(const Request& r, std::time_t modtime) {
    std::string_view ius = r.header("If-Unmodified-Since");
    if (ius.empty() || modtime <= 0) return Cond::none;
    std::optional<std::time_t> t = parseHttpDate(ius);
    if (!t) return Cond::none;
    // The resource passes if it is no newer than the client's date, compared in whole seconds.
    return modtime <= *t ? Cond::yes : Cond::no;
}

Cond ifModifiedSince(const Request& r, std::time_t modtime) {
    if (!isGetOrHead(r)) return Cond::none;
    std::string_view ims = r.header("If-Modified-Since");
    if (ims.empty() || modtime <= 0) return Cond::none;
    std::optional<std::time_t> t = parseHttpDate(ims);
    if (!t) return Cond::none;
    return modtime <= *t ? Cond::no : Cond::yes;
}

Cond ifRange(const ResponseWriter& w, const Request& r, std::time_t modtime) {
    if (!isGetOrHead(r)) return Cond::none;
    std::string_view ir = r.header("If-Range");
    if (ir.empty()) return Cond::none;
    if (auto [tag, rest] = scanETag(ir); !tag.empty()) {
        return strongMatch(tag, w.header("ETag")) ? Cond::yes : Cond::no;
    }
    // When the modification time is unknown, a date cannot match, so the range is dropped.
    if (modtime == 0) return Cond::no;
    std::optional<std::time_t> t = parseHttpDate(ir);
    return t && *t == modtime ? Cond::yes : Cond::no;
}

}  // namespace

void writeNotModified(ResponseWriter& w) {
    w.delHeader("Content-Type");
    w.delHeader("Content-Length");
    w.delHeader("Content-Encoding");
    // Last-Modified is kept only when there is no ETag.
    if (!w.header("ETag").empty()) w.delHeader("Last-Modified");
    w.writeHeader(304);
}

bool notModifiedSince(const Request& r, std::time_t modtime) {
    return ifModifiedSince(r, modtime) == Cond::no;
}

PreconditionResult checkPreconditions(ResponseWriter& w, const Request& r, std::time_t modtime) {
    Cond c = ifMatch(w, r);
    if (c == Cond::none) c = ifUnmodifiedSince(r, modtime);
    if (c == Cond::no) {
        w.writeHeader(412);
        return {true, {}};
    }
    switch (ifNoneMatch(w, r)) {
        case Cond::no:
            // A matching If-None-Match on GET or HEAD means the client's copy is current; on any
            // other method the request fails instead.
            if (isGetOrHead(r)) writeNotModified(w);
            else w.writeHeader(412);
            return {true, {}};
        case Cond::none:
            if (ifModifiedSince(r, modtime) == Cond::no) {
                writeNotModified(w);
                return {true, {}};
            }
            break;
        case Cond::yes:
            break;
    }
    std::string range(r.header("Range"));
    // A failed If-Range means the client's partial copy is stale, so the whole content is sent
    // instead of ranges.
    if (!range.empty() && ifRange(w, r, modtime) == Cond::no) range.clear();
    return {false, std::move(range)};
}

}  // namespace http
