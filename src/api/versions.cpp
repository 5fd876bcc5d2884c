// Versions: generate and keep, list, read, and the workbook of one.
#include "api/versions.hpp"

#include <algorithm>
#include <charconv>

#include <boost/json.hpp>

#include "api/published.hpp"
#include "api/week.hpp"
#include "api/token.hpp"
#include "json/escape.hpp"
#include "text/utc_now.hpp"
#include "json/record.hpp"
#include "schedule/decode.hpp"
#include "schedule/fingerprint.hpp"
#include "schedule/json_form.hpp"
#include "schedule/report.hpp"
#include "schedule/timetable_json.hpp"
#include "schedule/weeks_json.hpp"

namespace api {
namespace versions {

// Each call writes a leading comma, so it must only follow a member that is already written; every
// object here opens with "{\"ID\":" for that reason. member(out, "Seed") appends ,"Seed":. The
// name is written without escaping.
void member(std::string& out, std::string_view name) {
    out += ",\"";
    out += name;
    out += "\":";
}

namespace {

// {"Groups":{name:hash},"Teachers":{name:hash}}
std::string partsJSON(const schedule::PartFingerprints& parts) {
    // Serialized through boost::json, so names are escaped. This is the layout that changedNames
    // reads back from a version's Inputs.
    boost::json::object o;
    boost::json::object groups, teachers;
    for (const auto& [name, hash] : parts.Groups) groups[name] = hash;
    for (const auto& [name, hash] : parts.Teachers) teachers[name] = hash;
    o["Groups"] = std::move(groups);
    o["Teachers"] = std::move(teachers);
    return boost::json::serialize(o);
}

// The names whose fingerprint differs between two maps (added, removed or changed).
std::vector<std::string> changedNames(const boost::json::value* was, const std::map<std::string, std::string>& now) {
    std::vector<std::string> names;
    // When the old map is missing or is not an object, every current name counts as changed.
    const auto* old = was != nullptr ? was->if_object() : nullptr;
    for (const auto& [name, hash] : now) {
        const auto* h = old != nullptr ? old->if_contains(name) : nullptr;
        // A name counts as changed when it is new, when its stored hash is not a text, or when the
        // hash differs.
        if (h == nullptr || !h->is_string() || h->as_string() != hash) names.push_back(name);
    }
    // This second pass adds the names found only in the old map, i.e. removed ones. They come
    // after the current names, which keep the sorted order of the std::map.
    if (old != nullptr)
        for (const auto& [name, hash] : *old)
            if (!now.contains(std::string(name))) names.push_back(std::string(name));
    return names;
}

std::string listed(const std::vector<std::string>& names) {
    // At most five names are shown. With seven names, the first five are joined with ", " and then
    // a count of 2 is added for the rest.
    constexpr std::size_t SHOWN = 5;
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < SHOWN; ++i) out += (i ? ", " : "") + names[i];
    if (names.size() > SHOWN) out += " и ещё " + std::to_string(names.size() - SHOWN);
    return out;
}

}  // namespace

ApiError notFound(std::string text) { return apiError(ErrorKind::NOT_FOUND, std::move(text)); }
ApiError badRequest(std::string text) { return apiError(ErrorKind::BAD_PARAMETER, std::move(text)); }
ApiError failed(std::string text) { return apiError(ErrorKind::FAILED, std::move(text)); }

// createdReply only changes the status to 201. conflictReply also adds a JSON Content-Type header.
Reply createdReply(std::string json) {
    Reply r = jsonReply(std::move(json));
    r.status = 201;
    return r;
}

Reply conflictReply(std::string json) {
    Reply r = jsonReply(std::move(json));
    r.status = 409;
    r.headers.push_back({"Content-Type", "application/json"});
    return r;
}

// Only whole decimal text from 1 to INT64_MAX is accepted. "", "0", "-3" and " 12" fail to parse
// or are out of range; for "12a", from_chars stops early and the end check catches it. All of
// these answer "no version …".
Found<Timetableversion> versionNamed(Repository& repository, std::string_view idText) {
    std::uint64_t id = 0;
    const auto [at, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (idText.empty() || ec != std::errc() || at != idText.data() + idText.size() || id == 0 ||
        id > static_cast<std::uint64_t>(INT64_MAX))
        return notFound("no version " + std::string(idText));
    auto v = repository.table<Timetableversion>().byKey(static_cast<std::int64_t>(id));
    // A failed read is a database error. A row with ID 0 means no such version, and answers 404.
    if (!v) return databaseError();
    if (v->ID == 0) return notFound("no version " + std::string(idText));
    return std::move(*v);
}

Found<boost::json::object> bodyObject(const http::Request& r) {
    // An empty body counts as an empty object, so every optional member keeps its default.
    if (r.body.empty()) return boost::json::object{};
    auto doc = schedule::decode::parse(r.body);
    // Text that does not parse and JSON that is not an object, such as an array, get the same 400.
    if (!doc || !doc->is_object()) return badRequest("the body is not a JSON object");
    return std::move(doc->as_object());
}

// Both Body and Pins must decode. A stored version that does not decode is FAILED, not "not
// found".
Found<schedule::Timetable> timetableOf(const Timetableversion& v) {
    auto weeks = schedule::weeksFromJSON(v.Body);
    if (!weeks) return failed("version " + std::to_string(v.ID) + " is damaged: " + weeks.error());
    auto pins = schedule::addressesFromJSON(v.Pins);
    if (!pins) return failed("version " + std::to_string(v.ID) + " is damaged: " + pins.error());
    return schedule::Timetable{std::move(*weeks), std::move(*pins)};
}

Found<schedule::WeekInput> currentInput(Repository& repository, const Timetableversion& v) {
    // Any Source other than "files" reads the database, so "db" and unknown values are treated
    // alike.
    return weekInput(repository, v.Source != "files");
}

// What changed in the catalogue since the version was made; "" when nothing did.
std::string whatChanged(const Timetableversion& v, const schedule::WeekInput& now) {
    // The whole fingerprint is compared first. Only when it differs are the part fingerprints
    // compared with the stored Inputs, to name the groups and teachers that changed. If Inputs
    // does not parse, every current name is listed.
    if (v.Fingerprint == schedule::fingerprint(now)) return "";
    const auto parts = schedule::partFingerprints(now);
    const auto was = schedule::decode::parse(v.Inputs);
    const boost::json::object* o = was && was->is_object() ? &was->as_object() : nullptr;
    const auto groups = changedNames(o ? o->if_contains("Groups") : nullptr, parts.Groups);
    const auto teachers = changedNames(o ? o->if_contains("Teachers") : nullptr, parts.Teachers);
    std::string text = "каталог изменился после версии " + std::to_string(v.ID);
    if (!groups.empty()) text += "; группы: " + listed(groups);
    if (!teachers.empty()) text += "; преподаватели: " + listed(teachers);
    return text;
}

// The object is left open: callers may append members and must add the closing '}' themselves.
// `published` and `stale` are decided by the caller. `full` adds Cut, Week, Weeks, Pins and
// Report; Body, Pins and Report are inserted as their stored JSON text.
void appendVersion(std::string& out, const Timetableversion& v, bool published, bool stale, bool full) {
    out += "{\"ID\":";
    json::detail::appendUnsigned(out, v.ID);
    member(out, "Parent");
    json::detail::appendUnsigned(out, v.IDParent);
    for (const auto& [name, value] : {std::pair<const char*, const std::string*>{"Created", &v.Created},
                                      {"Author", &v.Author},
                                      {"Note", &v.Note},
                                      {"Mode", &v.Mode},
                                      {"Source", &v.Source}}) {
        member(out, name);
        json::appendString(out, *value);
    }
    member(out, "Seed");
    json::detail::appendUnsigned(out, v.Seed);
    member(out, "Required");
    json::detail::appendUnsigned(out, v.Required);
    member(out, "Placed");
    json::detail::appendUnsigned(out, v.Placed);
    member(out, "Published");
    out += published ? "true" : "false";
    member(out, "Stale");
    out += stale ? "true" : "false";
    if (!full) return;
    member(out, "Cut");
    out += v.Cut ? "true" : "false";
    // The odd week alone, as /api/schedule/week writes it, then every week of the cycle.
    auto weeks = schedule::weeksFromJSON(v.Body);
    member(out, "Week");
    // When Body does not decode or holds no weeks, Week is an empty list, while Weeks still
    // carries Body as stored.
    out += weeks && !weeks->empty() ? schedule::weekJSON(weeks->front()) : std::string("[]");
    member(out, "Weeks");
    out += v.Body;
    member(out, "Pins");
    out += v.Pins;
    member(out, "Report");
    out += v.Report;
}

Found<Timetableversion> storeChild(const Call& c, const Timetableversion& parent, const schedule::WeekInput& input,
                                   const schedule::Timetable& t, std::string note) {
    // The report is recomputed from the input and the new weeks. Mode, Source and Seed are copied
    // from the parent, and Author is "" when no listed bearer token is presented.
    const schedule::Report report = schedule::makeReport(input, t.Weeks);
    Timetableversion v;
    v.IDParent = parent.ID;
    v.Created = text::utcNow();
    v.Author = tokenName(c.request);
    v.Note = std::move(note);
    v.Mode = parent.Mode;
    v.Source = parent.Source;
    v.Seed = parent.Seed;
    v.Weeks = t.Weeks.size();
    v.Required = report.Required;
    v.Placed = report.Placed;
    v.Fingerprint = schedule::fingerprint(input);
    v.Inputs = partsJSON(schedule::partFingerprints(input));
    v.Body = schedule::weeksJSON(t.Weeks);
    v.Pins = schedule::addressesJSON(t.Pins);
    v.Report = schedule::reportJSON(report);
    auto id = c.repository.table<Timetableversion>().create(v);
    if (!id) return databaseError();
    // The id the table assigned is written back, so the reply carries it.
    v.ID = *id;
    return v;
}

// The id of the version in force, 0 when none is published.
Found<std::uint64_t> publishedVersionId(Repository& repository) {
    // A failed read is reported as a database error, which is distinct from the 0 of no
    // publication.
    auto newest = newestPublication(repository);
    if (!newest) return databaseError();
    return newest->IDVersion;
}

}  // namespace versions

using namespace versions;

// The body is read in one pass and unknown names are refused. Weeks is only let through in that
// pass and is checked afterwards, because its default depends on Mode and Source. Mode "complete"
// with Source "db" defaults to 2 weeks; every other combination defaults to 1.
Outcome CreateVersion(const Call& c) {
    auto body = bodyObject(c.request);
    if (!body) return body.error();
    WeekRequest request;
    std::string note;
    for (const auto& [key, value] : *body) {
        if (key == "Mode") {
            // A Mode that is not a text is refused the same way as an unknown mode name.
            const auto mode = value.is_string() ? schedule::parseWeekMode(value.as_string()) : std::nullopt;
            if (!mode) return badRequest("bad Mode: want described or complete");
            request.mode = *mode;
        } else if (key == "Source") {
            if (!value.is_string() || (value.as_string() != "db" && value.as_string() != "files"))
                return badRequest("bad Source: want db or files");
            request.fromDatabase = value.as_string() == "db";
        } else if (key == "Seed") {
            if (!value.is_uint64() && !(value.is_int64() && value.as_int64() >= 0))
                return badRequest("bad Seed: want a whole number from 0 to 18446744073709551615");
            request.seed = value.to_number<std::uint64_t>();
        } else if (key == "Note") {
            if (!value.is_string()) return badRequest("bad Note: want a text");
            note = value.as_string();
        } else if (key != "Weeks") {
            return badRequest("unknown field " + std::string(key));
        }
    }
    // The check uses contains, so an explicit "Seed": 0 keeps 0 and no seed is drawn.
    if (!body->contains("Seed")) request.seed = drawSeed();
    request.weeks = request.mode == schedule::WeekMode::Complete && request.fromDatabase ? 2 : 1;
    if (const auto* weeks = body->if_contains("Weeks")) {
        // Only the integers 1 and 2 are accepted; 2.0 and "2" are refused.
        if (!weeks->is_int64() || (weeks->as_int64() != 1 && weeks->as_int64() != 2))
            return badRequest("bad Weeks: want 1 or 2");
        request.weeks = static_cast<int>(weeks->as_int64());
    }
    // The busy check comes after all validation, so a malformed request gets 400 even while the
    // generators are busy.
    if (generatorsBusy()) return busy();
    auto input = weekInput(c.repository, request.fromDatabase);
    if (!input) return input.error();
    auto week = generatedWeek(*input, request);
    if (!week) return week.error();
    // g refers into the value held by week, which lives to the end of the function.
    const schedule::GeneratedWeek& g = **week;

    Timetableversion v;
    v.Created = text::utcNow();
    v.Author = tokenName(c.request);
    v.Note = std::move(note);
    v.Mode = schedule::weekModeName(g.Mode);
    v.Source = request.fromDatabase ? "db" : "files";
    v.Seed = g.Seed;
    v.Weeks = g.Weeks.size();
    v.Cut = g.Cut;
    v.Required = g.Quality.Required;
    v.Placed = g.Quality.Placed;
    v.Fingerprint = schedule::fingerprint(*input);
    v.Inputs = partsJSON(schedule::partFingerprints(*input));
    v.Body = schedule::weeksJSON(g.Weeks);
    // A generated version starts with no pins, stored as an empty JSON list.
    v.Pins = "[]";
    v.Report = schedule::reportJSON(g.Quality);
    auto id = c.repository.table<Timetableversion>().create(v);
    if (!id) return databaseError();
    v.ID = *id;
    std::string out;
    // A new version is written as neither published nor stale, in the summary form without weeks
    // or report.
    appendVersion(out, v, false, false, false);
    out += '}';
    return createdReply(std::move(out));
}

Outcome ListVersions(const Call& c) {
    auto all = c.repository.versionSummaries();
    if (!all) return databaseError();
    auto published = publishedVersionId(c.repository);
    if (!published) return published.error();
    // Each source's input is read once, and only when a version uses it.
    std::map<std::string, std::string> fingerprintOf;
    std::string out = "[";
    for (const Timetableversion& v : *all) {
        auto known = fingerprintOf.find(v.Source);
        if (known == fingerprintOf.end()) {
            auto input = currentInput(c.repository, v);
            // When a source's input cannot be read, its fingerprint is "", so its versions show as
            // stale unless their stored fingerprint is also empty.
            known = fingerprintOf.emplace(v.Source, input ? schedule::fingerprint(*input) : std::string()).first;
        }
        // out holds only "[" until the first entry, so this puts a comma before every entry except
        // the first.
        if (out.size() > 1) out += ',';
        appendVersion(out, v, v.ID == *published, v.Fingerprint != known->second, false);
        out += '}';
    }
    out += ']';
    return jsonReply(std::move(out));
}

Outcome GetVersion(const Call& c) {
    // The whole remainder is the id text.
    auto v = versionNamed(c.repository, c.remainder);
    if (!v) return v.error();
    auto published = publishedVersionId(c.repository);
    if (!published) return published.error();
    auto input = currentInput(c.repository, *v);
    std::string out;
    // Here an unreadable input makes the version not stale, unlike in ListVersions, because stale
    // needs an input to compare with.
    appendVersion(out, *v, v->ID == *published, input && schedule::fingerprint(*input) != v->Fingerprint, true);
    out += '}';
    return jsonReply(std::move(out));
}

Outcome GetVersionWorkbook(const Call& c) {
    const std::string_view rest = c.remainder;
    // "/workbook" is cut from the end by its length: "12/workbook" leaves "12".
    auto v = versionNamed(c.repository, rest.substr(0, rest.size() - std::string_view("/workbook").size()));
    if (!v) return v.error();
    auto t = timetableOf(*v);
    if (!t) return t.error();
    auto input = currentInput(c.repository, *v);
    if (!input) return input.error();
    schedule::GeneratedWeek g;
    g.Seed = v->Seed;
    // A stored Mode that does not parse is treated as Complete.
    g.Mode = schedule::parseWeekMode(v->Mode).value_or(schedule::WeekMode::Complete);
    g.Weeks = std::move(t->Weeks);
    // Days holds the first week, the same shape a freshly generated week has.
    if (!g.Weeks.empty()) g.Days = g.Weeks.front();
    g.Cut = v->Cut;
    // The report is recomputed against the current input instead of using the stored Report, so it
    // reflects the catalogue as it is now.
    g.Quality = schedule::makeReport(*input, g.Weeks);
    auto bytes = schedule::generatedWeekWorkbook(g);
    if (!bytes) return failed(bytes.error());
    Reply reply;
    // The bytes go out as an xlsx attachment named after the version, e.g. version-12.xlsx.
    reply.headers = {{"Content-Type", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
                     {"Content-Disposition", "attachment; filename=\"version-" + std::to_string(v->ID) + ".xlsx\""}};
    reply.body = std::move(*bytes);
    return reply;
}

Outcome GetPublished(const Call& c) {
    auto p = newestPublication(c.repository);
    if (!p) return databaseError();
    // A publication row with ID 0 means nothing has been published.
    if (p->ID == 0) return notFound("no timetable is published");
    // The id goes through versionNamed as text, so a publication that names id 0 or a version no
    // longer stored answers "no version …".
    auto v = versionNamed(c.repository, std::to_string(p->IDVersion));
    if (!v) return v.error();
    auto input = currentInput(c.repository, *v);
    std::string out;
    // Published is always true here. The publication's own members follow the full version before
    // the closing brace.
    appendVersion(out, *v, true, input && schedule::fingerprint(*input) != v->Fingerprint, true);
    member(out, "TermStart");
    json::appendString(out, p->TermStart);
    member(out, "TermWeeks");
    json::detail::appendUnsigned(out, p->TermWeeks);
    member(out, "Holidays");
    // Holidays stored as "" is written as an empty list; any other stored text is inserted as it
    // is.
    out += p->Holidays.empty() ? "[]" : p->Holidays;
    member(out, "PublishedAt");
    json::appendString(out, p->PublishedAt);
    member(out, "PublishedBy");
    json::appendString(out, p->PublishedBy);
    out += '}';
    return jsonReply(std::move(out));
}

// Answers 404 with a fixed text, whatever the request.
Outcome NoSuchVersionRoute(const Call&) { return notFound("no such route"); }

}  // namespace api
