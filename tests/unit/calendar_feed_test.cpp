// The feed text: recurrence, UNTIL, holidays, the zone description, and the
// UIDs that keep a lesson recognisable across fetches, versions and terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/published.hpp"
#include "calendar/civil_date.hpp"
#include "calendar/feed.hpp"

namespace {

// Dereferences the parsed date without a check, so only valid literal dates may be passed.
std::int64_t day(const char* iso) { return *calendar::parseIsoDate(iso); }

// The lines of a feed, unfolded.
std::vector<std::string> linesOf(const std::string& text) {
    // A line that starts with a space continues the line before it, and the space is dropped. Text
    // after the last CRLF is ignored, and a continuation before any line is kept as a line of its
    // own.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) break;
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line[0] == ' ' && !lines.empty()) {
            lines.back() += line.substr(1);
        } else {
            lines.push_back(line);
        }
        start = end + 2;
    }
    return lines;
}

// The lines of the n-th VEVENT.
std::vector<std::string> eventLines(const std::vector<std::string>& lines, int n) {
    // seen starts at -1, so the first BEGIN:VEVENT makes it 0. The END:VEVENT line is added before
    // inside is cleared, and an n past the last event gives an empty list.
    std::vector<std::string> out;
    int seen = -1;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line == "BEGIN:VEVENT") inside = ++seen == n;
        if (inside) out.push_back(line);
        if (line == "END:VEVENT") inside = false;
    }
    return out;
}

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A ten-week term in Berlin from 7 September 2026 (CEST) across the change to CET
// on 25 October, with one holiday in the term, on an even Wednesday, and one after it.
calendar::Feed berlinTerm(int cycle) {
    calendar::Feed feed;
    feed.Name = "Расписание ИС-21";
    // The start day, 10 weeks, then the holidays. 16 September is the Wednesday of the second
    // week; 1 January falls after the term, which ends 15 November.
    feed.term = {day("2026-09-07"), 10, {day("2026-09-16"), day("2027-01-01")}};
    feed.Cycle = cycle;
    feed.Stamp = "20260901T083000Z";
    // The fields, as used here: an id, week 0 (odd) or 1 (even), a weekday with 1 for Monday,
    // start and end in seconds since midnight, summary, description and location. 8*3600 + 30*60 =
    // 30600 s is 08:30. The second event has a comma and a semicolon in its summary and an empty
    // location.
    feed.Events = {
        {"odd-monday", 0, 1, 8 * 3600 + 30 * 60, 10 * 3600, "Математика", "Преподаватель: Петров С.А.", "203"},
        {"even-wednesday", 1, 3, 10 * 3600 + 10 * 60, 11 * 3600 + 40 * 60, "Физика, часть 1; лекция",
         "Преподаватель: Иванова А.Б.", ""},
    };
    return feed;
}

TEST(CalendarFeed, TwoWeekCycleRecurrenceUntilAndHolidays) {
    const auto zone = calendar::loadZone("Europe/Berlin");
    ASSERT_TRUE(zone) << zone.error();
    const std::string text = calendar::feedText(berlinTerm(2), *zone);
    const auto lines = linesOf(text);
    ASSERT_EQ(lines.front(), "BEGIN:VCALENDAR");
    ASSERT_EQ(lines.back(), "END:VCALENDAR");
    // CRLF only, never a bare line feed.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
        }
    }

    const auto odd = eventLines(lines, 0);
    // Start and end are local wall times labelled with the zone, not UTC.
    EXPECT_TRUE(holds(odd, "DTSTART;TZID=Europe/Berlin:20260907T083000"));
    EXPECT_TRUE(holds(odd, "DTEND;TZID=Europe/Berlin:20260907T100000"));
    // The last day is Sunday 15 November; its end in CET is 22:59:59 UTC.
    EXPECT_TRUE(holds(odd, "RRULE:FREQ=WEEKLY;INTERVAL=2;UNTIL=20261115T225959Z"));
    EXPECT_TRUE(holds(odd, "SUMMARY:Математика"));
    EXPECT_TRUE(holds(odd, "LOCATION:203"));
    // The only holiday in the term is on a Wednesday, so the Monday lesson has no EXDATE.
    EXPECT_TRUE(std::none_of(odd.begin(), odd.end(), [](const std::string& l) { return l.starts_with("EXDATE"); }));

    // The even week's first occurrence is in the term's second week; the holiday hits it.
    const auto even = eventLines(lines, 1);
    // 7 September plus 9 days is Wednesday 16 September, the first even week. That day is a
    // holiday, so the same start time is also its EXDATE.
    EXPECT_TRUE(holds(even, "DTSTART;TZID=Europe/Berlin:20260916T101000"));
    EXPECT_TRUE(holds(even, "EXDATE;TZID=Europe/Berlin:20260916T101000"));
    // Commas and semicolons in text values are escaped with a backslash.
    EXPECT_TRUE(holds(even, "SUMMARY:Физика\\, часть 1\\; лекция"));
    // An empty location leaves the LOCATION line out entirely.
    EXPECT_FALSE(std::any_of(even.begin(), even.end(), [](const std::string& l) { return l.starts_with("LOCATION"); }));
    EXPECT_TRUE(eventLines(lines, 2).empty());
}

TEST(CalendarFeed, HolidaysHitOnlyTheOccurrencesOfTheirWeekParity) {
    // A 6-week term from 7 September ends on 18 October, so 19 October is outside it, and 6
    // September comes before the start.
    const calendar::Term term{day("2026-09-07"), 6,
                              {day("2026-09-07"), day("2026-09-14"), day("2026-09-21"), day("2026-10-19"),
                               day("2026-09-06"), day("2026-09-08")}};
    // With cycle 2, week 0 covers term weeks 1, 3 and 5, which gives the Mondays 7 and 21
    // September; week 1 gives 14 September. Tuesday 8 September falls in week 0, so even Tuesdays
    // hit no holiday.
    const struct {
        int cycle, week, day;
        std::vector<std::int64_t> hit;
    } cases[] = {
        {1, 0, 1, {day("2026-09-07"), day("2026-09-14"), day("2026-09-21")}},  // every Monday; 19 Oct is after the term
        {2, 0, 1, {day("2026-09-07"), day("2026-09-21")}},                     // odd Mondays
        {2, 1, 1, {day("2026-09-14")}},                                        // even Mondays
        {2, 0, 2, {day("2026-09-08")}},
        {2, 1, 2, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendar::holidaysHit(term, c.cycle, c.week, c.day), c.hit) << c.cycle << "/" << c.week << "/" << c.day;
    }
}

TEST(CalendarFeed, OneWeekCycleAndEventsThatCannotHappen) {
    auto feed = berlinTerm(1);
    // A one-week term ends on Sunday 13 September, so in UTC the UNTIL is 23:59:59 that day, and a
    // one-week cycle writes no INTERVAL.
    feed.term.Weeks = 1;
    // Moves the second event into week 0 so that it can happen in a one-week cycle.
    feed.Events[1].Week = 0;
    // Starts and ends at 09:00, so it lasts no time and is expected to be left out.
    feed.Events.push_back({"no-time", 0, 2, 9 * 3600, 9 * 3600, "Пусто", "", ""});
    const auto lines = linesOf(calendar::feedText(feed, calendar::utcZone()));
    const auto first = eventLines(lines, 0);
    EXPECT_TRUE(holds(first, "RRULE:FREQ=WEEKLY;UNTIL=20260913T235959Z"));
    EXPECT_EQ(eventLines(lines, 1).size() > 0, true);
    EXPECT_TRUE(eventLines(lines, 2).empty()) << "an event that ends when it starts is left out";

    // An even-week lesson of a one-week term never happens: no event for it.
    auto shortTerm = berlinTerm(2);
    shortTerm.term.Weeks = 1;
    const auto shortLines = linesOf(calendar::feedText(shortTerm, calendar::utcZone()));
    EXPECT_FALSE(eventLines(shortLines, 0).empty());
    EXPECT_TRUE(eventLines(shortLines, 1).empty());
}

// UTC gets a single fixed STANDARD from 1970. Moscow's last change lies in 2014, so it gets one
// STANDARD from then. Berlin gets the two 2026 changes around the term: CEST from 29 March and CET
// from 25 October.
TEST(CalendarFeed, ZoneObservancesCoverTheTerm) {
    const struct {
        const char* zone;
        std::vector<std::string> expected;  // the VTIMEZONE's lines from TZID on
    } cases[] = {
        {"UTC",
         {"TZID:UTC", "BEGIN:STANDARD", "DTSTART:19700101T000000", "TZOFFSETFROM:+0000", "TZOFFSETTO:+0000",
          "TZNAME:UTC", "END:STANDARD", "END:VTIMEZONE"}},
        {"Europe/Moscow",
         {"TZID:Europe/Moscow", "BEGIN:STANDARD", "DTSTART:20141026T020000", "TZOFFSETFROM:+0400",
          "TZOFFSETTO:+0300", "TZNAME:MSK", "END:STANDARD", "END:VTIMEZONE"}},
        {"Europe/Berlin",
         {"TZID:Europe/Berlin", "BEGIN:DAYLIGHT", "DTSTART:20260329T020000", "TZOFFSETFROM:+0100",
          "TZOFFSETTO:+0200", "TZNAME:CEST", "END:DAYLIGHT", "BEGIN:STANDARD", "DTSTART:20261025T030000",
          "TZOFFSETFROM:+0200", "TZOFFSETTO:+0100", "TZNAME:CET", "END:STANDARD", "END:VTIMEZONE"}},
    };
    for (const auto& c : cases) {
        const auto zone = calendar::loadZone(c.zone);
        ASSERT_TRUE(zone) << zone.error();
        // The zone changes but the term stays Berlin's, so the expected transitions are chosen by
        // the term's dates.
        const auto lines = linesOf(calendar::feedText(berlinTerm(2), *zone));
        const auto begin = std::find(lines.begin(), lines.end(), "BEGIN:VTIMEZONE");
        ASSERT_NE(begin, lines.end()) << c.zone;
        // std::min keeps the slice inside the lines, so a short VTIMEZONE fails the comparison
        // instead of reading past the end.
        const std::vector<std::string> got(begin + 1, begin + 1 + std::min<std::ptrdiff_t>(
                                                                  c.expected.size(), lines.end() - begin - 1));
        EXPECT_EQ(got, c.expected) << c.zone;
    }
}

// The slot is {week, day, pair}; teacher and room are the same for every lesson.
schedule::Lesson lesson(const char* group, schedule::Half half, int week, int d, int pair, const char* subject) {
    return {{group, half, {week, d, pair}}, subject, "Петров С.А.", "203"};
}

TEST(LessonUids, StableForTheSameLessonAndDistinctOtherwise) {
    using schedule::Half;
    const std::int64_t term = day("2026-09-07");
    const std::vector<schedule::Lesson> before = {
        lesson("ИС-21", Half::ALL, 0, 1, 1, "Математика"),
        lesson("ИС-21", Half::ALL, 0, 3, 2, "Математика"),
        lesson("ИС-21", Half::A, 0, 1, 3, "Информатика"),
        lesson("ИС-21", Half::B, 0, 1, 3, "Информатика"),
        lesson("ИС-21", Half::ALL, 1, 1, 1, "Математика"),
        lesson("ИС-22", Half::ALL, 0, 1, 1, "Математика"),
    };
    // The six lessons differ in exactly one of group, half, week, day, pair or subject, and each
    // is expected to get its own UID.
    const auto uids = api::lessonUids(before, term);
    auto sorted = uids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "every lesson its own UID";
    EXPECT_EQ(api::lessonUids(before, term), uids) << "the same on every fetch";

    // A new version: Monday's first pair moved to Tuesday's fourth, another subject added,
    // the list in another order. The moved lesson keeps its UID, so does every other.
    std::vector<schedule::Lesson> after = before;
    // Moves the first lesson to week 0, Tuesday, pair 4.
    after[0].At.At = {0, 2, 4};
    after.push_back(lesson("ИС-21", Half::ALL, 0, 1, 1, "Физика"));
    // Reverses every element but the newly added one, so the moved lesson lands at index 5 and the
    // new one stays last.
    std::reverse(after.begin(), after.end() - 1);
    const auto moved = api::lessonUids(after, term);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Lesson 0 can no longer be found by its old value, so it is taken from index 5, where the
        // reversal put it. Every other lesson is found by equality, and each must keep the UID it
        // had before.
        const auto at = std::find(after.begin(), after.end(), i == 0 ? after[before.size() - 1] : before[i]);
        ASSERT_NE(at, after.end());
        EXPECT_EQ(moved[static_cast<std::size_t>(at - after.begin())], uids[i]) << "lesson " << i;
    }

    // Another term: every UID differs.
    const auto next = api::lessonUids(before, day("2027-02-08"));
    for (std::size_t i = 0; i < uids.size(); ++i) EXPECT_NE(next[i], uids[i]);
}

}  // namespace
