// The audit trail's context per request, its records and the transaction of an audited write.
#include "api/audit.hpp"

#include <random>

#include "api/token.hpp"
#include "text/utc_now.hpp"

namespace api {
namespace {

bool trailOn = true;

// Who makes this thread's request, and its id.
struct Context {
    std::string author;
    std::string request;
};
thread_local Context context;

constexpr std::string_view REQUEST_ID_HEADER = "X-Request-Id";

std::string drawnRequestId() {
    thread_local std::mt19937_64 draw{std::random_device{}()};
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::uint64_t value = draw();
    std::string id(16, '0');
    for (auto& c : id) {
        c = DIGITS[value & 15];
        value >>= 4;
    }
    return id;
}

// A client's request id: up to 64 printable characters, else one is drawn.
std::string requestIdOf(const http::Request& r) {
    const std::string_view given = r.header(REQUEST_ID_HEADER);
    if (given.empty() || given.size() > 64) return drawnRequestId();
    for (const char c : given) {
        if (c < 0x21 || c > 0x7e) return drawnRequestId();
    }
    return std::string(given);
}

}  // namespace

text::Result<bool> parseAuditSetting(std::string_view value) {
    if (value.empty() || value == "on") return true;
    if (value == "off") return false;
    return text::fail<bool>("TIMETABLE_AUDIT must be on or off");
}

void setAuditOn(bool on) { trailOn = on; }
bool auditOn() { return trailOn; }

http::Handler withAuditContext(http::Handler next) {
    return [next = std::move(next)](http::ResponseWriter& w, const http::Request& r) {
        // Only the API writes; the token file is read for them alone.
        const bool api = r.path.starts_with("/api/") && r.method != "GET" && r.method != "HEAD";
        context = api ? Context{tokenName(r), requestIdOf(r)} : Context{};
        next(w, r);
        context = {};
    };
}

db::Result<void> writeAudit(db::Database& database, std::string_view table, std::uint64_t row, std::string before,
                            std::string after, std::uint64_t undone) {
    Auditrecord record;
    record.Created = text::utcNow();
    record.Author = context.author;
    record.Tablename = std::string(table);
    record.IDRow = row;
    record.Before = std::move(before);
    record.After = std::move(after);
    record.Request = context.request.empty() ? drawnRequestId() : context.request;
    record.IDUndone = undone;
    auto created = database.create(record);
    if (!created) return created.error();
    return {};
}

AuditScope::AuditScope(db::Database& database) {
    auto begun = database.begin(0);  // joins the keyed write's transaction when one is open
    if (!begun) {
        begun_ = begun.error();
        return;
    }
    transaction_.emplace(std::move(*begun));
}

db::Result<void> AuditScope::commit() {
    if (!transaction_) return begun_;
    return transaction_->commit();
}

}  // namespace api
