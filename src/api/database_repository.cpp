// The typed queries over the database: one statement each, every value bound.
#include "api/database_repository.hpp"

namespace api {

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

db::Result<std::vector<Schedule>> DatabaseRepository::daysOnWeekday(std::string_view weekday) {
    return database_.findWhere<Schedule>("weekday = ?", weekday);
}

db::Result<std::vector<Subjectofgroup>> DatabaseRepository::loadOfGroup(std::int64_t group) {
    return database_.findWhere<Subjectofgroup>("id_group = ?", group);
}

db::Result<std::vector<Subjectofgroup>> DatabaseRepository::loadOfTeacher(std::int64_t teacher) {
    return database_.findWhere<Subjectofgroup>("id_teacher = ?", teacher);
}

db::Result<Teacheravailability> DatabaseRepository::availabilityOfTeacher(std::int64_t teacher) {
    return database_.firstWhere<Teacheravailability>("id_teacher = ?", teacher);
}

// One query per table, seven in all.
db::Result<GeneratorRows> DatabaseRepository::generatorRows() {
    GeneratorRows rows;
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
    return GeneratorRows{std::move(*teachers), std::move(*rooms),    std::move(*groups),
                         std::move(*subjectRows), std::move(*subjects), std::move(*semesters),
                         std::move(*availability)};
}

}  // namespace api
