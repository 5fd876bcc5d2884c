// libFuzzer target for what comes off the wire before a handler runs: the request
// target, the multiplexer with its redirects, the reply head, byte ranges, dates
// and sniffing. Whatever the bytes: nothing crashes, a cleaned path is rooted and
// stable, a decoded path survives re-escaping, ranges stay inside the content,
// and the reply head holds no line break a client could take for a new header.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "http/byte_range.hpp"
#include "http/http_date.hpp"
#include "http/mux.hpp"
#include "http/path.hpp"
#include "http/redirect.hpp"
#include "http/sniff.hpp"
#include "http/url.hpp"
#include "http/wire.hpp"

namespace {

const http::ServeMux& routes() {
    static const http::ServeMux mux = [] {
        http::ServeMux m;
        m.handle("/", [](http::ResponseWriter& w, const http::Request& r) { http::redirect(w, r, "/plan/", 302); });
        m.handle("/plan/", [](http::ResponseWriter& w, const http::Request&) { w.write("<html>plan</html>"); });
        m.handle("/api/logs", [](http::ResponseWriter& w, const http::Request&) { w.write("{}"); });
        // The query is taken as a redirect target, relative or not.
        m.handle("/go/", [](http::ResponseWriter& w, const http::Request& r) {
            http::redirect(w, r, r.rawQuery, 301);
        });
        return m;
    }();
    return mux;
}

void checkHead(const std::string& head) {
    // Every line ends in CRLF, and no CR or LF stands anywhere else.
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '\r' && (i + 1 >= head.size() || head[i + 1] != '\n')) std::abort();
        if (head[i] == '\n' && (i == 0 || head[i - 1] != '\r')) std::abort();
    }
    if (!head.ends_with("\r\n\r\n") || head.find("\r\n\r\n") != head.size() - 4) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::size_t cut = in.find('\n');
    std::string_view first = in.substr(0, cut);
    std::string_view rest = cut == std::string_view::npos ? std::string_view() : in.substr(cut + 1);

    std::string clean = http::cleanPath(first);
    if (clean.empty() || clean.front() != '/' || http::cleanPath(clean) != clean) std::abort();
    if (clean.find("//") != std::string::npos || clean.find("/../") != std::string::npos) std::abort();

    for (const char* method : {"GET", "HEAD", "UPDATE"}) {
        http::Request r;
        r.method = method;
        r.target = std::string(first);
        if (!http::parseTarget(r)) break;
        if (auto again = http::decodePath(http::escapePath(r.path)); !again || *again != r.path) std::abort();
        r.headers.push_back({"Range", std::string(rest)});
        http::ResponseWriter w;
        routes().serve(w, r);
        checkHead(http::formatReply(w, r, 1, true).text);
    }

    for (std::int64_t length : {0, 1, 1000}) {
        http::RangeParse parsed = http::parseRange(rest, length);
        for (const http::ByteRange& br : parsed.ranges) {
            if (br.start < 0 || br.length < 0 || br.start + br.length > length) std::abort();
        }
    }
    (void)http::parseHttpDate(rest);
    (void)http::detectContentType(in);
    return 0;
}
