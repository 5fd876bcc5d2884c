#pragma once
// The export of the database as the generator's records: "/api/getteachers" and
// "/api/getgroups/". Every method is served alike; the request is not reported
// and no content type is set, so the JSON text goes out sniffed.
#include "api/call.hpp"

namespace api {

// Every teacher as the generator's teacher with its cabinet, in the layout of
// input/teachers.json.
Outcome GetDataTeachers(const Call& c);

// One flat list: the subjects of the first group first, each group's in the
// order of its rows. One console line per subject row shows its semester.
Outcome GetDataGroups(const Call& c);

}  // namespace api
