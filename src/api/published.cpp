// Reading the published timetable and its audience for the views and feeds.
#include "api/published.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include <boost/json.hpp>

#include "api/export_records.hpp"
#include "api/management.hpp"
#include "calendar/civil_date.hpp"
#include "calendar/feed.hpp"
#include "schedule/weeks_json.hpp"

namespace api {
namespace {

// Read failures in this file are reported as FAILED; only a bad audience id is NOT_FOUND.
ApiError failed(std::string why) { return apiError(ErrorKind::FAILED, std::move(why)); }

// The holidays of a publication: a JSON list of dates; entries that are no date are skipped.
std::vector<std::int64_t> holidaysOf(std::string_view text) {
    // Lenient: text that is not JSON or not an array gives no holidays, and entries that are not
    // date strings are dropped, so a bad entry never fails the read.
    std::vector<std::int64_t> days;
    boost::system::error_code ec;
    const boost::json::value parsed = boost::json::parse(text, ec);
    if (ec || !parsed.is_array()) return days;
    for (const auto& entry : parsed.get_array()) {
        if (!entry.is_string()) continue;
        const auto& text = entry.get_string();
        if (const auto day = calendar::parseIsoDate(std::string_view(text.data(), text.size()))) days.push_back(*day);
    }
    return days;
}

std::optional<std::int64_t> positiveId(std::string_view text) {
    // At most 18 digits keeps id * 10 + digit below the int64 limit; leading zeros pass ("007" is
    // 7), while 0, any sign or any space is rejected.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    if (id == 0) return std::nullopt;
    return id;
}

}  // namespace

std::vector<std::optional<BellTime>> bellTimes(std::vector<Lesson> rows) {
    // Sorting by id puts pair N at index N - 1; a row with unreadable times, or an end not after
    // its start, still takes its slot as nullopt so later pairs keep their index.
    std::sort(rows.begin(), rows.end(), [](const Lesson& a, const Lesson& b) { return a.ID < b.ID; });
    std::vector<std::optional<BellTime>> bells;
    for (const Lesson& row : rows) {
        const auto start = calendar::parseClockTime(row.Timestart);
        const auto end = calendar::parseClockTime(row.Timeend);
        if (start && end && *end > *start) {
            bells.push_back(BellTime{*start, *end});
        } else {
            bells.push_back(std::nullopt);
        }
    }
    return bells;
}

db::Result<Timetablepublication> newestPublication(Repository& repository) {
    auto& publications = repository.table<Timetablepublication>();
    const auto newest = publications.largestId();
    if (!newest) return newest.error();
    // No rows at all (largest id 0) gives the all-zero record rather than an error.
    if (*newest == 0) return Timetablepublication{};
    return publications.byKey(static_cast<std::int64_t>(*newest));
}

Found<std::optional<PublishedTimetable>> readPublished(Repository& repository) {
    auto publication = newestPublication(repository);
    if (!publication) return failed(std::string(texts::DATABASE));
    // ID 0 means nothing is published, which is an empty result, not a failure.
    if (publication->ID == 0) return std::optional<PublishedTimetable>{};
    auto version = repository.table<Timetableversion>().byKey(static_cast<std::int64_t>(publication->IDVersion));
    if (!version) return failed(std::string(texts::DATABASE));
    // byKey gives an ID-0 record for a missing row, so a publication naming a version that is gone
    // is FAILED.
    if (version->ID == 0) return failed("the published version " + std::to_string(publication->IDVersion) + " is missing");
    auto weeks = schedule::weeksFromJSON(version->Body);
    if (!weeks) return failed("the published version's weeks cannot be read: " + weeks.error());
    const auto termStart = calendar::parseIsoDate(publication->TermStart);
    if (!termStart) return failed("the publication's term start is not a date: " + printablePath(publication->TermStart));
    auto bellRows = repository.table<Lesson>().all();
    if (!bellRows) return failed(std::string(texts::DATABASE));

    PublishedTimetable out;
    // Any version with two or more weeks is a two-week cycle.
    out.Cycle = weeks->size() >= 2 ? 2 : 1;
    out.Term.Start = *termStart;
    // The stored week count is capped at 520 before the signed cast, so a huge unsigned value
    // cannot turn negative.
    out.Term.Weeks = static_cast<std::int64_t>(std::min<std::uint64_t>(publication->TermWeeks, 520));
    out.Term.Holidays = holidaysOf(publication->Holidays);
    out.Lessons = schedule::lessonsOf(*weeks);
    out.Bells = bellTimes(std::move(*bellRows));
    out.Publication = std::move(*publication);
    return std::optional<PublishedTimetable>(std::move(out));
}

Found<Audience> readAudience(Repository& repository, AudienceKind kind, std::string_view idText) {
    const bool teacher = kind == AudienceKind::TEACHER;
    // Built up front so a malformed id and an id with no row give the same NOT_FOUND text.
    const ApiError missing =
        apiError(ErrorKind::NOT_FOUND, std::string(teacher ? "no teacher " : "no group ") + printablePath(idText));
    const auto id = positiveId(idText);
    if (!id) return missing;
    Audience who;
    who.Kind = kind;
    who.ID = static_cast<std::uint64_t>(*id);
    if (teacher) {
        auto row = repository.table<Teacher>().byKey(*id);
        if (!row) return failed(std::string(texts::DATABASE));
        if (row->ID == 0) return missing;
        who.Name = exporting::shortTeacherName(*row);
        // Trailing spaces are trimmed afterwards, so an empty patronymic leaves no space at the
        // end.
        who.Title = row->Name + " " + row->Surname + " " + row->Patronymic;
    } else {
        auto row = repository.table<Group>().byKey(*id);
        if (!row) return failed(std::string(texts::DATABASE));
        if (row->ID == 0) return missing;
        who.Name = row->Groupnumber;
        who.Title = row->Groupnumber;
    }
    while (!who.Title.empty() && who.Title.back() == ' ') who.Title.pop_back();
    return who;
}

std::vector<schedule::Lesson> lessonsFor(const std::vector<schedule::Lesson>& lessons, const Audience& who) {
    std::vector<schedule::Lesson> out;
    for (const schedule::Lesson& lesson : lessons) {
        // Matching is by the name the weeks write, teacher short name or group number, not by id.
        const std::string& name = who.Kind == AudienceKind::TEACHER ? lesson.Teacher : lesson.At.Group;
        if (name == who.Name) out.push_back(lesson);
    }
    return out;
}

std::vector<std::string> lessonUids(const std::vector<schedule::Lesson>& lessons, std::int64_t termStart) {
    using Key = std::tuple<std::string, int, int, std::string>;  // group, half, week, subject
    // Lessons sharing group, half, week and subject are numbered together.
    std::map<Key, std::vector<std::size_t>> byKey;
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        const schedule::Lesson& l = lessons[i];
        byKey[{l.At.Group, static_cast<int>(l.At.Part), l.At.At.Week, l.Subject}].push_back(i);
    }
    // Each UID is stored at its lesson's own index, so the result lines up with lessons.
    std::vector<std::string> uids(lessons.size());
    for (auto& [key, members] : byKey) {
        // Ordinals follow (day, pair): one subject's lessons on Monday pair 2 and Tuesday pair 3
        // get 0 and 1; moving the Tuesday one to Wednesday keeps 1, moving it before Monday swaps
        // them.
        std::sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
            return std::pair(lessons[a].At.At.Day, lessons[a].At.At.Pair) <
                   std::pair(lessons[b].At.At.Day, lessons[b].At.At.Pair);
        });
        for (std::size_t ordinal = 0; ordinal < members.size(); ++ordinal) {
            const schedule::Lesson& l = lessons[members[ordinal]];
            const std::string ordinalText = std::to_string(ordinal);
            uids[members[ordinal]] = calendar::lessonUid(
                termStart, {l.At.Group, schedule::halfName(l.At.Part), schedule::weekName(l.At.At.Week), l.Subject,
                            ordinalText});
        }
    }
    return uids;
}

}  // namespace api
