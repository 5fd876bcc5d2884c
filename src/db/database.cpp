#include "db/database.hpp"

#include <mysql.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>

#include "db/causal_reads.hpp"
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

ErrorObserver errorObserver = nullptr;

void observe(int code) {
    if (errorObserver != nullptr) errorObserver(code);
}

boost::system::error_code failed(const detail::Error& error) {
    report(error.text);
    const int code = error.code != 0 ? static_cast<int>(error.code) : static_cast<int>(Errc::unknown);
    observe(code);
    return makeError(code);
}

boost::system::error_code failed(Errc e) {
    const auto code = makeError(e);
    report(code.message());
    observe(code.value());
    return code;
}

enum class Kind { read, write };

// Runs `attempt` on a pooled connection. When the connection turns out to be lost
// (the server restarted, or the pooled connection went stale), the operation runs
// once more on a fresh connection, but only while that cannot run it twice: a read
// that has handed over no row yet, or a write that failed before it was handed to
// the server. A wait that ran into the timeout is not repeated either: the server
// did not answer, and another try would double the wait.
// The connection of the transaction this thread has open, and its pool.
thread_local detail::Lease* pinnedLease = nullptr;

constexpr std::string_view kCausalPrefix = "SET STATEMENT wsrep_sync_wait = 1 FOR ";
thread_local const detail::Pool* pinnedPool = nullptr;

template <class Attempt>
Result<void> withConnection(detail::Pool* pool, Kind kind, Attempt&& attempt) {
    if (!pool) return failed(Errc::closed);
    if (pinnedLease != nullptr && pinnedPool == pool) {
        // Inside a transaction: its connection or nothing.
        bool handedRows = false;
        const detail::Error error = attempt(**pinnedLease, handedRows);
        if (!error.failed()) return {};
        if (error.connectionLost()) pinnedLease->markBroken();
        return failed(error);
    }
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

void setErrorObserver(ErrorObserver observer) { errorObserver = observer; }

struct Database::Transaction::State {
    detail::Lease lease;
    const detail::Pool* pool = nullptr;
    bool open = true;
    bool setWait = false;  // the session's lock wait was set and is put back at the end
    bool joined = false;   // begun inside another of this thread's: that one commits or rolls back

    detail::Error run(std::string_view sql) { return lease->execute(sql, {}, nullptr); }
    // Ends the transaction on the server (rolled back when not committed) and frees the thread.
    void close() {
        if (joined) return;
        if (open && run("ROLLBACK").failed()) lease.markBroken();
        open = false;
        if (setWait && run("SET SESSION innodb_lock_wait_timeout = DEFAULT").failed()) lease.markBroken();
        pinnedLease = nullptr;
        pinnedPool = nullptr;
    }
};

Database::Transaction::Transaction(std::unique_ptr<State> state) : state_(std::move(state)) {}
Database::Transaction::Transaction(Transaction&& other) noexcept = default;

Database::Transaction::~Transaction() {
    if (state_) state_->close();
}

Result<void> Database::Transaction::commit() {
    if (!state_ || !state_->open) return failed(Errc::closed);
    if (state_->joined) return {};
    const detail::Error error = state_->run("COMMIT");
    state_->open = false;
    if (error.failed()) {
        state_->lease.markBroken();
        return failed(error);
    }
    return {};
}

Result<Database::Transaction> Database::begin(unsigned lockWaitSeconds) {
    if (!pool_) return failed(Errc::closed);
    if (pinnedLease != nullptr) {
        // Inside this thread's open transaction: join it.
        if (pinnedPool != pool_.get()) return failed(Errc::closed);
        auto joined = std::make_unique<Transaction::State>();
        joined->joined = true;
        return Transaction(std::move(joined));
    }
    // A fresh connection when the idle one may have lost its server: nothing was sent yet.
    auto acquired = pool_->acquire();
    if (!acquired) return failed(acquired.error());
    const bool idle = Clock::now() - (*acquired)->lastUsed > kWriteCheckAfterIdle;
    if (detail::Error e = idle ? (*acquired)->ping() : detail::Error{}; e.failed()) {
        acquired->markBroken();
        if (!e.connectionLost()) return failed(e);
        acquired = pool_->acquire(true);
        if (!acquired) return failed(acquired.error());
    }
    auto state = std::make_unique<Transaction::State>();
    state->lease = std::move(*acquired);
    state->pool = pool_.get();
    const detail::Param wait[] = {detail::toParam(static_cast<std::uint64_t>(lockWaitSeconds))};
    detail::Error e;
    if (lockWaitSeconds != 0) {
        e = state->lease->execute("SET SESSION innodb_lock_wait_timeout = ?", wait, nullptr);
        state->setWait = !e.failed();
    }
    if (!e.failed()) e = state->run("START TRANSACTION");
    if (e.failed()) {
        state->lease.markBroken();
        return failed(e);
    }
    pinnedLease = &state->lease;
    pinnedPool = pool_.get();
    return Transaction(std::move(state));
}

Database::PoolLoad Database::poolLoad() const {
    if (!pool_) return {};
    return {pool_->inUse(), pool_->waiting()};
}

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
    // A read that must see the cluster's latest writes waits for them, this statement only.
    std::string causal;
    if (pool_ && pool_->limits().causalOnlyWhenAsked && (causalReadsAsked() || pinnedLease != nullptr)) {
        causal.append(kCausalPrefix).append(sql);
        sql = causal;
    }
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
    auto t = begin(0);  // joins this thread's open transaction, if any
    if (!t) return t.error();
    for (const Step& step : steps) {
        if (auto done = execute(step.sql, step.params, nullptr); !done) return done;  // rolled back
    }
    return t->commit();
}

}  // namespace db
