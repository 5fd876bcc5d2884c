// The subject route: "/api/subject/". A fetch of a row that does not exist is
// an error here, not the all-zero record.
#include "api/management.hpp"
#include "api/request_words.hpp"
#include "api/route_shapes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void SubjectRoute(W& w, const Req& r) { dispatch(w, r, shapes::SUBJECT); }

void GetSubject(W& w, const Req& r) {
    const ParsedId id = parseId(remainderOf(r.path, shapes::SUBJECT.prefix));
    if (!id) {
        showError(r, id.error());
        return replyError(w, texts::BAD_ID);
    }
    auto subject = settings::DB.firstByKey<Subject>(*id);
    if (!subject) return replyDatabaseError(w);
    if (subject->ID == 0) return replyError(w, texts::NO_SUBJECT);
    replyRecord(w, *subject);
}

void CreateSubject(W& w, const Req& r) { createFromBody<Subject>(w, r, writes::CREATE_SUBJECT); }

void UpdateSubject(W& w, const Req& r) { updateFromBody<Subject>(w, r, writes::UPDATE_SUBJECT); }

}  // namespace api
