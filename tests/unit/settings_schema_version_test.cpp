// The schema the service needs: in step with db/migrations, and checked against a
// real database's record of migrations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "db/database.hpp"
#include "db_server.hpp"
#include "settings/schema_version.hpp"

namespace {

// The number of a migration file "NNN_name.sql"; 0 for any other file.
std::uint64_t migrationNumber(const std::string& file) {
    const bool named = file.size() > 8 && file[3] == '_' && file.ends_with(".sql") &&
                       std::all_of(file.begin(), file.begin() + 3, [](char c) { return c >= '0' && c <= '9'; });
    return named ? std::stoull(file.substr(0, 3)) : 0;
}

TEST(SchemaVersion, IsTheNewestMigrationOfTheFolder) {
    std::uint64_t newest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testdb::sourceDir() + "/db/migrations")) {
        newest = std::max(newest, migrationNumber(entry.path().filename().string()));
    }
    EXPECT_EQ(settings::SCHEMA_VERSION, newest) << "a new migration needs SCHEMA_VERSION raised with it";
}

TEST(SchemaVersion, ADatabaseOlderThanNeededIsNamed) {
    if (!testdb::serverInstalled()) GTEST_SKIP() << "mariadbd is not installed";
    const testdb::Server server;
    ASSERT_TRUE(server.ready()) << server.error();
    db::Database database;
    ASSERT_TRUE(database.open(server.dsn()));

    const std::string needed = std::to_string(settings::SCHEMA_VERSION);
    const std::string newer = std::to_string(settings::SCHEMA_VERSION + 1);
    struct Case {
        const char* what;
        std::string sql;            // run as the administrator before the check
        std::uint64_t applied;
        const char* message;        // nullptr: the database is new enough
    };
    // In order: each case starts from the database the one before left.
    const Case cases[] = {
        {"every migration taken", "", settings::SCHEMA_VERSION, nullptr},
        {"a later migration taken too", "INSERT INTO `schemamigration` (`id`, `name`) VALUES (" + newer + ", 'later')",
         settings::SCHEMA_VERSION + 1, nullptr},
        {"only the first migration taken", "DELETE FROM `schemamigration` WHERE `id` > 1", 1,
         "database schema 1 is older than this service needs ("},
        {"no record of migrations", "DROP TABLE `schemamigration`", 0,
         "database schema 0 is older than this service needs ("},
    };
    for (const Case& c : cases) {
        if (!c.sql.empty()) server.root(c.sql);
        testing::internal::CaptureStdout();  // the missing table is reported by the database layer
        const auto applied = settings::appliedSchemaVersion(database);
        const auto message = settings::olderSchemaMessage(database);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(applied) << c.what;
        EXPECT_EQ(*applied, c.applied) << c.what;
        if (c.message == nullptr) {
            EXPECT_FALSE(message) << c.what << ": " << *message;
        } else {
            ASSERT_TRUE(message) << c.what;
            EXPECT_EQ(*message, c.message + needed + "): run scripts/db start to upgrade it") << c.what;
        }
    }
}

TEST(SchemaVersion, ADatabaseThatCannotBeReadIsNotCalledOlder) {
    db::Database closed;  // never opened: every operation fails
    EXPECT_FALSE(settings::appliedSchemaVersion(closed));
    EXPECT_FALSE(settings::olderSchemaMessage(closed));
}

}  // namespace
