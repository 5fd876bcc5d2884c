// The typed queries over the database: one statement each, every value bound.
#include "api/database_repository.hpp"

namespace api {

// Two views of one handle: WithEveryRecord<DatabaseTables> builds a table base for each record
// type over it, and database_ serves the named queries below. Both are references, so the database
// must outlive the repository.
DatabaseRepository::DatabaseRepository(db::Database& database)
    : WithEveryRecord<DatabaseTables>(database), database_(database) {}

db::Result<Building> DatabaseRepository::buildingById(std::string_view idText) {
    // The text goes to the database as it is; the database compares it with the
    // id, so a text that is no id finds no row.
    return database_.firstWhere<Building>("id = ?", idText);
}

db::Result<Classroom> DatabaseRepository::classroomByName(std::string_view name) {
    return database_.firstWhere<Classroom>("name = ?", name);
}

db::Result<std::vector<Classroom>> DatabaseRepository::classroomsByKind(bool computer) {
    // The flag is bound as a parameter, so true selects the computer rooms and false every other
    // room.
    return database_.findWhere<Classroom>("iscomputer = ?", computer);
}

db::Result<std::vector<Group>> DatabaseRepository::groupsOfSpecialty(std::int64_t specialty) {
    return database_.findWhere<Group>("id_specialty = ?", specialty);
}

db::Result<std::vector<Semester>> DatabaseRepository::semestersOfWeeks(std::int64_t weeks) {
    return database_.findWhere<Semester>("weeksquantity = ?", weeks);
}

db::Result<std::vector<Subject>> DatabaseRepository::subjectsOfModule(std::int64_t module) {
    return database_.findWhere<Subject>("id_professionalmodule = ?", module);
}

// The weekday is compared as text, so it has to be spelled exactly as the schedule table stores
// it.
db::Result<std::vector<Schedule>> DatabaseRepository::daysOnWeekday(std::string_view weekday) {
    return database_.findWhere<Schedule>("weekday = ?", weekday);
}

db::Result<std::vector<Subjectofgroup>> DatabaseRepository::loadOfGroup(std::int64_t group) {
    return database_.findWhere<Subjectofgroup>("id_group = ?", group);
}

db::Result<std::vector<Subjectofgroup>> DatabaseRepository::loadOfTeacher(std::int64_t teacher) {
    return database_.findWhere<Subjectofgroup>("id_teacher = ?", teacher);
}

// Asks for one row through firstWhere, so a teacher's availability is read from a single row even
// if id_teacher repeats.
db::Result<Teacheravailability> DatabaseRepository::availabilityOfTeacher(std::int64_t teacher) {
    return database_.firstWhere<Teacheravailability>("id_teacher = ?", teacher);
}

// One query per table, seven in all.
db::Result<GeneratorRows> DatabaseRepository::generatorRows() {
    GeneratorRows rows;
    // The tables are read one after another, and the first failed read returns its error at once,
    // so the caller gets either all seven row sets or none.
    auto teachers = database_.findAll<Teacher>();
    if (!teachers) return teachers.error();
    auto rooms = database_.findAll<Classroom>();
    if (!rooms) return rooms.error();
    auto groups = database_.findAll<Group>();
    if (!groups) return groups.error();
    auto subjectRows = database_.findAll<Subjectofgroup>();
    if (!subjectRows) return subjectRows.error();
    auto subjects = database_.findAll<Subject>();
    if (!subjects) return subjects.error();
    auto semesters = database_.findAll<Semester>();
    if (!semesters) return semesters.error();
    auto availability = database_.findAll<Teacheravailability>();
    if (!availability) return availability.error();
    // The aggregate is filled in the member order of GeneratorRows: teachers, rooms, groups,
    // subject rows, subjects, semesters, availability. The moved-from results are not used again.
    return GeneratorRows{std::move(*teachers), std::move(*rooms),    std::move(*groups),
                         std::move(*subjectRows), std::move(*subjects), std::move(*semesters),
                         std::move(*availability)};
}

db::Result<std::vector<Timetableversion>> DatabaseRepository::versionSummaries() {
    // Only the columns named here are selected, newest id first, so the first element is the
    // version with the largest id.
    return database_.findBySql<Timetableversion>(
        "SELECT `id`, `id_parent`, `created`, `author`, `note`, `mode`, `source`, `seed`, `weeks`, `cut`, "
        "`required`, `placed`, `fingerprint` FROM `timetableversion` ORDER BY `id` DESC");
}

db::Result<void> DatabaseRepository::publish(const Publishing& p) {
    using db::detail::toParam;
    // Every statement is collected first and handed to transaction() in one list, so the deletes,
    // the new days and lessons and the publication go to the database together.
    std::vector<db::Database::Step> steps;
    // Deleting lessons first removes the rows that point at a day through id_schedule before the
    // day itself is deleted.
    for (const std::uint64_t& group : p.groups) {
        steps.push_back({"DELETE FROM `scheduleofgroup` WHERE `id_group` = ?", {toParam(group)}});
        steps.push_back({"DELETE FROM `schedule` WHERE `id_group` = ?", {toParam(group)}});
    }
    // Each day's lessons name the day's new id through a session variable.
    for (const StoredDay& day : p.days) {
        // is_short is always written FALSE; the group, the week parity and the weekday come from
        // the stored day.
        steps.push_back({"INSERT INTO `schedule` (`is_short`, `id_group`, `is_even_week`, `weekday`) VALUES (FALSE, ?, ?, ?)",
                         {toParam(day.group), toParam(day.even), toParam(day.weekday)}});
        // LAST_INSERT_ID() is the id the previous INSERT on the connection created. Saving it
        // right after the day's insert lets each following lesson name that day; the lessons' own
        // inserts would otherwise change it.
        steps.push_back({"SET @timetable_day = LAST_INSERT_ID()", {}});
        for (const StoredLesson& l : day.lessons) {
            steps.push_back({"INSERT INTO `scheduleofgroup` (`id_subject`, `id_group`, `id_schedule`, `id_lessonnumber`, "
                             "`id_classroom`, `half`, `id_teacher`) VALUES (?, ?, @timetable_day, ?, ?, ?, ?)",
                             {toParam(l.subject), toParam(day.group), toParam(l.lessonNumber), toParam(l.classroom),
                              toParam(l.half), toParam(l.teacher)}});
        }
    }
    // The publication row is added last, after every day and lesson of every group.
    const Timetablepublication& r = p.publication;
    steps.push_back({"INSERT INTO `timetablepublication` (`id_version`, `published_at`, `published_by`, `term_start`, "
                     "`term_weeks`, `holidays`) VALUES (?, ?, ?, ?, ?, ?)",
                     {toParam(r.IDVersion), toParam(r.PublishedAt), toParam(r.PublishedBy), toParam(r.TermStart),
                      toParam(r.TermWeeks), toParam(r.Holidays)}});
    return database_.transaction(steps);
}

}  // namespace api
