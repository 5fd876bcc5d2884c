/*
 * Implements the Repository over a db::Database reference. DatabaseTable<R> answers the generic
 * Table<R> operations for one record type by forwarding each to the database layer.
 * DatabaseTables<R...> inherits one such table per type, all over the same handle.
 * DatabaseRepository takes that set through WithEveryRecord<DatabaseTables> and adds the named
 * queries itself.
 */
#pragma once
// The Repository over the process's MariaDB handle: each query one statement with
// bound parameters, through the database layer's operations.
#include "api/repository.hpp"
#include "db/database.hpp"

namespace api {

template <class R>
class DatabaseTable : public virtual Table<R> {
public:
    explicit DatabaseTable(db::Database& database) : database_(database) {}
    db::Result<std::vector<R>> all() override { return database_.findAll<R>(); }
    db::Result<R> byKey(std::int64_t id) override { return database_.firstByKey<R>(id); }
    db::Result<std::uint64_t> largestId() override { return database_.largestId<R>(); }
    db::Result<std::uint64_t> create(const R& record) override { return database_.create(record); }
    // target is the stored row and record the new values; target is passed non-const on to
    // updateFromRecord.
    db::Result<void> update(R& target, const R& record) override { return database_.updateFromRecord(target, record); }

private:
    db::Database& database_;
};

template <class... R>
class DatabaseTables : public DatabaseTable<R>... {
public:
    explicit DatabaseTables(db::Database& database) : DatabaseTable<R>(database)... {}
};

class DatabaseRepository final : public Repository, private WithEveryRecord<DatabaseTables> {
public:
    explicit DatabaseRepository(db::Database& database);

    db::Result<Building> buildingById(std::string_view idText) override;
    db::Result<Classroom> classroomByName(std::string_view name) override;
    db::Result<std::vector<Classroom>> classroomsByKind(bool computer) override;
    db::Result<std::vector<Group>> groupsOfSpecialty(std::int64_t specialty) override;
    db::Result<std::vector<Semester>> semestersOfWeeks(std::int64_t weeks) override;
    db::Result<std::vector<Subject>> subjectsOfModule(std::int64_t module) override;
    db::Result<std::vector<Schedule>> daysOnWeekday(std::string_view weekday) override;
    db::Result<std::vector<Subjectofgroup>> loadOfGroup(std::int64_t group) override;
    db::Result<std::vector<Subjectofgroup>> loadOfTeacher(std::int64_t teacher) override;
    db::Result<Teacheravailability> availabilityOfTeacher(std::int64_t teacher) override;
    db::Result<std::vector<Timetableversion>> versionSummaries() override;
    db::Result<void> publish(const Publishing& p) override;
    db::Result<GeneratorRows> generatorRows() override;

private:
    // The handle used by the named queries; each table base holds its own reference to the same
    // database.
    db::Database& database_;
};

}  // namespace api
