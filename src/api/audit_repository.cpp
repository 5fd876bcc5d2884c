// The audit trail's queries and the undo, over the database.
#include <boost/mp11/algorithm.hpp>

#include "api/audit.hpp"
#include "api/database_repository.hpp"

namespace api {
namespace {

using Verdict = UndoResult::Verdict;

// The newest record of the row after record `after`; 0 when there is none.
db::Result<std::uint64_t> laterRecord(db::Database& database, const Auditrecord& after) {
    // The values bind in placeholder order (table, row id, then this record's own id), so only
    // records written after it count.
    const db::detail::Param values[] = {db::detail::toParam(after.Tablename), db::detail::toParam(after.IDRow),
                                        db::detail::toParam(after.ID)};
    // Sorting by id descending with LIMIT 1 picks the newest such record, not the one right after.
    auto rows = database.findPage<Auditrecord>("`tablename` = ? AND `id_row` = ? AND `id` > ?", values,
                                               "ORDER BY `id` DESC LIMIT 1");
    if (!rows) return rows.error();
    // 0 stands for no later record.
    return rows->empty() ? 0 : rows->front().ID;
}

// The undo of `record` on the table of R, inside the caller's transaction.
template <class R>
db::Result<UndoResult> undoRow(db::Database& database, const Auditrecord& record) {
    auto current = database.firstByKey<R>(static_cast<std::int64_t>(record.IDRow));
    if (!current) return current.error();
    const std::string now = rowJSON(*current);
    // The undo goes ahead only when the row's JSON text still equals the record's After; otherwise
    // the newest later record is reported as the one in the way, or 0 when the row changed outside
    // the trail.
    if (now != record.After) {
        auto later = laterRecord(database, record);
        if (!later) return later.error();
        return UndoResult{Verdict::CHANGED, *later, 0};
    }
    auto before = json::readRecord<R>(record.Before);
    if (!before) return db::makeError(db::Errc::unknown);  // a record the trail itself wrote
    // The restored values keep the row's id, whatever the stored Before holds.
    before->ID = record.IDRow;
    if (auto written = database.replaceRow(*before); !written) return written.error();
    // The undo is itself audited: before is the row as it is now, after is the restored values,
    // and undone names the record being undone.
    if (auto w = writeAudit(database, record.Tablename, record.IDRow, now, rowJSON(*before), record.ID); !w) {
        return w.error();
    }
    // The newest record after the undone one is now the record just written, so it is returned as
    // the undo's own record.
    auto mine = laterRecord(database, record);
    if (!mine) return mine.error();
    return UndoResult{Verdict::DONE, 0, *mine};
}

}  // namespace

db::Result<std::vector<Auditrecord>> DatabaseRepository::auditRecords(const AuditQuery& query) {
    std::string condition;
    std::vector<db::detail::Param> values;
    const auto where = [&](std::string_view test, db::detail::Param value) {
        condition.append(condition.empty() ? "" : " AND ").append(test);
        values.push_back(value);
    };
    // Each filter that is given adds an AND clause and its value in the same order; a query with
    // none matches every record.
    if (!query.table.empty()) where("`tablename` = ?", db::detail::toParam(query.table));
    if (query.row != 0) where("`id_row` = ?", db::detail::toParam(query.row));
    if (!query.author.empty()) where("`author` = ?", db::detail::toParam(query.author));
    if (!query.since.empty()) where("`created` >= ?", db::detail::toParam(query.since));
    if (query.before != 0) where("`id` < ?", db::detail::toParam(query.before));
    // The limit goes last, binding the LIMIT placeholder after the condition's placeholders.
    values.push_back(db::detail::toParam(query.limit));
    return database_.findPage<Auditrecord>(condition, values, "ORDER BY `id` DESC LIMIT ?");
}

db::Result<UndoResult> DatabaseRepository::undoAudit(std::uint64_t id) {
    db::Database& database = database_;
    AuditScope scope(database);
    if (auto b = scope.begun(); !b) return b.error();
    auto record = database.firstByKey<Auditrecord>(static_cast<std::int64_t>(id));
    if (!record) return record.error();
    // A missing record reads back with ID 0.
    if (record->ID == 0) return UndoResult{Verdict::NO_RECORD};
    // A record with no Before is a creation, which has nothing to restore.
    if (record->Before.empty()) return UndoResult{Verdict::CREATION};
    std::optional<db::Result<UndoResult>> done;
    // Tries each record type and stops at the first whose table name matches the record's; done
    // stays empty when none matches.
    boost::mp11::mp_for_each<WithEveryRecord<boost::mp11::mp_list>>([&](auto type) {
        using R = decltype(type);
        if (!done && tableOf<R>() == record->Tablename) done = undoRow<R>(database, *record);
    });
    if (!done) return UndoResult{Verdict::UNKNOWN_TABLE};
    // Errors and every verdict other than DONE return before the scope is committed.
    if (!*done || (*done)->verdict != Verdict::DONE) return *done;  // rolled back
    if (auto c = scope.commit(); !c) return c.error();
    return *done;
}

}  // namespace api
