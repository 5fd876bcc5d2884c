#pragma once
// What the database core needs to know of a described record: its table, its columns
// (in declaration order) with their kinds, and the fixed statement texts. Built once
// per record kind.
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "db/sql.hpp"
#include "text/ascii.hpp"

namespace db {

// The column of a field: lower case, a leading "ID" one word, and an underscore before
// a capital that follows a lower-case letter (IDSpecialty -> id_specialty,
// IsEvenWeek -> is_even_week, ID_professionalmodule -> id_professionalmodule).
std::string columnName(std::string_view fieldName);

// The bare name of a type from a compiler's function signature text ("api::Group" -> "Group").
std::string_view typeNameFromSignature(std::string_view signature);

template <class R>
std::string_view recordName() {
    return typeNameFromSignature(__PRETTY_FUNCTION__);
}

// The table of a record kind: its name in lower case (Group -> group).
template <class R>
const std::string& tableName() {
    static const std::string name = ascii::toLower(recordName<R>());
    return name;
}

namespace detail {

enum class FieldKind : unsigned char { Unsigned, Text, Flag };

struct Field {
    std::string column;
    FieldKind kind;
};

template <class T>
constexpr FieldKind kindOf() {
    if constexpr (std::is_same_v<T, bool>) return FieldKind::Flag;
    else if constexpr (std::is_same_v<T, std::string>) return FieldKind::Text;
    else {
        static_assert(std::is_same_v<T, std::uint64_t>, "record fields are uint64, string or bool");
        return FieldKind::Unsigned;
    }
}

template <class R>
using Members = boost::describe::describe_members<R, boost::describe::mod_public>;

template <class R>
constexpr std::size_t fieldCount = boost::mp11::mp_size<Members<R>>::value;

struct Layout {
    std::string table;
    std::vector<Field> fields;                  // declaration order
    std::vector<std::size_t> alphabetical;      // field indexes by column name
    std::string selectAll, firstByKey, largestId, insertWithId, insertWithoutId;
};

// Builds the statement texts and the alphabetical order from table and fields.
void completeLayout(Layout& layout);

template <class R>
const Layout& layoutOf() {
    static const Layout layout = [] {
        Layout l;
        l.table = tableName<R>();
        boost::mp11::mp_for_each<Members<R>>([&](auto D) {
            using T = std::remove_cvref_t<decltype(std::declval<R&>().*D.pointer)>;
            l.fields.push_back(Field{columnName(D.name), kindOf<T>()});
        });
        completeLayout(l);
        return l;
    }();
    return layout;
}

}  // namespace detail
}  // namespace db
