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
    // A file that is missing or not valid leaves its map absent, and the
    // generator runs with nothing in it, as the described route does.
    if (auto groups = schedule::ReadGroups("input/groups.json")) g.Groups = std::move(*groups);
    if (auto teachers = schedule::ReadTeachers("input/teachers.json")) g.Teachers = std::move(*teachers);

    schedule::Week week;
    week.reserve(7);
    for (int i = 0; i < 7; ++i) week.push_back(g.Generate());
    return jsonReply(schedule::weekJSON(week));
}

}  // namespace api
