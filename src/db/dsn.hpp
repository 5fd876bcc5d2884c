#pragma once
// The data source name of the database connection:
//   [user[:password]@][tcp[(host:port)]|unix[(socket path)]]/dbname[?name=value&...]
// The last "/" starts the database name, the last "@" before it ends the credentials,
// the first ":" in them separates user and password (so the password may hold ":",
// "@" and "/").
#include "text/result.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace db {

struct Dsn {
    enum class Protocol { Tcp, Unix };
    std::string user;
    std::string password;
    Protocol protocol = Protocol::Tcp;
    std::string host = "127.0.0.1";  // tcp
    unsigned port = 3306;            // tcp
    std::string socket;              // unix
    std::string database;
    std::string charset = "utf8mb4";
};

// Parses `text`; the error is a reason that never repeats the text itself (it may
// hold the password).
text::Result<Dsn> parseDsn(std::string_view text);

}  // namespace db
