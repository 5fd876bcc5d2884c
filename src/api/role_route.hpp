#pragma once
// GET /api/role: what the presented token may do under the access rule in force,
// so that the pages hide what it may not do:
//   {"Rule":"off|writes|all","Name":"…","Role":"viewer|editor|admin|none|"}
// ("" Name and Role: no listed token was presented).
#include "api/access.hpp"
#include "api/call.hpp"

namespace api {

// The rule the gate enforces; set once at start-up.
void setAccessRuleInForce(AccessRule rule);

Outcome GetRole(const Call& c);

}  // namespace api
