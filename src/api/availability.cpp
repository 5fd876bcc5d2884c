// The availability routes: the teacher's id from the path, their row of times
// away read or replaced through the repository.
#include "api/availability.hpp"

#include <string>

#include "api/management.hpp"
#include "api/resources.hpp"
#include "schedule/availability.hpp"

namespace api {
namespace {

// The remainder ends in this suffix; cutting its length off leaves the id text.
constexpr std::string_view SUFFIX = "/availability";

// The teacher the path names (the remainder is "ID/availability"), or 404.
boost::system::result<std::int64_t, ApiError> teacherOf(const Call& c) {
    // E.g. the remainder "12/availability" leaves "12".
    const std::string_view idText = std::string_view(c.remainder).substr(0, c.remainder.size() - SUFFIX.size());
    const ApiError missing = apiError(ErrorKind::NOT_FOUND, "no teacher " + printablePath(idText));
    // An unreadable id gets the same 404 as an unknown teacher.
    const auto id = readId(idText, QUIET_ID);
    if (!id) return missing;
    auto teacher = c.repository.table<Teacher>().byKey(*id);
    if (!teacher) return apiError(ErrorKind::FAILED, std::string(texts::DATABASE));
    // A missing teacher reads back with ID 0.
    if (teacher->ID == 0) return missing;
    return *id;
}

}  // namespace

Outcome GetAvailability(const Call& c) {
    const auto teacher = teacherOf(c);
    if (!teacher) return teacher.error();
    auto row = c.repository.availabilityOfTeacher(*teacher);
    if (!row) return apiError(ErrorKind::FAILED, std::string(texts::DATABASE));
    // A teacher with no stored row is answered as having no times away.
    if (row->ID == 0) return jsonReply(schedule::availabilityJSON({}));
    const auto away = schedule::parseAvailability(row->Unavailable);
    // A stored row that no longer parses is a server failure, not the client's.
    if (!away) return apiError(ErrorKind::FAILED, "stored availability is not valid: " + away.error());
    return jsonReply(schedule::availabilityJSON(*away));
}

Outcome PutAvailability(const Call& c) {
    const auto teacher = teacherOf(c);
    if (!teacher) return teacher.error();
    // The body is parsed and checked before the database is touched; a bad body gives
    // BAD_PARAMETER.
    const auto away = schedule::parseAvailability(c.request.body);
    if (!away) return apiError(ErrorKind::BAD_PARAMETER, away.error());
    auto row = c.repository.availabilityOfTeacher(*teacher);
    if (!row) return apiError(ErrorKind::FAILED, std::string(texts::DATABASE));
    // The stored text is the parsed value written back out, not the raw body, and it keeps the
    // existing row's id.
    Teacheravailability stored{row->ID, static_cast<std::uint64_t>(*teacher), schedule::availabilityJSON(*away)};
    auto& table = c.repository.table<Teacheravailability>();
    // ID 0 means there is no row yet, so one is created; otherwise the existing row is updated.
    const bool written = row->ID == 0 ? table.create(stored).has_value() : table.update(*row, stored).has_value();
    if (!written) return apiError(ErrorKind::FAILED, std::string(texts::DATABASE));
    // The reply is the normalised text just stored.
    return jsonReply(stored.Unavailable);
}

}  // namespace api
