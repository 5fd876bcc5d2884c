#pragma once
// The one dispatcher of the resource routes. What differs between routes (which
// handlers exist, what a method does with an empty or an id remainder, the
// refusal text, how an id is read and bounded, a sub-path) is data: a RouteShape
// per route, all of them side by side in route_shapes.hpp.
#include <cstdint>
#include <string_view>

#include "api/error_texts.hpp"
#include "api/record_handlers.hpp"
#include "http/request.hpp"
#include "http/response_writer.hpp"

namespace api {

using Handler = void (*)(http::ResponseWriter&, const http::Request&);
using IdHandler = void (*)(http::ResponseWriter&, const http::Request&, std::int64_t);
// Bounds an id that is 0 or more; writes the reply and returns false when it does not pass.
using IdCheck = bool (*)(http::ResponseWriter&, std::int64_t);

// What a route does once the method and the remainder have chosen.
enum class Step {
    empty,     // the empty reply
    refuse,    // the error reply `refusal`, the remainder unread
    fetch,     // the by-id handler that reads the remainder itself
    idFetch,   // read the id, then the by-id handler with it
    idRefuse,  // read and check the id, then the error reply `refusal`
};

struct RouteShape {
    std::string_view prefix = {};
    Handler create = nullptr;  // POST; without one POST goes the way of any other method
    Handler update = nullptr;  // "UPDATE" and "PATCH"; likewise
    Handler list = nullptr;    // GET of the bare prefix
    Step emptyOther = Step::empty;  // the bare prefix with a method other than GET
    Step idGet = Step::idFetch;     // a non-empty remainder with GET
    Step idOther = Step::idRefuse;  // a non-empty remainder with any other method
    std::string_view refusal = texts::NOT_SUPPORTED;
    Handler fetch = nullptr;      // for Step::fetch
    IdHandler fetchId = nullptr;  // for Step::idFetch; a bounded route's handler checks the bound itself
    // Reading an id: the report of a text that is no number; a negative id is
    // always refused; `check` is the bound beyond that (none: no upper bound).
    Report parseFailure = Report::console;
    IdCheck check = nullptr;
    // A remainder that holds `subPath` anywhere goes to `subPathHandler`, whatever
    // the method, before any id is read.
    std::string_view subPath = {};
    Handler subPathHandler = nullptr;
};

// Serves the request as `shape` says (the request is reported where the route is registered).
void dispatch(http::ResponseWriter& w, const http::Request& r, const RouteShape& shape);

// The id check of a checked route over the table of R, recording into `Ids` (or no state).
template <class R, CheckedIds* Ids>
bool checkIdOf(http::ResponseWriter& w, std::int64_t id) {
    return checkId<R>(w, id, Ids);
}

// A list step for a route whose list has no handler of its own.
template <class R>
void listAll(http::ResponseWriter& w, const http::Request&) {
    replyAll<R>(w);
}

}  // namespace api
