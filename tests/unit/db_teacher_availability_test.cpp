// The teachers' availability table (migration 002) through the six database
// operations, as the availability routes use it: the record's columns are the
// table's, one row per teacher, and the stored text is JSON.
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include <cstdint>
#include <string>

#include "db/database.hpp"
#include "db_server.hpp"

namespace avail {

struct Teacheravailability {
    std::uint64_t ID = 0;
    std::uint64_t IDTeacher = 0;
    std::string Unavailable;
};
BOOST_DESCRIBE_STRUCT(Teacheravailability, (), (ID, IDTeacher, Unavailable))

}  // namespace avail

namespace {

using avail::Teacheravailability;

TEST(TeacherAvailabilityTable, ReadAndReplacedThroughTheRecord) {
    if (!testdb::serverInstalled()) GTEST_SKIP() << "mariadbd is not installed";
    const testdb::Server server;
    ASSERT_TRUE(server.ready()) << server.error();
    db::Database database;
    ASSERT_TRUE(database.open(server.dsn()));  // the service's own account

    const std::string tuesdays =
        R"({"Unavailable":[{"Week":"both","Day":1,"Pairs":[]},{"Week":"odd","Day":3,"Pairs":[1,2]}]})";
    auto created = database.create(Teacheravailability{0, 7, tuesdays});
    ASSERT_TRUE(created);
    auto row = database.firstWhere<Teacheravailability>("id_teacher = ?", std::uint64_t{7});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ID, *created);
    EXPECT_EQ(row->Unavailable, tuesdays);

    const std::string evenWeeks = R"({"Unavailable":[{"Week":"even","Day":5,"Pairs":[]}]})";
    Teacheravailability target = *row;
    ASSERT_TRUE(database.updateFromRecord(target, Teacheravailability{row->ID, 0, evenWeeks}));
    row = database.firstWhere<Teacheravailability>("id_teacher = ?", std::uint64_t{7});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->IDTeacher, 7u);
    EXPECT_EQ(row->Unavailable, evenWeeks);

    // A second row for the teacher, and text that is not JSON, are refused by the table.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(database.create(Teacheravailability{0, 7, evenWeeks}));
    EXPECT_FALSE(database.create(Teacheravailability{0, 8, "Tuesdays only"}));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(database.findAll<Teacheravailability>()->size(), 1u);
}

}  // namespace
