// What a token may do, for the pages.
#include "api/role_route.hpp"

#include "json/escape.hpp"

namespace api {
namespace {

// Holds off until setAccessRuleInForce runs; GetRole reads it afresh on every call.
AccessRule ruleInForce = AccessRule::off;

const char* ruleName(AccessRule rule) {
    switch (rule) {
        case AccessRule::writes: return "writes";
        case AccessRule::all: return "all";
        case AccessRule::off: break;
    }
    // Reached for off and for any value outside the named enumerators, so Rule is always one of
    // the three words.
    return "off";
}

}  // namespace

void setAccessRuleInForce(AccessRule rule) { ruleInForce = rule; }

Outcome GetRole(const Call& c) {
    std::string name, role;
    // Without a presented entry, Name and Role stay empty and still go out as "".
    if (const auto entry = presentedEntry(c.request)) {
        name = entry->Name;
        role = roleName(roleNamed(entry->Role));
    }
    std::string out = "{\"Rule\":\"";
    out += ruleName(ruleInForce);
    out += "\",\"Name\":";
    json::appendString(out, name);
    out += ",\"Role\":";
    json::appendString(out, role);
    out += '}';
    return jsonReply(std::move(out));
}

}  // namespace api
