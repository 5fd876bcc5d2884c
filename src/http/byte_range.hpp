#pragma once
// The Range request header ("bytes=0-99,200-", "bytes=-500") against a size.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace http {

struct ByteRange {
    std::int64_t start = 0;
    std::int64_t length = 0;

    // "bytes START-END/SIZE"
    std::string contentRange(std::int64_t size) const;
};

enum class RangeError { none, invalid, noOverlap };

struct RangeParse {
    std::vector<ByteRange> ranges;  // empty: serve the whole content
    RangeError error = RangeError::none;
};

// An empty header gives no ranges. Ranges that start past the end are dropped;
// when nothing is left of a non-empty list, the error is noOverlap.
RangeParse parseRange(std::string_view header, std::int64_t size);

}  // namespace http
