#pragma once
// The process's database handle: a pool of MariaDB connections and the operations
// over described records. Only src/db/*.cpp see the MySQL client; the templates here
// turn records into bound parameters and rows into records over a non-template core.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "db/layout.hpp"
#include "db/status.hpp"

namespace db {

namespace detail {

// One bound value of a statement.
struct Param {
    enum class Type : unsigned char { Signed, Unsigned, Text, Flag };
    Type type = Type::Unsigned;
    std::uint64_t number = 0;  // Signed holds the int64 bit pattern
    std::string_view text;
};

template <class V>
Param toParam(const V& value) {
    if constexpr (std::is_same_v<V, bool>) {
        return Param{Param::Type::Flag, value ? 1u : 0u, {}};
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
        return Param{Param::Type::Signed, static_cast<std::uint64_t>(static_cast<std::int64_t>(value)), {}};
    } else if constexpr (std::is_integral_v<V>) {
        return Param{Param::Type::Unsigned, static_cast<std::uint64_t>(value), {}};
    } else {
        static_assert(std::is_convertible_v<const V&, std::string_view>, "a value is a number, a flag or a text");
        return Param{Param::Type::Text, 0, std::string_view(value)};
    }
}

// One column value of a fetched row; a NULL or unreadable value arrives as null.
struct Cell {
    bool null = true;
    std::uint64_t number = 0;
    std::string_view text;
};

// Called once per row with one cell per field of the layout (declaration order),
// followed by the cell of the extra column when one was asked for.
using RowSink = void (*)(void* context, const Cell* cells);

template <class R>
void assignRow(R& record, const Cell* cells) {
    std::size_t i = 0;
    boost::mp11::mp_for_each<Members<R>>([&](auto D) {
        auto& field = record.*D.pointer;
        const Cell& cell = cells[i++];
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::string>) {
            if (cell.null) field.clear(); else field.assign(cell.text);
        } else if constexpr (std::is_same_v<T, bool>) {
            field = !cell.null && cell.number != 0;
        } else {
            field = cell.null ? 0 : cell.number;
        }
    });
}

template <class R>
void appendRowSink(void* context, const Cell* cells) {
    auto& list = *static_cast<std::vector<R>*>(context);
    assignRow(list.emplace_back(), cells);
}

template <class R>
void firstRowSink(void* context, const Cell* cells) {
    assignRow(*static_cast<R*>(context), cells);
}

template <class R>
struct LargestAndRow {
    std::uint64_t* largest;
    R* row;
};

template <class R>
void largestAndRowSink(void* context, const Cell* cells) {
    auto& c = *static_cast<LargestAndRow<R>*>(context);
    *c.largest = cells[fieldCount<R>].null ? 0 : cells[fieldCount<R>].number;
    if (!cells[0].null) assignRow(*c.row, cells);  // no row with the key: left all zero
}

inline void largestSink(void* context, const Cell* cells) {
    *static_cast<std::uint64_t*>(context) = cells[0].null ? 0 : cells[0].number;
}

template <class R>
Param fieldParam(const R& record, std::size_t index) {
    Param p;
    std::size_t i = 0;
    boost::mp11::mp_for_each<Members<R>>([&](auto D) {
        if (i++ == index) p = toParam(record.*D.pointer);
    });
    return p;
}

template <class R>
bool fieldIsSet(const R& record, std::size_t index) {
    bool set = false;
    std::size_t i = 0;
    boost::mp11::mp_for_each<Members<R>>([&](auto D) {
        if (i++ != index) return;
        const auto& field = record.*D.pointer;
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::string>) set = !field.empty();
        else set = field != T{};
    });
    return set;
}

template <class R>
void copyField(R& target, const R& record, std::size_t index) {
    std::size_t i = 0;
    boost::mp11::mp_for_each<Members<R>>([&](auto D) {
        if (i++ == index) target.*D.pointer = record.*D.pointer;
    });
}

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
        const auto& l = detail::layoutOf<R>();
        const detail::Param p[] = {detail::toParam(value)};
        R row{};
        bool found = false;
        struct Ctx { R* row; bool* found; } ctx{&row, &found};
        Status s = select(firstWhereSql(l.table, condition), l.fields, p, {},
                          [](void* c, const detail::Cell* cells) {
                              auto& x = *static_cast<Ctx*>(c);
                              detail::assignRow(*x.row, cells);
                              *x.found = true;
                          },
                          &ctx);
        if (s && found) out = std::move(row);
        return s;
    }

    // The row whose `id` is `key`; a negative key matches no row.
    template <class R>
    Status firstByKey(R& out, std::int64_t key) {
        const auto& l = detail::layoutOf<R>();
        const detail::Param p[] = {detail::toParam(key)};
        R row{};
        bool found = false;
        struct Ctx { R* row; bool* found; } ctx{&row, &found};
        Status s = select(l.firstByKey, l.fields, p, {},
                          [](void* c, const detail::Cell* cells) {
                              auto& x = *static_cast<Ctx*>(c);
                              detail::assignRow(*x.row, cells);
                              *x.found = true;
                          },
                          &ctx);
        if (s && found) out = std::move(row);
        return s;
    }

    // Inserts one row: every described column in declaration order, `id` left out
    // when record.ID is 0; the id the row got is written back into record.ID.
    template <class R>
    Status create(R& record) {
        const auto& l = detail::layoutOf<R>();
        constexpr std::size_t n = detail::fieldCount<R>;
        detail::Param params[n];
        std::size_t count = 0;
        const bool withId = record.ID != 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i == 0 && !withId) continue;  // ID is the first member of every table record
            params[count++] = detail::fieldParam(record, i);
        }
        std::uint64_t insertId = 0;
        Status s = execute(withId ? l.insertWithId : l.insertWithoutId, std::span(params, count), &insertId);
        if (s) record.ID = withId ? record.ID : insertId;
        return s;
    }

    // Sets, on the row whose id is record.ID, the columns of the fields of `record`
    // that are not zero, empty or false (`id` among them), in alphabetical column
    // order, and copies those values into `target`. Nothing is sent when record.ID is
    // 0 or no field is set.
    template <class R>
    Status updateFromRecord(R& target, const R& record) {
        const auto& l = detail::layoutOf<R>();
        constexpr std::size_t n = detail::fieldCount<R>;
        if (record.ID == 0) return Status::ok();
        detail::Param params[n + 1];
        std::string_view columns[n];
        std::size_t count = 0;
        for (std::size_t i : l.alphabetical) {
            if (!detail::fieldIsSet(record, i)) continue;
            detail::copyField(target, record, i);
            columns[count] = l.fields[i].column;
            params[count++] = detail::fieldParam(record, i);
        }
        if (count == 0) return Status::ok();
        params[count++] = detail::toParam(record.ID);
        return execute(updateSql(l.table, std::span(columns, count - 1)), std::span(params, count), nullptr);
    }

    // SELECT MAX(`id`) of the table, 0 for an empty table.
    template <class R>
    Status largestId(std::uint64_t& out) {
        const auto& l = detail::layoutOf<R>();
        out = 0;
        return select(l.largestId, {}, {}, kLargestIdColumn, &detail::largestSink, &out);
    }

    // In one statement: the largest id of the table, and the row whose id is `key`
    // (left all zero when there is none).
    template <class R>
    Status largestIdAndRow(std::uint64_t& largest, R& out, std::int64_t key) {
        const auto& l = detail::layoutOf<R>();
        largest = 0;
        const detail::Param p[] = {detail::toParam(key)};
        R row{};
        detail::LargestAndRow<R> ctx{&largest, &row};
        Status s = select(l.largestIdAndRow, l.fields, p, kLargestIdColumn, &detail::largestAndRowSink<R>, &ctx);
        if (s) out = std::move(row);
        else largest = 0;
        return s;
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

    std::unique_ptr<detail::Pool> pool_;
};

}  // namespace db
