#pragma once
// The handler shapes shared by the catalogue routes, written once over the
// record kinds: list, fetch by id, the id check, create and update.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "api/error_texts.hpp"
#include "api/id_check.hpp"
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

// GET by id: the row with the id, all zero when none has it.
template <class R>
void replyWhereId(http::ResponseWriter& w, std::int64_t id) {
    auto record = settings::DB.firstWhere<R>("id = ?", id);
    if (!record) return replyDatabaseError(w);
    replyRecord(w, *record);
}

// The state a check records into, or none for the routes that keep none.
inline bool admitId(CheckedIds* ids, std::int64_t id, std::uint64_t largest) {
    return ids ? ids->admit(id, largest) : withinBound(id, largest);
}

// The id check on its own. Writes the reply and returns false when the id does not pass.
template <class R>
bool checkId(http::ResponseWriter& w, std::int64_t id, CheckedIds* ids) {
    auto largest = settings::DB.largestId<R>();
    if (!largest) {
        replyDatabaseError(w);
        return false;
    }
    if (!admitId(ids, id, *largest)) {
        replyError(w, texts::BAD_ID);
        return false;
    }
    return true;
}

// GET by id on a checked route. A row that has the id lies within the bound by
// definition, so the bound is read only when no row has it: one round trip for
// every row that exists.
template <class R>
void replyCheckedId(http::ResponseWriter& w, std::int64_t id, CheckedIds* ids) {
    auto record = settings::DB.firstByKey<R>(id);
    if (!record) return replyDatabaseError(w);
    if (record->ID == 0 && id != 0 && !checkId<R>(w, id, ids)) return;
    replyRecord(w, *record);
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
