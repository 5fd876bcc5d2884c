#pragma once
// The department's web pages, the static files, the downloads and redirects of
// the site, and the token test page.
#include <string>

#include "http/handler.hpp"

namespace web {

// Reports a page request: console line in blue and a line in log/Requests_URL.log.
void showRequest(const http::Request& r);

// The not-found redirect: status 404 to "/404Err".
void notFoundRedirect(http::ResponseWriter& w, const http::Request& r);

// The address of the department's kanban board ("" when not configured).
void setBoardURL(std::string url);

// The page handlers: each serves its one path with its page set.
extern const http::Handler planPage;
extern const http::Handler loginPage;
extern const http::Handler specialtyPage;
extern const http::Handler bellPage;
extern const http::Handler schedulePage;
extern const http::Handler apiPage;
extern const http::Handler subjectPage;
extern const http::Handler groupPage;
extern const http::Handler groupCardPage;
extern const http::Handler teacherCardPage;
extern const http::Handler cyclePage;
extern const http::Handler teacherPage;
extern const http::Handler classroomPage;
extern const http::Handler auditPage;  // the change log (the audit trail)

void indexPage(http::ResponseWriter& w, const http::Request& r);
void wekanRedirect(http::ResponseWriter& w, const http::Request& r);
void downloadModels(http::ResponseWriter& w, const http::Request& r);

// The handler of the static route: serves the tree below `dir` for the path that
// follows `prefix`, a missing file answered with the not-found redirect.
http::Handler handleFileServer(std::string prefix, std::string dir);

// Checks the request's bearer token and shows the verdict on the console.
void testPage(http::ResponseWriter& w, const http::Request& r);

}  // namespace web
