// Serving a request from its pattern's rows: choose the row, run its entry and handler, deliver.
#include "api/route.hpp"

#include <vector>

#include "api/management.hpp"
#include "api/request_words.hpp"

namespace api {

// Comparison is exact and case-sensitive: "get" or "Get" yields OTHER, so only rows whose methods
// include OTHER take them.
unsigned methodClass(std::string_view method) {
    if (method == "GET") return methods::GET;
    if (method == "HEAD") return methods::HEAD;
    if (method == "POST") return methods::POST;
    if (method == "PATCH") return methods::PATCH;
    if (method == "UPDATE") return methods::UPDATE;
    if (method == "PUT") return methods::PUT;
    return methods::OTHER;
}

bool RemainderTest::passes(std::string_view remainder) const {
    switch (kind) {
        case Kind::ANY:
            return true;
        case Kind::EMPTY:
            return remainder.empty();
        case Kind::NOT_EMPTY:
            return !remainder.empty();
        case Kind::HOLDS:
            return remainder.find(text) != std::string_view::npos;
        case Kind::STARTS_WITH:
            return remainder.starts_with(text);
        case Kind::ENDS_WITH:
            return remainder.ends_with(text);
    }
    return false;
}

const Route* chooseRoute(std::span<const Route> rows, std::string_view method, std::string_view remainder) {
    const unsigned cls = methodClass(method);
    for (const Route& row : rows) {
        // Table order decides: a GET of "/api/teacher/5/availability" takes the availability row,
        // not the later SOME_REST fetch row, because it is tried first.
        if ((row.methods & cls) != 0 && row.remainder.passes(remainder)) return &row;
    }
    return nullptr;
}

Access accessOf(std::span<const Route> rows, std::string_view pattern, std::string_view method,
                std::string_view path) {
    // An absent pattern leaves first at rows.size(), so the subspan is empty, chooseRoute returns
    // null and the result is READ.
    std::size_t first = 0;
    while (first < rows.size() && rows[first].pattern != pattern) ++first;
    std::size_t end = first;
    while (end < rows.size() && rows[end].pattern == pattern) ++end;
    // This finds the same rows serve uses only while each pattern's rows stand together, as
    // registerRoutes also requires.
    const Route* row = chooseRoute(rows.subspan(first, end - first), method, remainderOf(path, pattern));
    return row ? row->access : Access::READ;
}

namespace {

void enter(http::ResponseWriter& w, const http::Request& r, Entry entry) {
    // SILENT rows neither report the request nor set a Content-Type.
    if (entry == Entry::SILENT) return;
    showAPIRequest(r);
    if (entry == Entry::REPORTED_JSON) setJSONContentType(w);
}

// Serves one pattern from its rows. A request no row takes gets the first row's
// entry and the empty reply (the table covers every method, so it never happens).
void serve(http::ResponseWriter& w, const http::Request& r, std::span<const Route> rows, Repository& repository) {
    // Every row of the span shares one pattern, so the front row's pattern gives the remainder for
    // all of them.
    Call call{r, repository, remainderOf(r.path, rows.front().pattern)};
    const Route* row = chooseRoute(rows, r.method, call.remainder);
    // The entry runs before the handler, so the report and Content-Type come before whatever
    // deliver writes; with no row the first row's entry still runs.
    enter(w, r, (row ? *row : rows.front()).entry);
    if (row == nullptr) return;
    deliver(w, r, row->handler(call));
}

}  // namespace

void registerRoutes(http::ServeMux& mux, std::span<const Route> rows, Repository& repository) {
    std::size_t first = 0;
    while (first < rows.size()) {
        // A pattern's rows stand together in the table.
        std::size_t end = first + 1;
        while (end < rows.size() && rows[end].pattern == rows[first].pattern) ++end;
        // own views into rows, so the table must outlive the multiplexer; the lambda copies the
        // span, not the rows, and holds repository by reference.
        const auto own = rows.subspan(first, end - first);
        mux.handle(std::string(own.front().pattern),
                   [own, &repository](http::ResponseWriter& w, const http::Request& r) { serve(w, r, own, repository); });
        first = end;
    }
}

}  // namespace api
