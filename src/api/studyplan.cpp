// The study plan route: "/api/studyplan/". Its id check keeps no state.
#include "api/route_shapes.hpp"
#include "api/write_shapes.hpp"

namespace api {

void StudyplanRoute(W& w, const Req& r) { dispatch(w, r, shapes::STUDYPLAN); }

void GetStudyPlan(W& w, const Req&) { replyAll<Studyplan>(w); }

void GetStudyPlanById(W& w, const Req&, std::int64_t id) { replyCheckedId<Studyplan>(w, id, nullptr); }

void CreateStudyPlan(W& w, const Req& r) { createFromBody<Studyplan>(w, r, writes::CREATE_STUDYPLAN); }

void UpdateStudyPlan(W& w, const Req& r) { updateFromBody<Studyplan>(w, r, writes::UPDATE_STUDYPLAN); }

}  // namespace api
