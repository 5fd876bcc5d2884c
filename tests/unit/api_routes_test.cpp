// The API's route table served against an in-memory repository: which row
// answers each method and path, the replies of the record shapes, the refusals,
// database failures, and the one assembly of the generator's input.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "api/access.hpp"
#include "api/export_records.hpp"
#include "api/route.hpp"
#include "json/record.hpp"
#include "memory_repository.hpp"

namespace {

using testing_repository::MemoryRepository;

// Holds the status, body and Content-Type header of one served request, so tests can compare
// replies field by field.
struct Answer {
    int status;
    std::string body;
    std::string contentType;
};

// Builds the expected body of a single-record reply from the same JSON writer the routes use, plus
// the newline that ends every reply. Expected values therefore follow the writer's format rather
// than hand-written JSON.
template <class R>
std::string recordJSON(const R& record) {
    std::string out;
    json::appendRecord(out, record);
    return out + "\n";
}

template <class R>
std::string listJSON(const std::vector<R>& list) {
    std::string out;
    json::appendList(out, list);
    return out + "\n";
}

// The text is pasted in without escaping, so these helpers only suit texts with no quote or
// backslash.
std::string errorJSON(const std::string& text) { return "{\"Error\":\"" + text + "\"}\n"; }
std::string resultJSON(const std::string& text) { return "{\"Result\":\"" + text + "\"}\n"; }

class ApiRoutes : public ::testing::Test {
protected:
    // gtest builds a fresh fixture for each TEST_F, so writes in one test never leak into another.
    // Five teachers with ids 1 to 5 make 5 the largest id, which the bound checks on /api/teacher/
    // use. Routes are registered after the rows are seeded, against this same repository.
    void SetUp() override {
        for (std::uint64_t id = 1; id <= 5; ++id) {
            repo.rows<api::Teacher>().push_back({id, "T" + std::to_string(id), 0, "S", "P"});
        }
        repo.rows<api::Group>() = {{1, 7, 2024, 1, "G-1", 20}, {2, 8, 2024, 2, "G-2", 25}};
        repo.rows<api::Semester>() = {{1, 16}, {2, 18}};
        repo.rows<api::Subject>() = {{1, "Maths", "M", 3, 1}};
        repo.rows<api::Professionalmodule>() = {{3, "PM", "P", 1}};
        repo.rows<api::Classroom>() = {{1, 30, true, 1, "214"}, {2, 20, false, 1, "101"}};
        repo.rows<api::Schedule>() = {{1, false, 1, true, "monday"}};
        repo.rows<api::Subjectofgroup>() = {{1, 1, 1, 2, 1, 0, 36}, {2, 1, 2, 3, 2, 0, 40}};
        api::registerRoutes(mux, api::apiRoutes(), repo);
    }

    // Splits the target at the first '?' into path and rawQuery, the form the mux reads, and gives
    // the request a loopback remote address.
    Answer serve(const std::string& method, const std::string& target, const std::string& body = {}) {
        http::Request r;
        r.method = method;
        r.target = target;
        const auto query = target.find('?');
        r.path = target.substr(0, query);
        if (query != std::string::npos) r.rawQuery = target.substr(query + 1);
        r.body = body;
        r.remoteAddr = "127.0.0.1:1";
        http::ResponseWriter w;
        mux.serve(w, r);
        return {w.status(), w.body(), std::string(w.header("Content-Type"))};
    }

    MemoryRepository repo;
    http::ServeMux mux;
};

struct Case {
    const char* method;
    const char* target;
    std::string body;  // the whole reply body
};

// The teacher route allows ids up to 6, one past the largest seeded id 5. Ids 6 and 0 have no row
// and come back as an all-zero record, while 7 and -1 are refused. "+5" reads id 5 because parseId
// accepts a sign.
TEST_F(ApiRoutes, EachMethodAndRemainderReachesItsRow) {
    const api::Teacher zeroTeacher{};
    const Case cases[] = {
        // The checked routes: ids up to one past the largest pass, beyond it and below 0 are refused.
        {"GET", "/api/teacher/3", recordJSON(repo.rows<api::Teacher>()[2])},
        {"GET", "/api/teacher/6", recordJSON(zeroTeacher)},
        {"GET", "/api/teacher/0", recordJSON(zeroTeacher)},
        {"GET", "/api/teacher/7", errorJSON("strconv error")},
        {"GET", "/api/teacher/-1", errorJSON("strconv error")},
        {"GET", "/api/teacher/abc", errorJSON("strconv error")},
        {"GET", "/api/teacher/+5", recordJSON(repo.rows<api::Teacher>()[4])},
        {"DELETE", "/api/teacher/", ""},
        {"DELETE", "/api/teacher/3", errorJSON("This method is not supported")},
        {"DELETE", "/api/teacher/9", errorJSON("strconv error")},
        {"HEAD", "/api/teacher/3", errorJSON("This method is not supported")},
        {"get", "/api/teacher/", ""},
        // No create on attestations: POST takes the path of the other methods.
        {"POST", "/api/attestation/", ""},
        // Group and specialty refuse other methods as "not GET", specialty after reading the id.
        {"DELETE", "/api/group/3", errorJSON("It is not GET method")},
        {"DELETE", "/api/group/", errorJSON("It is not GET method")},
        {"GET", "/api/group/-3", errorJSON("strconv error")},
        {"DELETE", "/api/specialty/", errorJSON("strconv error")},
        {"DELETE", "/api/specialty/4", errorJSON("It is not GET method")},
        // Classrooms: no bound, other methods refused without reading the id.
        {"GET", "/api/classroom/-3", recordJSON(api::Classroom{})},
        {"DELETE", "/api/classroom/abc", errorJSON("This method is not supported")},
        // A missing row is an error on subjects, modules and cycles.
        {"GET", "/api/subject/9", errorJSON("error getting subject")},
        {"GET", "/api/subject/1", recordJSON(repo.rows<api::Subject>()[0])},
        {"DELETE", "/api/subject/1", errorJSON("It is not GET method")},
        {"GET", "/api/module/0", errorJSON("error getting teacher")},
        {"GET", "/api/module/3/", errorJSON("strconv error")},
        {"DELETE", "/api/cycle/9", ""},
        // Sub-paths: the weeks lookup and the weekday list, for every method but the writes.
        {"GET", "/api/semester/weeks/18", listJSON(std::vector{repo.rows<api::Semester>()[1]})},
        {"DELETE", "/api/semester/weeks/99", "[]\n"},
        {"GET", "/api/semester/weeks", errorJSON("strconv error")},
        {"GET", "/api/semester/xweeks/5", errorJSON("strconv error")},
        {"PUT", "/api/groupschedule/day/monday", listJSON(repo.rows<api::Schedule>())},
        {"GET", "/api/groupschedule/day/Monday", errorJSON("undefined day error")},
        {"GET", "/api/groupschedule/day/monday/", errorJSON("undefined day error")},
        {"GET", "/api/groupschedule/xday/friday", errorJSON("undefined day error")},
        // Lookups answer GET only.
        {"GET", "/api/group/specialty/9", "null\n"},
        {"GET", "/api/group/specialty/abc", errorJSON("strconv error")},
        {"POST", "/api/classroom/name/101", ""},
        {"GET", "/api/classroom/name/101", recordJSON(repo.rows<api::Classroom>()[1])},
        {"POST", "/api/building/2", recordJSON(api::Building{})},
        // The load: the first word of the remainder chooses the column.
        {"GET", "/api/load/x/1", errorJSON("unknown load")},
        {"GET", "/api/load/teacher/-1", errorJSON("strconv error")},
        {"POST", "/api/load/group/1", ""},
        {"GET", "/api/load/teacher/9", "[]\n"},
        // Non-GET on the generators: the empty reply.
        {"POST", "/api/schedule/generate", ""},
        {"POST", "/api/schedule/week", ""},
    };
    // Every case answers with status 200, refusals included; only the body tells them apart.
    for (const Case& c : cases) {
        const Answer a = serve(c.method, c.target);
        EXPECT_EQ(a.status, 200) << c.method << " " << c.target;
        EXPECT_EQ(a.body, c.body) << c.method << " " << c.target;
    }
}

// JSON routes set application/json themselves. The teacher export and the generator leave
// Content-Type empty, so the type is left for the writer to choose by sniffing.
TEST_F(ApiRoutes, JsonRoutesSetTheirTypeAndTheExportsAndTheGeneratorLeaveItToSniffing) {
    EXPECT_EQ(serve("DELETE", "/api/teacher/").contentType, "application/json");
    EXPECT_EQ(serve("GET", "/api/load/x").contentType, "application/json");
    EXPECT_EQ(serve("GET", "/api/getteachers").contentType, "");
    EXPECT_EQ(serve("POST", "/api/schedule/generate").contentType, "");
}

TEST_F(ApiRoutes, WritesAnswerWithTheirRouteTexts) {
    struct Write {
        const char* method;
        const char* target;
        const char* body;
        std::string reply;
    };
    // Each write answers with its own result or error text. An unparsable body ("not json", "[",
    // "x") gives that route's error instead of a result.
    const Write writes[] = {
        {"POST", "/api/teacher/99", R"({"Name":"New"})", resultJSON("added new teacher")},
        {"POST", "/api/teacher/", "not json", errorJSON("error add new teacher")},
        {"UPDATE", "/api/teacher/", R"({"ID":4,"Surname":"X"})", resultJSON("updated teacher")},
        {"PATCH", "/api/teacher/", "[", errorJSON("error update teacher")},
        {"POST", "/api/module/77", R"({"Name":"PM2"})", resultJSON("added new cycle")},
        {"PATCH", "/api/module/", "x", errorJSON("error update module")},
        {"PATCH", "/api/cycle/", "x", errorJSON("error update cycle")},
        {"UPDATE", "/api/classroom/", R"({"ID":1})", resultJSON("Successfully updated Classroom")},
        {"POST", "/api/groupschedule/day/monday", R"({"IDGroup":1})", resultJSON("added new ScheduleOfGroup")},
    };
    for (const Write& w : writes) {
        EXPECT_EQ(serve(w.method, w.target, w.body).body, w.reply) << w.method << " " << w.target;
    }
    // The remainder played no part: the new teacher got the next id, not 99.
    EXPECT_EQ(repo.rows<api::Teacher>().back().Name, "New");
    // The new teacher gets id 6 because five teachers were seeded, whatever the path says.
    EXPECT_EQ(repo.rows<api::Teacher>().back().ID, 6u);
    // UPDATE with ID 4 changed the row at index 3, the one seeded with ID 4; fields that were not
    // sent are not checked here.
    EXPECT_EQ(repo.rows<api::Teacher>()[3].Surname, "X");
}

// With broken set, reads answer "database error" while the failed add keeps its own route text.
// Checks that need no repository answer as they do normally.
TEST_F(ApiRoutes, ADatabaseFailureIsAnsweredAsAFailureNeverAsData) {
    repo.broken = true;
    const Case cases[] = {
        {"GET", "/api/teacher/", errorJSON("database error")},
        {"GET", "/api/teacher/3", errorJSON("database error")},
        {"DELETE", "/api/teacher/3", errorJSON("database error")},
        {"GET", "/api/classroom/computer", errorJSON("database error")},
        {"GET", "/api/group/specialty/1", errorJSON("database error")},
        {"GET", "/api/getgroups/", errorJSON("database error")},
        {"GET", "/api/getteachers", errorJSON("database error")},
        {"POST", "/api/teacher/", errorJSON("error add new teacher")},
        // What needs no database is answered as before.
        {"GET", "/api/teacher/abc", errorJSON("strconv error")},
        {"GET", "/api/groupschedule/day/sunday", errorJSON("undefined day error")},
    };
    for (const Case& c : cases) {
        // POST cases carry a valid body, so the error comes from the repository and not from
        // parsing.
        const std::string body = c.method == std::string("POST") ? R"({"Name":"N"})" : "";
        EXPECT_EQ(serve(c.method, c.target, body).body, c.body) << c.method << " " << c.target;
    }
    // The week route reports the failure as status 500, unlike the routes above, which keep status
    // 200.
    const Answer week = serve("GET", "/api/schedule/week?seed=1");
    EXPECT_EQ(week.status, 500);
    EXPECT_EQ(week.body, errorJSON("database error"));
}

// Each bad query value is refused with status 400 and a JSON error that starts with "bad parameter
// ".
TEST_F(ApiRoutes, TheWeekRoutesRefuseABadParameterWithStatus400InJson) {
    for (const char* target : {"/api/schedule/week?mode=x", "/api/schedule/workbook?seed=-1",
                               "/api/schedule/week?source=web"}) {
        const Answer a = serve("GET", target);
        EXPECT_EQ(a.status, 400) << target;
        EXPECT_EQ(a.contentType, "application/json") << target;
        EXPECT_TRUE(a.body.starts_with("{\"Error\":\"bad parameter ")) << a.body;
    }
    // No generator read happened, which shows the parameters are checked before the repository is
    // touched.
    EXPECT_EQ(repo.generatorReads, 0);
}

// The reply starts with the seed and the mode taken from the query. generatorReads equal to 1
// shows that all of the generator's input came from a single repository call.
TEST_F(ApiRoutes, TheWeekReadsTheGeneratorsInputInOneRepositoryCall) {
    const Answer a = serve("GET", "/api/schedule/week?mode=described&seed=7");
    EXPECT_EQ(a.status, 200);
    EXPECT_TRUE(a.body.starts_with("{\"Seed\":7,\"Mode\":\"described\"")) << a.body.substr(0, 80);
    EXPECT_EQ(repo.generatorReads, 1);
}

TEST(ApiErrorReplies, EachKindGetsItsStatusAndHeaders) {
    struct Expected {
        api::ErrorKind kind;
        int status;
        std::vector<std::string> headers;
    };
    // REFUSED carries status 0 and no headers. UNAUTHORIZED adds a Bearer challenge before its
    // Content-Type.
    const Expected table[] = {
        {api::ErrorKind::REFUSED, 0, {}},
        {api::ErrorKind::BAD_PARAMETER, 400, {"Content-Type: application/json"}},
        {api::ErrorKind::FAILED, 500, {"Content-Type: application/json"}},
        {api::ErrorKind::UNAUTHORIZED, 401, {"WWW-Authenticate: Bearer", "Content-Type: application/json"}},
    };
    for (const Expected& e : table) {
        // The same quoted text is used for every kind, and each body is expected to escape its
        // quotes.
        const api::Reply reply = api::replyOf(api::apiError(e.kind, "a \"quoted\" text"));
        std::vector<std::string> headers;
        for (const auto& h : reply.headers) headers.push_back(h.name + ": " + h.value);
        EXPECT_EQ(reply.status, e.status);
        EXPECT_EQ(headers, e.headers);
        EXPECT_EQ(reply.body, "{\"Error\":\"a \\\"quoted\\\" text\"}\n");
    }
}

// Every pattern answers every method through a row of its own, and every row
// that may write is one the `writes` access rule guards.
TEST(ApiRouteTable, EveryMethodHasARowAndEveryWriteRowIsGuarded) {
    const auto rows = api::apiRoutes();
    std::set<std::string_view> patterns;
    for (const api::Route& row : rows) patterns.insert(row.pattern);
    const char* words[] = {"GET", "HEAD", "POST", "PATCH", "UPDATE", "DELETE", "get"};
    // Only the rows of one pattern are offered to chooseRoute. Every method word, including HEAD
    // and lowercase "get", and every sample remainder must find a row, so no request falls through
    // without a row.
    for (const std::string_view pattern : patterns) {
        std::vector<api::Route> own;
        for (const api::Route& row : rows) {
            if (row.pattern == pattern) own.push_back(row);
        }
        for (const char* word : words) {
            for (const char* remainder : {"", "1", "day/x", "weeks/1", "group/1"}) {
                EXPECT_NE(api::chooseRoute(own, word, remainder), nullptr) << pattern << " " << word;
            }
        }
    }
    for (const api::Route& row : rows) {
        for (const char* word : words) {
            // Rows skip the words whose method class they do not accept; the row's methods are a
            // bitmask tested against methodClass.
            if ((row.methods & api::methodClass(word)) == 0) continue;
            http::Request r;
            r.method = word;
            r.path = std::string(row.pattern);
            // Under the writes rule, every row with WRITE access must ask for a token for each
            // method it accepts.
            const bool guarded = api::needsToken(api::AccessRule::writes, r);
            if (row.access == api::Access::WRITE) {
                EXPECT_TRUE(guarded) << row.pattern << " " << word;
            }
            // No rule lets a viewer reach a row that writes, nor an editor one that needs an admin.
            const api::Role least = row.access == api::Access::READ    ? api::Role::none
                                    : row.access == api::Access::WRITE ? api::Role::editor
                                                                       : api::Role::admin;
            // Under either rule, the role needed must be at least the row's floor: none for READ
            // rows, editor for WRITE rows and admin for all others.
            for (const auto rule : {api::AccessRule::writes, api::AccessRule::all}) {
                EXPECT_GE(api::neededRole(rule, r, row.access), least) << row.pattern << " " << word;
            }
        }
    }
}

TEST(GeneratorInputAssembly, GroupsKeepTheirOrderAndMissingRowsGiveZeroRecords) {
    api::GeneratorRows rows;
    rows.teachers = {{1, "Kkkk", 0, "Llll", "Mmmm"}};
    rows.groups = {{2, 0, 0, 0, "B", 20}, {1, 0, 0, 0, "A", 10}};
    rows.subjects = {{1, "Maths", "M", 0, 1}};
    rows.semesters = {{1, 2}};
    // Row fields, as used here: the third is the group id and the last is the hours. Rows 2 and 3
    // belong to group B, row 2 points at a subject, teacher and semester that do not exist, and
    // row 4 points at group 77.
    rows.subjectRows = {
        {1, 1, 1, 1, 1, 0, 7},   // group A: every record found
        {2, 9, 2, 9, 9, 0, 8},   // group B: subject, teacher and semester missing
        {3, 1, 2, 1, 1, 0, 4},   // group B, second
        {4, 1, 77, 1, 1, 0, 4},  // a group that does not exist: left out
    };
    // Groups come out in the order of rows.groups, B before A, not sorted by id. Group 77 does not
    // exist, so row 4 is dropped. The missing records of row 2 become zero records: an empty
    // subject name and semester ID 0.
    const auto groups = api::exporting::exportedGroups(rows);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].group->Groupnumber, "B");
    ASSERT_EQ(groups[0].rows.size(), 2u);
    EXPECT_EQ(groups[0].rows[0].subject.Name, "");
    EXPECT_EQ(groups[0].rows[0].semester.ID, 0u);
    // The subject's Name carries the Shortname "M", as in subjectRecord.
    EXPECT_EQ(groups[0].rows[1].subject.Name, "M");
    EXPECT_EQ(groups[1].group->Groupnumber, "A");
    ASSERT_EQ(groups[1].rows.size(), 1u);
    EXPECT_EQ(groups[1].rows[0].subject.Teacher, "Kkkk Ll.Mm.");
    EXPECT_EQ(groups[1].rows[0].subject.Practice.A, 3u);
    EXPECT_EQ(groups[1].rows[0].subject.WeekLessons.A, 1u);  // 7 / 2 weeks / 2

    // Builds the generator input from the same rows, with Groups keyed by group number.
    const auto input = api::exporting::weekInputFromRows(rows);
    EXPECT_EQ(input.Groups.size(), 2u);
    EXPECT_TRUE(input.Groups.contains("A"));
}

}  // namespace
