// The export of the database as the generator's records: "/api/getteachers"
// and "/api/getgroups/". Every method is served alike; the request is not
// reported and no content type is set, so the JSON text goes out sniffed.
#include <string>
#include <vector>

#include "api/export_records.hpp"
#include "api/management.hpp"
#include "api/reply.hpp"
#include "api/routes.hpp"
#include "settings/settings.hpp"

namespace api {

void GetDataTeachers(W& w, const Req&) {
    std::vector<Teacher> teachers;
    std::vector<Classroom> rooms;
    if (!settings::DB.findAll(teachers) || !settings::DB.findAll(rooms)) return replyDatabaseError(w);

    std::vector<exporting::TeacherEntry> entries;
    entries.reserve(teachers.size());
    for (const Teacher& teacher : teachers) {
        exporting::TeacherEntry entry{exporting::shortTeacherName(teacher), {}};
        for (const Classroom& room : rooms) {
            if (room.ID == teacher.IDClassroom) {
                entry.Cabinets.push_back({room.Name, room.Iscomputer});
                break;
            }
        }
        entries.push_back(std::move(entry));
    }
    std::string out;
    exporting::appendTeachers(out, entries);
    replyJSON(w, std::move(out));
}

// One flat list: the subjects of the first group first, each group's in the
// order of its rows. One console line per subject row shows its semester.
void GetDataGroups(W& w, const Req&) {
    std::vector<Group> groups;
    if (!settings::DB.findAll(groups)) return replyDatabaseError(w);

    std::vector<exporting::SubjectEntry> entries;
    std::vector<Subjectofgroup> rows;
    for (const Group& group : groups) {
        if (!settings::DB.findWhere(rows, "id_group = ?", group.ID)) return replyDatabaseError(w);
        for (const Subjectofgroup& row : rows) {
            Subject subject{};
            Teacher teacher{};
            Semester semester{};
            if (!settings::DB.firstWhere(subject, "id = ?", row.IDSubject) ||
                !settings::DB.firstWhere(teacher, "id = ?", row.IDTeacher) ||
                !settings::DB.firstWhere(semester, "id = ?", row.IDSemester)) {
                return replyDatabaseError(w);
            }
            consoleLine("{" + std::to_string(semester.ID) + " " + std::to_string(semester.Weeksquantity) + "}");
            entries.push_back(exporting::subjectEntry(subject, teacher, semester, row.Hoursquantity));
        }
    }
    std::string out;
    exporting::appendSubjects(out, entries);
    replyJSON(w, std::move(out));
}

}  // namespace api
