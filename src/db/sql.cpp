/*
 * Builds the SQL texts as plain strings. Every identifier goes through quoteIdentifier and every
 * value is a "?". The conditional reads extend the selectAll text, and firstByKeySql is
 * firstWhereSql with the condition "id = ?".
 */
#include "db/sql.hpp"

#include "text/ascii.hpp"

namespace db {

std::string quoteIdentifier(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 2);
    out.push_back('`');
    for (char c : name) {
        // Doubling backticks turns "a`b" into "`a``b`".
        if (c == '`') out.push_back('`');
        out.push_back(c);
    }
    out.push_back('`');
    return out;
}

std::string quoteCondition(std::string_view condition) {
    std::size_t start = condition.find_first_not_of(' ');
    // Text that is blank, or whose first word is already quoted, comes back as it is.
    if (start == std::string_view::npos || condition[start] == '`') return std::string(condition);
    std::size_t end = start;
    while (end < condition.size()) {
        char c = condition[end];
        if (!ascii::isLetterOrDigit(c) && c != '_') break;
        ++end;
    }
    // A condition that does not start with a name, such as "(a = 1)", is left unquoted.
    if (end == start) return std::string(condition);
    // Leading spaces are kept: "  id = ?" becomes "  `id` = ?".
    std::string out(condition.substr(0, start));
    out += quoteIdentifier(condition.substr(start, end - start));
    out.append(condition.substr(end));
    return out;
}

std::string selectAllSql(std::string_view table, std::span<const std::string_view> columns) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i != 0) sql += ',';
        sql += quoteIdentifier(columns[i]);
    }
    // For example, "SELECT `a`,`b` FROM `t`".
    return sql + " FROM " + quoteIdentifier(table);
}

std::string selectWhereSql(std::string_view selectAll, std::string_view condition) {
    std::string sql(selectAll);
    return sql + " WHERE " + quoteCondition(condition);
}

std::string firstWhereSql(std::string_view selectAll, std::string_view condition) {
    // Ordering by id makes "first" the row with the smallest id.
    return selectWhereSql(selectAll, condition) + " ORDER BY `id` LIMIT 1";
}

std::string deleteWhereSql(std::string_view table, std::string_view condition) {
    return "DELETE FROM " + quoteIdentifier(table) + " WHERE " + quoteCondition(condition);
}

std::string firstByKeySql(std::string_view selectAll) {
    return firstWhereSql(selectAll, "id = ?");
}

std::string insertSql(std::string_view table, std::span<const std::string_view> columns) {
    std::string sql = "INSERT INTO " + quoteIdentifier(table) + " (";
    std::string values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i != 0) {
            sql += ',';
            values += ',';
        }
        sql += quoteIdentifier(columns[i]);
        values += '?';
    }
    return sql + ") VALUES (" + values + ")";
}

std::string updateSql(std::string_view table, std::span<const std::string_view> columns) {
    std::string sql = "UPDATE " + quoteIdentifier(table) + " SET ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i != 0) sql += ',';
        sql += quoteIdentifier(columns[i]);
        sql += " = ?";
    }
    // The id placeholder comes last, so it is bound after every SET value.
    return sql + " WHERE `id` = ?";
}

std::string largestIdSql(std::string_view table) {
    // MAX gives NULL on an empty table.
    return "SELECT MAX(`id`) AS " + quoteIdentifier(kLargestIdColumn) + " FROM " + quoteIdentifier(table);
}

}  // namespace db
