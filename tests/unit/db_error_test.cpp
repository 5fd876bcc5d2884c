// The database layer's own error category.
#include <gtest/gtest.h>

#include "db/error.hpp"

namespace {

// makeError keeps a server number as value() in the mariadb category and gives Errc codes fixed
// texts, while the text for a number such as 2013 still contains that number.
TEST(DbError, KeepsTheNumberAndNamesTheLayersOwn) {
    EXPECT_EQ(db::makeError(1213).value(), 1213);
    EXPECT_STREQ(db::makeError(1213).category().name(), "mariadb");
    EXPECT_EQ(db::makeError(db::Errc::closed).message(), "sql: database is closed");
    EXPECT_EQ(db::makeError(db::Errc::poolTimeout).message(), "timed out waiting for a free database connection");
    EXPECT_NE(db::makeError(2013).message().find("2013"), std::string::npos);
}

}  // namespace
