#include "api/week.hpp"

#include <charconv>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "api/error_texts.hpp"
#include "api/export_records.hpp"
#include "api/reply.hpp"
#include "http/query.hpp"
#include "schedule/week_service.hpp"
#include "settings/settings.hpp"

namespace api {
namespace {

template <class T>
using Result = boost::system::result<T, std::string>;

template <class T>
Result<T> failure(std::string text) {
    return Result<T>(boost::system::in_place_error, std::move(text));
}

struct WeekRequest {
    schedule::WeekMode mode = schedule::WeekMode::Complete;
    bool fromDatabase = true;
    std::uint64_t seed = 0;
};

// Drawn seeds stay below 2^32, so that every client reads them back exactly.
std::uint64_t drawSeed() {
    std::random_device device;
    return device();
}

Result<WeekRequest> readWeekRequest(const http::Request& r) {
    WeekRequest request;
    if (const auto mode = http::queryValue(r.rawQuery, "mode")) {
        const auto parsed = schedule::parseWeekMode(*mode);
        if (!parsed) return failure<WeekRequest>("bad parameter mode: want described or complete");
        request.mode = *parsed;
    }
    if (const auto source = http::queryValue(r.rawQuery, "source")) {
        if (*source != "db" && *source != "files") {
            return failure<WeekRequest>("bad parameter source: want db or files");
        }
        request.fromDatabase = *source == "db";
    }
    if (const auto seed = http::queryValue(r.rawQuery, "seed")) {
        const char* end = seed->data() + seed->size();
        const auto [at, ec] = std::from_chars(seed->data(), end, request.seed);
        if (seed->empty() || ec != std::errc() || at != end) {
            return failure<WeekRequest>("bad parameter seed: want a whole number from 0 to 18446744073709551615");
        }
    } else {
        request.seed = drawSeed();
    }
    return request;
}

template <class R>
using ById = std::map<std::uint64_t, R>;

template <class R>
ById<R> byId(const std::vector<R>& rows) {
    ById<R> map;
    for (const R& row : rows) map.emplace(row.ID, row);
    return map;
}

// A row that names a missing record gets the all-zero record, as in the export.
template <class R>
const R& lookup(const ById<R>& map, std::uint64_t id) {
    static const R zero{};
    const auto it = map.find(id);
    return it == map.end() ? zero : it->second;
}

// The generator's input from the database: the records of the teacher and group
// exports, read with one query per table.
Result<schedule::WeekInput> inputFromDatabase() {
    auto teachers = settings::DB.findAll<Teacher>();
    auto rooms = settings::DB.findAll<Classroom>();
    auto groups = settings::DB.findAll<Group>();
    auto rows = settings::DB.findAll<Subjectofgroup>();
    auto subjects = settings::DB.findAll<Subject>();
    auto semesters = settings::DB.findAll<Semester>();
    if (!teachers || !rooms || !groups || !rows || !subjects || !semesters) {
        return failure<schedule::WeekInput>(std::string(texts::DATABASE));
    }
    const auto teacherOf = byId(*teachers);
    const auto subjectOf = byId(*subjects);
    const auto semesterOf = byId(*semesters);

    std::map<std::uint64_t, std::vector<const Subjectofgroup*>> rowsOfGroup;
    for (const Subjectofgroup& row : *rows) rowsOfGroup[row.IDGroup].push_back(&row);

    std::vector<schedule::ExportedGroup> groupRecords;
    groupRecords.reserve(groups->size());
    for (const Group& group : *groups) {
        schedule::ExportedGroup record{group.Groupnumber, group.Studentsquantity, {}};
        for (const Subjectofgroup* row : rowsOfGroup[group.ID]) {
            record.Subjects.push_back(
                exporting::subjectRecord(lookup(subjectOf, row->IDSubject), lookup(teacherOf, row->IDTeacher),
                                         lookup(semesterOf, row->IDSemester), row->Hoursquantity));
        }
        groupRecords.push_back(std::move(record));
    }
    return schedule::weekInputFromRecords(groupRecords, exporting::teacherRecords(*teachers, *rooms));
}

// The week the request asks for; on failure the reply is written and nothing is returned.
Result<schedule::GeneratedWeek> generate(http::ResponseWriter& w, const http::Request& r) {
    const auto request = readWeekRequest(r);
    if (!request) {
        replyErrorStatus(w, 400, request.error());
        return failure<schedule::GeneratedWeek>(request.error());
    }
    const auto input = request->fromDatabase ? inputFromDatabase()
                                             : schedule::readWeekInput("input/groups.json", "input/teachers.json");
    if (!input) {
        replyErrorStatus(w, 500, input.error());
        return failure<schedule::GeneratedWeek>(input.error());
    }
    return schedule::generateWeek(*input, request->mode, request->seed);
}

}  // namespace

void GetWeek(http::ResponseWriter& w, const http::Request& r) {
    if (r.method != "GET" && r.method != "HEAD") return;
    const auto week = generate(w, r);
    if (!week) return;
    replyJSON(w, schedule::generatedWeekJSON(*week));
}

void GetWeekWorkbook(http::ResponseWriter& w, const http::Request& r) {
    if (r.method != "GET" && r.method != "HEAD") return;
    const auto week = generate(w, r);
    if (!week) return;
    auto bytes = schedule::generatedWeekWorkbook(*week);
    if (!bytes) return replyErrorStatus(w, 500, bytes.error());
    w.setHeader("Content-Type", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    w.setHeader("Content-Disposition", "attachment; filename=\"week-" +
                                           std::string(schedule::weekModeName(week->Mode)) + "-" +
                                           std::to_string(week->Seed) + ".xlsx\"");
    w.write(std::move(*bytes));
}

}  // namespace api
