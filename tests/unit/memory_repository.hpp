/*
 * Builds MemoryRepository from one MemoryTable per record type, and its constructor points every
 * table's failure flag at the repository's own broken. One switch therefore fails the generic
 * table calls and the typed queries alike. The typed queries go through the private where and
 * first helpers, which scan rows<R>() in insertion order. A lookup that finds nothing gives a
 * default-constructed record rather than an error, as byKey does. generatorRows hands seven tables
 * to the generator and counts its calls, so tests can see how often it ran.
 */
#pragma once
// An in-memory Repository for the unit tests of route logic: each table a vector
// of rows in insertion order, the typed queries filters over them. Setting
// `broken` makes every operation fail the way a lost database does.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "api/repository.hpp"

namespace testing_repository {

// This is the failure every operation returns while broken is set; callers pass on its error().
inline db::Result<void> lost() { return db::makeError(db::Errc::closed); }

// Each operation first dereferences broken, so the pointer must be set by MemoryRepository's
// constructor before any call.
template <class R>
class MemoryTable : public virtual api::Table<R> {
public:
    std::vector<R> rows;
    bool* broken = nullptr;

    db::Result<std::vector<R>> all() override {
        if (*broken) return lost().error();
        return rows;
    }
    // Non-positive ids never match, and a missing row yields a default-constructed R rather than
    // an error. If IDs repeat, the earliest row wins.
    db::Result<R> byKey(std::int64_t id) override {
        if (*broken) return lost().error();
        for (const R& row : rows) {
            if (id > 0 && row.ID == static_cast<std::uint64_t>(id)) return row;
        }
        return R{};
    }
    // Gives zero on an empty table; create uses this value to number new rows.
    db::Result<std::uint64_t> largestId() override {
        if (*broken) return lost().error();
        std::uint64_t largest = 0;
        for (const R& row : rows) largest = std::max<std::uint64_t>(largest, row.ID);
        return largest;
    }
    // A zero ID is replaced by the largest plus one, so a table holding rows 3 and 7 gives the new
    // row ID 8. A non-zero ID is stored as given, with no check for an existing row. largestId
    // cannot fail here because broken was just checked.
    db::Result<std::uint64_t> create(const R& record) override {
        if (*broken) return lost().error();
        R row = record;
        if (row.ID == 0) row.ID = *largestId() + 1;
        rows.push_back(row);
        return row.ID;
    }
    // The whole record replaces the row (the database writes its non-zero fields only).
    db::Result<void> update(R& target, const R& record) override {
        if (*broken) return lost().error();
        // Every row with the matching ID is overwritten and target receives the record. A zero ID
        // or no match changes nothing and still succeeds.
        for (R& row : rows) {
            if (record.ID != 0 && row.ID == record.ID) row = target = record;
        }
        return {};
    }
};

// Gives one MemoryTable base per record type, so each table is reached by casting to
// MemoryTable<R>.
template <class... R>
class MemoryTables : public MemoryTable<R>... {};

class MemoryRepository final : public api::Repository, public api::WithEveryRecord<MemoryTables> {
public:
    // Every table shares this flag through wire, so setting it fails all operations at once.
    bool broken = false;
    int generatorReads = 0;  // calls of generatorRows

    // Calls wire for each listed type in order, only for its effect. A type left out here would
    // keep a null flag and fail on first use.
    MemoryRepository() { (void)std::initializer_list<int>{wire<api::Attestation>(), wire<api::Building>(),
                                                          wire<api::Classroom>(), wire<api::Cycle>(),
                                                          wire<api::Group>(), wire<api::Lesson>(),
                                                          wire<api::Professionalmodule>(), wire<api::Schedule>(),
                                                          wire<api::Scheduleofgroup>(), wire<api::Semester>(),
                                                          wire<api::Specialty>(), wire<api::Studyplan>(),
                                                          wire<api::Subject>(), wire<api::Subjectofgroup>(),
                                                          wire<api::Subjectofplan>(), wire<api::Subjecttype>(),
                                                          wire<api::Teacher>(), wire<api::Teacheravailability>(),
                                                          wire<api::Timetableversion>(),
                                                          wire<api::Timetablepublication>()}; }

    template <class R>
    std::vector<R>& rows() {
        // The cast selects the single MemoryTable<R> base, and tests fill a table directly through
        // the returned vector.
        return static_cast<MemoryTable<R>&>(*this).rows;
    }

    db::Result<api::Building> buildingById(std::string_view idText) override {
        // Matches on the decimal text of ID, so "7" finds ID 7, but "07" or " 7" finds nothing and
        // yields an empty Building.
        return first<api::Building>([&](const api::Building& b) { return std::to_string(b.ID) == idText; });
    }
    db::Result<api::Classroom> classroomByName(std::string_view name) override {
        return first<api::Classroom>([&](const api::Classroom& c) { return c.Name == name; });
    }
    db::Result<std::vector<api::Classroom>> classroomsByKind(bool computer) override {
        return where<api::Classroom>([&](const api::Classroom& c) { return c.Iscomputer == computer; });
    }
    db::Result<std::vector<api::Group>> groupsOfSpecialty(std::int64_t id) override {
        return where<api::Group>([&](const api::Group& g) { return equal(g.IDSpecialty, id); });
    }
    db::Result<std::vector<api::Semester>> semestersOfWeeks(std::int64_t weeks) override {
        return where<api::Semester>([&](const api::Semester& s) { return equal(s.Weeksquantity, weeks); });
    }
    db::Result<std::vector<api::Subject>> subjectsOfModule(std::int64_t id) override {
        return where<api::Subject>([&](const api::Subject& s) { return equal(s.ID_professionalmodule, id); });
    }
    db::Result<std::vector<api::Schedule>> daysOnWeekday(std::string_view weekday) override {
        return where<api::Schedule>([&](const api::Schedule& s) { return s.Weekday == weekday; });
    }
    db::Result<std::vector<api::Subjectofgroup>> loadOfGroup(std::int64_t id) override {
        return where<api::Subjectofgroup>([&](const api::Subjectofgroup& s) { return equal(s.IDGroup, id); });
    }
    db::Result<std::vector<api::Subjectofgroup>> loadOfTeacher(std::int64_t id) override {
        return where<api::Subjectofgroup>([&](const api::Subjectofgroup& s) { return equal(s.IDTeacher, id); });
    }
    db::Result<api::Teacheravailability> availabilityOfTeacher(std::int64_t id) override {
        return first<api::Teacheravailability>(
            [&](const api::Teacheravailability& a) { return equal(a.IDTeacher, id); });
    }
    db::Result<api::GeneratorRows> generatorRows() override {
        ++generatorReads;
        // The counter rises before the broken check, so failed calls are counted too.
        if (broken) return lost().error();
        return api::GeneratorRows{rows<api::Teacher>(),        rows<api::Classroom>(), rows<api::Group>(),
                                  rows<api::Subjectofgroup>(), rows<api::Subject>(),   rows<api::Semester>(),
                                  rows<api::Teacheravailability>()};
    }

private:
    template <class R>
    int wire() {
        static_cast<MemoryTable<R>&>(*this).broken = &broken;
        return 0;
    }
    // A negative value never matches, so equal(5, -1) is false; without the guard the cast would
    // compare against a huge unsigned number.
    static bool equal(std::uint64_t column, std::int64_t value) {
        return value >= 0 && column == static_cast<std::uint64_t>(value);
    }
    template <class R, class Keep>
    db::Result<std::vector<R>> where(Keep keep) {
        if (broken) return lost().error();
        std::vector<R> kept;
        for (const R& row : rows<R>()) {
            if (keep(row)) kept.push_back(row);
        }
        return kept;
    }
    template <class R, class Keep>
    db::Result<R> first(Keep keep) {
        // Returns the first match, or a default record when nothing matches; a failure passes
        // through unchanged.
        auto kept = where<R>(keep);
        if (!kept) return kept.error();
        return kept->empty() ? R{} : kept->front();
    }
};

}  // namespace testing_repository
