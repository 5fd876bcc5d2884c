#pragma once
// A calendar feed (RFC 5545) of weekly-recurring lessons: one VEVENT per lesson
// of the cycle, repeating every week (every second week in a two-week cycle)
// from its first occurrence in the term until the term's last day, the term's
// holidays left out, in the wall-clock time of one zone described by a VTIMEZONE.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/term.hpp"
#include "calendar/tzif.hpp"

namespace calendar {

struct FeedEvent {
    std::string Uid;
    int Week = 0;  // 0 odd, 1 even (always 0 in a one-week cycle)
    int Day = 1;   // 1 Monday … 6 Saturday
    int StartSeconds = 0, EndSeconds = 0;  // wall-clock times of the bell schedule
    std::string Summary, Description, Location;
};

struct Feed {
    std::string Name;     // the calendar's name shown by clients
    Term term;
    int Cycle = 1;        // weeks in the cycle: 1 or 2
    std::string Stamp;    // DTSTAMP, a UTC stamp such as 20260901T083000Z
    std::vector<FeedEvent> Events;
};

// A lesson's UID: the same text for the same key parts, on any machine, and a
// different one for another term start.
std::string lessonUid(std::int64_t termStart, const std::vector<std::string_view>& keyParts);

// The day of an event's first occurrence in the term.
std::int64_t firstOccurrence(const Term& term, int week, int day);

// The days of the holidays that fall on one of the event's occurrences.
std::vector<std::int64_t> holidaysHit(const Term& term, int cycle, int week, int day);

// The VTIMEZONE of `zone` holding the offsets in force from `fromUtc` to `toUtc`.
void appendVTimezone(std::string& out, const Zone& zone, std::int64_t fromUtc, std::int64_t toUtc);

// The whole VCALENDAR text.
std::string feedText(const Feed& feed, const Zone& zone);

}  // namespace calendar
