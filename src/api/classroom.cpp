// The classroom route: "/api/classroom/". Its fetch by id has no bound, so
// negative ids pass (and find no row).
#include <string>

#include "api/management.hpp"
#include "api/request_words.hpp"
#include "api/route_shapes.hpp"
#include "api/write_shapes.hpp"

namespace api {
namespace {

// The created room as the console shows it: {7 30 true 2 214}
void printCreated(const Classroom& room) {
    consoleLine("{" + std::to_string(room.ID) + " " + std::to_string(room.Placequantity) + " " +
                (room.Iscomputer ? "true" : "false") + " " + std::to_string(room.IDBuilding) + " " + room.Name +
                "}");
}

}  // namespace

void ClassroomRoute(W& w, const Req& r) { dispatch(w, r, shapes::CLASSROOM); }

void GetClassrooms(W& w, const Req&) { replyAll<Classroom>(w); }

void GetClassroom(W& w, const Req& r) {
    const ParsedId id = parseId(remainderOf(r.path, shapes::CLASSROOM.prefix));
    if (!id) {
        showError(r, id.error());
        return replyError(w, texts::BAD_ID);
    }
    replyWhereId<Classroom>(w, *id);
}

void CreateClassroom(W& w, const Req& r) {
    createFromBody<Classroom>(w, r, writes::CREATE_CLASSROOM, printCreated);
}

void UpdateClassroom(W& w, const Req& r) { updateFromBody<Classroom>(w, r, writes::UPDATE_CLASSROOM); }

}  // namespace api
