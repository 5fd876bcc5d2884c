// The access rule's setting, its test of a request and the gate in front of every route.
#include "api/access.hpp"

#include "api/management.hpp"
#include "api/reply.hpp"
#include "api/request_words.hpp"

namespace api {

bool isWrite(const http::Request& r) {
    // PUT is tested on the method text itself, beside the two verbs that verbOf recognises.
    return verbOf(r.method) == Verb::post || verbOf(r.method) == Verb::update || r.method == "PUT";
}

text::Result<AccessRule> parseAccessRule(std::string_view value) {
    // An empty value counts as off.
    if (value.empty() || value == "off") return AccessRule::off;
    if (value == "writes") return AccessRule::writes;
    if (value == "all") return AccessRule::all;
    // The rejected value goes through printablePath before it is quoted in the error text.
    return text::fail<AccessRule>(
        "TIMETABLE_AUTH must be off, writes or all, not \"" + printablePath(value) + "\"");
}

bool needsToken(AccessRule rule, const http::Request& r) {
    if (rule == AccessRule::off) return false;
    // The timetable views are open to students and teachers unless everything is guarded.
    if (rule == AccessRule::all && r.path.starts_with("/view/")) return true;
    // Outside /api/ (and, under all, outside /view/) no request needs a token.
    if (!r.path.starts_with("/api/")) return false;
    // Under all, every /api/ path needs a token except the reference page itself; e.g.
    // /api/teacher/ needs one and /api/ does not.
    if (rule == AccessRule::all) return r.path != "/api/";
    // Under writes, only the write methods need a token.
    return isWrite(r);
}

Role neededRole(AccessRule rule, const http::Request& r, Access row) {
    if (rule == AccessRule::off) return Role::none;
    // View paths and other non-API paths ignore the row: they need viewer when needsToken says so
    // (/view/ under all), else none.
    if (!r.path.starts_with("/api/")) return needsToken(rule, r) ? Role::viewer : Role::none;  // the views
    // An ADMIN row asks for admin under both writes and all, even for a GET that writes would
    // otherwise let through.
    if (row == Access::ADMIN) return Role::admin;
    if (isWrite(r)) return Role::editor;
    // Reads need viewer under all and nothing under writes.
    return needsToken(rule, r) ? Role::viewer : Role::none;
}

bool presentsBearerToken(const http::Request& r, const char* file) { return presentedRole(r, file).has_value(); }

std::optional<Role> presentedRole(const http::Request& r, const char* file) {
    const auto entry = presentedEntry(r, file);
    if (!entry) return std::nullopt;
    return roleNamed(entry->Role);
}

http::Handler withAccessRule(AccessRule rule, http::Handler next, RowAccess rowAccess) {
    // With the rule off, next is returned unwrapped, so no check runs at all.
    if (rule == AccessRule::off) return next;
    return [rule, next = std::move(next), rowAccess = std::move(rowAccess)](http::ResponseWriter& w,
                                                                           const http::Request& r) {
        // Without a rowAccess function, every request is treated as if a READ row serves it.
        const Role needed = neededRole(rule, r, rowAccess ? rowAccess(r) : Access::READ);
        if (needed == Role::none) return next(w, r);
        const auto presented = presentedRole(r);
        // A presented role at or above the needed one passes.
        if (presented && *presented >= needed) return next(w, r);
        showAPIRequest(r);
        // No listed token gives 401; a listed token that lacks the role gives 403.
        if (!presented) return deliver(w, r, apiError(ErrorKind::UNAUTHORIZED, std::string(texts::UNAUTHORIZED)));
        deliver(w, r, apiError(ErrorKind::FORBIDDEN, std::string(texts::FORBIDDEN)));
    };
}

}  // namespace api
