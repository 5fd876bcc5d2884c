#pragma once
// The teaching load: what a group is taught, or what a teacher teaches, this
// term, as the rows of the subjects of groups. Read-only.
#include "api/routes.hpp"

namespace api {

// "/api/load/group/N" lists the rows of group N, "/api/load/teacher/N" those of
// teacher N ([] when there are none). Only GET is answered; any other method
// gets the empty reply.
void LoadRoute(W& w, const Req& r);

}  // namespace api
