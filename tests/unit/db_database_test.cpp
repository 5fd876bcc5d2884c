// The database operations against a real MariaDB.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "api/records.hpp"
#include "db/database.hpp"
#include "db_server.hpp"

namespace {

class DbDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!testdb::serverInstalled()) return;
        server = new testdb::Server();
        if (server->ready()) {
            database = new db::Database();
            openError = database->open(server->dsn());
        }
    }
    static void TearDownTestSuite() {
        delete database;
        delete server;
        database = nullptr;
        server = nullptr;
    }
    void SetUp() override {
        if (!server) GTEST_SKIP() << "mariadbd is not installed: the database tests need a real MariaDB";
        ASSERT_TRUE(server->ready()) << server->error();
        ASSERT_EQ(openError, "");
    }

    static testdb::Server* server;
    static db::Database* database;
    static std::string openError;
};

testdb::Server* DbDatabase::server = nullptr;
db::Database* DbDatabase::database = nullptr;
std::string DbDatabase::openError;

TEST_F(DbDatabase, CreateThenReadBackEveryWay) {
    db::Database& db = *database;
    api::Classroom a{0, 30, true, 2, "214"};
    ASSERT_TRUE(db.create(a));
    EXPECT_GT(a.ID, 0u);
    api::Classroom b{12, 0, false, 0, ""};  // zeros and empty texts are inserted too
    ASSERT_TRUE(db.create(b));
    EXPECT_EQ(b.ID, 12u);
    api::Classroom c{0, 16, true, 1, "Лаб. 3"};
    ASSERT_TRUE(db.create(c));
    EXPECT_EQ(c.ID, 13u);  // the next id after the explicit one

    api::Classroom again{12, 1, true, 1, "dup"};
    db::Status dup = db.create(again);
    EXPECT_TRUE(dup.failed());
    EXPECT_NE(dup.error().find("Duplicate"), std::string::npos) << dup.error();

    std::vector<api::Classroom> all{api::Classroom{99, 0, false, 0, "stale"}};
    ASSERT_TRUE(db.findAll(all));
    ASSERT_EQ(all.size(), 3u);  // emptied first

    std::vector<api::Classroom> computers;
    ASSERT_TRUE(db.findWhere(computers, "iscomputer = ?", true));
    ASSERT_EQ(computers.size(), 2u);
    EXPECT_EQ(computers[1].Name, "Лаб. 3");
    EXPECT_EQ(computers[1].Placequantity, 16u);

    api::Classroom byName;
    ASSERT_TRUE(db.firstWhere(byName, "name = ?", std::string_view("214")));
    EXPECT_EQ(byName.ID, a.ID);
    EXPECT_TRUE(byName.Iscomputer);
    EXPECT_EQ(byName.IDBuilding, 2u);

    struct KeyCase {
        std::int64_t key;
        std::uint64_t id;
    };
    for (KeyCase k : {KeyCase{13, 13}, KeyCase{0, 0}, KeyCase{-1, 0}, KeyCase{500, 0}}) {
        api::Classroom row;
        ASSERT_TRUE(db.firstByKey(row, k.key)) << k.key;  // no row is not a failure
        EXPECT_EQ(row.ID, k.id) << k.key;
        api::Classroom viaWhere;
        ASSERT_TRUE(db.firstWhere(viaWhere, "id = ?", k.key));
        EXPECT_EQ(viaWhere.ID, k.id) << k.key;
    }
    api::Classroom none;
    ASSERT_TRUE(db.firstWhere(none, "name = ?", std::string("nowhere")));
    EXPECT_EQ(none.ID, 0u);
    EXPECT_EQ(none.Name, "");
}

TEST_F(DbDatabase, FirstWhereTakesTheLowestId) {
    for (std::uint64_t id : {7u, 5u, 9u}) {
        api::Semester s{id, 17};
        ASSERT_TRUE(database->create(s));
    }
    api::Semester first;
    ASSERT_TRUE(database->firstWhere(first, "weeksquantity = ?", std::uint64_t(17)));
    EXPECT_EQ(first.ID, 5u);
}

TEST_F(DbDatabase, GroupTableDespiteTheReservedWord) {
    api::Group g{0, 1, 2024, 3, "ИС-21", 25};
    ASSERT_TRUE(database->create(g));
    std::vector<api::Group> groups;
    ASSERT_TRUE(database->findWhere(groups, "id_specialty = ?", std::int64_t(1)));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Groupnumber, "ИС-21");
    api::Group target;
    ASSERT_TRUE(database->updateFromRecord(target, api::Group{g.ID, 0, 0, 0, "", 30}));
    api::Group read;
    ASSERT_TRUE(database->firstByKey(read, static_cast<std::int64_t>(g.ID)));
    EXPECT_EQ(read.Studentsquantity, 30u);
    EXPECT_EQ(read.Groupnumber, "ИС-21");
}

TEST_F(DbDatabase, UpdateSetsOnlyFieldsThatAreSet) {
    db::Database& db = *database;
    api::Teacher t{0, "Иван", 4, "Петров", "Сергеевич"};
    ASSERT_TRUE(db.create(t));
    const auto key = static_cast<std::int64_t>(t.ID);

    struct Case {
        const char* name;
        api::Teacher update;
        api::Teacher expectedRow;
    };
    const Case cases[] = {
        {"one text", {t.ID, "Пётр", 0, "", ""}, {t.ID, "Пётр", 4, "Петров", "Сергеевич"}},
        {"zero and empty never clear", {t.ID, "", 0, "", ""}, {t.ID, "Пётр", 4, "Петров", "Сергеевич"}},
        {"number and text", {t.ID, "", 9, "", "Ильич"}, {t.ID, "Пётр", 9, "Петров", "Ильич"}},
        {"no id sends nothing", {0, "Никто", 1, "Никто", "Никто"}, {t.ID, "Пётр", 9, "Петров", "Ильич"}},
        {"no such row is no failure", {t.ID + 100, "X", 0, "", ""}, {t.ID, "Пётр", 9, "Петров", "Ильич"}},
    };
    for (const Case& c : cases) {
        api::Teacher target;
        ASSERT_TRUE(db.firstByKey(target, key));
        ASSERT_TRUE(db.updateFromRecord(target, c.update)) << c.name;
        api::Teacher row;
        ASSERT_TRUE(db.firstByKey(row, key));
        EXPECT_EQ(row.Name, c.expectedRow.Name) << c.name;
        EXPECT_EQ(row.IDClassroom, c.expectedRow.IDClassroom) << c.name;
        EXPECT_EQ(row.Surname, c.expectedRow.Surname) << c.name;
        EXPECT_EQ(row.Patronymic, c.expectedRow.Patronymic) << c.name;
        if (c.update.ID == t.ID) {  // the target holds what the row now holds
            EXPECT_EQ(target.Name, row.Name) << c.name;
            EXPECT_EQ(target.IDClassroom, row.IDClassroom) << c.name;
        }
    }
    // A flag is set but never reset.
    api::Schedule day{0, false, 1, true, "monday"};
    ASSERT_TRUE(db.create(day));
    api::Schedule target;
    ASSERT_TRUE(db.updateFromRecord(target, api::Schedule{day.ID, true, 0, false, ""}));
    api::Schedule row;
    ASSERT_TRUE(db.firstByKey(row, static_cast<std::int64_t>(day.ID)));
    EXPECT_TRUE(row.IsShort);
    EXPECT_TRUE(row.IsEvenWeek);
    EXPECT_EQ(row.Weekday, "monday");
}

TEST_F(DbDatabase, LargestIdAndTheRowOfAKey) {
    db::Database& db = *database;
    std::uint64_t largest = 99;
    ASSERT_TRUE(db.largestId<api::Lesson>(largest));
    EXPECT_EQ(largest, 0u);  // empty table

    for (std::uint64_t id : {2u, 3u, 40u}) {
        api::Lesson l{id, "08:" + std::to_string(id), "09:00"};
        ASSERT_TRUE(db.create(l));
    }
    ASSERT_TRUE(db.largestId<api::Lesson>(largest));
    EXPECT_EQ(largest, 40u);  // gaps do not matter

    struct Case {
        std::int64_t key;
        std::uint64_t id;
        const char* start;
    };
    for (Case c : {Case{3, 3, "08:3"}, Case{40, 40, "08:40"}, Case{4, 0, ""}, Case{-3, 0, ""}}) {
        api::Lesson got;
        ASSERT_TRUE(db.firstByKey(got, c.key));
        EXPECT_EQ(got.ID, c.id) << c.key;
        EXPECT_EQ(got.Timestart, c.start) << c.key;
    }
}

TEST_F(DbDatabase, NullColumnsReadAsZeroAndUnknownColumnsAreIgnored) {
    server->root("ALTER TABLE `subjecttype` MODIFY `name` VARCHAR(255) NULL, ADD COLUMN `note` VARCHAR(20) DEFAULT 'n'");
    server->root("INSERT INTO `subjecttype` (`id`, `name`) VALUES (1, NULL), (2, 'Лекция')");
    std::vector<api::Subjecttype> types;
    ASSERT_TRUE(database->findAll(types));
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].Name, "");
    EXPECT_EQ(types[1].Name, "Лекция");
    api::Subjecttype one;
    ASSERT_TRUE(database->firstByKey(one, 1));
    EXPECT_EQ(one.ID, 1u);
    EXPECT_EQ(one.Name, "");
}

TEST_F(DbDatabase, TextsLongerThanTheFetchBufferAndEveryCharacter) {
    std::string longText;
    for (int i = 0; i < 120; ++i) longText += "Жx";  // 360 bytes
    const std::string texts[] = {longText, "", "emoji \xf0\x9f\x98\x80", "quote ' and \\ and `", std::string("nul\0byte", 8)};
    for (const std::string& text : texts) {
        api::Building b{0, text};
        ASSERT_TRUE(database->create(b));
        api::Building read;
        ASSERT_TRUE(database->firstWhere(read, "address = ?", text));
        EXPECT_EQ(read.Address, text);
    }
    std::vector<api::Building> all;
    ASSERT_TRUE(database->findAll(all));
    ASSERT_EQ(all.size(), std::size(texts));
    EXPECT_EQ(all[0].Address, longText);
    EXPECT_EQ(all[2].Address, texts[2]);  // rows after a long one still read right
}

TEST_F(DbDatabase, ErrorsAreReturnedAndReportedOnceWithoutThePassword) {
    server->root("ALTER TABLE `cycle` DROP COLUMN `shortname`");
    testing::internal::CaptureStdout();
    api::Cycle c{0, "n", "s"};
    db::Status s = database->create(c);
    std::string console = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(s.failed());
    EXPECT_NE(s.error().find("shortname"), std::string::npos) << s.error();
    EXPECT_EQ(console, "[db] " + s.error() + "\n");
    EXPECT_EQ(console.find(server->password()), std::string::npos);

    // No row is not an error and is reported nowhere.
    testing::internal::CaptureStdout();
    api::Attestation none;
    EXPECT_TRUE(database->firstByKey(none, 77));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DbDatabase, CharsetFromTheDataSourceName) {
    db::Database utf8;
    ASSERT_EQ(utf8.open(server->dsn("?charset=utf8")), "");
    api::Subjecttype four{0, "\xf0\x9f\x98\x80"};  // MySQL's utf8 holds three bytes at most
    testing::internal::CaptureStdout();
    db::Status s = utf8.create(four);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(s.failed());
    api::Subjecttype three{0, "Практика"};
    ASSERT_TRUE(utf8.create(three));
    api::Subjecttype read;
    ASSERT_TRUE(database->firstByKey(read, static_cast<std::int64_t>(three.ID)));
    EXPECT_EQ(read.Name, "Практика");
}

TEST_F(DbDatabase, UnixSocketDataSourceName) {
    db::Database viaSocket;
    ASSERT_EQ(viaSocket.open(server->socketDsn()), "");
    std::uint64_t largest;
    EXPECT_TRUE(viaSocket.largestId<api::Teacher>(largest));
}

TEST_F(DbDatabase, FailedOpenClosesTheHandleForGood) {
    struct Case {
        const char* name;
        std::string dsn;
        const char* errorPart;
    };
    const Case cases[] = {
        {"empty", "", "invalid DSN"},
        {"unparsable", "timetable:secretpw", "invalid DSN"},
        {"nothing listens", "timetable:secretpw@tcp(127.0.0.1:" + std::to_string(testdb::freePort()) + ")/x", "connect"},
        {"wrong password", "timetable:secretpw@tcp(127.0.0.1:" + server->port() + ")/x", "Access denied"},
    };
    for (const Case& c : cases) {
        db::Database closed;
        std::string error = closed.open(c.dsn);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find("secretpw"), std::string::npos) << error;
        std::vector<api::Teacher> list{api::Teacher{}};
        api::Teacher t;
        testing::internal::CaptureStdout();
        db::Status read = closed.findAll(list);
        db::Status write = closed.create(t);
        std::uint64_t largest = 5;
        db::Status aggregate = closed.largestId<api::Teacher>(largest);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(read.error(), "sql: database is closed") << c.name;
        EXPECT_EQ(write.error(), "sql: database is closed") << c.name;
        EXPECT_EQ(aggregate.error(), "sql: database is closed") << c.name;
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(largest, 0u);
    }
    // A handle that never opened is closed as well.
    db::Database never;
    api::Teacher t;
    testing::internal::CaptureStdout();
    EXPECT_EQ(never.firstByKey(t, 1).error(), "sql: database is closed");
    testing::internal::GetCapturedStdout();
}

// Many threads on one handle: more than the pool's cap, reads and writes mixed.
TEST_F(DbDatabase, ConcurrentUseFromManyThreads) {
    db::Database& db = *database;
    for (int i = 1; i <= 20; ++i) {
        api::Specialty s{0, "09.02.0" + std::to_string(i), "Спец " + std::to_string(i), 1};
        ASSERT_TRUE(db.create(s));
    }
    std::atomic<int> failures{0}, wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 80; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                const std::int64_t key = 1 + (t + i) % 20;
                api::Specialty s;
                if (!db.firstByKey(s, key)) ++failures;
                if (s.ID != static_cast<std::uint64_t>(key) || s.Name != "Спец " + std::to_string(key)) ++wrong;
                if (i % 10 == 0) {
                    std::vector<api::Specialty> all;
                    if (!db.findAll(all)) ++failures;
                    if (all.size() < 20) ++wrong;
                    api::Studyplan p{0, static_cast<std::uint64_t>(key)};
                    if (!db.create(p) || p.ID == 0) ++failures;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    std::vector<api::Studyplan> plans;
    ASSERT_TRUE(db.findAll(plans));
    EXPECT_EQ(plans.size(), 80u * 4u);
}

// A database restart heals by itself: pooled connections that lost their server are
// dropped and the operation runs again on a fresh one.
TEST(DbDatabaseRestart, OperationsWorkAgainAfterTheServerRestarts) {
    if (!testdb::serverInstalled()) GTEST_SKIP() << "mariadbd is not installed: the database tests need a real MariaDB";
    testdb::Server server(/*privateInstance=*/true);
    ASSERT_TRUE(server.ready()) << server.error();
    db::Database db;
    ASSERT_EQ(db.open(server.dsn()), "");
    api::Attestation a{0, "Экзамен", "Э"};
    ASSERT_TRUE(db.create(a));
    // Several pooled connections, each with prepared statements.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            api::Attestation r;
            db.firstByKey(r, 1);
        });
    for (auto& t : threads) t.join();

    server.stop();
    testing::internal::CaptureStdout();
    api::Attestation down;
    EXPECT_TRUE(db.firstByKey(down, 1).failed());
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console.rfind("[db] ", 0), 0u) << console;
    EXPECT_EQ(down.ID, 0u);

    server.start();
    for (int round = 0; round < 6; ++round) {  // every pooled connection is stale now
        api::Attestation up;
        ASSERT_TRUE(db.firstByKey(up, 1)) << round;
        EXPECT_EQ(up.Name, "Экзамен");
        std::vector<api::Attestation> all;
        ASSERT_TRUE(db.findAll(all)) << round;
        EXPECT_EQ(all.size(), 1u);
    }
}

}  // namespace
