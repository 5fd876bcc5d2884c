/*
 * Checks the SQL texts the database layer derives from record types: the field-to-column rule,
 * table names, identifier quoting, each layout's statements, and what planCreate and planUpdate
 * send. The plan tests render a plan as its SQL followed by each bound value tagged with its type,
 * so one string comparison covers text and values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/records.hpp"
#include "db/database.hpp"
#include "db/layout.hpp"
#include "db/sql.hpp"

namespace {

// A capital after the first letter starts a new word joined by '_', a leading ID counts as one
// word, an existing underscore is not doubled, and the result is lower-cased; Weeksquantity has no
// inner capital and only loses its case.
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
    // group is an SQL keyword, which is why the test below looks for the backquoted name in every
    // statement.
    EXPECT_EQ(db::tableName<api::Group>(), "group");
    EXPECT_EQ(db::tableName<api::Subjectofplan>(), "subjectofplan");
    EXPECT_EQ(db::tableName<api::Professionalmodule>(), "professionalmodule");
}

// Only the identifier at the start is backquoted, with or without spaces before the operator, and
// one already quoted is left alone; quoteIdentifier doubles an inner backquote.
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
    // Columns follow the order of the record's fields, and only the insert without id leaves out
    // the key column.
    const auto& l = db::detail::layoutOf<api::Classroom>();
    // Reads name their columns: a column the record does not describe is never asked for.
    const std::string select = "SELECT `id`,`placequantity`,`iscomputer`,`id_building`,`name` FROM `classroom`";
    EXPECT_EQ(l.selectAll, select);
    EXPECT_EQ(db::selectWhereSql(l.selectAll, "iscomputer = ?"), select + " WHERE `iscomputer` = ?");
    // The order by id with a limit of one makes the first row the one with the lowest id.
    EXPECT_EQ(db::firstWhereSql(l.selectAll, "name = ?"), select + " WHERE `name` = ? ORDER BY `id` LIMIT 1");
    EXPECT_EQ(l.firstByKey, select + " WHERE `id` = ? ORDER BY `id` LIMIT 1");
    EXPECT_EQ(l.insertWithId,
              "INSERT INTO `classroom` (`id`,`placequantity`,`iscomputer`,`id_building`,`name`) VALUES (?,?,?,?,?)");
    EXPECT_EQ(l.insertWithoutId,
              "INSERT INTO `classroom` (`placequantity`,`iscomputer`,`id_building`,`name`) VALUES (?,?,?,?)");
    EXPECT_EQ(l.largestId, "SELECT MAX(`id`) AS `largest_id` FROM `classroom`");
    const std::string_view columns[] = {"id", "name"};
    // Columns are set in the order given, and the id is bound once more for the WHERE.
    EXPECT_EQ(db::updateSql(l.table, columns), "UPDATE `classroom` SET `id` = ?,`name` = ? WHERE `id` = ?");
}

TEST(DbSql, GroupTableIsQuotedEverywhere) {
    const auto& l = db::detail::layoutOf<api::Group>();
    for (const std::string* sql : {&l.selectAll, &l.firstByKey, &l.largestId, &l.insertWithId})
        EXPECT_NE(sql->find("`group`"), std::string::npos) << *sql;
}

TEST(DbLayout, UpdateOrderIsAlphabeticalByColumn) {
    const auto& l = db::detail::layoutOf<api::Subject>();
    std::vector<std::string> order;
    // alphabetical holds indices into fields, sorted by column name, and fixes the order of an
    // update's SET list.
    for (std::size_t i : l.alphabetical) order.push_back(l.fields[i].column);
    EXPECT_EQ(order, (std::vector<std::string>{"id", "id_professionalmodule", "id_stype", "name", "shortname"}));
}

}  // namespace

namespace {

// A bound value as text: s:-1, u:5, b:1, t:abc.
std::string show(const db::detail::Param& p) {
    using T = db::detail::Param::Type;
    switch (p.type) {
    // The cast lets a negative value print as -1 instead of its unsigned form.
    case T::Signed: return "s:" + std::to_string(static_cast<std::int64_t>(p.number));
    case T::Unsigned: return "u:" + std::to_string(p.number);
    case T::Flag: return "b:" + std::to_string(p.number);
    case T::Text: return "t:" + std::string(p.text);
    }
    return "?";
}

template <class R>
std::string showPlan(const db::detail::Planned<R>& p) {
    if (p.count == 0) return "nothing sent";
    std::string out(p.sql());
    for (const auto& param : p.bound()) out += " | " + show(param);
    return out;
}

TEST(DbSql, WhatCreateSends) {
    // An id of zero takes the insert without id, a non-zero id is written, and empty texts are
    // still bound. For Subjectofplan only three columns are written, so the values 4 and 5 are
    // never bound.
    EXPECT_EQ(showPlan(db::detail::planCreate(api::Classroom{0, 30, true, 2, "214"})),
              "INSERT INTO `classroom` (`placequantity`,`iscomputer`,`id_building`,`name`) VALUES (?,?,?,?)"
              " | u:30 | b:1 | u:2 | t:214");
    EXPECT_EQ(showPlan(db::detail::planCreate(api::Attestation{12, "", ""})),
              "INSERT INTO `attestation` (`id`,`name`,`shortname`) VALUES (?,?,?) | u:12 | t: | t:");
    EXPECT_EQ(showPlan(db::detail::planCreate(api::Subjectofplan{0, 1, 2, 3, 4, 5})),
              "INSERT INTO `subjectofplan` (`id_plan`,`id_subject`,`hoursquantitytotal`) VALUES (?,?,?)"
              " | u:1 | u:2 | u:3");
}

TEST(DbSql, WhatUpdateSends) {
    struct Case {
        const char* name;
        std::string sent;
        const char* expected;
    };
    // Update always sets id, then only the columns whose value is non-zero, non-empty or true, in
    // column order, and binds the id again for the WHERE; an id of zero sends nothing.
    const Case cases[] = {
        {"only the id", showPlan(db::detail::planUpdate(api::Attestation{3, "", ""})),
         "UPDATE `attestation` SET `id` = ? WHERE `id` = ? | u:3 | u:3"},
        {"no id", showPlan(db::detail::planUpdate(api::Attestation{0, "X", "Y"})), "nothing sent"},
        {"alphabetical columns",
         showPlan(db::detail::planUpdate(api::Subject{4, "Математика", "", 2, 1})),
         "UPDATE `subject` SET `id` = ?,`id_professionalmodule` = ?,`id_stype` = ?,`name` = ? WHERE `id` = ?"
         " | u:4 | u:2 | u:1 | t:Математика | u:4"},
        {"false flags left out", showPlan(db::detail::planUpdate(api::Schedule{7, false, 0, true, ""})),
         "UPDATE `schedule` SET `id` = ?,`is_even_week` = ? WHERE `id` = ? | u:7 | b:1 | u:7"},
        {"group quoted", showPlan(db::detail::planUpdate(api::Group{1, 0, 0, 0, "", 25})),
         "UPDATE `group` SET `id` = ?,`studentsquantity` = ? WHERE `id` = ? | u:1 | u:25 | u:1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected) << c.name;
}

}  // namespace
