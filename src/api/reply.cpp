#include "api/reply.hpp"

#include "api/error_texts.hpp"
#include "json/escape.hpp"

namespace api {
namespace {

// {"<member>":"<text>"}
void replyMember(http::ResponseWriter& w, std::string_view member, std::string_view text) {
    std::string out = "{";
    json::appendString(out, member);
    out += ':';
    json::appendString(out, text);
    out += '}';
    replyJSON(w, std::move(out));
}

}  // namespace

void setJSONContentType(http::ResponseWriter& w) { w.setHeader("Content-Type", "application/json"); }

void replyError(http::ResponseWriter& w, std::string_view message) { replyMember(w, "Error", message); }

void replyErrorStatus(http::ResponseWriter& w, int status, std::string_view message) {
    setJSONContentType(w);
    w.writeHeader(status);
    replyError(w, message);
}

void replyDatabaseError(http::ResponseWriter& w) { replyError(w, texts::DATABASE); }

void replyResult(http::ResponseWriter& w, std::string_view message) { replyMember(w, "Result", message); }

void replyJSON(http::ResponseWriter& w, std::string json) {
    json += '\n';
    w.write(std::move(json));
}

}  // namespace api
