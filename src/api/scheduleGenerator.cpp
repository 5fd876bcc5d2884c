// The generation endpoint: the described generator run for seven days.
#include "api/scheduleGenerator.hpp"

#include "schedule/files.hpp"
#include "schedule/generator.hpp"
#include "schedule/json_form.hpp"

namespace api {

Outcome Generate(const Call&) {
    schedule::Generator g;
    g.Day = schedule::DayType::MONDAY;
    g.Debug = false;
    g.Groups = schedule::ReadGroups("input/groups.json");
    g.Teachers = schedule::ReadTeachers("input/teachers.json");

    schedule::Week week;
    week.reserve(7);
    for (int i = 0; i < 7; ++i) week.push_back(g.Generate());
    return jsonReply(schedule::weekJSON(week));
}

}  // namespace api
