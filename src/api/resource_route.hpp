#pragma once
// The one builder of the resource routes. Each resource's own file says in a
// ResourceRoute what its route does: which writes it has, how it reads and
// bounds an id, what a missing row answers, what other methods get.
// serveResource does it, the same way for every resource:
//
//   POST with a create, "UPDATE"/"PATCH" with an update  the write, whatever the path
//   GET of the bare prefix                               every row
//   a remainder holding `subPath`                        the sub-path's handler
//   GET of any other remainder                           read the id, the row with it
//   any other method                                     `emptyOther` / `idOther`
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/error_texts.hpp"
#include "api/id_check.hpp"
#include "api/record_handlers.hpp"
#include "api/reply.hpp"
#include "api/request_words.hpp"
#include "settings/settings.hpp"

namespace api {

// What a request that is neither a write nor a GET gets.
enum class Otherwise {
    empty,     // the empty reply
    refuse,    // the route's refusal text, the remainder unread
    idRefuse,  // the id read (and bounded) first, then the refusal text
};

// How a route reads the id in its remainder.
struct IdRule {
    Report parseFailure = Report::console;  // the report of a text that is no number
    bool negativePasses = false;            // otherwise a negative id is refused
    bool bounded = false;                   // refused beyond the table's largest id + 1
};

// A remainder that is no number, or a negative one, gets the bad-id reply alone.
inline constexpr IdRule QUIET_ID{.parseFailure = Report::none};

template <class R>
struct ResourceRoute {
    std::string_view prefix;
    const WriteShape* create = nullptr;   // without one, POST is served like any other method
    const WriteShape* update = nullptr;   // likewise for "UPDATE" and "PATCH"
    void (*created)(const R&) = nullptr;  // sees each created row with the id it got
    IdRule id = {};
    std::string_view missing = {};  // the error reply for an id no row has; empty: the all-zero record
    Otherwise emptyOther = Otherwise::empty;
    Otherwise idOther = Otherwise::idRefuse;
    std::string_view refusal = texts::NOT_SUPPORTED;
    std::string_view subPath = {};
    void (*subPathHandler)(http::ResponseWriter&, const http::Request&) = nullptr;
};

// The shape of the checked routes (teachers, lesson slots, study plans, subject
// types): create, update, ids bounded by the table, a missing row all zero.
template <class R>
constexpr ResourceRoute<R> checkedShaped(std::string_view prefix, const WriteShape& create, const WriteShape& update) {
    return {.prefix = prefix, .create = &create, .update = &update, .id = {.bounded = true}};
}

// The shape the professional module and cycle routes share: no id bound, negative
// ids pass, a missing row is an error reply, other methods get the empty reply.
template <class R>
constexpr ResourceRoute<R> moduleShaped(std::string_view prefix, const WriteShape& create, const WriteShape& update) {
    return {.prefix = prefix,
            .create = &create,
            .update = &update,
            .id = {.parseFailure = Report::showError, .negativePasses = true},
            .missing = texts::NO_MODULE_ROW,
            .idOther = Otherwise::empty};
}

// Reads `remainder` as an id by `rule`, short of the bound. Writes the error
// reply and gives nothing when it does not pass.
std::optional<std::int64_t> readId(http::ResponseWriter& w, const http::Request& r, const IdRule& rule,
                                   std::string_view remainder);

// The rows of R whose `condition` (a column comparison with one "?") holds for
// the id written in `text`, read by the quiet rule. No row gives [], or null
// when `nullWhenNone`.
template <class R>
void replyRowsOfId(http::ResponseWriter& w, const http::Request& r, std::string_view text,
                   std::string_view condition, bool nullWhenNone = false) {
    const auto id = readId(w, r, QUIET_ID, text);
    if (!id) return;
    auto rows = settings::DB.findWhere<R>(condition, *id);
    if (!rows) return replyDatabaseError(w);
    if (nullWhenNone) return replyListOrNull(w, *rows);
    replyList(w, *rows);
}

// Whether `id` passes the bound of R's table; writes the reply when it does not.
template <class R>
bool withinTable(http::ResponseWriter& w, std::int64_t id) {
    auto largest = settings::DB.largestId<R>();
    if (!largest) {
        replyDatabaseError(w);
        return false;
    }
    if (!withinBound(id, *largest)) {
        replyError(w, texts::BAD_ID);
        return false;
    }
    return true;
}

// GET by id. A row that has the id lies within the bound by definition, so the
// bound is read only when no row has it: one round trip for every row that exists.
template <class R>
void replyById(http::ResponseWriter& w, const ResourceRoute<R>& route, std::int64_t id) {
    auto record = settings::DB.firstByKey<R>(id);
    if (!record) return replyDatabaseError(w);
    if (record->ID == 0) {
        if (route.id.bounded && id != 0 && !withinTable<R>(w, id)) return;
        if (!route.missing.empty()) return replyError(w, route.missing);
    }
    replyRecord(w, *record);
}

template <class R>
void serveOtherwise(http::ResponseWriter& w, const http::Request& r, const ResourceRoute<R>& route, Otherwise how,
                    std::string_view remainder) {
    switch (how) {
        case Otherwise::empty:
            return;
        case Otherwise::refuse:
            return replyError(w, route.refusal);
        case Otherwise::idRefuse: {
            const auto id = readId(w, r, route.id, remainder);
            if (!id) return;
            if (route.id.bounded && !withinTable<R>(w, *id)) return;
            return replyError(w, route.refusal);
        }
    }
}

template <class R>
void serveResource(http::ResponseWriter& w, const http::Request& r, const ResourceRoute<R>& route) {
    const Verb verb = verbOf(r.method);
    if (verb == Verb::post && route.create) return createFromBody<R>(w, r, *route.create, route.created);
    if (verb == Verb::update && route.update) return updateFromBody<R>(w, r, *route.update);

    const std::string remainder = remainderOf(r.path, route.prefix);
    if (remainder.empty()) {
        if (verb == Verb::get) return replyAll<R>(w);
        return serveOtherwise(w, r, route, route.emptyOther, remainder);
    }
    if (!route.subPath.empty() && remainder.find(route.subPath) != std::string::npos) {
        return route.subPathHandler(w, r);
    }
    if (verb != Verb::get) return serveOtherwise(w, r, route, route.idOther, remainder);
    if (const auto id = readId(w, r, route.id, remainder)) replyById(w, route, *id);
}

}  // namespace api
