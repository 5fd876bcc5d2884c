/*
 * Derives what the database core needs for a described record type. The functions map field names
 * to column names, take a record's bare type name from a compiler signature, and fill in a
 * Layout's alphabetical field order and fixed statement texts from its table and fields.
 */
#include "db/layout.hpp"

#include "text/ascii.hpp"

namespace db {

std::string columnName(std::string_view fieldName) {
    std::string out;
    out.reserve(fieldName.size() + 4);
    std::size_t i = 0;
    // For "IDSpecialty", "ID" becomes "id" plus "_". The "S" then gets no second underscore,
    // because the letter before it ("D") is not lower case. For "ID_professionalmodule", the "_"
    // is copied as it stands.
    if (fieldName.substr(0, 2) == "ID") {
        out = "id";
        i = 2;
        // "ID" is a word of its own when a capital follows it (IDSpecialty).
        if (i < fieldName.size() && ascii::isUpper(fieldName[i])) out += '_';
    }
    for (; i < fieldName.size(); ++i) {
        const char c = fieldName[i];
        if (ascii::isUpper(c) && i > 0 && ascii::isLower(fieldName[i - 1])) out += '_';
        out += ascii::toLower(c);
    }
    return out;
}

std::string_view typeNameFromSignature(std::string_view signature) {
    // GCC and Clang both write "... [with R = api::Group]" or "[R = api::Group]".
    std::size_t eq = signature.rfind("R = ");
    // Without "R = ", the whole signature comes back unchanged.
    if (eq == std::string_view::npos) return signature;
    std::string_view name = signature.substr(eq + 4);
    // For "[with R = api::Group]", the name stops at "]" and is then cut after its last "::",
    // giving "Group".
    std::size_t end = name.find_first_of(";]");
    name = name.substr(0, end);
    std::size_t colon = name.rfind("::");
    if (colon != std::string_view::npos) name = name.substr(colon + 2);
    return name;
}

namespace detail {

void completeLayout(Layout& l) {
    // The views point into l.fields' strings and are used only within this call, while l.fields is
    // not changed.
    std::vector<std::string_view> columns;
    for (const Field& f : l.fields) columns.push_back(f.column);
    l.alphabetical.resize(l.fields.size());
    for (std::size_t i = 0; i < l.fields.size(); ++i) l.alphabetical[i] = i;
    std::sort(l.alphabetical.begin(), l.alphabetical.end(),
              [&](std::size_t a, std::size_t b) { return l.fields[a].column < l.fields[b].column; });
    l.selectAll = selectAllSql(l.table, columns);
    l.firstByKey = firstByKeySql(l.selectAll);
    l.largestId = largestIdSql(l.table);
    l.insertWithId = insertSql(l.table, columns);
    // insertWithoutId names every column except the first declared one. With no fields, it gets
    // the same empty list as insertWithId.
    l.insertWithoutId = insertSql(l.table, std::span(columns).subspan(columns.empty() ? 0 : 1));
}

}  // namespace detail
}  // namespace db
