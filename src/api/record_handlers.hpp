#pragma once
// The handler shapes shared by the catalogue routes, written once over the
// record kinds: list, create and update.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "api/error_texts.hpp"
#include "api/records.hpp"
#include "api/reply.hpp"
#include "http/request.hpp"
#include "http/response_writer.hpp"
#include "json/record.hpp"
#include "settings/settings.hpp"

namespace api {

// How a handler reports a body that cannot be read or an id that cannot be parsed.
enum class Report {
    none,
    console,    // one plain console line with the reader's or parser's message
    showError,  // the error reporter (console in red and the error log)
};
void reportFailure(const http::Request& r, Report how, std::string_view message);

// The messages of a create or an update handler.
struct WriteShape {
    std::string_view error;   // also the reply when the database refuses the statement
    std::string_view result;
    Report decodeFailure;
};

// GET list: every row of the table.
template <class R>
void replyAll(http::ResponseWriter& w) {
    auto list = settings::DB.findAll<R>();
    if (!list) return replyDatabaseError(w);
    replyList(w, *list);
}

// Create: read the record from the body and insert it. The remainder plays no part.
// `created` sees the record with the id the database gave it.
template <class R>
void createFromBody(http::ResponseWriter& w, const http::Request& r, const WriteShape& shape,
                    void (*created)(const R&) = nullptr) {
    auto decoded = json::readRecord<R>(r.body);
    if (!decoded) {
        reportFailure(r, shape.decodeFailure, decoded.error());
        return replyError(w, shape.error);
    }
    R record = std::move(*decoded);
    auto id = settings::DB.create(record);
    if (!id) return replyError(w, shape.error);
    record.ID = *id;
    if (created) created(record);
    replyResult(w, shape.result);
}

// Update: the body's ID selects the row; only its non-zero fields are written.
// A body without ID, or an ID that no row has, changes nothing and is no failure.
template <class R>
void updateFromBody(http::ResponseWriter& w, const http::Request& r, const WriteShape& shape) {
    auto decoded = json::readRecord<R>(r.body);
    if (!decoded) {
        reportFailure(r, shape.decodeFailure, decoded.error());
        return replyError(w, shape.error);
    }
    const R& record = *decoded;
    auto target = settings::DB.firstByKey<R>(static_cast<std::int64_t>(record.ID));
    if (!target) return replyError(w, shape.error);
    if (!settings::DB.updateFromRecord(*target, record)) return replyError(w, shape.error);
    replyResult(w, shape.result);
}

}  // namespace api
