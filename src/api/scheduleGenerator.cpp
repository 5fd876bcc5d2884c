#include "api/scheduleGenerator.hpp"

#include "schedule/files.hpp"
#include "schedule/generator.hpp"
#include "schedule/json_form.hpp"

namespace api {

void Generate(http::ResponseWriter& w, const http::Request& r) {
    if (r.method != "GET") return;

    // Every request reads the files again and starts a fresh generator on Monday.
    schedule::Generator g;
    g.Day = schedule::DayType::MONDAY;
    g.Debug = false;
    g.Groups = schedule::ReadGroups("input/groups.json");
    g.Teachers = schedule::ReadTeachers("input/teachers.json");

    schedule::Week week;
    week.reserve(7);
    for (int i = 0; i < 7; ++i) week.push_back(g.Generate());

    // No Content-Type: the server's sniffing names the JSON text as plain text.
    std::string body = schedule::weekJSON(week);
    body += '\n';
    w.write(std::move(body));
}

}  // namespace api
