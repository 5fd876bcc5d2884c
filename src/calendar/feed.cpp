/*
 * Writes an iCalendar feed (RFC 5545) for one term of weekly lessons. feedText turns the term's
 * bounds into UTC through the zone. appendVTimezone then describes the offsets in force over that
 * span. Each event becomes one VEVENT that repeats weekly, or every other week when the cycle is
 * 2, until the term's last second. Holidays that fall on an occurrence are listed as EXDATEs.
 * lessonUid hashes the caller's key parts, so a lesson keeps its UID from one feed to the next.
 */
#include "calendar/feed.hpp"

#include <cstdio>
#include <cstdlib>

#include "calendar/civil_date.hpp"
#include "calendar/ical_text.hpp"

namespace calendar {
namespace {

constexpr std::int64_t DAY_SECONDS = 86400;
constexpr const char* PRODUCT = "-//College timetable//Calendar feeds//RU";

// +0300, -0130, +023017 (seconds only when there are any, as RFC 5545 allows).
std::string utcOffset(std::int32_t seconds) {
    // Example: 10800 gives +0300, −5400 gives −0130 and 9030 gives +023030.
    const char sign = seconds < 0 ? '-' : '+';
    const int a = std::abs(seconds);
    char out[16];
    if (a % 60 != 0) {
        std::snprintf(out, sizeof out, "%c%02d%02d%02d", sign, a / 3600, a / 60 % 60, a % 60);
    } else {
        std::snprintf(out, sizeof out, "%c%02d%02d", sign, a / 3600, a / 60 % 60);
    }
    return out;
}

// A wall-clock moment (seconds since the epoch as if local were UTC) as 20261025T030000.
std::string localStamp(std::int64_t local) {
    // This is floor division, so −1 maps to day −1 at 23:59:59.
    std::int64_t days = local / DAY_SECONDS;
    if (local % DAY_SECONDS < 0) --days;
    return compactDateTime(days, static_cast<int>(local - days * DAY_SECONDS));
}

void appendObservance(std::string& out, const ZoneType& type, std::string_view start, std::int32_t from) {
    const char* kind = type.IsDst ? "DAYLIGHT" : "STANDARD";
    appendLine(out, std::string("BEGIN:") + kind);
    appendLine(out, "DTSTART:" + std::string(start));
    appendLine(out, "TZOFFSETFROM:" + utcOffset(from));
    appendLine(out, "TZOFFSETTO:" + utcOffset(type.Offset));
    if (!type.Abbreviation.empty()) appendLine(out, "TZNAME:" + escapeText(type.Abbreviation));
    appendLine(out, std::string("END:") + kind);
}

// FNV-1a, 64 bits: a fixed hash, so that UIDs stay the same across builds.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash) {
    for (unsigned char c : text) {
        // Each byte is XORed in and then multiplied by the 64-bit FNV prime.
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Example: day 1 (Monday) gives 0 and day 0 (Sunday) gives 6.
int dayOffset(int day) { return day == 0 ? 6 : day - 1; }  // Sunday ends the week

}  // namespace

std::string lessonUid(std::int64_t termStart, const std::vector<std::string_view>& keyParts) {
    // The standard FNV-1a 64-bit offset basis.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::string_view part : keyParts) {
        hash = fnv1a(part, hash);
        // Without the separator, the parts {"ab","c"} and {"a","bc"} would hash the same.
        hash = fnv1a(std::string_view("\x1f", 1), hash);  // parts never run into each other
    }
    char out[80];
    // The term's start date goes into the UID, so the same lesson in another term gets a different
    // UID.
    std::snprintf(out, sizeof out, "%016llx-%s@timetable", static_cast<unsigned long long>(hash),
                  compactDate(termStart).c_str());
    return out;
}

std::int64_t firstOccurrence(const Term& term, int week, int day) {
    // Example: week 1, day 3 gives Start + 9.
    return term.Start + week * 7 + dayOffset(day);
}

std::vector<std::int64_t> holidaysHit(const Term& term, int cycle, int week, int day) {
    std::vector<std::int64_t> hit;
    const std::int64_t first = firstOccurrence(term, week, day);
    for (std::int64_t holiday : term.Holidays) {
        if (holiday < first || holiday > term.lastDay()) continue;
        // Only holidays a whole number of cycles after the first occurrence are kept. Example:
        // with cycle 2, Start+14 past first is hit and +7 is skipped.
        if ((holiday - first) % (7 * cycle) == 0) hit.push_back(holiday);
    }
    return hit;
}

void appendVTimezone(std::string& out, const Zone& zone, std::int64_t fromUtc, std::int64_t toUtc) {
    appendLine(out, "BEGIN:VTIMEZONE");
    appendLine(out, "TZID:" + escapeText(zone.Name));
    // The observance in force at the start: from its own change, when the zone has one before.
    std::size_t next = 0;
    while (next < zone.Transitions.size() && zone.Transitions[next] <= fromUtc) ++next;
    const ZoneType& first = zone.typeAt(fromUtc);
    if (next == 0) {
        // When there is no earlier change, the observance starts at 1970 with the same offset on
        // both sides.
        appendObservance(out, first, "19700101T000000", first.Offset);
    } else {
        const std::int64_t at = zone.Transitions[next - 1];
        // The offset one second before the change is the old one. DTSTART is that change shown in
        // the old local time.
        const std::int32_t before = zone.typeAt(at - 1).Offset;
        appendObservance(out, first, localStamp(at + before), before);
    }
    // Then each change within the span.
    for (; next < zone.Transitions.size() && zone.Transitions[next] <= toUtc; ++next) {
        const std::int64_t at = zone.Transitions[next];
        const std::int32_t before = zone.typeAt(at - 1).Offset;
        // TypeAfter maps each transition to its index in Types.
        appendObservance(out, zone.Types[zone.TypeAfter[next]], localStamp(at + before), before);
    }
    appendLine(out, "END:VTIMEZONE");
}

std::string feedText(const Feed& feed, const Zone& zone) {
    std::string out;
    const std::string tzid = paramValue(zone.Name);
    // Local midnight of the first day, and below it the last local second of the term, each turned
    // into UTC.
    const std::int64_t termFrom = zone.utcOfLocal(feed.term.Start * DAY_SECONDS);
    const std::int64_t untilUtc = zone.utcOfLocal((feed.term.lastDay() + 1) * DAY_SECONDS - 1);
    appendLine(out, "BEGIN:VCALENDAR");
    appendLine(out, "VERSION:2.0");
    appendLine(out, std::string("PRODID:") + PRODUCT);
    appendLine(out, "CALSCALE:GREGORIAN");
    appendLine(out, "METHOD:PUBLISH");
    if (!feed.Name.empty()) appendLine(out, "X-WR-CALNAME:" + escapeText(feed.Name));
    appendLine(out, "X-WR-TIMEZONE:" + escapeText(zone.Name));
    appendVTimezone(out, zone, termFrom, untilUtc);
    const std::string until = utcStamp(untilUtc);
    for (const FeedEvent& event : feed.Events) {
        const std::int64_t first = firstOccurrence(feed.term, event.Week, event.Day);
        // Events that start after the term are dropped, and so are those with zero or negative
        // length.
        if (first > feed.term.lastDay() || event.EndSeconds <= event.StartSeconds) continue;
        appendLine(out, "BEGIN:VEVENT");
        appendLine(out, "UID:" + event.Uid);
        appendLine(out, "DTSTAMP:" + feed.Stamp);
        appendLine(out, "DTSTART;TZID=" + tzid + ":" + compactDateTime(first, event.StartSeconds));
        appendLine(out, "DTEND;TZID=" + tzid + ":" + compactDateTime(first, event.EndSeconds));
        std::string rule = "RRULE:FREQ=WEEKLY";
        if (feed.Cycle == 2) rule += ";INTERVAL=2";
        // UNTIL is written in UTC, which is the form RFC 5545 requires with a zoned DTSTART.
        appendLine(out, rule + ";UNTIL=" + until);
        for (std::int64_t holiday : holidaysHit(feed.term, feed.Cycle, event.Week, event.Day)) {
            // Uses the event's start time so that the exclusion matches the occurrence exactly.
            appendLine(out, "EXDATE;TZID=" + tzid + ":" + compactDateTime(holiday, event.StartSeconds));
        }
        appendLine(out, "SUMMARY:" + escapeText(event.Summary));
        if (!event.Description.empty()) appendLine(out, "DESCRIPTION:" + escapeText(event.Description));
        if (!event.Location.empty()) appendLine(out, "LOCATION:" + escapeText(event.Location));
        appendLine(out, "TRANSP:OPAQUE");
        appendLine(out, "END:VEVENT");
    }
    appendLine(out, "END:VCALENDAR");
    return out;
}

}  // namespace calendar
