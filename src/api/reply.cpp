// Reply builders and deliver(), the one place an API error becomes a reply.
#include "api/reply.hpp"

#include "api/management.hpp"
#include "json/escape.hpp"

namespace api {
namespace {

constexpr std::string_view JSON_TYPE = "application/json";

// {"<member>":"<text>"} and the line end.
std::string memberText(std::string_view member, std::string_view text) {
    // Escaping of both strings is left to json::appendString; memberText("Result", "done") gives
    // {"Result":"done"} and a line end.
    std::string out = "{";
    json::appendString(out, member);
    out += ':';
    json::appendString(out, text);
    out += "}\n";
    return out;
}

// Only deliver calls this, for a failed outcome; NONE writes nothing, CONSOLE one console line and
// SHOW_ERROR the error reporter, each with the error's detail.
void report(const http::Request& r, const ApiError& error) {
    switch (error.report) {
        case Report::NONE:
            break;
        case Report::CONSOLE:
            consoleLine(error.detail);
            break;
        case Report::SHOW_ERROR:
            showError(r, error.detail);
            break;
    }
}

}  // namespace

// No report and no detail, so deliver writes this error's reply without telling the operator.
ApiError apiError(ErrorKind kind, std::string text) { return {kind, std::move(text), Report::NONE, {}}; }

ApiError refusal(std::string_view text, Report report, std::string detail) {
    return {ErrorKind::REFUSED, std::string(text), report, std::move(detail)};
}

ApiError databaseError() { return refusal(texts::DATABASE); }

namespace {

// Each kind's status and the header it adds before the JSON type; a refusal keeps
// status 200 and the route's own content type.
struct KindReply {
    int status;
    http::Header extra;
};

KindReply kindReply(ErrorKind kind) {
    switch (kind) {
        // Status 0 means no writeHeader call and no JSON Content-Type, so a refusal answers 200 in
        // the route's own type.
        case ErrorKind::REFUSED: return {0, {}};
        case ErrorKind::BAD_PARAMETER: return {400, {}};
        case ErrorKind::FAILED: return {500, {}};
        case ErrorKind::UNAUTHORIZED: return {401, {"WWW-Authenticate", "Bearer"}};
        case ErrorKind::NOT_FOUND: return {404, {}};
        case ErrorKind::BUSY: return {503, {"Retry-After", "2"}};
        case ErrorKind::CONFLICT: return {409, {}};
    }
    // Reached only for a value outside the enumerators.
    return {500, {}};
}

}  // namespace

Reply replyOf(const ApiError& error) {
    Reply reply;
    reply.body = memberText("Error", error.text);
    KindReply kind = kindReply(error.kind);
    reply.status = kind.status;
    // An empty name marks a kind without an extra header.
    if (!kind.extra.name.empty()) reply.headers.push_back(std::move(kind.extra));
    if (kind.status != 0) reply.headers.push_back({"Content-Type", std::string(JSON_TYPE)});
    return reply;
}

void deliver(http::ResponseWriter& w, const http::Request& r, Outcome outcome) {
    if (!outcome) report(r, outcome.error());
    Reply reply = outcome ? std::move(*outcome) : replyOf(outcome.error());
    // Headers go first, in the reply's order, over those set on the route's entry.
    for (http::Header& h : reply.headers) w.setHeader(h.name, std::move(h.value));
    // 0 leaves the writer's default status.
    if (reply.status != 0) w.writeHeader(reply.status);
    if (!reply.body.empty()) w.write(std::move(reply.body));
}

Reply jsonReply(std::string json) {
    // The line end closes every JSON body, as memberText does for Error and Result.
    json += '\n';
    Reply reply;
    reply.body = std::move(json);
    return reply;
}

Reply resultReply(std::string_view message) {
    Reply reply;
    reply.body = memberText("Result", message);
    return reply;
}

void setJSONContentType(http::ResponseWriter& w) { w.setHeader("Content-Type", std::string(JSON_TYPE)); }

}  // namespace api
