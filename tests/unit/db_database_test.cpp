// The database operations against a real MariaDB.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "api/records.hpp"
#include "db/database.hpp"
#include "db/pool.hpp"
#include "db_server.hpp"

namespace {

// All tests of the suite share one server and one open handle, made once in SetUpTestSuite, so
// later tests see what earlier ones left, such as the cycle rows written before the error test
// drops a column; each test mostly keeps to its own tables.
class DbDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without mariadbd the server stays null, and SetUp then skips every test instead of
        // failing it.
        if (!testdb::serverInstalled()) return;
        server = new testdb::Server();
        if (server->ready()) {
            database = new db::Database();
            // Suite setup cannot fail a test, so an open failure is kept here and reported by
            // SetUp in each test.
            if (auto opened = database->open(server->dsn()); !opened) openError = opened.error();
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
        // A server that did not come up fails each test with its own error text.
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
    // Classroom fields here are ID, Placequantity, Iscomputer, IDBuilding and Name; ID 0 lets the
    // server pick the id, which create returns.
    auto a = db.create(api::Classroom{0, 30, true, 2, "214"});
    ASSERT_TRUE(a);
    EXPECT_GT(*a, 0u);
    auto b = db.create(api::Classroom{12, 0, false, 0, ""});  // zeros and empty texts are inserted too
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, 12u);
    auto c = db.create(api::Classroom{0, 16, true, 1, "Лаб. 3"});
    ASSERT_TRUE(c);
    // After the explicit id 12 the server's auto-increment continues from it, so the next
    // automatic id is 13.
    EXPECT_EQ(*c, 13u);  // the next id after the explicit one

    // The failed create prints its error, captured here so its text can be checked.
    testing::internal::CaptureStdout();
    auto dup = db.create(api::Classroom{12, 1, true, 1, "dup"});
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(dup);
    // Reusing id 12 fails with the server's error number, turned into a comparable error by
    // db::makeError.
    EXPECT_EQ(dup.error(), db::makeError(1062));  // the server's number: duplicate entry
    EXPECT_NE(console.find("Duplicate"), std::string::npos) << console;

    auto all = db.findAll<api::Classroom>();
    ASSERT_TRUE(all);
    // The rejected duplicate added no row.
    ASSERT_EQ(all->size(), 3u);

    auto computers = db.findWhere<api::Classroom>("iscomputer = ?", true);
    ASSERT_TRUE(computers);
    ASSERT_EQ(computers->size(), 2u);
    // The test expects id order, so the second computer room is the one created last.
    EXPECT_EQ((*computers)[1].Name, "Лаб. 3");
    EXPECT_EQ((*computers)[1].Placequantity, 16u);

    auto byName = db.firstWhere<api::Classroom>("name = ?", std::string_view("214"));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->ID, *a);
    EXPECT_TRUE(byName->Iscomputer);
    EXPECT_EQ(byName->IDBuilding, 2u);

    struct KeyCase {
        std::int64_t key;
        std::uint64_t id;
    };
    // Key 13 exists; 0, -1 and 500 match nothing, which succeeds with a default record whose ID is
    // 0, both by key and through a where clause.
    for (KeyCase k : {KeyCase{13, 13}, KeyCase{0, 0}, KeyCase{-1, 0}, KeyCase{500, 0}}) {
        auto row = db.firstByKey<api::Classroom>(k.key);
        ASSERT_TRUE(row) << k.key;  // no row is not a failure
        EXPECT_EQ(row->ID, k.id) << k.key;
        auto viaWhere = db.firstWhere<api::Classroom>("id = ?", k.key);
        ASSERT_TRUE(viaWhere);
        EXPECT_EQ(viaWhere->ID, k.id) << k.key;
    }
    auto none = db.firstWhere<api::Classroom>("name = ?", std::string("nowhere"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->ID, 0u);
    EXPECT_EQ(none->Name, "");
}

TEST_F(DbDatabase, FirstWhereTakesTheLowestId) {
    // Ids are inserted out of order so that the lowest id, not the first insert, must be the one
    // returned.
    for (std::uint64_t id : {7u, 5u, 9u}) ASSERT_TRUE(database->create(api::Semester{id, 17}));
    auto first = database->firstWhere<api::Semester>("weeksquantity = ?", std::uint64_t(17));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ID, 5u);
}

TEST_F(DbDatabase, GroupTableDespiteTheReservedWord) {
    // The record goes to a table named after an SQL reserved word, which works only if the name is
    // quoted.
    auto id = database->create(api::Group{0, 1, 2024, 3, "ИС-21", 25});
    ASSERT_TRUE(id);
    auto groups = database->findWhere<api::Group>("id_specialty = ?", std::int64_t(1));
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 1u);
    EXPECT_EQ((*groups)[0].Groupnumber, "ИС-21");
    api::Group target;
    // Only the id and Studentsquantity are set, so the update changes that one column and leaves
    // Groupnumber as it was.
    ASSERT_TRUE(database->updateFromRecord(target, api::Group{*id, 0, 0, 0, "", 30}));
    auto read = database->firstByKey<api::Group>(static_cast<std::int64_t>(*id));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Studentsquantity, 30u);
    EXPECT_EQ(read->Groupnumber, "ИС-21");
}

TEST_F(DbDatabase, UpdateSetsOnlyFieldsThatAreSet) {
    db::Database& db = *database;
    // Teacher fields here are ID, Name, IDClassroom, Surname and Patronymic.
    api::Teacher t{0, "Иван", 4, "Петров", "Сергеевич"};
    auto created = db.create(t);
    ASSERT_TRUE(created);
    t.ID = *created;
    const auto key = static_cast<std::int64_t>(t.ID);

    struct Case {
        const char* name;
        api::Teacher update;
        api::Teacher expectedRow;
    };
    // Each case starts from the row as the previous case left it, so expectedRow builds up: zero
    // numbers and empty texts are never written, an update without an id writes nothing, and an id
    // with no row is not an error.
    const Case cases[] = {
        {"one text", {t.ID, "Пётр", 0, "", ""}, {t.ID, "Пётр", 4, "Петров", "Сергеевич"}},
        {"zero and empty never clear", {t.ID, "", 0, "", ""}, {t.ID, "Пётр", 4, "Петров", "Сергеевич"}},
        {"number and text", {t.ID, "", 9, "", "Ильич"}, {t.ID, "Пётр", 9, "Петров", "Ильич"}},
        {"no id sends nothing", {0, "Никто", 1, "Никто", "Никто"}, {t.ID, "Пётр", 9, "Петров", "Ильич"}},
        {"no such row is no failure", {t.ID + 100, "X", 0, "", ""}, {t.ID, "Пётр", 9, "Петров", "Ильич"}},
    };
    for (const Case& c : cases) {
        auto read = db.firstByKey<api::Teacher>(key);
        ASSERT_TRUE(read);
        // The target starts as the current row; after an update with a matching id it must equal
        // what the row holds.
        api::Teacher target = *read;
        ASSERT_TRUE(db.updateFromRecord(target, c.update)) << c.name;
        auto reread = db.firstByKey<api::Teacher>(key);
        ASSERT_TRUE(reread);
        const api::Teacher& row = *reread;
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
    auto day = db.create(api::Schedule{0, false, 1, true, "monday"});
    ASSERT_TRUE(day);
    api::Schedule target;
    // IsShort goes from false to true; IsEvenWeek, false in the update, counts as unset, so its
    // stored true survives, as does Weekday.
    ASSERT_TRUE(db.updateFromRecord(target, api::Schedule{*day, true, 0, false, ""}));
    auto row = db.firstByKey<api::Schedule>(static_cast<std::int64_t>(*day));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->IsShort);
    EXPECT_TRUE(row->IsEvenWeek);
    EXPECT_EQ(row->Weekday, "monday");
}

TEST_F(DbDatabase, LargestIdAndTheRowOfAKey) {
    db::Database& db = *database;
    auto largest = db.largestId<api::Lesson>();
    ASSERT_TRUE(largest);
    EXPECT_EQ(*largest, 0u);  // empty table

    // Each lesson's start text is built from its id, e.g. 3 gives "08:3", so a read can be matched
    // to its key.
    for (std::uint64_t id : {2u, 3u, 40u}) ASSERT_TRUE(db.create(api::Lesson{id, "08:" + std::to_string(id), "09:00"}));
    largest = db.largestId<api::Lesson>();
    ASSERT_TRUE(largest);
    EXPECT_EQ(*largest, 40u);  // gaps do not matter

    struct Case {
        std::int64_t key;
        std::uint64_t id;
        const char* start;
    };
    // Key 4 falls in a gap and -3 is negative: both read as no row, id 0 with an empty start.
    for (Case c : {Case{3, 3, "08:3"}, Case{40, 40, "08:40"}, Case{4, 0, ""}, Case{-3, 0, ""}}) {
        auto got = db.firstByKey<api::Lesson>(c.key);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->ID, c.id) << c.key;
        EXPECT_EQ(got->Timestart, c.start) << c.key;
    }
}

TEST_F(DbDatabase, NullColumnsReadAsZeroAndUnknownColumnsAreIgnored) {
    // root runs SQL on the server directly: the name column becomes nullable and an extra column
    // unknown to the record is added.
    server->root("ALTER TABLE `subjecttype` MODIFY `name` VARCHAR(255) NULL, ADD COLUMN `note` VARCHAR(20) DEFAULT 'n'");
    server->root("INSERT INTO `subjecttype` (`id`, `name`) VALUES (1, NULL), (2, 'Лекция')");
    auto types = database->findAll<api::Subjecttype>();
    ASSERT_TRUE(types);
    ASSERT_EQ(types->size(), 2u);
    // The NULL name reads as an empty string, and the extra note column does not disturb the
    // mapping of the known ones.
    EXPECT_EQ((*types)[0].Name, "");
    EXPECT_EQ((*types)[1].Name, "Лекция");
    auto one = database->firstByKey<api::Subjecttype>(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->ID, 1u);
    EXPECT_EQ(one->Name, "");
}

// A column added while the handle runs, after its statements were prepared, is
// ignored by every read.
TEST_F(DbDatabase, AColumnAddedWhileRunningIsIgnored) {
    // These reads run first so the handle already has its statements prepared before the table
    // changes.
    ASSERT_TRUE(database->create(api::Professionalmodule{0, "ПМ.01", "ПМ1", 1}));
    ASSERT_TRUE(database->findAll<api::Professionalmodule>());
    ASSERT_TRUE(database->firstByKey<api::Professionalmodule>(1));
    server->root("ALTER TABLE `professionalmodule` ADD COLUMN `note` VARCHAR(20) DEFAULT 'n'");
    auto all = database->findAll<api::Professionalmodule>();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 1u);
    // Reads after the alter still give each field its own column despite the extra one.
    EXPECT_EQ((*all)[0].Name, "ПМ.01");
    auto one = database->firstWhere<api::Professionalmodule>("id = ?", std::int64_t(1));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->Shortname, "ПМ1");
    EXPECT_EQ(one->IDCycle, 1u);
    ASSERT_TRUE(database->create(api::Professionalmodule{0, "ПМ.02", "ПМ2", 1}));  // the new column takes its default
}

TEST_F(DbDatabase, TextsLongerThanTheFetchBufferAndEveryCharacter) {
    std::string longText;
    // Each "Жx" is three octets, two for the letter and one for x, so 120 of them make 360.
    for (int i = 0; i < 120; ++i) longText += "Жx";  // 360 bytes
    // The last text is built with an explicit length so the NUL and the octets after it stay in
    // the string.
    const std::string texts[] = {longText, "", "emoji \xf0\x9f\x98\x80", "quote ' and \\ and `", std::string("nul\0byte", 8)};
    for (const std::string& text : texts) {
        ASSERT_TRUE(database->create(api::Building{0, text}));
        // The text is bound to the placeholder, so quotes, backslashes and the NUL reach the
        // server as data.
        auto read = database->firstWhere<api::Building>("address = ?", text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Address, text);
    }
    auto all = database->findAll<api::Building>();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), std::size(texts));
    EXPECT_EQ((*all)[0].Address, longText);
    EXPECT_EQ((*all)[2].Address, texts[2]);  // rows after a long one still read right

    // Two long columns of one row: the second is fetched again after the first.
    const std::string other = longText + "!";
    // Cycle takes ID, Name and Shortname, and here both texts are longer than the fetch buffer.
    ASSERT_TRUE(database->create(api::Cycle{0, longText, other}));
    auto cycle = database->firstWhere<api::Cycle>("name = ?", longText);
    ASSERT_TRUE(cycle);
    EXPECT_EQ(cycle->Name, longText);
    EXPECT_EQ(cycle->Shortname, other);
}

TEST_F(DbDatabase, ErrorsAreReturnedAndReportedOnceWithoutThePassword) {
    // Dropping the shortname column makes every cycle insert fail with an unknown-column error,
    // and leaves the table changed for any later test.
    server->root("ALTER TABLE `cycle` DROP COLUMN `shortname`");
    testing::internal::CaptureStdout();
    auto s = database->create(api::Cycle{0, "n", "s"});
    std::string console = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), db::makeError(1054));  // the server's number: unknown column
    // The error belongs to the db category, compared by the category object's address.
    EXPECT_EQ(&s.error().category(), &db::category());
    // The report is one line that begins with "[db] ", names the missing column and never shows
    // the server password.
    EXPECT_EQ(console.rfind("[db] ", 0), 0u) << console;
    EXPECT_NE(console.find("shortname"), std::string::npos) << console;
    EXPECT_EQ(console.find('\n'), console.size() - 1) << console;  // one line
    EXPECT_EQ(console.find(server->password()), std::string::npos);

    // No row is not an error and is reported nowhere.
    testing::internal::CaptureStdout();
    // Key 77 has no row in attestation; the call succeeds and prints nothing.
    EXPECT_TRUE(database->firstByKey<api::Attestation>(77));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DbDatabase, CharsetFromTheDataSourceName) {
    db::Database utf8;
    // The charset comes from the query part of the data source name.
    ASSERT_TRUE(utf8.open(server->dsn("?charset=utf8")));
    testing::internal::CaptureStdout();
    auto s = utf8.create(api::Subjecttype{0, "\xf0\x9f\x98\x80"});  // MySQL's utf8 holds three bytes at most
    // The captured output is discarded, only to keep the expected error report off the console.
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(s);
    auto three = utf8.create(api::Subjecttype{0, "Практика"});
    ASSERT_TRUE(three);
    // The row is read back through the suite's own handle, so the text must survive both
    // connections' charsets.
    auto read = database->firstByKey<api::Subjecttype>(static_cast<std::int64_t>(*three));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Name, "Практика");
}

TEST_F(DbDatabase, UnixSocketDataSourceName) {
    db::Database viaSocket;
    // socketDsn reaches the same server over its Unix socket instead of TCP.
    ASSERT_TRUE(viaSocket.open(server->socketDsn()));
    EXPECT_TRUE(viaSocket.largestId<api::Teacher>());
}

TEST_F(DbDatabase, FailedOpenClosesTheHandleForGood) {
    struct Case {
        const char* name;
        std::string dsn;
        const char* errorPart;
    };
    // Two texts that cannot be parsed, a port with no listener from testdb::freePort, and the real
    // port with a wrong password; each error must name its cause without the password.
    const Case cases[] = {
        {"empty", "", "invalid DSN"},
        {"unparsable", "timetable:secretpw", "invalid DSN"},
        {"nothing listens", "timetable:secretpw@tcp(127.0.0.1:" + std::to_string(testdb::freePort()) + ")/x", "connect"},
        {"wrong password", "timetable:secretpw@tcp(127.0.0.1:" + server->port() + ")/x", "Access denied"},
    };
    for (const Case& c : cases) {
        db::Database closed;
        const auto opened = closed.open(c.dsn);
        ASSERT_FALSE(opened) << c.name;
        const std::string& error = opened.error();
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find("secretpw"), std::string::npos) << error;
        testing::internal::CaptureStdout();
        // After a failed open the handle stays closed: the read, the write and the aggregate each
        // fail with Errc::closed and print one line apiece, three in all.
        auto read = closed.findAll<api::Teacher>();
        auto write = closed.create(api::Teacher{});
        auto aggregate = closed.largestId<api::Teacher>();
        const std::string console = testing::internal::GetCapturedStdout();
        const auto isClosed = db::makeError(db::Errc::closed);
        EXPECT_EQ(read.error(), isClosed) << c.name;
        EXPECT_EQ(write.error(), isClosed) << c.name;
        EXPECT_EQ(aggregate.error(), isClosed) << c.name;
        EXPECT_EQ(console, "[db] sql: database is closed\n[db] sql: database is closed\n[db] sql: database is closed\n");
    }
    // A handle that never opened is closed as well.
    db::Database never;
    testing::internal::CaptureStdout();
    // A handle that was never opened gives the same closed error text.
    EXPECT_EQ(never.firstByKey<api::Teacher>(1).error().message(), "sql: database is closed");
    testing::internal::GetCapturedStdout();
}

// Many threads on one handle: more than the pool's cap, reads and writes mixed.
TEST_F(DbDatabase, ConcurrentUseFromManyThreads) {
    db::Database& db = *database;
    // The 20 specialties are the first rows of their table, so they get ids 1 to 20 and names
    // "Спец 1" to "Спец 20".
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(db.create(api::Specialty{0, "09.02.0" + std::to_string(i), "Спец " + std::to_string(i), 1}));
    std::atomic<int> failures{0}, wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 80; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                // Keys cycle through 1 to 20, offset by the thread number so that threads read
                // different rows at the same moment.
                const std::int64_t key = 1 + (t + i) % 20;
                auto s = db.firstByKey<api::Specialty>(key);
                if (!s) ++failures;
                else if (s->ID != static_cast<std::uint64_t>(key) || s->Name != "Спец " + std::to_string(key)) ++wrong;
                // Iterations 0, 10, 20 and 30 also read the whole table and insert a study plan:
                // four per thread, 320 in all.
                if (i % 10 == 0) {
                    auto all = db.findAll<api::Specialty>();
                    if (!all) ++failures;
                    else if (all->size() < 20) ++wrong;
                    auto p = db.create(api::Studyplan{0, static_cast<std::uint64_t>(key)});
                    // A successful create must also return a nonzero id.
                    if (!p || *p == 0) ++failures;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    auto plans = db.findAll<api::Studyplan>();
    ASSERT_TRUE(plans);
    EXPECT_EQ(plans->size(), 80u * 4u);
}

// Waiting for a free pooled connection ends at the pool wait; a lease gives its
// connection back when it ends, and forgets it when marked broken.
TEST_F(DbDatabase, PoolWaitEndsAndLeasesGiveTheirSlotBack) {
    auto dsn = db::parseDsn(server->dsn());
    ASSERT_TRUE(dsn) << dsn.error();
    // The pool is built straight from the parsed data source name, without a Database, so its
    // leases can be held and ended by hand.
    db::detail::Pool pool(*dsn, db::Limits{5, 1});
    std::vector<db::detail::Lease> held;
    // Holding kMaxConnections leases takes every slot, so the next acquire can only wait and then
    // fail with Errc::poolTimeout.
    for (std::size_t i = 0; i < db::detail::Pool::kMaxConnections; ++i) {
        auto lease = pool.acquire();
        ASSERT_TRUE(lease) << lease.error().text;
        held.push_back(std::move(*lease));
    }
    auto timedOut = pool.acquire();
    ASSERT_FALSE(timedOut);
    // Pool errors hold a plain code and text, so the code is compared with the Errc value's
    // number.
    EXPECT_EQ(timedOut.error().code, static_cast<unsigned>(db::Errc::poolTimeout));

    // A broken lease is dropped when it ends rather than returned, which frees its slot for a
    // newly opened connection.
    held.back().markBroken();
    held.pop_back();  // forgotten: its slot is free for a new connection
    auto fresh = pool.acquire();
    ASSERT_TRUE(fresh) << fresh.error().text;
    // With fresh still in scope, only end() can have freed the slot for the next acquire.
    fresh->end();  // back to the pool, handed out again
    auto again = pool.acquire();
    EXPECT_TRUE(again) << again.error().text;
}

// A database restart heals by itself: pooled connections that lost their server are
// dropped and the operation runs again on a fresh one.
TEST(DbDatabaseRestart, OperationsWorkAgainAfterTheServerRestarts) {
    if (!testdb::serverInstalled()) GTEST_SKIP() << "mariadbd is not installed: the database tests need a real MariaDB";
    // A private instance, so stopping it leaves the suite's shared server running.
    testdb::Server server(/*privateInstance=*/true);
    ASSERT_TRUE(server.ready()) << server.error();
    db::Database db;
    ASSERT_TRUE(db.open(server.dsn()));
    ASSERT_TRUE(db.create(api::Attestation{0, "Экзамен", "Э"}));
    // Several pooled connections, each with prepared statements.
    std::vector<std::thread> threads;
    // Four threads reading at once let the handle open up to four pooled connections.
    for (int i = 0; i < 4; ++i) threads.emplace_back([&] { (void)db.firstByKey<api::Attestation>(1); });
    for (auto& t : threads) t.join();

    server.stop();
    testing::internal::CaptureStdout();
    // With the server down the read fails and is reported with the [db] prefix.
    EXPECT_FALSE(db.firstByKey<api::Attestation>(1));
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console.rfind("[db] ", 0), 0u) << console;

    server.start();
    // Each round must succeed on its first call: a stale connection met on the way must be dropped
    // and the operation rerun, never surfaced as a failure.
    for (int round = 0; round < 6; ++round) {  // every pooled connection is stale now
        auto up = db.firstByKey<api::Attestation>(1);
        ASSERT_TRUE(up) << round;
        EXPECT_EQ(up->Name, "Экзамен");
        auto all = db.findAll<api::Attestation>();
        ASSERT_TRUE(all) << round;
        EXPECT_EQ(all->size(), 1u);
    }
}

}  // namespace
