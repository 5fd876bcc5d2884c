/*
 * Builds a file reply for a Range header. parseRange turns the header into byte ranges, then the
 * whole file, one range or a multipart body is read with pread into the writer's body, and the
 * status and length headers are set last. A HEAD request gets the same headers, with
 * Content-Length computed as if the body were sent.
 */
#include "http/range_reply.hpp"

#include <unistd.h>

#include <random>

#include "http/byte_range.hpp"
#include "http/error_reply.hpp"

namespace http {
namespace {

// Appends `length` bytes of the file from `offset`; false when the file ran
// short or could not be read.
bool appendFrom(std::string& out, int fd, std::int64_t offset, std::int64_t length) {
    std::size_t at = out.size();
    // The space is made first and filled in place; on a failed or short read it is cut back, so no
    // partial bytes stay in out. pread leaves the descriptor's file offset where it was.
    out.resize(at + static_cast<std::size_t>(length));
    while (length > 0) {
        ssize_t n = ::pread(fd, out.data() + at, static_cast<std::size_t>(length), offset);
        if (n <= 0) {
            out.resize(at);
            return false;
        }
        at += static_cast<std::size_t>(n);
        offset += n;
        length -= n;
    }
    return true;
}

std::string randomBoundary() {
    thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string b(60, '0');
    // Each 64-bit draw fills 15 hex digits (60 bits), so four draws give the 60-character
    // boundary.
    for (std::size_t i = 0; i < b.size(); i += 15) {
        std::uint64_t bits = rng();
        for (std::size_t j = i; j < i + 15 && j < b.size(); ++j, bits >>= 4) b[j] = kHex[bits & 15];
    }
    return b;
}

}  // namespace

void sendRanges(ResponseWriter& w, const Request& r, std::string_view range, std::string_view contentType,
                std::int64_t size, int fd) {
    RangeParse parsed = parseRange(range, size);
    if (parsed.error == RangeError::noOverlap) {
        // Every range starts at or past the end, an empty file's "bytes=0-0" included.
        w.setHeader("Content-Range", "bytes */" + std::to_string(size));
        error(w, "invalid range: failed to overlap", 416);
        return;
    } else if (parsed.error == RangeError::invalid) {
        error(w, "invalid range", 416);
        return;
    }
    std::int64_t total = 0;
    for (const ByteRange& br : parsed.ranges) total += br.length;
    // Overlapping ranges can ask for more than the file holds. For a 100-byte file, 0-79 and 20-99
    // total 160 bytes, so the whole file goes out with 200.
    if (total > size) parsed.ranges.clear();  // more bytes than the file: send it whole

    const bool head = r.method == "HEAD";
    std::string& body = w.mutableBody();
    int status = 200;
    std::int64_t sendSize = size;
    if (parsed.ranges.size() == 1) {
        const ByteRange& br = parsed.ranges.front();
        status = 206;
        sendSize = br.length;
        w.setHeader("Content-Range", br.contentRange(size));
        if (!head) appendFrom(body, fd, br.start, br.length);
    } else if (parsed.ranges.size() > 1) {
        status = 206;
        std::string boundary = randomBoundary();
        w.setHeader("Content-Type", "multipart/byteranges; boundary=" + boundary);
        std::string parts;
        for (std::size_t i = 0; i < parsed.ranges.size(); ++i) {
            const ByteRange& br = parsed.ranges[i];
            parts += i == 0 ? "--" : "\r\n--";
            parts += boundary;
            parts += "\r\nContent-Range: ";
            parts += br.contentRange(size);
            if (!contentType.empty()) {
                parts += "\r\nContent-Type: ";
                parts += contentType;
            }
            parts += "\r\n\r\n";
            // The parts are built even for HEAD so that Content-Length matches the GET body. On a
            // read failure the remaining parts are left out, and the closing delimiter still
            // follows.
            if (!appendFrom(parts, fd, br.start, br.length)) break;
        }
        parts += "\r\n--" + boundary + "--\r\n";
        sendSize = static_cast<std::int64_t>(parts.size());
        if (!head) body += parts;
    } else if (!head) {
        appendFrom(body, fd, 0, size);
    }
    w.setHeader("Accept-Ranges", "bytes");
    if (w.header("Content-Encoding").empty()) w.setHeader("Content-Length", std::to_string(sendSize));
    w.writeHeader(status);
}

}  // namespace http
