#pragma once
// The shape shared by the professional module and cycle endpoints: one handler
// each, no id check, a missing row is an error reply, a bad id is reported.
#include <string>
#include <string_view>

#include "api/error_texts.hpp"
#include "api/management.hpp"
#include "api/record_handlers.hpp"
#include "api/request_words.hpp"

namespace api {

struct ModuleShape {
    std::string_view prefix;
    WriteShape create;
    WriteShape update;
};

template <class R>
void serveModuleShaped(http::ResponseWriter& w, const http::Request& r, const ModuleShape& shape) {
    const Verb verb = verbOf(r.method);
    if (verb == Verb::post) return createFromBody<R>(w, r, shape.create);
    if (verb == Verb::update) return updateFromBody<R>(w, r, shape.update);
    if (verb != Verb::get) return;  // the empty reply

    const std::string remainder = remainderOf(r.path, shape.prefix);
    if (remainder.empty()) return replyAll<R>(w);
    const ParsedId id = parseId(remainder);
    if (!id) {
        showError(r, id.error());
        return replyError(w, texts::BAD_ID);
    }
    auto record = settings::DB.firstByKey<R>(*id);
    if (!record) return replyDatabaseError(w);
    if (record->ID == 0) return replyError(w, texts::NO_MODULE_ROW);
    replyRecord(w, *record);
}

}  // namespace api
