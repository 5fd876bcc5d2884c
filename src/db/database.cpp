#include "db/database.hpp"

#include <mysql.h>
#include <unistd.h>

#include <chrono>
#include <mutex>

#include "db/pool.hpp"

namespace db {
namespace {

using Clock = std::chrono::steady_clock;

// A write on a connection that sat idle this long first checks the session with a
// ping, so that a server restarted meanwhile costs a fresh connection rather than a
// failed write (a write is never re-sent once handed over).
constexpr auto kWriteCheckAfterIdle = std::chrono::seconds(1);

// One console line per database error, written with one write(2).
void report(const std::string& text) {
    std::string line = "[db] " + text + "\n";
    std::size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(STDOUT_FILENO, line.data() + done, line.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

boost::system::error_code failed(const detail::Error& error) {
    report(error.text);
    return makeError(error.code != 0 ? static_cast<int>(error.code) : static_cast<int>(Errc::unknown));
}

boost::system::error_code failed(Errc e) {
    const auto code = makeError(e);
    report(code.message());
    return code;
}

enum class Kind { read, write };

// Runs `attempt` on a pooled connection. When the connection turns out to be lost
// (the server restarted, or the pooled connection went stale), the operation runs
// once more on a fresh connection, but only while that cannot run it twice: a read
// that has handed over no row yet, or a write that failed before it was handed to
// the server. A wait that ran into the timeout is not repeated either: the server
// did not answer, and another try would double the wait.
template <class Attempt>
Result<void> withConnection(detail::Pool* pool, Kind kind, Attempt&& attempt) {
    if (!pool) return failed(Errc::closed);
    const auto timeout = std::chrono::seconds(pool->limits().timeoutSeconds);
    bool fresh = false;
    for (int round = 0; round < 2; ++round) {
        auto acquired = pool->acquire(fresh);
        if (!acquired) return failed(acquired.error());
        detail::Lease connection = std::move(*acquired);
        if (kind == Kind::write && !fresh && Clock::now() - connection->lastUsed > kWriteCheckAfterIdle) {
            if (detail::Error e = connection->ping(); e.failed()) {
                connection.markBroken();
                if (!e.connectionLost() || round == 1) return failed(e);
                fresh = true;
                continue;  // nothing of the statement was sent
            }
        }
        const auto started = Clock::now();
        bool handedRows = false;
        const detail::Error error = attempt(*connection, handedRows);
        if (!error.failed()) return {};
        if (!error.connectionLost()) return failed(error);  // the lease gives the connection back
        connection.markBroken();
        const bool sentWrite = kind == Kind::write && error.sent;
        const bool timedOut = Clock::now() - started >= timeout;
        if (sentWrite || handedRows || timedOut || round == 1) return failed(error);
        fresh = true;
    }
    return failed(Errc::closed);  // not reached
}

}  // namespace

Database::Database() = default;
Database::~Database() = default;

text::Result<void> Database::open(std::string_view dsnText, const Limits& limits) {
    pool_.reset();
    static std::once_flag libraryInit;
    std::call_once(libraryInit, [] { mysql_library_init(0, nullptr, nullptr); });
    auto dsn = parseDsn(dsnText);
    if (!dsn) return dsn.error();
    auto pool = std::make_unique<detail::Pool>(std::move(*dsn), limits);
    {
        auto first = pool->acquire();  // connects and pings
        if (!first) return first.error().text;
    }
    pool_ = std::move(pool);
    return {};
}

Result<void> Database::select(std::string_view sql, std::span<const detail::Field> fields,
                              std::span<const detail::Param> params, std::string_view extraColumn,
                              detail::RowSink sink, void* context) {
    return withConnection(pool_.get(), Kind::read, [&](detail::Connection& c, bool& handedRows) {
        std::size_t rows = 0;
        detail::Error e = c.select(sql, fields, params, extraColumn, sink, context, rows);
        handedRows = rows != 0;  // rows already handed over cannot be taken back
        return e;
    });
}

Result<void> Database::execute(std::string_view sql, std::span<const detail::Param> params,
                               std::uint64_t* insertId) {
    return withConnection(pool_.get(), Kind::write, [&](detail::Connection& c, bool&) {
        return c.execute(sql, params, insertId);
    });
}

Result<void> Database::transaction(std::span<const Step> steps) {
    return withConnection(pool_.get(), Kind::write, [&](detail::Connection& c, bool&) {
        if (detail::Error e = c.execute("START TRANSACTION", {}, nullptr); e.failed()) return e;
        for (const Step& step : steps) {
            detail::Error e = c.execute(step.sql, step.params, nullptr);
            if (!e.failed()) continue;
            e.sent = true;  // the steps before it were handed over
            if (!e.connectionLost()) (void)c.execute("ROLLBACK", {}, nullptr);
            return e;
        }
        detail::Error e = c.execute("COMMIT", {}, nullptr);
        e.sent = true;
        return e;
    });
}

}  // namespace db
