#pragma once
// What an API handler answers: a Reply, or an ApiError that deliver() turns into
// the reply its kind calls for. Every body is one compact JSON text and a line
// end ({"Error":...}, {"Result":...}, a record, a list) or nothing at all, except
// the workbook download, which carries its own headers.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/system/result.hpp>

#include "api/error_texts.hpp"
#include "http/request.hpp"
#include "http/response_writer.hpp"
#include "json/record.hpp"

namespace api {

// A successful answer. Headers are set in this order over those the route's entry set.
struct Reply {
    int status = 0;  // 0 leaves the default, 200
    std::vector<http::Header> headers;
    std::string body;  // empty: the empty reply
};

// How a failure is reported to the operator besides its reply.
enum class Report {
    NONE,
    CONSOLE,     // one plain console line with the detail
    SHOW_ERROR,  // the error reporter: console in red and the error log
};

// Which reply an API error gets.
enum class ErrorKind {
    REFUSED,        // {"Error":text} with status 200, in the route's content type
    BAD_PARAMETER,  // status 400, JSON
    FAILED,         // status 500, JSON
    UNAUTHORIZED,   // status 401 with a bearer challenge, JSON
    NOT_FOUND,      // status 404, JSON (the newer routes: a record that does not exist)
    BUSY,           // status 503 with Retry-After, JSON: no room to start the work now
    CONFLICT,       // status 409, JSON: the request contradicts the stored state
};

struct ApiError {
    ErrorKind kind = ErrorKind::REFUSED;
    std::string text;
    Report report = Report::NONE;
    std::string detail;  // the reported line (the parser's or reader's message)
};

using Outcome = boost::system::result<Reply, ApiError>;

ApiError apiError(ErrorKind kind, std::string text);

// The usual refusal: {"Error":text}, status 200, reported as `report` says.
ApiError refusal(std::string_view text, Report report = Report::NONE, std::string detail = {});
ApiError databaseError();

// The one mapping from an API error to its reply.
Reply replyOf(const ApiError& error);

// Reports an error as it asks, then writes the reply (of the outcome or of its error).
void deliver(http::ResponseWriter& w, const http::Request& r, Outcome outcome);

// One JSON text and the closing line end.
Reply jsonReply(std::string json);
Reply resultReply(std::string_view message);
inline Reply emptyReply() { return {}; }

template <class R>
Reply recordReply(const R& record) {
    std::string out;
    json::appendRecord(out, record);
    return jsonReply(std::move(out));
}

// An empty list is written as [].
template <class R>
Reply listReply(const std::vector<R>& list) {
    std::string out;
    out.reserve(list.size() * 128 + 2);  // room for a typical record, so the text grows once or never
    json::appendList(out, list);
    return jsonReply(std::move(out));
}

// An empty list is written as null.
template <class R>
Reply listOrNullReply(const std::vector<R>& list) {
    if (list.empty()) return jsonReply("null");
    return listReply(list);
}

// Every JSON route sets this on entry, before anything is written.
void setJSONContentType(http::ResponseWriter& w);

}  // namespace api
