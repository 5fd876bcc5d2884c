// Publishing a version: its lessons become the stored day schedules of the groups
// it covers, in one transaction with the record of who published it and when.
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include <boost/json.hpp>

#include "api/export_records.hpp"
#include "api/token.hpp"
#include "api/versions.hpp"
#include "json/escape.hpp"
#include "json/record.hpp"
#include "text/utc_now.hpp"

namespace api {
namespace {

using namespace versions;

// Indexed by a lesson's day number, so day 0 is stored as sunday; the stored weekday text comes
// straight from this table.
constexpr const char* WEEKDAYS[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
constexpr std::uint64_t DEFAULT_TERM_WEEKS = 18;  // when no semester of the covered groups says
// The upper bound readPublishRequest accepts for Weeks; a value outside 1..60 is a bad request,
// not clamped.
constexpr std::int64_t MAX_TERM_WEEKS = 60;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int y, unsigned m, unsigned d) {
    // Shifts the year to begin in March so the leap day falls last; for 1970-01-01 this gives y
    // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Floors the division for negative years so era counts 400-year cycles toward minus infinity
    // and yoe stays in 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The days since 1970 of a "YYYY-MM-DD" text naming a real date.
std::optional<std::int64_t> dayOf(std::string_view text) {
    // Only the exact 10-character form with dashes at positions 4 and 7 passes; the digit groups
    // are then read by position.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int y = 0;
    unsigned m = 0, d = 0;
    // Each field must parse completely: from_chars has to stop exactly at the group's end, so
    // "2026-1x-01" is rejected.
    auto digits = [&](std::size_t from, std::size_t n, auto& v) {
        const auto [at, ec] = std::from_chars(text.data() + from, text.data() + from + n, v);
        return ec == std::errc() && at == text.data() + from + n;
    };
    if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d) || m < 1 || m > 12 || d < 1) return std::nullopt;
    // Checks the day against the month's real length, so 2025-02-29 is rejected while 2024-02-29
    // passes.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const unsigned length[] = {31, leap ? 29u : 28u, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > length[m - 1]) return std::nullopt;
    return daysFromCivil(y, m, d);
}

// The C++ remainder is negative for days before 1970, so 7 is added before the offset; day 4
// (1970-01-05) gives (4 + 7 + 3) % 7 = 0, a Monday.
bool isMonday(std::int64_t day) { return ((day % 7) + 7 + 3) % 7 == 0; }  // 1970-01-01 was a Thursday

// The checked publish body; holidays is kept as JSON text, "[]" when the body has none.
struct PublishRequest {
    std::string termStart;
    bool force = false;
    std::string holidays = "[]";
    std::uint64_t termWeeks = 0;  // 0: from the semesters
};

// TermStart is required; Force, Holidays and Weeks are optional, and a present one of the wrong
// JSON type is a bad request rather than ignored.
Found<PublishRequest> readPublishRequest(const boost::json::object& body) {
    PublishRequest r;
    const auto* start = body.if_contains("TermStart");
    if (start == nullptr || !start->is_string()) return badRequest("TermStart is required: the term's first Monday, YYYY-MM-DD");
    const auto day = dayOf(start->as_string());
    if (!day || !isMonday(*day)) return badRequest("bad TermStart: want a Monday as YYYY-MM-DD");
    r.termStart = start->as_string();
    if (const auto* force = body.if_contains("Force")) {
        if (!force->is_bool()) return badRequest("bad Force: want true or false");
        r.force = force->as_bool();
    }
    if (const auto* holidays = body.if_contains("Holidays")) {
        if (!holidays->is_array()) return badRequest("bad Holidays: want a list of YYYY-MM-DD dates");
        // The list is rebuilt from the checked entries and serialised again, so the stored text
        // holds only date strings; duplicates are kept.
        boost::json::array dates;
        for (const auto& h : holidays->as_array()) {
            if (!h.is_string() || !dayOf(h.as_string()))
                return badRequest("bad Holidays: " + boost::json::serialize(h) + " is not a YYYY-MM-DD date");
            dates.push_back(h);
        }
        r.holidays = boost::json::serialize(dates);
    }
    if (const auto* weeks = body.if_contains("Weeks")) {
        // Only an int64 JSON number passes, so 18.0 is rejected.
        if (!weeks->is_int64() || weeks->as_int64() < 1 || weeks->as_int64() > MAX_TERM_WEEKS)
            return badRequest("bad Weeks: want the term's length in weeks, 1 to 60");
        r.termWeeks = static_cast<std::uint64_t>(weeks->as_int64());
    }
    return r;
}

// The catalogue's ids of the names a version writes.
struct Catalogue {
    // Each map goes from a name to its id: group number, room name, teacher short name, subject
    // short name.
    std::map<std::string, std::uint64_t> groups, rooms, teachers, subjects;
    // (group, short name) -> the subject and the teacher the group's load names
    std::map<std::pair<std::uint64_t, std::string>, std::pair<std::uint64_t, std::uint64_t>> subjectOfGroup;
    // Pair N of a timetable maps to pairs[N - 1] because readCatalogue sorts the bell rows by id.
    std::vector<std::uint64_t> pairs;  // bell-schedule row of each pair, by id
    // The largest week count among the semesters of a group's load rows.
    std::map<std::uint64_t, std::uint64_t> termWeeksOfGroup;

    // The first row of each name wins, as the lookups by name do.
    template <class R, class Name>
    static void index(std::map<std::string, std::uint64_t>& into, const std::vector<R>& rows, Name name) {
        // emplace leaves an existing key alone, so of two rows with one name the earlier keeps its
        // id.
        for (const R& r : rows) into.emplace(name(r), r.ID);
    }
};

Found<Catalogue> readCatalogue(Repository& repository) {
    Catalogue c;
    auto rows = repository.generatorRows();
    auto bells = repository.table<Lesson>().all();
    // Both reads must succeed before anything is indexed; either failing gives the database error.
    if (!rows || !bells) return databaseError();
    Catalogue::index(c.groups, rows->groups, [](const Group& g) { return g.Groupnumber; });
    Catalogue::index(c.rooms, rows->rooms, [](const Classroom& r) { return r.Name; });
    Catalogue::index(c.teachers, rows->teachers, [](const Teacher& t) { return exporting::shortTeacherName(t); });
    Catalogue::index(c.subjects, rows->subjects, [](const Subject& s) { return s.Shortname; });
    std::map<std::uint64_t, const Subject*> subjectById;
    for (const Subject& s : rows->subjects) subjectById.emplace(s.ID, &s);
    std::map<std::uint64_t, std::uint64_t> weeksOfSemester;
    for (const Semester& s : rows->semesters) weeksOfSemester.emplace(s.ID, s.Weeksquantity);
    // A load row with an unknown subject adds no subject entry, and one with an unknown semester
    // adds no weeks; a group with load in semesters of 16 and 18 weeks ends with 18.
    for (const Subjectofgroup& row : rows->subjectRows) {
        if (auto s = subjectById.find(row.IDSubject); s != subjectById.end())
            c.subjectOfGroup.emplace(std::pair{row.IDGroup, s->second->Shortname}, std::pair{row.IDSubject, row.IDTeacher});
        if (auto w = weeksOfSemester.find(row.IDSemester); w != weeksOfSemester.end())
            c.termWeeksOfGroup[row.IDGroup] = std::max(c.termWeeksOfGroup[row.IDGroup], w->second);
    }
    // Sorted so positions in pairs follow id order whatever order the table returned.
    std::sort(bells->begin(), bells->end(), [](const Lesson& a, const Lesson& b) { return a.ID < b.ID; });
    for (const Lesson& l : *bells) c.pairs.push_back(l.ID);
    return c;
}

// 0 stands for an unknown name in every stored id.
std::uint64_t idOr0(const std::map<std::string, std::uint64_t>& ids, const std::string& name) {
    auto it = ids.find(name);
    return it == ids.end() ? 0 : it->second;
}

// The stored days of the version's lessons. A one-week version holds for both
// weeks of the cycle.
Found<Publishing> storedDays(const schedule::Timetable& t, const Catalogue& cat) {
    Publishing p;
    std::map<std::tuple<std::uint64_t, int, int>, StoredDay> days;  // (group, week, day)
    std::set<std::uint64_t> covered;
    // Every group named anywhere in the timetable is checked first, so one unknown group fails the
    // whole publish before any day is built.
    for (const schedule::Week& week : t.Weeks)
        for (const schedule::DayList& list : week)
            for (const schedule::Schedule& s : list) {
                const std::uint64_t group = idOr0(cat.groups, s.Group);
                if (group == 0) return apiError(ErrorKind::CONFLICT, "group " + s.Group + " is not in the catalogue");
                covered.insert(group);
            }
    const bool oneWeek = t.Weeks.size() == 1;
    // Days are keyed by (group, week, day), so a day's lessons collect together and p.days comes
    // out ordered by group, then week, then day.
    for (const schedule::Lesson& l : schedule::lessonsOf(t.Weeks)) {
        const std::uint64_t group = idOr0(cat.groups, l.At.Group);
        StoredLesson stored;
        auto own = cat.subjectOfGroup.find({group, l.Subject});
        // The group's own load comes first: the short name is looked up under this group, then in
        // the subject catalogue, else 0.
        stored.subject = own != cat.subjectOfGroup.end() ? own->second.first : idOr0(cat.subjects, l.Subject);
        const auto pair = static_cast<std::size_t>(l.At.At.Pair);
        // Pair numbers beyond the bell rows are stored as the number itself; with bell ids 4, 7,
        // 9, pair 2 becomes 7 and pair 5 stays 5.
        stored.lessonNumber = pair <= cat.pairs.size() ? cat.pairs[pair - 1] : pair;
        stored.classroom = idOr0(cat.rooms, l.Cabinet);
        // Only a teacher other than the one the load names (a substitute) is stored.
        const std::uint64_t teacher = idOr0(cat.teachers, l.Teacher);
        // A teacher missing from the catalogue is stored as 0 as well.
        stored.teacher = own != cat.subjectOfGroup.end() && own->second.second == teacher ? 0 : teacher;
        stored.half = schedule::halfName(l.At.Part);
        // In a one-week version a week-0 lesson is written for weeks 0 and 1; otherwise the loop
        // runs once for the lesson's own week. Week 1 is the one stored as even.
        for (int week = l.At.At.Week; week <= (oneWeek ? 1 : l.At.At.Week); ++week) {
            StoredDay& day = days[{group, week, l.At.At.Day}];
            day.group = group;
            day.even = week == 1;
            day.weekday = WEEKDAYS[l.At.At.Day];
            day.lessons.push_back(stored);
        }
    }
    // Each group named in the timetable appears once, in ascending id order, even one that yields
    // no lesson.
    p.groups.assign(covered.begin(), covered.end());
    for (auto& [key, day] : days) p.days.push_back(std::move(day));
    return p;
}

}  // namespace

// The remainder is taken to end in "/publish"; cutting that suffix leaves the version's name.
// Checks run in order (version, body, request, staleness, timetable, catalogue, days) and the
// first failure is the reply, with nothing written.
Outcome PublishVersion(const Call& c) {
    const std::string_view rest = c.remainder;
    auto v = versionNamed(c.repository, rest.substr(0, rest.size() - std::string_view("/publish").size()));
    if (!v) return v.error();
    auto body = bodyObject(c.request);
    if (!body) return body.error();
    auto request = readPublishRequest(*body);
    if (!request) return request.error();
    auto input = currentInput(c.repository, *v);
    if (!input) return input.error();
    const std::string changed = whatChanged(*v, *input);
    // A version whose input changed since it was made is refused as a conflict naming the change,
    // unless Force is true.
    if (!changed.empty() && !request->force) return apiError(ErrorKind::CONFLICT, "the version is stale: " + changed);
    auto t = timetableOf(*v);
    if (!t) return t.error();
    auto catalogue = readCatalogue(c.repository);
    if (!catalogue) return catalogue.error();
    auto publishing = storedDays(*t, *catalogue);
    if (!publishing) return publishing.error();

    Timetablepublication& record = publishing->publication;
    record.IDVersion = v->ID;
    record.PublishedAt = text::utcNow();
    record.PublishedBy = tokenName(c.request);
    record.TermStart = request->termStart;
    record.TermWeeks = request->termWeeks;
    // Weeks from the request win; otherwise the longest term among covered groups is taken, so
    // groups at 16 and 20 weeks give 20, and with no semester data the default applies.
    for (std::uint64_t group : publishing->groups) {
        auto weeks = catalogue->termWeeksOfGroup.find(group);
        if (request->termWeeks == 0 && weeks != catalogue->termWeeksOfGroup.end())
            record.TermWeeks = std::max(record.TermWeeks, weeks->second);
    }
    if (record.TermWeeks == 0) record.TermWeeks = DEFAULT_TERM_WEEKS;
    record.Holidays = request->holidays;
    // The days and the publication record go to the repository together; if that fails the reply
    // is the database error and no body is built.
    if (!c.repository.publish(*publishing)) return databaseError();

    std::string out;
    appendVersion(out, *v, true, !changed.empty(), false);
    member(out, "TermStart");
    json::appendString(out, record.TermStart);
    member(out, "TermWeeks");
    json::detail::appendUnsigned(out, record.TermWeeks);
    member(out, "Holidays");
    // Holidays is already JSON text, checked or "[]", so it is appended raw rather than quoted.
    out += record.Holidays;
    member(out, "PublishedAt");
    json::appendString(out, record.PublishedAt);
    member(out, "PublishedBy");
    json::appendString(out, record.PublishedBy);
    // The publication's members follow the version's, and this brace ends the reply's object.
    out += '}';
    return createdReply(std::move(out));
}

}  // namespace api
