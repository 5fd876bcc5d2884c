// The access rule's setting, its test of a request and the gate in front of every route.
#include "api/access.hpp"

#include "api/management.hpp"
#include "api/reply.hpp"
#include "api/request_words.hpp"
#include "api/token.hpp"

namespace api {

text::Result<AccessRule> parseAccessRule(std::string_view value) {
    if (value.empty() || value == "off") return AccessRule::off;
    if (value == "writes") return AccessRule::writes;
    if (value == "all") return AccessRule::all;
    return text::fail<AccessRule>(
        "TIMETABLE_AUTH must be off, writes or all, not \"" + printablePath(value) + "\"");
}

bool needsToken(AccessRule rule, const http::Request& r) {
    if (rule == AccessRule::off) return false;
    // The timetable views are open to students and teachers unless everything is guarded.
    if (rule == AccessRule::all && r.path.starts_with("/view/")) return true;
    if (!r.path.starts_with("/api/")) return false;
    if (rule == AccessRule::all) return r.path != "/api/";
    return verbOf(r.method) == Verb::post || verbOf(r.method) == Verb::update || r.method == "PUT";
}

bool presentsBearerToken(const http::Request& r, const char* file) {
    constexpr std::string_view kScheme = "Bearer ";
    const std::string_view header = r.header("Authorization");
    if (!header.starts_with(kScheme) || header.size() == kScheme.size()) return false;
    return isListedToken(header.substr(kScheme.size()), file);
}

http::Handler withAccessRule(AccessRule rule, http::Handler next) {
    if (rule == AccessRule::off) return next;
    return [rule, next = std::move(next)](http::ResponseWriter& w, const http::Request& r) {
        if (!needsToken(rule, r) || presentsBearerToken(r)) return next(w, r);
        showAPIRequest(r);
        deliver(w, r, apiError(ErrorKind::UNAUTHORIZED, std::string(texts::UNAUTHORIZED)));
    };
}

}  // namespace api
