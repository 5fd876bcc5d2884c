// The bell schedule route: "/api/bellschedule/", over the lesson slots.
#include "api/route_shapes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void BellScheduleRoute(W& w, const Req& r) { dispatch(w, r, shapes::BELLSCHEDULE); }

void GetLessons(W& w, const Req&) { replyAll<Lesson>(w); }

void GetLessonById(W& w, const Req&, std::int64_t id) { replyCheckedId<Lesson>(w, id, &Lessons); }

void CreateLesson(W& w, const Req& r) { createFromBody<Lesson>(w, r, writes::CREATE_LESSON); }

void UpdateLesson(W& w, const Req& r) { updateFromBody<Lesson>(w, r, writes::UPDATE_LESSON); }

}  // namespace api
