// The teacher and group exports, built from the rows of the generator's input.
#include "api/scheduletemplate.hpp"

#include <string>
#include <vector>

#include "api/export_records.hpp"
#include "api/management.hpp"

namespace api {

// Both tables are read in full before any record is built, and a failure of either read gives the
// database error. The classrooms go to teacherRecords together with the teachers, and
// appendTeachers writes the records it returns as the reply text.
Outcome GetDataTeachers(const Call& c) {
    auto teachers = c.repository.table<Teacher>().all();
    if (!teachers) return databaseError();
    auto rooms = c.repository.table<Classroom>().all();
    if (!rooms) return databaseError();
    std::string out;
    exporting::appendTeachers(out, exporting::teacherRecords(*teachers, *rooms));
    return jsonReply(std::move(out));
}

Outcome GetDataGroups(const Call& c) {
    auto rows = c.repository.generatorRows();
    if (!rows) return databaseError();
    std::vector<schedule::Subject> entries;
    for (const exporting::ExportedGroup& group : exporting::exportedGroups(*rows)) {
        for (const exporting::ExportedRow& row : group.rows) {
            // Each subject row prints its semester's id and weeks quantity to the console, e.g.
            // "{3 18}", before its subject joins the flat list.
            consoleLine("{" + std::to_string(row.semester.ID) + " " + std::to_string(row.semester.Weeksquantity) +
                        "}");
            entries.push_back(row.subject);
        }
    }
    std::string out;
    exporting::appendSubjects(out, entries);
    return jsonReply(std::move(out));
}

}  // namespace api
