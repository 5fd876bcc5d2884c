// iCalendar text: escaping of TEXT values and folding of content lines.
#include <gtest/gtest.h>

#include <string>

#include "calendar/civil_date.hpp"
#include "calendar/ical_text.hpp"

namespace {

// The lines of a folded text joined back (RFC 5545 3.1: CRLF followed by one space is removed).
std::string unfolded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // When the next three octets are CRLF and a space, all three are skipped (two here, one by
        // the loop's ++i); compare on a shorter tail only reports a mismatch, so the final bare
        // CRLF is copied through.
        if (text.compare(i, 3, "\r\n ") == 0) {
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Each case pairs an input with its escaped form: comma, semicolon and backslash get a backslash,
// LF and CRLF both become the two characters \n, the control character 0x07 is dropped, while tab
// and non-ASCII letters pass unchanged.
TEST(IcalText, EscapesWhatTextValuesMustEscape) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Математика", "Математика"},
        {"a,b;c", "a\\,b\\;c"},
        {"C:\\dir", "C:\\\\dir"},
        {"line\nnext", "line\\nnext"},
        {"line\r\nnext", "line\\nnext"},
        {"bell\x07gone", "bellgone"},
        {"tab\tkept", "tab\tkept"},
    };
    for (const auto& c : cases) EXPECT_EQ(calendar::escapeText(c.in), c.out) << c.in;
}

// A plain value stays bare, a colon forces double quotes around it, and a double quote inside the
// value is removed rather than escaped.
TEST(IcalText, QuotesParameterValuesWithSeparators) {
    EXPECT_EQ(calendar::paramValue("Europe/Moscow"), "Europe/Moscow");
    EXPECT_EQ(calendar::paramValue("Zone:One"), "\"Zone:One\"");
    EXPECT_EQ(calendar::paramValue("a\"b"), "ab");
}

TEST(IcalText, FoldsAt75OctetsWithoutSplittingCharacters) {
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"short", "SUMMARY:x"},
        {"exactly 75", std::string(75, 'a')},
        {"76", std::string(76, 'a')},
        {"long ascii", std::string(300, 'b')},
        // Two-octet letters at every fold point.
        {"cyrillic", "SUMMARY:" + [] { std::string s; for (int i = 0; i < 120; ++i) s += "ж"; return s; }()},
        // A three-octet sign shifted by one octet against the fold.
        {"three-octet", "X:" + [] { std::string s; for (int i = 0; i < 80; ++i) s += "–"; return s; }()},
    };
    // The cyrillic case has 8 ASCII octets and then 2-octet letters, so 8 + 2·33 = 74 and the next
    // letter would end at 76; the three-octet case gives 2 + 3·24 = 74 likewise, so in neither
    // case can a fold fall at exactly 75 octets.
    for (const auto& c : cases) {
        std::string out;
        calendar::appendLine(out, c.line);
        ASSERT_TRUE(out.ends_with("\r\n")) << c.name;
        EXPECT_EQ(unfolded(out), c.line + "\r\n") << c.name;
        std::size_t start = 0;
        // The output always ends in CRLF, so every piece, the last one included, is found with its
        // terminator.
        while (start < out.size()) {
            const auto end = out.find("\r\n", start);
            ASSERT_NE(end, std::string::npos) << c.name;
            const std::string piece = out.substr(start, end - start);
            EXPECT_LE(piece.size(), 75u) << c.name;
            // A piece never starts inside a UTF-8 sequence (after its leading space).
            const std::size_t first = start == 0 ? 0 : 1;
            if (piece.size() > first) {
                // Masking with 0xC0 gives 0x80 only for a UTF-8 continuation byte (10xxxxxx),
                // which must never begin a line.
                EXPECT_NE(static_cast<unsigned char>(piece[first]) & 0xC0, 0x80) << c.name;
            }
            start = end + 2;
        }
    }
    // The 75-octet line is checked once more on its own: it must come out as one line with no fold
    // at all.
    std::string out;
    calendar::appendLine(out, std::string(75, 'a'));
    EXPECT_EQ(out.find("\r\n "), std::string::npos) << "75 octets fit on one line";
}

TEST(CivilDate, ReadsDatesAndTimesStrictly) {
    // parseIsoDate counts days from 1970-01-01, so the epoch itself is 0; isoWeekday uses ISO
    // numbering, where 2026-09-07, a Monday, is 1.
    EXPECT_EQ(calendar::parseIsoDate("1970-01-01"), 0);
    EXPECT_EQ(calendar::isoDate(*calendar::parseIsoDate("2028-02-29")), "2028-02-29");
    EXPECT_EQ(calendar::isoWeekday(*calendar::parseIsoDate("2026-09-07")), 1);
    // Rejected: February 29 in a non-leap year, month 13, a one-digit month, a leading or trailing
    // character and the empty string.
    for (const char* bad : {"2026-02-29", "2026-13-01", "2026-9-07", " 2026-09-07", "2026-09-07x", ""}) {
        EXPECT_FALSE(calendar::parseIsoDate(bad)) << bad;
    }
    // The hour may have one digit but minutes and seconds need two; the result is seconds since
    // midnight, e.g. 8:30 gives 30600.
    EXPECT_EQ(calendar::parseClockTime("8:30"), 8 * 3600 + 30 * 60);
    EXPECT_EQ(calendar::parseClockTime("08:30:15"), 8 * 3600 + 30 * 60 + 15);
    for (const char* bad : {"24:00", "8:5", "830", "08:60", "", ":30", "08:30:"}) {
        EXPECT_FALSE(calendar::parseClockTime(bad)) << bad;
    }
    // A negative time rounds toward the earlier day, so one second before the epoch prints as the
    // last second of 1969.
    EXPECT_EQ(calendar::utcStamp(-1), "19691231T235959Z");
}

}  // namespace
