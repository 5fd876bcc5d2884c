#pragma once
// The data the API handlers work on, as typed queries. Handlers are given a
// Repository and never see the database: DatabaseRepository (database_repository.hpp)
// serves the process, an in-memory one serves the unit tests of route logic.
//
// Every query returns db::Result: the value, or the database's error code.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "api/records.hpp"
#include "db/error.hpp"

namespace api {

// The operations every reference table offers.
template <class R>
class Table {
public:
    virtual ~Table() = default;
    // Every row, in the database's order.
    virtual db::Result<std::vector<R>> all() = 0;
    // The row with the id; the all-zero record when none has it.
    virtual db::Result<R> byKey(std::int64_t id) = 0;
    // The largest id of the table, 0 when it is empty.
    virtual db::Result<std::uint64_t> largestId() = 0;
    // Inserts the record; the id the row got.
    virtual db::Result<std::uint64_t> create(const R& record) = 0;
    // Writes the non-zero fields of `record` to the row `record.ID` and copies them into `target`.
    virtual db::Result<void> update(R& target, const R& record) = 0;
};

// Every record kind of the reference tables, for the tables a repository holds.
template <template <class...> class T>
using WithEveryRecord = T<Attestation, Building, Classroom, Cycle, Group, Lesson, Professionalmodule, Schedule,
                          Scheduleofgroup, Semester, Specialty, Studyplan, Subject, Subjectofgroup, Subjectofplan,
                          Subjecttype, Teacher, Teacheravailability, Timetableversion, Timetablepublication>;

template <class... R>
class TablesOf : public virtual Table<R>... {
public:
    template <class T>
    Table<T>& table() {
        return *this;
    }
};

// What the generator's input is built from: every row of the tables it reads,
// read together. New inputs (hours per week, teachers' availability) join here.
struct GeneratorRows {
    std::vector<Teacher> teachers;
    std::vector<Classroom> rooms;
    std::vector<Group> groups;
    std::vector<Subjectofgroup> subjectRows;  // the teaching load of every group
    std::vector<Subject> subjects;
    std::vector<Semester> semesters;
    std::vector<Teacheravailability> availability;  // teachers' times away
};

// A published version as stored day schedules: for each group it covers, its
// days (`schedule` rows) with their lessons (`scheduleofgroup` rows).
struct StoredLesson {
    std::uint64_t subject = 0, lessonNumber = 0, classroom = 0, teacher = 0;
    std::string half;  // ALL, A or B
};
struct StoredDay {
    std::uint64_t group = 0;
    bool even = false;
    std::string weekday;  // monday … saturday
    std::vector<StoredLesson> lessons;
};
struct Publishing {
    std::vector<std::uint64_t> groups;  // whose stored days are replaced
    std::vector<StoredDay> days;
    Timetablepublication publication;
};

class Repository : public WithEveryRecord<TablesOf> {
public:
    // Lookups by an attribute other than the id, each in the database's order.
    virtual db::Result<Building> buildingById(std::string_view idText) = 0;  // compared by the database
    virtual db::Result<Classroom> classroomByName(std::string_view name) = 0;  // first by id; all zero if none
    virtual db::Result<std::vector<Classroom>> classroomsByKind(bool computer) = 0;
    virtual db::Result<std::vector<Group>> groupsOfSpecialty(std::int64_t specialty) = 0;
    virtual db::Result<std::vector<Semester>> semestersOfWeeks(std::int64_t weeks) = 0;
    virtual db::Result<std::vector<Subject>> subjectsOfModule(std::int64_t module) = 0;
    virtual db::Result<std::vector<Schedule>> daysOnWeekday(std::string_view weekday) = 0;
    virtual db::Result<std::vector<Subjectofgroup>> loadOfGroup(std::int64_t group) = 0;
    virtual db::Result<std::vector<Subjectofgroup>> loadOfTeacher(std::int64_t teacher) = 0;
    // The teacher's row of times away; the all-zero record when they have none.
    virtual db::Result<Teacheravailability> availabilityOfTeacher(std::int64_t teacher) = 0;

    // The generator's input, in a fixed number of queries whatever the college's size.
    virtual db::Result<GeneratorRows> generatorRows() = 0;

    // Every version without its weeks, pins, report and input hashes, newest first.
    virtual db::Result<std::vector<Timetableversion>> versionSummaries() = 0;

    // Replaces the stored days of the covered groups and records the publication,
    // in one transaction.
    virtual db::Result<void> publish(const Publishing& p) = 0;
};

}  // namespace api
