#include <gtest/gtest.h>

#include "db/dsn.hpp"

namespace {

// One accepted string and what each field must parse to; hostOrSocket is compared with host for
// Tcp and with socket for Unix.
struct Parsed {
    const char* dsn;
    const char* user;
    const char* password;
    db::Dsn::Protocol protocol;
    const char* hostOrSocket;
    unsigned port;
    const char* database;
    const char* charset;
};

TEST(DbDsn, ParsesTheDataSourceNameForms) {
    using P = db::Dsn::Protocol;
    // The password runs from the first ':' to the last '@' before the network, so it may hold ':',
    // '@' and '/'. A charset list keeps its first entry, the database name is percent-decoded and
    // may be empty, and other parameters are accepted and not checked.
    const Parsed cases[] = {
        {"u:p@tcp(127.0.0.1:3307)/tt?parseTime=true&charset=utf8&loc=Local", "u", "p", P::Tcp, "127.0.0.1", 3307, "tt", "utf8"},
        {"u@tcp(db.local:3306)/tt", "u", "", P::Tcp, "db.local", 3306, "tt", "utf8mb4"},
        {"u:@tcp(h)/tt", "u", "", P::Tcp, "h", 3306, "tt", "utf8mb4"},
        {"u:pa:ss@tcp(h:1)/tt", "u", "pa:ss", P::Tcp, "h", 1, "tt", "utf8mb4"},
        {"u:p@ss@tcp(h:1)/tt", "u", "p@ss", P::Tcp, "h", 1, "tt", "utf8mb4"},
        {"u:p/a@s:s@tcp(h:1)/tt", "u", "p/a@s:s", P::Tcp, "h", 1, "tt", "utf8mb4"},
        {"u:p@tcp([::1]:3308)/tt", "u", "p", P::Tcp, "::1", 3308, "tt", "utf8mb4"},
        {"u:p@unix(/run/my sql/d.sock)/tt?charset=utf8mb4,utf8", "u", "p", P::Unix, "/run/my sql/d.sock", 0, "tt", "utf8mb4"},
        {"u:p@/tt", "u", "p", P::Tcp, "127.0.0.1", 3306, "tt", "utf8mb4"},
        {"/tt", "", "", P::Tcp, "127.0.0.1", 3306, "tt", "utf8mb4"},
        {"u:p@tcp(h:1)/", "u", "p", P::Tcp, "h", 1, "", "utf8mb4"},
        {"u:p@tcp(h:1)/t%20t?charset=latin1", "u", "p", P::Tcp, "h", 1, "t t", "latin1"},
    };
    for (const auto& c : cases) {
        auto dsn = db::parseDsn(c.dsn);
        // Stops the whole test at the first rejected case; the streamed error() is only evaluated
        // when the assertion fails.
        ASSERT_TRUE(dsn) << c.dsn << ": " << dsn.error();
        EXPECT_EQ(dsn->user, c.user) << c.dsn;
        EXPECT_EQ(dsn->password, c.password) << c.dsn;
        EXPECT_EQ(dsn->protocol, c.protocol) << c.dsn;
        // The port of a Unix case is never compared.
        if (c.protocol == P::Tcp) {
            EXPECT_EQ(dsn->host, c.hostOrSocket) << c.dsn;
            EXPECT_EQ(dsn->port, c.port) << c.dsn;
        } else {
            EXPECT_EQ(dsn->socket, c.hostOrSocket) << c.dsn;
        }
        EXPECT_EQ(dsn->database, c.database) << c.dsn;
        EXPECT_EQ(dsn->charset, c.charset) << c.dsn;
    }
}

TEST(DbDsn, RejectsUnparsableTextWithoutRepeatingIt) {
    // Every case but the empty one contains secretpw, so the last check in the loop can see
    // whether the error text leaked it.
    const char* cases[] = {
        "",
        "secretpw",
        "u:secretpw@tcp(h:1)",                 // no database name
        "u:secretpw@tcp(h:1/tt",               // address not closed
        "u:secretpw@tcp(h:99999)/tt",          // port out of range
        "u:secretpw@tcp(h:port)/tt",
        "u:secretpw@pipe(h)/tt",               // unknown network
        "u:secretpw@tcp(h:1)/tt?charset",      // parameter without value
        "u:secretpw@tcp(h:1)/tt?charset=%zz",  // bad escape
    };
    for (const char* text : cases) {
        const auto dsn = db::parseDsn(text);
        ASSERT_FALSE(dsn) << text;
        EXPECT_FALSE(dsn.error().empty()) << text;
        EXPECT_EQ(dsn.error().find("secretpw"), std::string::npos) << dsn.error();
    }
}

}  // namespace
