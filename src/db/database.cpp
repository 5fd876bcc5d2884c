#include "db/database.hpp"

#include <mysql.h>
#include <unistd.h>

#include <mutex>

#include "db/pool.hpp"

namespace db {
namespace {

constexpr const char* kClosed = "sql: database is closed";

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

Status failed(std::string text) {
    report(text);
    return Status::failure(std::move(text));
}

// Runs `attempt` on a pooled connection; when the connection turns out to be lost
// (the server restarted), runs it once more on a fresh one.
template <class Attempt>
Status withConnection(detail::Pool* pool, Attempt&& attempt) {
    if (!pool) return failed(kClosed);
    bool fresh = false;
    for (int round = 0; round < 2; ++round) {
        detail::Error error;
        auto connection = pool->acquire(error, fresh);
        if (!connection) return failed(error.text);
        bool mayRetry = true;
        error = attempt(*connection, mayRetry);
        if (!error.failed()) {
            pool->release(std::move(connection));
            return Status::ok();
        }
        if (!error.connectionLost()) {
            pool->release(std::move(connection));
            return failed(error.text);
        }
        pool->discard(std::move(connection));
        if (!mayRetry || round == 1) return failed(error.text);
        fresh = true;
    }
    return failed(kClosed);  // not reached
}

}  // namespace

Database::Database() = default;
Database::~Database() = default;

std::string Database::open(std::string_view dsnText) {
    pool_.reset();
    static std::once_flag libraryInit;
    std::call_once(libraryInit, [] { mysql_library_init(0, nullptr, nullptr); });
    std::string error;
    Dsn dsn;
    if (auto parsed = parseDsn(dsnText, error)) dsn = std::move(*parsed);
    else return error;
    auto pool = std::make_unique<detail::Pool>(std::move(dsn));
    detail::Error connectError;
    auto first = pool->acquire(connectError);  // connects and pings
    if (!first) return connectError.text;
    pool->release(std::move(first));
    pool_ = std::move(pool);
    return "";
}

Status Database::select(std::string_view sql, std::span<const detail::Field> fields,
                        std::span<const detail::Param> params, std::string_view extraColumn,
                        detail::RowSink sink, void* context) {
    return withConnection(pool_.get(), [&](detail::Connection& c, bool& mayRetry) {
        std::size_t rows = 0;
        detail::Error e = c.select(sql, fields, params, extraColumn, sink, context, rows);
        mayRetry = rows == 0;  // rows already handed over cannot be taken back
        return e;
    });
}

Status Database::execute(std::string_view sql, std::span<const detail::Param> params, std::uint64_t* insertId) {
    return withConnection(pool_.get(), [&](detail::Connection& c, bool&) {
        return c.execute(sql, params, insertId);
    });
}

}  // namespace db
