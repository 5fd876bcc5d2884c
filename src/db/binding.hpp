#pragma once
// How described records travel to and from the database core: record fields as bound
// values, fetched rows back into records, and the statements of inserts and updates
// worked out apart from sending them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "db/layout.hpp"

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

// The statement an insert or update sends: its text and its bound values. Worked out
// apart from sending, so what each operation sends can be checked without a server.
template <class R>
struct Planned {
    const std::string* fixedSql = nullptr;  // a text of the layout, else `ownSql`
    std::string ownSql;
    std::string_view sql() const { return fixedSql ? std::string_view(*fixedSql) : std::string_view(ownSql); }
    std::array<Param, fieldCount<R> + 1> params{};
    std::size_t count = 0;
    std::array<std::size_t, fieldCount<R>> fields{};  // indexes of the fields set (updates)
    std::size_t fieldsSet = 0;
    std::span<const Param> bound() const { return std::span(params.data(), count); }
};

// Every described column in declaration order; `id` left out when record.ID is 0.
template <class R>
Planned<R> planCreate(const R& record) {
    const auto& l = layoutOf<R>();
    Planned<R> p;
    const bool withId = record.ID != 0;
    p.fixedSql = withId ? &l.insertWithId : &l.insertWithoutId;
    for (std::size_t i = withId ? 0 : 1; i < fieldCount<R>; ++i)  // ID is the first member
        p.params[p.count++] = fieldParam(record, i);
    return p;
}

// The columns of the fields that are not zero, empty or false (`id` among them) in
// alphabetical order, then the key; nothing (count 0) when record.ID is 0 or no
// field is set.
template <class R>
Planned<R> planUpdate(const R& record) {
    const auto& l = layoutOf<R>();
    Planned<R> p;
    if (record.ID == 0) return p;
    std::array<std::string_view, fieldCount<R>> columns{};
    for (std::size_t i : l.alphabetical) {
        if (!fieldIsSet(record, i)) continue;
        columns[p.fieldsSet] = l.fields[i].column;
        p.fields[p.fieldsSet++] = i;
        p.params[p.count++] = fieldParam(record, i);
    }
    if (p.fieldsSet == 0) {
        p.count = 0;
        return p;
    }
    p.params[p.count++] = toParam(record.ID);
    p.ownSql = updateSql(l.table, std::span(columns.data(), p.fieldsSet));
    return p;
}

}  // namespace detail
}  // namespace db
