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
    auto teachers = settings::DB.findAll<Teacher>();
    if (!teachers) return replyDatabaseError(w);
    auto rooms = settings::DB.findAll<Classroom>();
    if (!rooms) return replyDatabaseError(w);

    std::string out;
    exporting::appendTeachers(out, exporting::teacherRecords(*teachers, *rooms));
    replyJSON(w, std::move(out));
}

// One flat list: the subjects of the first group first, each group's in the
// order of its rows. One console line per subject row shows its semester.
void GetDataGroups(W& w, const Req&) {
    auto groups = settings::DB.findAll<Group>();
    if (!groups) return replyDatabaseError(w);

    std::vector<schedule::Subject> entries;
    for (const Group& group : *groups) {
        auto rows = settings::DB.findWhere<Subjectofgroup>("id_group = ?", group.ID);
        if (!rows) return replyDatabaseError(w);
        for (const Subjectofgroup& row : *rows) {
            auto subject = settings::DB.firstWhere<Subject>("id = ?", row.IDSubject);
            if (!subject) return replyDatabaseError(w);
            auto teacher = settings::DB.firstWhere<Teacher>("id = ?", row.IDTeacher);
            if (!teacher) return replyDatabaseError(w);
            auto semester = settings::DB.firstWhere<Semester>("id = ?", row.IDSemester);
            if (!semester) return replyDatabaseError(w);
            consoleLine("{" + std::to_string(semester->ID) + " " + std::to_string(semester->Weeksquantity) + "}");
            entries.push_back(exporting::subjectRecord(*subject, *teacher, *semester, row.Hoursquantity));
        }
    }
    std::string out;
    exporting::appendSubjects(out, entries);
    replyJSON(w, std::move(out));
}

}  // namespace api
