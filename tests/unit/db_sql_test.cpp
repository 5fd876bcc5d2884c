#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/records.hpp"
#include "db/layout.hpp"
#include "db/sql.hpp"

namespace {

TEST(DbColumnName, FollowsTheNamingRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"ID", "id"},
        {"Name", "name"},
        {"IDSpecialty", "id_specialty"},
        {"IDStype", "id_stype"},
        {"IsEvenWeek", "is_even_week"},
        {"IsShort", "is_short"},
        {"ID_professionalmodule", "id_professionalmodule"},
        {"Weeksquantity", "weeksquantity"},
        {"Iscomputer", "iscomputer"},
        {"IDLessonnumber", "id_lessonnumber"},
    };
    for (const auto& [field, column] : cases) EXPECT_EQ(db::columnName(field), column) << field;
}

TEST(DbTableName, IsTheRecordNameInLowerCase) {
    EXPECT_EQ(db::tableName<api::Group>(), "group");
    EXPECT_EQ(db::tableName<api::Subjectofplan>(), "subjectofplan");
    EXPECT_EQ(db::tableName<api::Professionalmodule>(), "professionalmodule");
}

TEST(DbQuoteCondition, QuotesTheLeadingColumnOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"id = ?", "`id` = ?"},
        {"id_professionalmodule = ?", "`id_professionalmodule` = ?"},
        {"`weekday` = ?", "`weekday` = ?"},
        {"name=?", "`name`=?"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(db::quoteCondition(in), out) << in;
    EXPECT_EQ(db::quoteIdentifier("a`b"), "`a``b`");
}

// The texts each operation sends, for a record with a text, a flag and foreign keys.
TEST(DbSql, StatementTextsOfTheOperations) {
    const auto& l = db::detail::layoutOf<api::Classroom>();
    EXPECT_EQ(l.selectAll, "SELECT * FROM `classroom`");
    EXPECT_EQ(db::selectWhereSql(l.table, "iscomputer = ?"), "SELECT * FROM `classroom` WHERE `iscomputer` = ?");
    EXPECT_EQ(db::firstWhereSql(l.table, "name = ?"),
              "SELECT * FROM `classroom` WHERE `name` = ? ORDER BY `id` LIMIT 1");
    EXPECT_EQ(l.firstByKey, "SELECT * FROM `classroom` WHERE `id` = ? ORDER BY `id` LIMIT 1");
    EXPECT_EQ(l.insertWithId,
              "INSERT INTO `classroom` (`id`,`placequantity`,`iscomputer`,`id_building`,`name`) VALUES (?,?,?,?,?)");
    EXPECT_EQ(l.insertWithoutId,
              "INSERT INTO `classroom` (`placequantity`,`iscomputer`,`id_building`,`name`) VALUES (?,?,?,?)");
    EXPECT_EQ(l.largestId, "SELECT MAX(`id`) AS `largest_id` FROM `classroom`");
    EXPECT_EQ(l.largestIdAndRow,
              "SELECT `m`.`largest_id`, `r`.* FROM (SELECT MAX(`id`) AS `largest_id` FROM `classroom`) AS `m` "
              "LEFT JOIN `classroom` AS `r` ON `r`.`id` = ?");
    const std::string_view columns[] = {"id", "name"};
    EXPECT_EQ(db::updateSql(l.table, columns), "UPDATE `classroom` SET `id` = ?,`name` = ? WHERE `id` = ?");
}

TEST(DbSql, GroupTableIsQuotedEverywhere) {
    const auto& l = db::detail::layoutOf<api::Group>();
    for (const std::string* sql : {&l.selectAll, &l.firstByKey, &l.largestId, &l.largestIdAndRow, &l.insertWithId})
        EXPECT_NE(sql->find("`group`"), std::string::npos) << *sql;
}

TEST(DbLayout, UpdateOrderIsAlphabeticalByColumn) {
    const auto& l = db::detail::layoutOf<api::Subject>();
    std::vector<std::string> order;
    for (std::size_t i : l.alphabetical) order.push_back(l.fields[i].column);
    EXPECT_EQ(order, (std::vector<std::string>{"id", "id_professionalmodule", "id_stype", "name", "shortname"}));
}

}  // namespace
