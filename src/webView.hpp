#pragma once
// The read-only views of the published timetable for students and teachers:
// /view/group/ID and /view/teacher/ID, this week and the next, from html/view.html.
#include "api/repository.hpp"
#include "http/handler.hpp"

namespace web {

http::Handler viewPage(api::Repository& repository);

}  // namespace web
