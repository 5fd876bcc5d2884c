#pragma once
// One MariaDB connection with its own cache of prepared statements. Used by one
// thread at a time (the pool hands it out).
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include <boost/system/result.hpp>

#include "db/database.hpp"
#include "db/dsn.hpp"
#include "db/limits.hpp"

namespace db::detail {

struct Error {
    unsigned code = 0;  // the client's or server's error number; 0 when none is known
    std::string text;
    // The statement was handed to the server (executed, or being executed), so the
    // server may have run it even when the reply never came.
    bool sent = false;
    bool failed() const { return !text.empty(); }
    // The connection is gone (server restarted or closed it) or the session forgot
    // its prepared statements: the operation may be retried on a fresh connection.
    bool connectionLost() const;
};

// A value, or the error that kept it from being made.
template <class T>
using Outcome = boost::system::result<T, Error>;

struct Statement;

class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects (connect, read and write timeouts from `limits`) and checks the
    // session with a ping.
    static Outcome<std::unique_ptr<Connection>> connect(const Dsn& dsn, const Limits& limits);

    // One round trip that changes nothing: whether the session still works.
    Error ping();

    // When the connection last finished an operation (set by the pool on release).
    std::chrono::steady_clock::time_point lastUsed{};

    // Runs a query; `rows` counts the rows handed to `sink`.
    Error select(std::string_view sql, std::span<const Field> fields, std::span<const Param> params,
                 std::string_view extraColumn, RowSink sink, void* context, std::size_t& rows);
    Error execute(std::string_view sql, std::span<const Param> params, std::uint64_t* insertId);

private:
    Connection() = default;
    Outcome<Statement*> prepare(std::string_view sql);
    // Prepares (or reuses) the statement, binds the parameters and executes it; the
    // error of the step that failed.
    Outcome<Statement*> run(std::string_view sql, std::span<const Param> params);

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void* mysql_ = nullptr;  // MYSQL*
    std::unordered_map<std::string, std::unique_ptr<Statement>, Hash, std::equal_to<>> statements_;
};

}  // namespace db::detail
