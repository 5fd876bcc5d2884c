/*
 * Serves one resource route as its RouteShape says. A POST or an update method goes straight to
 * the shape's write handler when there is one. Otherwise the remainder after the prefix picks the
 * path: the list or emptyOther when it is empty, the sub-path handler when subPath occurs in it,
 * and else idGet or idOther. readId turns the remainder into an id of 0 or more and answers the
 * error itself.
 */
#include "api/dispatch.hpp"

#include <string>

#include "api/error_texts.hpp"
#include "api/management.hpp"
#include "api/reply.hpp"
#include "api/request_words.hpp"

namespace api {
namespace {

// Reads the remainder as an id for the steps that need one. Writes the reply and
// returns false when it is no number or is negative.
bool readId(http::ResponseWriter& w, const http::Request& r, const RouteShape& shape, const std::string& remainder,
            std::int64_t& id) {
    const ParsedId parsed = parseId(remainder);
    if (!parsed) {
        reportFailure(r, shape.parseFailure, parsed.error());
        replyError(w, texts::BAD_ID);
        return false;
    }
    // A negative number parses, so it is refused without a report: "-3" answers BAD_ID quietly.
    if (*parsed < 0) {
        replyError(w, texts::BAD_ID);
        return false;
    }
    id = *parsed;
    return true;
}

void run(Step step, http::ResponseWriter& w, const http::Request& r, const RouteShape& shape,
         const std::string& remainder) {
    std::int64_t id = 0;
    switch (step) {
        case Step::empty:
            return;
        case Step::refuse:
            return replyError(w, shape.refusal);
        case Step::fetch:
            return shape.fetch(w, r);
        case Step::idFetch:
            if (readId(w, r, shape, remainder, id)) shape.fetchId(w, r, id);
            return;
        case Step::idRefuse:
            if (!readId(w, r, shape, remainder, id)) return;
            // The bound is checked before the refusal, so an id out of range answers the check's
            // own error instead of the refusal.
            if (shape.check && !shape.check(w, id)) return;
            return replyError(w, shape.refusal);
    }
}

}  // namespace

void dispatch(http::ResponseWriter& w, const http::Request& r, const RouteShape& shape) {
    const Verb verb = verbOf(r.method);
    if (verb == Verb::post && shape.create) return shape.create(w, r);
    if (verb == Verb::update && shape.update) return shape.update(w, r);

    const std::string remainder = remainderOf(r.path, shape.prefix);
    if (remainder.empty()) {
        if (verb == Verb::get) return shape.list(w, r);
        return run(shape.emptyOther, w, r, shape, remainder);
    }
    if (!shape.subPath.empty() && remainder.find(shape.subPath) != std::string::npos) {
        return shape.subPathHandler(w, r);
    }
    run(verb == Verb::get ? shape.idGet : shape.idOther, w, r, shape, remainder);
}

}  // namespace api
