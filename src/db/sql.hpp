#pragma once
// The statement texts the database layer sends. Pure functions, so each text can be
// checked without a server. Every identifier is quoted with backticks (the table
// `group` is a reserved word); every value is a "?" placeholder.
#include <span>
#include <string>
#include <string_view>

namespace db {

// `name` with backticks; a backtick inside is doubled.
std::string quoteIdentifier(std::string_view name);

// A condition such as "id = ?" with its leading column quoted: "`id` = ?". A column
// that is already quoted is kept as it is.
std::string quoteCondition(std::string_view condition);

// The column that the aggregate queries name their largest id.
inline constexpr std::string_view kLargestIdColumn = "largest_id";

// Every read names its columns, so that a column added to a table later (which no
// record describes) changes nothing in what the reads return.
std::string selectAllSql(std::string_view table, std::span<const std::string_view> columns);
// The conditional reads extend the text of selectAllSql.
std::string selectWhereSql(std::string_view selectAll, std::string_view condition);
std::string firstWhereSql(std::string_view selectAll, std::string_view condition);
// DELETE FROM `table` WHERE condition.
std::string deleteWhereSql(std::string_view table, std::string_view condition);
std::string firstByKeySql(std::string_view selectAll);
std::string insertSql(std::string_view table, std::span<const std::string_view> columns);
std::string updateSql(std::string_view table, std::span<const std::string_view> columns);
std::string largestIdSql(std::string_view table);

}  // namespace db
