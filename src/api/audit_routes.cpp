// Listing the audit trail and undoing one of its changes.
#include "api/audit_routes.hpp"

#include <charconv>
#include <optional>

#include "http/query.hpp"
#include "json/escape.hpp"

namespace api {
namespace {

// A page holds 50 records unless limit asks for 1 to 500.
constexpr std::uint64_t DEFAULT_LIMIT = 50;
constexpr std::uint64_t MAX_LIMIT = 500;

std::optional<std::uint64_t> wholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits within range: empty text, a sign, trailing characters or
    // overflow give nothing; e.g. "12" is 12 and "12a" gives nothing.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

ApiError badParameter(std::string_view name, std::string_view want) {
    // E.g. badParameter("limit", "1 to 500") reads "bad parameter limit: want 1 to 500".
    return apiError(ErrorKind::BAD_PARAMETER, "bad parameter " + std::string(name) + ": want " + std::string(want));
}

// A stored row's JSON as it is, or null for none (a creation's "before").
void appendRow(std::string& out, const std::string& row) { out += row.empty() ? "null" : row; }

void appendAuditRecord(std::string& out, const Auditrecord& r) {
    // Fields go out in a fixed order; Before and After are inserted as stored JSON, not as
    // strings, while the text fields are escaped by appendString.
    out += "{\"ID\":" + std::to_string(r.ID) + ",\"Time\":";
    json::appendString(out, r.Created);
    out += ",\"Author\":";
    json::appendString(out, r.Author);
    out += ",\"Table\":";
    json::appendString(out, r.Tablename);
    out += ",\"Row\":" + std::to_string(r.IDRow) + ",\"Before\":";
    appendRow(out, r.Before);
    out += ",\"After\":";
    appendRow(out, r.After);
    out += ",\"Request\":";
    json::appendString(out, r.Request);
    out += ",\"Undoes\":" + std::to_string(r.IDUndone) + "}";
}

boost::system::result<AuditQuery, ApiError> readQuery(std::string_view rawQuery) {
    AuditQuery q;
    q.limit = DEFAULT_LIMIT;
    // table, author and since are taken as given, without checks; an absent one leaves its filter
    // off.
    if (auto v = http::queryValue(rawQuery, "table")) q.table = *v;
    if (auto v = http::queryValue(rawQuery, "author")) q.author = *v;
    if (auto v = http::queryValue(rawQuery, "since")) q.since = *v;
    // An empty id, before or limit counts as absent; id must be a positive number.
    if (auto v = http::queryValue(rawQuery, "id"); v && !v->empty()) {
        const auto n = wholeNumber(*v);
        if (!n || *n == 0) return badParameter("id", "a row id");
        q.row = *n;
    }
    if (auto v = http::queryValue(rawQuery, "before"); v && !v->empty()) {
        const auto n = wholeNumber(*v);
        // before may be 0, which the query treats as no bound.
        if (!n) return badParameter("before", "a record id");
        q.before = *n;
    }
    if (auto v = http::queryValue(rawQuery, "limit"); v && !v->empty()) {
        const auto n = wholeNumber(*v);
        // A limit outside 1 to 500 is refused, not clamped.
        if (!n || *n == 0 || *n > MAX_LIMIT) return badParameter("limit", "1 to 500");
        q.limit = *n;
    }
    return q;
}

}  // namespace

Outcome GetAudit(const Call& c) {
    const auto query = readQuery(c.request.rawQuery);
    if (!query) return query.error();
    const auto records = c.repository.auditRecords(*query);
    // Any database failure is answered with the generic database text.
    if (!records) return apiError(ErrorKind::FAILED, std::string(texts::DATABASE));
    std::string out = "{\"Records\":[";
    for (std::size_t i = 0; i < records->size(); ++i) {
        if (i) out += ',';
        appendAuditRecord(out, (*records)[i]);
    }
    // A full page may have more behind it.
    const std::uint64_t next = records->size() == query->limit ? records->back().ID : 0;
    // Next is the oldest id on a full page, to be passed back as before; e.g. limit 50 with
    // records down to id 120 gives Next 120, and a shorter page gives 0.
    out += "],\"Next\":" + std::to_string(next) + "}";
    return jsonReply(std::move(out));
}

Outcome UndoAudit(const Call& c) {
    const std::string_view rest = c.remainder;  // "N/undo"
    const auto slash = rest.find('/');
    // Without a slash there is no id; the text before the first slash must be a whole number, e.g.
    // "17/undo" gives 17.
    const auto id = slash == std::string_view::npos ? std::nullopt : wholeNumber(rest.substr(0, slash));
    // Anything after the id other than exactly "/undo" is answered as no such record.
    if (!id || rest.substr(slash) != "/undo") return apiError(ErrorKind::NOT_FOUND, "no such audit record");
    const auto undone = c.repository.undoAudit(*id);
    if (!undone) return apiError(ErrorKind::FAILED, std::string(texts::DATABASE));
    using Verdict = UndoResult::Verdict;
    // Each verdict maps to its own reply; DONE returns the id of the record the undo wrote.
    switch (undone->verdict) {
        case Verdict::DONE:
            return jsonReply("{\"Result\":\"undone\",\"Record\":" + std::to_string(undone->record) + "}");
        case Verdict::NO_RECORD:
            return apiError(ErrorKind::NOT_FOUND, "no audit record " + std::to_string(*id));
        case Verdict::CREATION:
            return apiError(ErrorKind::UNPROCESSABLE, "a creation cannot be undone: the service deletes no rows");
        case Verdict::UNKNOWN_TABLE:
            return apiError(ErrorKind::UNPROCESSABLE, "the record's table cannot be written");
        case Verdict::CHANGED:
            // The conflict names the newest later record when there is one; otherwise it says the
            // row changed outside the trail.
            return apiError(ErrorKind::CONFLICT,
                            undone->later != 0
                                ? "the row changed since: audit record " + std::to_string(undone->later)
                                : std::string("the row changed since, outside the audit trail"));
    }
    // Reached only for a verdict the switch does not list.
    return apiError(ErrorKind::FAILED, std::string(texts::DATABASE));
}

}  // namespace api
