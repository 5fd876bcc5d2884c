/*
 * Turns a Range header into byte ranges clipped to a content of known size. Each comma-separated
 * spec is trimmed and parsed as first-last, first- or -suffix. One malformed spec rejects the
 * whole header. Specs that start at or past the end are only noted, and they give noOverlap when
 * no other range is left.
 */
#include "http/byte_range.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace http {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A decimal number with an optional sign; nothing on anything else or overflow.
std::optional<std::int64_t> parseInt(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::int64_t out = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Trailing characters make the number malformed, so "12x" gives nothing, and from_chars
    // rejects values beyond int64.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return out;
}

}  // namespace

std::string ByteRange::contentRange(std::int64_t size) const {
    // The end is inclusive, so start 0 with length 100 prints as 0-99.
    return "bytes " + std::to_string(start) + "-" + std::to_string(start + length - 1) + "/" +
           std::to_string(size);
}

RangeParse parseRange(std::string_view header, std::int64_t size) {
    RangeParse result;
    if (header.empty()) return result;
    constexpr std::string_view kUnit = "bytes=";
    if (!header.starts_with(kUnit)) {
        result.error = RangeError::invalid;
        return result;
    }
    std::string_view list = header.substr(kUnit.size());
    bool noOverlap = false;
    while (true) {
        std::size_t comma = list.find(',');
        std::string_view spec = trim(list.substr(0, comma));
        // Empty elements, as in "bytes=0-1,,5-9", are skipped.
        if (!spec.empty()) {
            std::size_t dash = spec.find('-');
            if (dash == std::string_view::npos) return {{}, RangeError::invalid};
            std::string_view first = trim(spec.substr(0, dash));
            std::string_view last = trim(spec.substr(dash + 1));
            ByteRange r;
            if (first.empty()) {
                // "-N": the last N bytes.
                const auto suffix = last.empty() || last.front() == '-' ? std::nullopt : parseInt(last);
                if (!suffix || *suffix < 0) return {{}, RangeError::invalid};
                // A suffix longer than the content means all of it: size 300 with "-500" gives
                // start 0 and length 300.
                const std::int64_t n = std::min(*suffix, size);
                r.start = size - n;
                r.length = size - r.start;
                result.ranges.push_back(r);
            } else {
                const auto from = parseInt(first);
                if (!from || *from < 0) return {{}, RangeError::invalid};
                if (*from >= size) {
                    noOverlap = true;
                } else {
                    r.start = *from;
                    if (last.empty()) {
                        r.length = size - r.start;
                    } else {
                        const auto to = parseInt(last);
                        if (!to || r.start > *to) return {{}, RangeError::invalid};
                        // The end is clipped to the last byte: size 1000 with "900-1999" gives
                        // start 900 and length 999 - 900 + 1 = 100.
                        r.length = std::min(*to, size - 1) - r.start + 1;
                    }
                    result.ranges.push_back(r);
                }
            }
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    if (noOverlap && result.ranges.empty()) result.error = RangeError::noOverlap;
    return result;
}

}  // namespace http
