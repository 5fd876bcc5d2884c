// Versions made from versions: hand edits with their conflict checks, re-planning
// after an absence, and the comparison of two versions.
#include <charconv>

#include "api/export_records.hpp"
#include "api/versions.hpp"
#include "schedule/edit_json.hpp"
#include "schedule/replan.hpp"
#include "schedule/timetable_diff.hpp"
#include "schedule/timetable_edit.hpp"

namespace api {
namespace {

using namespace versions;

// The version named by the remainder before `suffix` ("12/edits" → 12).
Found<Timetableversion> versionBefore(const Call& c, std::string_view suffix) {
    // The suffix is cut off by its length alone, so "12/edits" with "/edits" leaves "12", which
    // versionNamed then reads as the id.
    const std::string_view rest = c.remainder;
    return versionNamed(c.repository, rest.substr(0, rest.size() - suffix.size()));
}

// Resolves ids of the edit and absence forms through the catalogue, one row at a time.
template <class R, class Name>
std::function<schedule::Result<std::string>(std::uint64_t)> nameOf(Repository& repository, const char* what,
                                                                    Name name) {
    // The repository is captured by reference, so the returned function must not be called after
    // that Repository is gone.
    return [&repository, what, name](std::uint64_t id) -> schedule::Result<std::string> {
        // An id above INT64_MAX cannot be a key, so no lookup is made. A default-constructed row
        // takes its place and goes through the same ID check as a lookup.
        auto row = id > static_cast<std::uint64_t>(INT64_MAX)
                       ? db::Result<R>(R{})
                       : repository.table<R>().byKey(static_cast<std::int64_t>(id));
        if (!row) return schedule::fail<std::string>("the database is unavailable");
        // A row whose ID is 0 stands for no row: group id 42 that is not stored gives "no group
        // with ID 42".
        if (row->ID == 0) return schedule::fail<std::string>(std::string("no ") + what + " with ID " + std::to_string(id));
        return schedule::Result<std::string>(boost::system::in_place_value, name(*row));
    };
}

// The four resolvers are given in the order group, teacher, cabinet, subject. Each turns an id
// into the name the forms use: the group number, the teacher's short name, the room name and the
// subject's short name.
schedule::NameOf catalogueNames(Repository& repository) {
    return {nameOf<Group>(repository, "group", [](const Group& g) { return g.Groupnumber; }),
            nameOf<Teacher>(repository, "teacher", [](const Teacher& t) { return exporting::shortTeacherName(t); }),
            nameOf<Classroom>(repository, "cabinet", [](const Classroom& r) { return r.Name; }),
            nameOf<Subject>(repository, "subject", [](const Subject& s) { return s.Shortname; })};
}

// A Note that is missing or is not a text becomes "" and is not refused.
std::string noteOf(const boost::json::object& body) {
    const auto* note = body.if_contains("Note");
    return note != nullptr && note->is_string() ? std::string(note->as_string()) : std::string();
}

// The stored child with its weeks and report, and `extra` members before the closing brace.
Reply childReply(Repository& repository, const Timetableversion& child, const std::string& extra) {
    std::string out;
    const auto published = publishedVersionId(repository);
    appendVersion(out, child, published && *published == child.ID, false, true);
    out += extra;
    out += '}';
    return createdReply(std::move(out));
}

}  // namespace

// The edits are parsed and resolved before the stored version is decoded, so a malformed list is
// refused even when the version is damaged. The edits apply to the version's timetable against the
// catalogue as it is now. Conflicts answer 409 and store nothing, unless Force is true.
Outcome EditVersion(const Call& c) {
    auto v = versionBefore(c, "/edits");
    if (!v) return v.error();
    auto body = bodyObject(c.request);
    if (!body) return body.error();
    bool force = false;
    // Force is optional and defaults to false. A non-boolean such as the text "true" or the number
    // 1 is refused.
    if (const auto* f = body->if_contains("Force")) {
        if (!f->is_bool()) return badRequest("bad Force: want true or false");
        force = f->as_bool();
    }
    const auto* list = body->if_contains("Edits");
    if (list == nullptr) return badRequest("Edits is required: a list of edits");
    auto edits = schedule::parseEdits(*list, catalogueNames(c.repository));
    if (!edits) return badRequest(edits.error());
    auto t = timetableOf(*v);
    if (!t) return t.error();
    // The input comes from the version's source as it is now, not as it was when the version was
    // made.
    auto input = currentInput(c.repository, *v);
    if (!input) return input.error();
    auto edited = schedule::applyEdits(*input, std::move(*t), *edits);
    if (!edited) return badRequest(edited.error());
    // Without Force, conflicts stop the request before storeChild, so no child row is created.
    if (!edited->Conflicts.empty() && !force) {
        std::string out = "{\"Error\":\"conflicts\",\"Conflicts\":";
        schedule::appendConflicts(out, edited->Conflicts);
        out += '}';
        return conflictReply(std::move(out));
    }
    auto child = storeChild(c, *v, *input, edited->Result, noteOf(*body));
    if (!child) return child.error();
    std::string extra;
    if (!edited->Conflicts.empty()) {
        member(extra, "Conflicts");  // stored anyway: the report lists the broken rules too
        schedule::appendConflicts(extra, edited->Conflicts);
    }
    // childReply closes the object after these extra members.
    return childReply(c.repository, *child, extra);
}

// Absences are resolved through the catalogue first. The seed is the parent's unless the body
// gives one, so re-planning the same absences with the stored seed starts from the same seed.
Outcome ReplanVersion(const Call& c) {
    auto v = versionBefore(c, "/replan");
    if (!v) return v.error();
    auto body = bodyObject(c.request);
    if (!body) return body.error();
    const auto* list = body->if_contains("Absent");
    if (list == nullptr) return badRequest("Absent is required: a list of absences");
    auto absent = schedule::parseAbsences(*list, catalogueNames(c.repository));
    if (!absent) return badRequest(absent.error());
    std::uint64_t seed = v->Seed;
    if (const auto* s = body->if_contains("Seed")) {
        // A Seed is taken when it is a JSON unsigned integer or a non-negative signed one. -1, 5.0
        // and "5" are all refused.
        if (!s->is_uint64() && !(s->is_int64() && s->as_int64() >= 0))
            return badRequest("bad Seed: want a whole number from 0 to 18446744073709551615");
        seed = s->to_number<std::uint64_t>();
    }
    auto t = timetableOf(*v);
    if (!t) return t.error();
    auto input = currentInput(c.repository, *v);
    if (!input) return input.error();
    // replan has no failure branch here. Whatever it could not place is listed under Unplaced, and
    // the child is stored anyway.
    const schedule::ReplanResult planned = schedule::replan(*input, *t, *absent, seed);
    auto child = storeChild(c, *v, *input, planned.Result, noteOf(*body));
    if (!child) return child.error();
    std::string extra;
    member(extra, "Moved");
    extra += std::to_string(planned.Moved);
    member(extra, "Unplaced");
    schedule::appendUnplaced(extra, planned.Unplaced);
    member(extra, "Diff");
    // The diff runs from the parent's weeks to the re-planned ones, so it shows what the absences
    // changed.
    schedule::appendDiff(extra, schedule::diffTimetables(t->Weeks, planned.Result.Weeks));
    return childReply(c.repository, *child, extra);
}

// The remainder has the form "<from>/diff/<to>": "3/diff/7" compares version 3 with version 7, in
// that direction. Nothing is stored.
Outcome DiffVersions(const Call& c) {
    const std::string_view rest = c.remainder;
    const auto at = rest.find("/diff/");
    auto from = versionNamed(c.repository, rest.substr(0, at));
    if (!from) return from.error();
    auto to = versionNamed(c.repository, rest.substr(at + std::string_view("/diff/").size()));
    if (!to) return to.error();
    auto a = timetableOf(*from);
    if (!a) return a.error();
    auto b = timetableOf(*to);
    if (!b) return b.error();
    std::string out;
    schedule::appendDiff(out, schedule::diffTimetables(a->Weeks, b->Weeks));
    return jsonReply(std::move(out));
}

}  // namespace api
