// The teacher route: "/api/teacher/".
#include "api/route_shapes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void TeacherRoute(W& w, const Req& r) { dispatch(w, r, shapes::TEACHER); }

void GetTeachers(W& w, const Req&) { replyAll<Teacher>(w); }

void GetTeacherById(W& w, const Req&, std::int64_t id) { replyCheckedId<Teacher>(w, id, &Teachers); }

void CreateTeacher(W& w, const Req& r) { createFromBody<Teacher>(w, r, writes::CREATE_TEACHER); }

void UpdateTeacher(W& w, const Req& r) { updateFromBody<Teacher>(w, r, writes::UPDATE_TEACHER); }

}  // namespace api
