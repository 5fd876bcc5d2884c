#pragma once
// Kept timetables: versions generated and stored, compared, edited, re-planned
// and published as the college's timetable.
//
//   POST /api/schedule/versions               generate and keep a version (201)
//   GET  /api/schedule/versions               the versions, newest first
//   GET  /api/schedule/versions/ID            one version with its weeks and report
//   GET  /api/schedule/versions/ID/workbook   its workbook
//   GET  /api/schedule/versions/A/diff/B      what changed from A to B
//   POST /api/schedule/versions/ID/edits      a new version with the edits (201), or 409 with the conflicts
//   POST /api/schedule/versions/ID/replan     a new version with absent teachers freed (201)
//   POST /api/schedule/versions/ID/publish    make it the college's timetable (201), 409 when stale
//   GET  /api/schedule/published              the timetable in force (404 when none)
//
// A version is never changed: every edit and re-plan stores a new one naming its
// parent. A version is stale when the catalogue changed since its input was read.
#include <cstdint>
#include <string>

#include <boost/json/value.hpp>
#include <boost/system/result.hpp>

#include "api/call.hpp"
#include "api/published.hpp"
#include "api/records.hpp"
#include "schedule/timetable.hpp"
#include "schedule/week_input.hpp"

namespace api {

Outcome CreateVersion(const Call& c);
Outcome ListVersions(const Call& c);
Outcome GetVersion(const Call& c);
Outcome GetVersionWorkbook(const Call& c);
Outcome DiffVersions(const Call& c);
Outcome EditVersion(const Call& c);
Outcome ReplanVersion(const Call& c);
Outcome PublishVersion(const Call& c);
Outcome GetPublished(const Call& c);
Outcome NoSuchVersionRoute(const Call& c);

namespace versions {

// The version an id text names; 404 for a text that is not an id or names none.
Found<Timetableversion> versionNamed(Repository& repository, std::string_view idText);

// The request body as a JSON object (an empty body is an empty object); 400 otherwise.
Found<boost::json::object> bodyObject(const http::Request& r);

// The version's weeks and pins.
Found<schedule::Timetable> timetableOf(const Timetableversion& v);

// The input the version's source gives now.
Found<schedule::WeekInput> currentInput(Repository& repository, const Timetableversion& v);

// A new version made from `parent` by an edit or a re-plan: its weeks, pins and
// the report against `input`; stored, and the stored record returned.
Found<Timetableversion> storeChild(const Call& c, const Timetableversion& parent, const schedule::WeekInput& input,
                                   const schedule::Timetable& t, std::string note);

// {"ID",…,"Stale"} then, when `full`, the weeks, pins and report; without the closing brace.
void appendVersion(std::string& out, const Timetableversion& v, bool published, bool stale, bool full);

// What changed in the catalogue since the version was made (Russian); "" when nothing did.
std::string whatChanged(const Timetableversion& v, const schedule::WeekInput& now);

// The id of the version in force, 0 when none is published.
Found<std::uint64_t> publishedVersionId(Repository& repository);

ApiError notFound(std::string text);
ApiError badRequest(std::string text);
ApiError failed(std::string text);
// ,"name": after a member of an object being written
void member(std::string& out, std::string_view name);

// Replies 201 and 409.
Reply createdReply(std::string json);
Reply conflictReply(std::string json);

}  // namespace versions
}  // namespace api
