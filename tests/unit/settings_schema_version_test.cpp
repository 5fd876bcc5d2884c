// The schema the service needs: in step with db/migrations, and checked against a
// real database's record of migrations.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "db/database.hpp"
#include "db_server.hpp"
#include "settings/schema_version.hpp"

namespace {

TEST(SchemaVersion, IsTheNewestMigrationOfTheFolder) {
    const std::regex migration(R"(([0-9]{3})_[a-z0-9_]+\.sql)");
    std::uint64_t newest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testdb::sourceDir() + "/db/migrations")) {
        std::smatch m;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, m, migration)) newest = std::max<std::uint64_t>(newest, std::stoull(m[1]));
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
