#pragma once
// The audit trail's routes: GET /api/audit?table=&id=&author=&since=&before=&limit=
// (newest first; `before` pages on from the `Next` of a reply) and
// POST /api/audit/N/undo. Both need an admin under an access rule.
#include "api/call.hpp"

namespace api {

Outcome GetAudit(const Call& c);
Outcome UndoAudit(const Call& c);

}  // namespace api
