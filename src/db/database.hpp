#pragma once
// The process's database handle: a pool of MariaDB connections and the operations
// over described records. Only src/db/*.cpp see the MySQL client; the templates here
// turn records into bound parameters and rows into records over a non-template core.
//
// Every operation returns Result<T>: the value, or an error of db::category() whose
// value is MariaDB's error number (see db/error.hpp). Each error is also reported
// once on the console by the layer, with the server's or client's text.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/binding.hpp"
#include "db/error.hpp"
#include "db/layout.hpp"
#include "db/limits.hpp"
#include "text/result.hpp"

namespace db {

namespace detail {
class Pool;
}  // namespace detail

// Called with the error number of every failed operation (MariaDB's, the
// client's, or one of Errc), for counting; set once at start-up, before any
// operation runs.
using ErrorObserver = void (*)(int code);
void setErrorObserver(ErrorObserver observer);

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Parses the data source name, makes the pool, pings once. The error is the text
    // to print; after a failure the handle is closed for good and every operation
    // fails at once with Errc::closed ("sql: database is closed"). An empty or
    // unparsable DSN fails too. The text never holds the password.
    // `limits` bound every wait on the server and on the pool (the defaults when not given).
    text::Result<void> open(std::string_view dsn, const Limits& limits = {});

    // The pool at this moment: connections lent out and requests waiting for one
    // (both 0 while the handle is closed).
    struct PoolLoad {
        std::size_t inUse = 0;
        std::size_t waiting = 0;
    };
    PoolLoad poolLoad() const;

    // Every row of the table in the database's order.
    template <class R>
    Result<std::vector<R>> findAll() {
        const auto& l = detail::layoutOf<R>();
        std::vector<R> rows;
        if (auto s = select(l.selectAll, l.fields, {}, {}, &detail::appendRowSink<R>, &rows); !s) return s.error();
        return rows;
    }

    // The rows a query of the record's table gives, for a query that names only
    // some of its columns: the fields of the others stay zero.
    template <class R>
    Result<std::vector<R>> findBySql(std::string_view sql) {
        std::vector<R> rows;
        if (auto s = select(sql, detail::layoutOf<R>().fields, {}, {}, &detail::appendRowSink<R>, &rows); !s)
            return s.error();
        return rows;
    }

    // The rows for which `condition` (e.g. "id_group = ?") holds with `value` bound in
    // place of the "?", in the database's order.
    template <class R, class V>
    Result<std::vector<R>> findWhere(std::string_view condition, const V& value) {
        const auto& l = detail::layoutOf<R>();
        const detail::Param p[] = {detail::toParam(value)};
        std::vector<R> rows;
        if (auto s = select(selectWhereSql(l.selectAll, condition), l.fields, p, {}, &detail::appendRowSink<R>, &rows);
            !s)
            return s.error();
        return rows;
    }

    // The first matching row by `id` ascending; the all-zero record when none matches.
    template <class R, class V>
    Result<R> firstWhere(std::string_view condition, const V& value) {
        const detail::Param p[] = {detail::toParam(value)};
        return firstRow<R>(firstWhereSql(detail::layoutOf<R>().selectAll, condition), p);
    }

    // The row whose `id` is `key`; the all-zero record when none has it (a negative
    // key matches no row).
    template <class R>
    Result<R> firstByKey(std::int64_t key) {
        const detail::Param p[] = {detail::toParam(key)};
        return firstRow<R>(detail::layoutOf<R>().firstByKey, p);
    }

    // Inserts one row: every described column in declaration order, `id` left out
    // when record.ID is 0. Returns the id the row got.
    //
    // A failure after the statement may have reached the server is never re-sent:
    // the caller hears the failure, though the row may exist.
    template <class R>
    Result<std::uint64_t> create(const R& record) {
        const auto planned = detail::planCreate(record);
        std::uint64_t insertId = 0;
        if (auto s = execute(planned.sql(), planned.bound(), &insertId); !s) return s.error();
        return record.ID != 0 ? record.ID : insertId;
    }

    // Sets, on the row whose id is record.ID, the columns of the fields of `record`
    // that are not zero, empty or false (`id` among them), in alphabetical column
    // order, and copies those values into `target`. Nothing is sent when record.ID is
    // 0 or no field is set. Never re-sent, as create.
    template <class R>
    Result<void> updateFromRecord(R& target, const R& record) {
        const auto planned = detail::planUpdate(record);
        if (planned.count == 0) return {};
        for (std::size_t k = 0; k < planned.fieldsSet; ++k) detail::copyField(target, record, planned.fields[k]);
        return execute(planned.sql(), planned.bound(), nullptr);
    }

    // Writes every column of `record` to the row record.ID (zero and empty values
    // too, unlike updateFromRecord). Never re-sent, as create.
    template <class R>
    Result<void> replaceRow(const R& record) {
        const auto& l = detail::layoutOf<R>();
        std::vector<std::string_view> columns;
        std::vector<detail::Param> params;
        for (const std::size_t i : l.alphabetical) {
            if (l.fields[i].column == "id") continue;
            columns.push_back(l.fields[i].column);
            params.push_back(detail::fieldParam(record, i));
        }
        params.push_back(detail::toParam(record.ID));
        return execute(updateSql(l.table, columns), params, nullptr);
    }

    // The rows for which `condition` holds with `values` bound in order, then `tail`
    // ("ORDER BY `id` DESC LIMIT ?", its values last among `values`).
    template <class R>
    Result<std::vector<R>> findPage(std::string_view condition, std::span<const detail::Param> values,
                                    std::string_view tail) {
        const auto& l = detail::layoutOf<R>();
        std::string sql(l.selectAll);
        if (!condition.empty()) sql.append(" WHERE ").append(condition);
        sql.append(" ").append(tail);
        std::vector<R> rows;
        if (auto s = select(sql, l.fields, values, {}, &detail::appendRowSink<R>, &rows); !s) return s.error();
        return rows;
    }

    // Deletes the rows for which `condition` (e.g. "created < ?") holds with `value`
    // bound in place of the "?". Never re-sent, as create.
    template <class R, class V>
    Result<void> removeWhere(std::string_view condition, const V& value) {
        const detail::Param p[] = {detail::toParam(value)};
        return execute(deleteWhereSql(detail::layoutOf<R>().table, condition), p, nullptr);
    }

    // A transaction on one pooled connection, pinned to the thread that began it:
    // while it is open, every operation of this handle on that thread runs on that
    // connection inside it (and is never retried on another). Ends rolled back
    // unless commit() succeeded. A commit whose reply is lost fails though the
    // server may have committed, as any write. Begun while this thread has one
    // open, it joins that one: its commit and end leave the outer one to decide.
    class Transaction {
    public:
        Transaction(Transaction&& other) noexcept;
        Transaction& operator=(Transaction&&) = delete;
        ~Transaction();
        Result<void> commit();

    private:
        friend class Database;
        struct State;
        explicit Transaction(std::unique_ptr<State> state);
        std::unique_ptr<State> state_;
    };
    // Begins one; `lockWaitSeconds`, when not 0, bounds each wait for a row another
    // transaction holds (MariaDB's error 1205 when it runs out); 0 keeps the server's.
    Result<Transaction> begin(unsigned lockWaitSeconds);

    // SELECT MAX(`id`) of the table, 0 for an empty table.
    template <class R>
    Result<std::uint64_t> largestId() {
        const auto& l = detail::layoutOf<R>();
        std::uint64_t largest = 0;
        if (auto s = select(l.largestId, {}, {}, kLargestIdColumn, &detail::largestSink, &largest); !s)
            return s.error();
        return largest;
    }

    // One statement of a transaction. Its parameters' texts must outlive the call.
    struct Step {
        std::string sql;
        std::vector<detail::Param> params;
    };

    // Runs the statements on one connection as one transaction: all of them take
    // effect, or (the first failure rolls back) none. Never re-sent once the first
    // statement was handed over, as create.
    Result<void> transaction(std::span<const Step> steps);

private:
    // Runs a query and hands each row to `sink`. Result columns are matched to
    // `fields` by name (unknown columns are ignored); `extraColumn`, when not empty,
    // names one more column delivered after the fields. Retried once on a fresh
    // connection when the connection turns out lost before any row was handed over.
    Result<void> select(std::string_view sql, std::span<const detail::Field> fields,
                        std::span<const detail::Param> params, std::string_view extraColumn,
                        detail::RowSink sink, void* context);
    // Runs a statement that returns no rows; `insertId` receives the id it assigned.
    // Retried only when it failed before the statement was handed to the server.
    Result<void> execute(std::string_view sql, std::span<const detail::Param> params, std::uint64_t* insertId);

    // The first row the query gives; the all-zero record when there is none.
    template <class R>
    Result<R> firstRow(std::string_view sql, std::span<const detail::Param> params) {
        R row{};
        auto s = select(sql, detail::layoutOf<R>().fields, params, {}, &detail::firstRowSink<R>, &row);
        if (!s) return s.error();
        return row;
    }

    std::unique_ptr<detail::Pool> pool_;
};

}  // namespace db
