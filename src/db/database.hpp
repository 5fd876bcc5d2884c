#pragma once
// The process's database handle: a pool of MariaDB connections and the operations
// over described records. Only src/db/*.cpp see the MySQL client; the templates here
// turn records into bound parameters and rows into records over a non-template core.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "db/binding.hpp"
#include "db/layout.hpp"
#include "db/status.hpp"

namespace db {

namespace detail {
class Pool;
}  // namespace detail

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Parses the data source name, makes the pool, pings once. Returns "" on success,
    // or the error text to print; after a failure the handle is closed for good and
    // every operation fails at once with "sql: database is closed". An empty or
    // unparsable DSN fails too. The text never holds the password.
    std::string open(std::string_view dsn);

    // Empties `out`, then appends every row of the table in the database's order.
    template <class R>
    Status findAll(std::vector<R>& out) {
        out.clear();
        const auto& l = detail::layoutOf<R>();
        Status s = select(l.selectAll, l.fields, {}, {}, &detail::appendRowSink<R>, &out);
        if (!s) out.clear();
        return s;
    }

    // As findAll, restricted to the rows for which `condition` (e.g. "id_group = ?")
    // holds with `value` bound in place of the "?".
    template <class R, class V>
    Status findWhere(std::vector<R>& out, std::string_view condition, const V& value) {
        out.clear();
        const auto& l = detail::layoutOf<R>();
        const detail::Param p[] = {detail::toParam(value)};
        Status s = select(selectWhereSql(l.table, condition), l.fields, p, {}, &detail::appendRowSink<R>, &out);
        if (!s) out.clear();
        return s;
    }

    // The first matching row by `id` ascending; `out` is left as it was (all zero)
    // when no row matches or the query fails.
    template <class R, class V>
    Status firstWhere(R& out, std::string_view condition, const V& value) {
        const detail::Param p[] = {detail::toParam(value)};
        return firstRow(out, firstWhereSql(detail::layoutOf<R>().table, condition), p);
    }

    // The row whose `id` is `key`; a negative key matches no row.
    template <class R>
    Status firstByKey(R& out, std::int64_t key) {
        const detail::Param p[] = {detail::toParam(key)};
        return firstRow(out, detail::layoutOf<R>().firstByKey, p);
    }

    // Inserts one row: every described column in declaration order, `id` left out
    // when record.ID is 0; the id the row got is written back into record.ID.
    template <class R>
    Status create(R& record) {
        const auto planned = detail::planCreate(record);
        std::uint64_t insertId = 0;
        Status s = execute(planned.sql(), planned.bound(), &insertId);
        if (s && record.ID == 0) record.ID = insertId;
        return s;
    }

    // Sets, on the row whose id is record.ID, the columns of the fields of `record`
    // that are not zero, empty or false (`id` among them), in alphabetical column
    // order, and copies those values into `target`. Nothing is sent when record.ID is
    // 0 or no field is set.
    template <class R>
    Status updateFromRecord(R& target, const R& record) {
        const auto planned = detail::planUpdate(record);
        if (planned.count == 0) return Status::ok();
        for (std::size_t k = 0; k < planned.fieldsSet; ++k) detail::copyField(target, record, planned.fields[k]);
        return execute(planned.sql(), planned.bound(), nullptr);
    }

    // SELECT MAX(`id`) of the table, 0 for an empty table.
    template <class R>
    Status largestId(std::uint64_t& out) {
        const auto& l = detail::layoutOf<R>();
        out = 0;
        return select(l.largestId, {}, {}, kLargestIdColumn, &detail::largestSink, &out);
    }

private:
    // Runs a query and hands each row to `sink`. Result columns are matched to
    // `fields` by name (unknown columns are ignored); `extraColumn`, when not empty,
    // names one more column delivered after the fields.
    Status select(std::string_view sql, std::span<const detail::Field> fields,
                  std::span<const detail::Param> params, std::string_view extraColumn,
                  detail::RowSink sink, void* context);
    // Runs a statement that returns no rows; `insertId` receives the id it assigned.
    Status execute(std::string_view sql, std::span<const detail::Param> params, std::uint64_t* insertId);

    // The first row the query gives, into `out`; `out` stays as it is when there is none.
    template <class R>
    Status firstRow(R& out, std::string_view sql, std::span<const detail::Param> params) {
        R row{};
        bool found = false;
        struct Ctx { R* row; bool* found; } ctx{&row, &found};
        Status s = select(sql, detail::layoutOf<R>().fields, params, {},
                          [](void* c, const detail::Cell* cells) {
                              auto& x = *static_cast<Ctx*>(c);
                              detail::assignRow(*x.row, cells);
                              *x.found = true;
                          },
                          &ctx);
        if (s && found) out = std::move(row);
        return s;
    }

    std::unique_ptr<detail::Pool> pool_;
};

}  // namespace db
