#pragma once
// The shape of a row of the API's route table (route_table.cpp) and how a request
// is served from it. The multiplexer picks the pattern; among the pattern's rows,
// in table order, the first whose methods hold the request's method and whose
// remainder test passes serves the request: its entry (report, content type) runs,
// then its handler, then deliver() writes what the handler returned.
#include <span>
#include <string_view>

#include "api/call.hpp"
#include "http/mux.hpp"

namespace api {

// Method classes; a row's `methods` is a set of them. Methods are compared
// exactly: "get" is OTHER. "UPDATE" is this system's own word for "PATCH".
namespace methods {
inline constexpr unsigned GET = 1;
inline constexpr unsigned HEAD = 2;
inline constexpr unsigned POST = 4;
inline constexpr unsigned PATCH = 8;
inline constexpr unsigned UPDATE = 16;
inline constexpr unsigned PUT = 64;
inline constexpr unsigned OTHER = 32;  // every other method word
inline constexpr unsigned UPDATES = PATCH | UPDATE;
inline constexpr unsigned ANY = GET | HEAD | POST | PATCH | UPDATE | PUT | OTHER;
}  // namespace methods

// The class of a request's method.
unsigned methodClass(std::string_view method);

// What a row does before its handler runs.
enum class Entry {
    REPORTED_JSON,  // the request reported (console and API log), Content-Type JSON
    REPORTED,       // reported; the reply names its type, or the server sniffs it
    SILENT,         // not reported; the type sniffed
};

// The access a row needs. The installation's access rule (access.hpp) asks a
// token of WRITE rows under `writes` and of every row under `all`; ADMIN rows
// (the audit trail, undo) need an admin token under either.
enum class Access { READ, WRITE, ADMIN };

// A test of the remainder that a row asks for besides its methods.
struct RemainderTest {
    enum class Kind { ANY, EMPTY, NOT_EMPTY, HOLDS, STARTS_WITH, ENDS_WITH } kind = Kind::ANY;
    std::string_view text = {};
    bool passes(std::string_view remainder) const;
};
inline constexpr RemainderTest ANY_REST{};
inline constexpr RemainderTest EMPTY_REST{RemainderTest::Kind::EMPTY};
inline constexpr RemainderTest SOME_REST{RemainderTest::Kind::NOT_EMPTY};
constexpr RemainderTest holds(std::string_view text) { return {RemainderTest::Kind::HOLDS, text}; }
constexpr RemainderTest startsWith(std::string_view text) { return {RemainderTest::Kind::STARTS_WITH, text}; }
constexpr RemainderTest endsWith(std::string_view text) { return {RemainderTest::Kind::ENDS_WITH, text}; }

struct Route {
    std::string_view pattern;  // a multiplexer pattern: "/x/" a subtree, "/x" exact
    unsigned methods;
    RemainderTest remainder;
    Entry entry;
    Access access;
    RouteHandler handler;
};

// The API's rows (route_table.cpp).
std::span<const Route> apiRoutes();

// The row of `rows` (one pattern's rows, in order) that serves a request; null when none.
const Route* chooseRoute(std::span<const Route> rows, std::string_view method, std::string_view remainder);

// The access of the row of `rows` that serves a request for `path` with `method`
// when the multiplexer gives it to `pattern`; READ when no row does.
Access accessOf(std::span<const Route> rows, std::string_view pattern, std::string_view method,
                std::string_view path);

// Registers every pattern of `rows` on `mux`, each served from its rows with `repository`.
void registerRoutes(http::ServeMux& mux, std::span<const Route> rows, Repository& repository);

}  // namespace api
