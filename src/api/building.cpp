// The building lookup: "/api/building/" lists every building, "/api/building/<id>"
// gives one. Every method is served alike.
#include <string>

#include "api/record_handlers.hpp"
#include "api/request_words.hpp"
#include "api/routes.hpp"

namespace api {

void GetBuilding(W& w, const Req& r) {
    const std::string remainder = remainderOf(r.path, "/api/building/");
    if (remainder.empty()) return replyAll<Building>(w);
    // The remainder goes to the database as a text value; the database compares
    // it with the id, so text that is no id finds no row.
    auto building = settings::DB.firstWhere<Building>("id = ?", remainder);
    if (!building) return replyDatabaseError(w);
    replyRecord(w, *building);
}

}  // namespace api
