// The calendar feeds: the published lessons of one group or teacher as
// weekly-recurring events with the bell schedule's times.
#include "api/ical.hpp"

#include <ctime>

#include "api/management.hpp"
#include "api/published.hpp"
#include "calendar/civil_date.hpp"
#include "calendar/feed.hpp"

namespace api {
namespace {

// A function-local static that starts as UTC on first use; setTimetableZone replaces it, and
// timetableZone hands out a reference to it to the feeds and the views.
calendar::Zone& zoneStore() {
    static calendar::Zone zone = calendar::utcZone();
    return zone;
}

constexpr std::string_view SUFFIX = ".ics";

// The publication time 2026-09-01T08:30:00Z as 20260901T083000Z, or now when it is not one.
std::string stampOf(const std::string& publishedAt) {
    // Drops every '-' and ':', so "2026-09-01T08:30:00Z" becomes the 16-character
    // "20260901T083000Z". A stamp with fractional seconds, such as "...08:30:00.5Z", has 18
    // characters and falls back to the current time, as does a text whose first ten characters are
    // not a real date.
    std::string stamp;
    for (char c : publishedAt) {
        if (c != '-' && c != ':') stamp += c;
    }
    const bool shaped = stamp.size() == 16 && stamp[8] == 'T' && stamp[15] == 'Z' &&
                        calendar::parseIsoDate(publishedAt.substr(0, 10)).has_value();
    return shaped ? stamp : calendar::utcStamp(std::time(nullptr));
}

// Empty for a whole-group lesson; otherwise " (подгруппа X)" is added to both the summary and the
// description.
std::string halfNote(schedule::Half half) {
    return half == schedule::Half::ALL ? std::string() : std::string(" (подгруппа ") + schedule::halfName(half) + ")";
}

calendar::FeedEvent eventOf(const schedule::Lesson& lesson, const BellTime& bell, AudienceKind kind, std::string uid) {
    calendar::FeedEvent event;
    event.Uid = std::move(uid);
    event.Week = lesson.At.At.Week;
    event.Day = lesson.At.At.Day;
    event.StartSeconds = bell.Start;
    event.EndSeconds = bell.End;
    event.Location = lesson.Cabinet;
    // A group's own feed leaves the group out of the summary and names the teacher. A teacher's
    // feed names the group, with its half, in both summary and description.
    if (kind == AudienceKind::GROUP) {
        event.Summary = lesson.Subject + halfNote(lesson.At.Part);
        event.Description = "Преподаватель: " + lesson.Teacher;
    } else {
        event.Summary = lesson.Subject + ", " + lesson.At.Group + halfNote(lesson.At.Part);
        event.Description = "Группа: " + lesson.At.Group + halfNote(lesson.At.Part);
    }
    if (!lesson.Cabinet.empty()) event.Description += "\nАудитория: " + lesson.Cabinet;
    return event;
}

// The two feed handlers are the only callers and pass their own prefix. The remainder starts with
// that prefix: "group/17.ics" leaves "17.ics", and then "17" goes to readAudience.
Outcome feedOf(const Call& c, AudienceKind kind, std::string_view prefix) {
    std::string_view rest = c.remainder;
    rest.remove_prefix(prefix.size());
    if (!rest.ends_with(SUFFIX)) return apiError(ErrorKind::NOT_FOUND, "no feed " + printablePath(c.remainder));
    rest.remove_suffix(SUFFIX.size());
    const auto who = readAudience(c.repository, kind, rest);
    if (!who) return who.error();
    const auto published = readPublished(c.repository);
    if (!published) return published.error();
    // The outer result reports a database failure; the inner empty value means nothing has been
    // published yet.
    if (!*published) return apiError(ErrorKind::NOT_FOUND, "no timetable has been published");
    const PublishedTimetable& p = **published;
    if (p.Term.Weeks <= 0) return apiError(ErrorKind::FAILED, "the publication records no term length");

    calendar::Feed feed;
    feed.Name = "Расписание " + who->Title;
    feed.term = p.Term;
    feed.Cycle = p.Cycle;
    feed.Stamp = stampOf(p.Publication.PublishedAt);
    // UIDs come from the whole timetable, so a lesson has one UID in every feed it shows in.
    const auto uids = lessonUids(p.Lessons, p.Term.Start);
    // The loop walks by index so that each lesson meets its own entry in `uids`.
    for (std::size_t i = 0; i < p.Lessons.size(); ++i) {
        const schedule::Lesson& lesson = p.Lessons[i];
        const std::string& name = kind == AudienceKind::TEACHER ? lesson.Teacher : lesson.At.Group;
        if (name != who->Name) continue;
        // Pairs count from 1 into Bells. With 6 bells, pair 3 uses Bells[2]. Pair 7, pair 0, a
        // negative pair (which wraps to a huge size_t) or an unset bell all give no event.
        const auto pair = static_cast<std::size_t>(lesson.At.At.Pair);
        if (pair < 1 || pair > p.Bells.size() || !p.Bells[pair - 1]) continue;  // no bell time: no event
        feed.Events.push_back(eventOf(lesson, *p.Bells[pair - 1], kind, uids[i]));
    }
    Reply reply;
    reply.headers.push_back({"Content-Type", "text/calendar; charset=utf-8"});
    reply.headers.push_back({"Cache-Control", "no-cache"});
    // The text is rendered in whatever zone is set at the time of the request.
    reply.body = calendar::feedText(feed, timetableZone());
    return reply;
}

}  // namespace

void setTimetableZone(calendar::Zone zone) { zoneStore() = std::move(zone); }
const calendar::Zone& timetableZone() { return zoneStore(); }

Outcome GroupFeed(const Call& c) { return feedOf(c, AudienceKind::GROUP, "group/"); }
Outcome TeacherFeed(const Call& c) { return feedOf(c, AudienceKind::TEACHER, "teacher/"); }

Outcome UnknownFeed(const Call& c) {
    return apiError(ErrorKind::NOT_FOUND, "no feed " + printablePath(c.remainder));
}

}  // namespace api
