#pragma once
// The audit trail: every create and update of a table through the API writes one
// record (when, the token's name, the table, the row's id, the row before and
// after in its JSON form, the request's id) in the same transaction as the change.
// An undo restores a row's earlier values as a new audited write.
//
// Who and which request are set per request by withAuditContext (the token's name,
// the X-Request-Id header or a drawn id); the trail can be turned off with
// TIMETABLE_AUDIT=off (it is on by default).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/records.hpp"
#include "db/database.hpp"
#include "http/handler.hpp"
#include "json/record.hpp"
#include "text/result.hpp"

namespace api {


// The setting's value: "" or "on", "off"; an error text for any other.
text::Result<bool> parseAuditSetting(std::string_view value);
void setAuditOn(bool on);
bool auditOn();

// `next` with the request's author and id known to the audited writes it makes.
http::Handler withAuditContext(http::Handler next);

// Writes one record of a change on this thread's request (`undone`: the record an undo undid).
db::Result<void> writeAudit(db::Database& database, std::string_view table, std::uint64_t row, std::string before,
                            std::string after, std::uint64_t undone = 0);

// The transaction of one audited write (joining this thread's open one, such as a
// keyed write's), committed by commit().
class AuditScope {
public:
    explicit AuditScope(db::Database& database);
    db::Result<void> begun() const { return begun_; }
    db::Result<void> commit();

private:
    std::optional<db::Database::Transaction> transaction_;
    db::Result<void> begun_;
};

template <class R>
std::string rowJSON(const R& row) {
    std::string out;
    json::appendRecord(out, row);
    return out;
}

// A kept timetable's weeks, report and input hashes stay out of the trail: the
// version, never changed, keeps them itself.
template <>
inline std::string rowJSON<Timetableversion>(const Timetableversion& row) {
    Timetableversion summary = row;
    summary.Body.clear();
    summary.Report.clear();
    summary.Inputs.clear();
    std::string out;
    json::appendRecord(out, summary);
    return out;
}

template <class R>
std::string_view tableOf() {
    return db::detail::layoutOf<R>().table;
}

// Creates the row and its audit record together.
template <class R>
db::Result<std::uint64_t> auditedCreate(db::Database& database, const R& record) {
    if (!auditOn()) return database.create(record);
    AuditScope scope(database);
    if (auto b = scope.begun(); !b) return b.error();
    auto id = database.create(record);
    if (!id) return id;
    R after = record;
    after.ID = *id;
    if (auto w = writeAudit(database, tableOf<R>(), *id, {}, rowJSON(after)); !w) return w.error();
    if (auto c = scope.commit(); !c) return c.error();
    return id;
}

// Updates the row and writes its audit record together; a change that finds no
// row, or changes nothing, leaves no record.
template <class R>
db::Result<void> auditedUpdate(db::Database& database, R& target, const R& record) {
    if (!auditOn()) return database.updateFromRecord(target, record);
    AuditScope scope(database);
    if (auto b = scope.begun(); !b) return b.error();
    auto before = database.firstByKey<R>(static_cast<std::int64_t>(record.ID));
    if (!before) return before.error();
    R after = *before;
    if (auto u = database.updateFromRecord(after, record); !u) return u;
    target = after;
    std::string was = rowJSON(*before), is = rowJSON(after);
    if (before->ID != 0 && was != is) {
        if (auto w = writeAudit(database, tableOf<R>(), before->ID, std::move(was), std::move(is)); !w) {
            return w.error();
        }
    }
    return scope.commit();
}

}  // namespace api
