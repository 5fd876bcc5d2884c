/*
 * Wraps one MariaDB client session. Connect sets protocol, timeouts and charset, then pings.
 * Prepare keeps each SQL text's prepared statement in a cache owned by the connection. Run binds
 * parameters from per-thread storage and executes. Select maps result columns onto the caller's
 * fields by name, fetches row by row into per-statement buffers and hands each row's cells to the
 * sink. Failures become an Error whose sent flag says whether execution had begun.
 */
#include "db/connection.hpp"

#include <mysql.h>
#include <errmsg.h>

#include <cstring>
#include <vector>

#include "text/ascii.hpp"

namespace db::detail {
namespace {

// Once this many statements are cached, preparing one more SQL text first empties the whole cache,
// closing every cached statement.
constexpr std::size_t kStatementCacheLimit = 256;
// Starting size of a text fetch buffer; a longer value makes select grow that column's buffer to
// the value's length and fetch it again.
constexpr unsigned long kInitialTextBuffer = 256;

MYSQL* handle(void* p) { return static_cast<MYSQL*>(p); }

// Nonzero codes below 2000 are the server's and get the number and SQLSTATE in front of the
// message, as "Error 1205 (" then the state, "): " and the message; 0 and client codes keep the
// message alone.
Error errorOf(unsigned code, const char* message, const char* sqlstate) {
    Error e;
    e.code = code;
    if (code != 0 && code < 2000) {  // a server error: number and state like the usual client text
        e.text = "Error " + std::to_string(code) + " (" + sqlstate + "): " + message;
    } else {
        // The fallback keeps text non-empty, since failed() tests only the text: an error without
        // a message still counts as a failure.
        e.text = (message && *message) ? message : "unknown database error";
    }
    return e;
}

Error errorOf(MYSQL* m) { return errorOf(mysql_errno(m), mysql_error(m), mysql_sqlstate(m)); }
Error errorOf(MYSQL_STMT* s) { return errorOf(mysql_stmt_errno(s), mysql_stmt_error(s), mysql_stmt_sqlstate(s)); }

// The storage behind the bound parameters of one execution.
struct ParamBinds {
    // One bind per parameter, each pointing at the slot with the same index in numbers, flags or
    // lengths, or straight at the parameter's own text.
    std::vector<MYSQL_BIND> binds;
    std::vector<unsigned long long> numbers;
    std::vector<unsigned long> lengths;
    std::vector<signed char> flags;

    // Every vector is sized before any element address is taken, so the pointers in binds stay
    // valid until the next set on this thread; text binds point into the caller's data, which must
    // outlive the execution.
    void set(std::span<const Param> params) {
        binds.assign(params.size(), MYSQL_BIND{});
        numbers.resize(params.size());
        lengths.resize(params.size());
        flags.resize(params.size());
        for (std::size_t i = 0; i < params.size(); ++i) {
            const Param& p = params[i];
            MYSQL_BIND& b = binds[i];
            switch (p.type) {
            case Param::Type::Signed:
            case Param::Type::Unsigned:
                numbers[i] = p.number;
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &numbers[i];
                b.is_unsigned = p.type == Param::Type::Unsigned;
                break;
            case Param::Type::Flag:
                flags[i] = p.number ? 1 : 0;
                b.buffer_type = MYSQL_TYPE_TINY;
                b.buffer = &flags[i];
                break;
            case Param::Type::Text:
                lengths[i] = p.text.size();
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = const_cast<char*>(p.text.data());
                b.buffer_length = p.text.size();
                b.length = &lengths[i];
                break;
            }
        }
    }
};

// One parameter store per thread, reused by every execution on it so its vectors keep their
// capacity.
thread_local ParamBinds tlsParams;

}  // namespace

// withConnection in database.cpp uses this to mark the connection broken and, where nothing could
// run twice, retry on a fresh one.
bool Error::connectionLost() const {
    switch (code) {
    case CR_SERVER_GONE_ERROR:    // 2006
    case CR_SERVER_LOST:          // 2013
    case CR_CONNECTION_ERROR:     // 2002
    case CR_CONN_HOST_ERROR:      // 2003
    case CR_NO_PREPARE_STMT:      // 2030: the session lost its prepared statements
    case CR_SERVER_LOST_EXTENDED: // 2055
    case 1243:                    // unknown prepared statement handler
    case 1053:                    // server shutdown in progress
    case 4031:                    // disconnected by the server for inactivity
        return true;
    default:
        return false;
    }
}

// A prepared statement with the buffers its result rows are fetched into.
struct Statement {
    MYSQL_STMT* stmt = nullptr;
    std::vector<std::string> columnNames;  // of the result, empty for statements without rows
    // Which cell each result column fills (-1: ignored), worked out for one field list.
    const Field* mappedFields = nullptr;
    std::size_t mappedCount = 0;
    std::string mappedExtra;
    // Cell index per result column: a field index, fields.size() for the extra column, or -1 when
    // nothing receives it.
    std::vector<int> cellOf;
    // Fetch buffers, one per result column.
    std::vector<MYSQL_BIND> binds;
    std::vector<unsigned long long> numbers;
    // Resized, never assigned, by map, so a buffer grown for a long value stays grown for later
    // rows and later mappings.
    std::vector<std::vector<char>> texts;
    std::vector<unsigned long> lengths;
    std::vector<my_bool> nulls, errors;

    // Closes the prepared statement; Connection's destructor clears its cache first, so statements
    // close before the session.
    ~Statement() {
        if (stmt) mysql_stmt_close(stmt);
    }

    // Redone only when the fields array (address and size) or the extra column changes. For
    // columns id, name, total with fields id and name and extra total, cellOf becomes 0, 1, 2.
    void map(std::span<const Field> fields, std::string_view extra) {
        if (mappedFields == fields.data() && mappedCount == fields.size() && mappedExtra == extra &&
            cellOf.size() == columnNames.size())
            return;
        mappedFields = fields.data();
        mappedCount = fields.size();
        mappedExtra = std::string(extra);
        const std::size_t n = columnNames.size();
        cellOf.assign(n, -1);
        binds.assign(n, MYSQL_BIND{});
        numbers.assign(n, 0);
        texts.resize(n);
        lengths.assign(n, 0);
        nulls.assign(n, 0);
        errors.assign(n, 0);
        for (std::size_t c = 0; c < n; ++c) {
            const std::string& name = columnNames[c];
            FieldKind kind = FieldKind::Unsigned;
            // The extra column matches by exact name and is always fetched as an unsigned number;
            // fields match case-insensitively, and the first matching field wins.
            if (!extra.empty() && name == extra) {
                cellOf[c] = static_cast<int>(fields.size());
            } else {
                for (std::size_t f = 0; f < fields.size(); ++f) {
                    if (ascii::equalsIgnoreCase(fields[f].column, name)) {
                        cellOf[c] = static_cast<int>(f);
                        kind = fields[f].kind;
                        break;
                    }
                }
            }
            MYSQL_BIND& b = binds[c];
            b.is_null = &nulls[c];
            b.error = &errors[c];
            b.length = &lengths[c];
            if (cellOf[c] < 0) {
                b.buffer_type = MYSQL_TYPE_NULL;  // not fetched
            } else if (kind == FieldKind::Text) {
                if (texts[c].size() < kInitialTextBuffer) texts[c].resize(kInitialTextBuffer);
                b.buffer_type = MYSQL_TYPE_STRING;
                b.buffer = texts[c].data();
                b.buffer_length = texts[c].size();
            } else {
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &numbers[c];
                b.is_unsigned = kind == FieldKind::Unsigned;
            }
        }
    }
};

Connection::~Connection() {
    statements_.clear();
    if (mysql_) mysql_close(handle(mysql_));
}

Outcome<std::unique_ptr<Connection>> Connection::connect(const Dsn& dsn, const Limits& limits) {
    MYSQL* m = mysql_init(nullptr);
    if (!m) return errorOf(CR_OUT_OF_MEMORY, "out of memory", "HY000");
    std::unique_ptr<Connection> c(new Connection);
    // Owned from here, so every early return below closes the handle through the destructor.
    c->mysql_ = m;
    unsigned protocol = dsn.protocol == Dsn::Protocol::Tcp ? MYSQL_PROTOCOL_TCP : MYSQL_PROTOCOL_SOCKET;
    mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &protocol);
    // A server that stops answering (frozen, or a network that drops packets) fails
    // the operation after the timeout instead of holding its request for ever.
    unsigned timeout = limits.timeoutSeconds;
    mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_optionsv(m, MYSQL_OPT_READ_TIMEOUT, &timeout);
    mysql_optionsv(m, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, dsn.charset.c_str());
    const bool tcp = dsn.protocol == Dsn::Protocol::Tcp;
    // A socket connection passes localhost, port 0 and the socket path; TCP passes host and port.
    // An empty database name selects no default database.
    if (!mysql_real_connect(m, tcp ? dsn.host.c_str() : "localhost", dsn.user.c_str(), dsn.password.c_str(),
                            dsn.database.empty() ? nullptr : dsn.database.c_str(), tcp ? dsn.port : 0,
                            tcp ? nullptr : dsn.socket.c_str(), 0)) {
        return errorOf(m);
    }
    if (mysql_ping(m) != 0) return errorOf(m);
    // Reads of this connection wait for the cluster only where a statement asks.
    if (limits.causalOnlyWhenAsked && mysql_query(m, "SET SESSION wsrep_sync_wait = 0") != 0) return errorOf(m);
    c->lastUsed = std::chrono::steady_clock::now();
    return c;
}

Error Connection::ping() {
    if (mysql_ping(handle(mysql_)) != 0) return errorOf(handle(mysql_));
    return {};
}

Outcome<Statement*> Connection::prepare(std::string_view sql) {
    if (auto it = statements_.find(sql); it != statements_.end()) return it->second.get();
    if (statements_.size() >= kStatementCacheLimit) statements_.clear();
    auto st = std::make_unique<Statement>();
    st->stmt = mysql_stmt_init(handle(mysql_));
    if (!st->stmt) return errorOf(handle(mysql_));
    // On failure st goes out of scope and its destructor closes the half-made statement.
    if (mysql_stmt_prepare(st->stmt, sql.data(), sql.size()) != 0) return errorOf(st->stmt);
    // Statements without a result set return no metadata and keep columnNames empty, so select
    // maps no columns for them.
    if (MYSQL_RES* meta = mysql_stmt_result_metadata(st->stmt)) {
        unsigned n = mysql_num_fields(meta);
        MYSQL_FIELD* f = mysql_fetch_fields(meta);
        for (unsigned i = 0; i < n; ++i) st->columnNames.emplace_back(f[i].name, f[i].name_length);
        mysql_free_result(meta);
    }
    Statement* raw = st.get();
    statements_.emplace(std::string(sql), std::move(st));
    return raw;
}

Outcome<Statement*> Connection::run(std::string_view sql, std::span<const Param> params) {
    auto prepared = prepare(sql);
    if (!prepared) return prepared;
    Statement* st = *prepared;
    ParamBinds& pb = tlsParams;
    pb.set(params);
    if (!params.empty() && mysql_stmt_bind_param(st->stmt, pb.binds.data()) != 0) return errorOf(st->stmt);
    // Everything before this point (preparing, binding) never runs the statement;
    // from here on the server may have run it, whatever the client hears back.
    if (mysql_stmt_execute(st->stmt) != 0) {
        Error error = errorOf(st->stmt);
        // Any failure of execute counts as sent; the reset clears the statement's pending state so
        // its cached handle can run again.
        error.sent = true;
        mysql_stmt_reset(st->stmt);
        return error;
    }
    return st;
}

Error Connection::select(std::string_view sql, std::span<const Field> fields, std::span<const Param> params,
                         std::string_view extraColumn, RowSink sink, void* context, std::size_t& rows) {
    auto ran = run(sql, params);
    if (!ran) return ran.error();
    Statement* st = *ran;
    Error error;
    st->map(fields, extraColumn);
    if (!st->binds.empty() && mysql_stmt_bind_result(st->stmt, st->binds.data()) != 0) {
        error = errorOf(st->stmt);
        error.sent = true;
        mysql_stmt_reset(st->stmt);
        return error;
    }
    // One cell per field plus one for the extra column: three fields and an extra give four cells,
    // the extra at index 3.
    const std::size_t cellCount = fields.size() + (extraColumn.empty() ? 0 : 1);
    Cell cellsBuffer[32];
    std::vector<Cell> cellsHeap;
    Cell* cells = cellsBuffer;
    if (cellCount > std::size(cellsBuffer)) {
        cellsHeap.resize(cellCount);
        cells = cellsHeap.data();
    }
    for (;;) {
        int rc = mysql_stmt_fetch(st->stmt);
        if (rc == MYSQL_NO_DATA) break;
        // A truncated row returns neither value, so it is processed and the per-column errors
        // flags decide what to fetch again.
        if (rc == 1) {
            error = errorOf(st->stmt);
            error.sent = true;
            mysql_stmt_reset(st->stmt);
            return error;
        }
        // Reset each row: NULL, unmapped or failed columns hand over Cell{}, and only cells filled
        // below have null set to false.
        for (std::size_t i = 0; i < cellCount; ++i) cells[i] = Cell{};
        bool grown = false;
        for (std::size_t c = 0; c < st->columnNames.size(); ++c) {
            int cell = st->cellOf[c];
            if (cell < 0 || st->nulls[c]) continue;
            MYSQL_BIND& b = st->binds[c];
            if (b.buffer_type == MYSQL_TYPE_STRING) {
                if (st->errors[c]) {  // longer than the buffer: grow it and fetch the column again
                    std::vector<char>& buf = st->texts[c];
                    // lengths holds the value's full length: a 600-byte value in a 256-byte buffer
                    // grows it to 600 and refetches from offset 0.
                    buf.resize(st->lengths[c]);
                    b.buffer = buf.data();
                    b.buffer_length = buf.size();
                    if (mysql_stmt_fetch_column(st->stmt, &b, static_cast<unsigned>(c), 0) != 0) continue;
                    grown = true;
                }
                cells[cell].null = false;
                // The view points into the fetch buffer, so it is valid only during this row's
                // sink call.
                cells[cell].text = std::string_view(st->texts[c].data(), st->lengths[c]);
            } else if (!st->errors[c]) {  // a value that does not fit its field reads as zero
                cells[cell].null = false;
                cells[cell].number = st->numbers[c];
            }
        }
        // Rebinding forgets where the row's columns start, so it waits until every
        // long column of the row was fetched again; later rows use the grown buffers.
        if (grown) mysql_stmt_bind_result(st->stmt, st->binds.data());
        // The sink gets cellCount cells in field order and must copy whatever it keeps.
        sink(context, cells);
        ++rows;
    }
    return error;
}

Error Connection::execute(std::string_view sql, std::span<const Param> params, std::uint64_t* insertId) {
    auto ran = run(sql, params);
    if (!ran) return ran.error();
    if (insertId) *insertId = mysql_stmt_insert_id((*ran)->stmt);
    return {};
}

}  // namespace db::detail
