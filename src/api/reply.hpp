#pragma once
// The reply envelope of the JSON API. Every body is one compact JSON text and a
// line end: an error reply {"Error":...}, a result reply {"Result":...}, a record,
// or a list. A reply with no body at all is the empty reply.
#include <string>
#include <string_view>
#include <vector>

#include "http/response_writer.hpp"
#include "json/record.hpp"

namespace api {

// Every route sets this on entry, before anything is written.
void setJSONContentType(http::ResponseWriter& w);

// The only writer of error replies.
void replyError(http::ResponseWriter& w, std::string_view message);

// An error reply with a status of its own (the others go out with 200). It sets
// the JSON content type itself, for routes whose success is no JSON.
void replyErrorStatus(http::ResponseWriter& w, int status, std::string_view message);

// A read that failed in the database (not "no row") is never shown as data.
void replyDatabaseError(http::ResponseWriter& w);

void replyResult(http::ResponseWriter& w, std::string_view message);

// Sends `json` (one complete JSON text) with the closing line end.
void replyJSON(http::ResponseWriter& w, std::string json);

template <class R>
void replyRecord(http::ResponseWriter& w, const R& record) {
    std::string out;
    json::appendRecord(out, record);
    replyJSON(w, std::move(out));
}

// An empty list is written as [].
template <class R>
void replyList(http::ResponseWriter& w, const std::vector<R>& list) {
    std::string out;
    out.reserve(list.size() * 128 + 2);  // room for a typical record, so the text grows once or never
    json::appendList(out, list);
    replyJSON(w, std::move(out));
}

// An empty list is written as null.
template <class R>
void replyListOrNull(http::ResponseWriter& w, const std::vector<R>& list) {
    if (list.empty()) {
        replyJSON(w, "null");
        return;
    }
    replyList(w, list);
}

}  // namespace api
