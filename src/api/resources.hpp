#pragma once
// The handlers shared by the record routes, written once over the record kinds:
// list, fetch by id, create, update, and the refusals of other methods. The route
// table calls them with each route's own texts and id rule.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/system/result.hpp>

#include "api/call.hpp"
#include "api/id_check.hpp"
#include "api/request_words.hpp"
#include "json/record.hpp"

namespace api {

// How a route reads the id in its remainder.
struct IdRule {
    Report parseFailure = Report::CONSOLE;  // the report of a text that is no number
    bool negativePasses = false;            // otherwise a negative id is refused
    bool bounded = false;                   // refused beyond the table's largest id + 1
};

// Refused when negative or no number, the parser's message on the console.
inline constexpr IdRule PLAIN_ID{};
// As PLAIN_ID, and refused beyond the table's largest id + 1 (the checked routes).
inline constexpr IdRule CHECKED_ID{.bounded = true};
// Refused when negative or no number, without a report.
inline constexpr IdRule QUIET_ID{.parseFailure = Report::NONE};
// Any number passes (a negative one finds no row); a text that is no number is shown as an error.
inline constexpr IdRule ANY_NUMBER{.parseFailure = Report::SHOW_ERROR, .negativePasses = true};

// The messages of a create or an update handler.
struct WriteShape {
    std::string_view error;  // also the reply when the database refuses the statement
    std::string_view result;
    Report decodeFailure;
};

using IdResult = boost::system::result<std::int64_t, ApiError>;
using Checked = boost::system::result<void, ApiError>;

// `text` as an id by `rule` (without the table's bound).
IdResult readId(std::string_view text, const IdRule& rule);

// Whether `id` passes the bound of R's table (only read when the rule asks for it).
template <class R>
Checked checkBound(Repository& repository, const IdRule& rule, std::int64_t id) {
    if (!rule.bounded) return {};
    auto largest = repository.table<R>().largestId();
    if (!largest) return databaseError();
    if (!withinBound(id, *largest)) return refusal(texts::BAD_ID);
    return {};
}

// A list query's rows as the list reply, or the database error.
template <class R>
Outcome listOf(const db::Result<std::vector<R>>& rows) {
    if (!rows) return databaseError();
    return listReply(*rows);
}

// The table's handlers. Each is one function from a Call to an Outcome, its
// route's own texts and id rule given as template arguments.

// GET of the bare prefix: every row.
template <class R>
Outcome listAll(const Call& c) {
    return listOf(c.repository.table<R>().all());
}

// GET of an id: the row, or the all-zero record when no row has it. A row that
// has the id lies within the bound by definition, so the bound is read only when
// no row has it.
template <class R, IdRule RULE>
Outcome fetch(const Call& c) {
    const auto id = readId(c.remainder, RULE);
    if (!id) return id.error();
    auto record = c.repository.table<R>().byKey(*id);
    if (!record) return databaseError();
    if (record->ID == 0 && *id != 0) {
        if (auto bound = checkBound<R>(c.repository, RULE, *id); !bound) return bound.error();
    }
    return recordReply(*record);
}

// GET of an id, where no row with it is the error reply MISSING.
template <class R, IdRule RULE, const std::string_view& MISSING>
Outcome fetchOrRefuse(const Call& c) {
    const auto id = readId(c.remainder, RULE);
    if (!id) return id.error();
    auto record = c.repository.table<R>().byKey(*id);
    if (!record) return databaseError();
    if (record->ID == 0) return refusal(MISSING);
    return recordReply(*record);
}

// Another method on an id: the id read (and bounded, if the rule says so), then REFUSED.
template <class R, IdRule RULE, const std::string_view& REFUSED>
Outcome refuseAfterId(const Call& c) {
    const auto id = readId(c.remainder, RULE);
    if (!id) return id.error();
    if (auto bound = checkBound<R>(c.repository, RULE, *id); !bound) return bound.error();
    return refusal(REFUSED);
}

// REFUSED, whatever the remainder.
template <const std::string_view& REFUSED>
Outcome refuse(const Call&) {
    return refusal(REFUSED);
}

// The empty reply: status 200 and no body.
inline Outcome nothing(const Call&) { return emptyReply(); }

// A record read from the request body, or the write's error reply with its report.
template <class R>
boost::system::result<R, ApiError> recordFromBody(const Call& c, const WriteShape& texts) {
    auto decoded = json::readRecord<R>(c.request.body);
    if (!decoded) return refusal(texts.error, texts.decodeFailure, decoded.error());
    return std::move(*decoded);
}

template <class R>
void ignoreCreated(const R&) {}

// Create: the record from the body inserted; the remainder plays no part.
// CREATED sees the record with the id the database gave it.
template <class R, const WriteShape& TEXTS, void (*CREATED)(const R&) = ignoreCreated<R>>
Outcome create(const Call& c) {
    auto record = recordFromBody<R>(c, TEXTS);
    if (!record) return record.error();
    auto id = c.repository.table<R>().create(*record);
    if (!id) return refusal(TEXTS.error);
    record->ID = *id;
    CREATED(*record);
    return resultReply(TEXTS.result);
}

// Update: the body's ID selects the row; only its non-zero fields are written.
// A body without ID, or an ID that no row has, changes nothing and is no failure.
template <class R, const WriteShape& TEXTS>
Outcome update(const Call& c) {
    auto record = recordFromBody<R>(c, TEXTS);
    if (!record) return record.error();
    auto& table = c.repository.table<R>();
    auto target = table.byKey(static_cast<std::int64_t>(record->ID));
    if (!target) return refusal(TEXTS.error);
    if (!table.update(*target, *record)) return refusal(TEXTS.error);
    return resultReply(TEXTS.result);
}

// The rows of a lookup by an id written in `text`, read by the quiet rule.
template <class R>
Outcome rowsOfId(const Call& c, std::string_view text,
                 db::Result<std::vector<R>> (Repository::*query)(std::int64_t)) {
    const auto id = readId(text, QUIET_ID);
    if (!id) return id.error();
    return listOf((c.repository.*query)(*id));
}

}  // namespace api
