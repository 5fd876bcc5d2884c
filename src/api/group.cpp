// The group route: "/api/group/" (the table `group`, a reserved word in SQL,
// is quoted by the database layer).
#include "api/request_words.hpp"
#include "api/route_shapes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void GroupRoute(W& w, const Req& r) { dispatch(w, r, shapes::GROUP); }

void GetGroups(W& w, const Req&) { replyAll<Group>(w); }

// A remainder that is no number, or a negative one, is refused without a report.
void GetGroup(W& w, const Req& r) {
    const ParsedId id = parseId(remainderOf(r.path, shapes::GROUP.prefix));
    if (!id || *id < 0) return replyError(w, texts::BAD_ID);
    replyWhereId<Group>(w, *id);
}

void CreateGroup(W& w, const Req& r) { createFromBody<Group>(w, r, writes::CREATE_GROUP); }

void UpdateGroup(W& w, const Req& r) { updateFromBody<Group>(w, r, writes::UPDATE_GROUP); }

}  // namespace api
