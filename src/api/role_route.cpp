// What a token may do, for the pages.
#include "api/role_route.hpp"

#include "json/escape.hpp"

namespace api {
namespace {

AccessRule ruleInForce = AccessRule::off;

const char* ruleName(AccessRule rule) {
    switch (rule) {
        case AccessRule::writes: return "writes";
        case AccessRule::all: return "all";
        case AccessRule::off: break;
    }
    return "off";
}

}  // namespace

void setAccessRuleInForce(AccessRule rule) { ruleInForce = rule; }

Outcome GetRole(const Call& c) {
    std::string name, role;
    constexpr std::string_view SCHEME = "Bearer ";
    const std::string_view header = c.request.header("Authorization");
    if (header.starts_with(SCHEME) && header.size() > SCHEME.size()) {
        if (const auto entry = listedToken(header.substr(SCHEME.size()))) {
            name = entry->Name;
            role = roleName(roleNamed(entry->Role));
        }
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
