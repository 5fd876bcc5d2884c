// Which requests of the timetable's views and feeds ask for a token under each access rule.
#include <gtest/gtest.h>

#include "api/access.hpp"
#include "http/request.hpp"

namespace {

// Under off and writes, views and feeds stay open even for POST. Only all guards them, and then
// only paths under /view/ and /api/ical/; "/viewer" and "/api/" stay open.
TEST(ViewAccess, ViewsAndFeedsAreOpenUnlessEverythingIsGuarded) {
    using api::AccessRule;
    const struct {
        AccessRule rule;
        const char* method;
        const char* path;
        bool guarded;
    } cases[] = {
        {AccessRule::off, "GET", "/view/group/1", false},
        {AccessRule::writes, "GET", "/view/group/1", false},
        {AccessRule::writes, "POST", "/view/group/1", false},
        {AccessRule::writes, "GET", "/view/teacher/1", false},
        {AccessRule::writes, "GET", "/api/ical/group/1.ics", false},
        {AccessRule::all, "GET", "/view/group/1", true},
        {AccessRule::all, "GET", "/view/teacher/7", true},
        {AccessRule::all, "GET", "/api/ical/teacher/7.ics", true},
        {AccessRule::all, "GET", "/plan/", false},   // the back office's pages as before
        {AccessRule::all, "GET", "/api/", false},
        {AccessRule::all, "GET", "/viewer", false},
    };
    for (const auto& c : cases) {
        // A fresh request for each case carries only the method and path, with no headers.
        http::Request r;
        r.method = c.method;
        r.path = c.path;
        EXPECT_EQ(api::needsToken(c.rule, r), c.guarded) << c.method << " " << c.path;
    }
}

}  // namespace
