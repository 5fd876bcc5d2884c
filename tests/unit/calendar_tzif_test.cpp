// The TZif reader against the system's zone files, and a hand-made file whose
// changes come only from its footer rule (as in the slim files some systems ship).
#include <gtest/gtest.h>

#include <string>

#include "calendar/civil_date.hpp"
#include "calendar/system_zone.hpp"
#include "calendar/tzif.hpp"

namespace {

// Turns a valid date and a clock time into seconds since the epoch, e.g. ("1970-01-02", 1) gives
// 86400 + 3600 = 90000; the parsed date is dereferenced unchecked, so it must be valid.
std::int64_t utcOf(const char* date, int hour, int minute = 0, int second = 0) {
    return *calendar::parseIsoDate(date) * 86400 + hour * 3600 + minute * 60 + second;
}

// Offset is in seconds east of UTC; the Berlin rows bracket the spring and autumn changes, one
// second before and exactly at them, showing that both happen at 01:00 UTC.
TEST(Tzif, OffsetsOfSystemZones) {
    const struct {
        const char* zone;
        std::int64_t utc;
        int offset;
        bool dst;
        const char* abbreviation;
    } cases[] = {
        {"UTC", utcOf("2026-07-01", 12), 0, false, "UTC"},
        {"Europe/Moscow", utcOf("2026-01-15", 12), 3 * 3600, false, "MSK"},
        {"Europe/Moscow", utcOf("2026-07-15", 12), 3 * 3600, false, "MSK"},
        {"Europe/Moscow", utcOf("2013-07-15", 12), 4 * 3600, false, "MSK"},  // the years of "permanent summer"
        {"Europe/Berlin", utcOf("2026-03-29", 0, 59, 59), 3600, false, "CET"},
        {"Europe/Berlin", utcOf("2026-03-29", 1), 7200, true, "CEST"},
        {"Europe/Berlin", utcOf("2026-10-25", 0, 59, 59), 7200, true, "CEST"},
        {"Europe/Berlin", utcOf("2026-10-25", 1), 3600, false, "CET"},
        {"Europe/Berlin", utcOf("2045-07-01", 0), 7200, true, "CEST"},  // beyond the listed changes: the footer rule
    };
    for (const auto& c : cases) {
        const auto zone = calendar::loadZone(c.zone);
        ASSERT_TRUE(zone) << c.zone << ": " << zone.error();
        const auto& type = zone->typeAt(c.utc);
        EXPECT_EQ(type.Offset, c.offset) << c.zone << " at " << c.utc;
        EXPECT_EQ(type.IsDst, c.dst) << c.zone << " at " << c.utc;
        EXPECT_EQ(type.Abbreviation, c.abbreviation) << c.zone << " at " << c.utc;
    }
}

// utcOfLocal subtracts the offset in force: 08:30 minus one hour in winter, minus two in summer; a
// time inside the skipped hour uses the offset from before the change, and one inside the repeated
// hour takes its first occurrence, still at two hours.
TEST(Tzif, WallClockTimesAroundChanges) {
    const auto berlin = calendar::loadZone("Europe/Berlin");
    ASSERT_TRUE(berlin) << berlin.error();
    const struct {
        const char* what;
        std::int64_t local;
        std::int64_t utc;
    } cases[] = {
        {"winter", utcOf("2026-01-12", 8, 30), utcOf("2026-01-12", 7, 30)},
        {"summer", utcOf("2026-09-07", 8, 30), utcOf("2026-09-07", 6, 30)},
        {"skipped hour: read with the offset before", utcOf("2026-03-29", 2, 30), utcOf("2026-03-29", 1, 30)},
        {"repeated hour: the first", utcOf("2026-10-25", 2, 30), utcOf("2026-10-25", 0, 30)},
    };
    for (const auto& c : cases) EXPECT_EQ(berlin->utcOfLocal(c.local), c.utc) << c.what;
}

// A version 2 file with no transitions, one type and a footer: every change comes from the rule.
std::string footerOnlyFile(const std::string& footer) {
    // The bytes follow the TZif layout: magic, version byte, 15 reserved octets and six big-endian
    // counts, then the data; a version 2 file repeats header and data for 64-bit times, and with
    // no transitions both blocks are the same bytes.
    std::string block;
    // Writes v big-endian, most significant octet first, so 3600 becomes 00 00 0E 10.
    auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) block += static_cast<char>(v >> s & 0xFF);
    };
    auto header = [&](char version) {
        block += "TZif";
        block += version;
        block += std::string(15, '\0');
        // The counts are, in order, UT/local indicators, standard/wall indicators, leap seconds,
        // transitions, types and abbreviation octets, so only one type and four abbreviation
        // octets follow.
        for (std::uint32_t count : {0u, 0u, 0u, 0u, 1u, 4u}) be32(count);  // one type, "CET\0"
    };
    auto data = [&] {
        // The single type: 3600 seconds east, not daylight time, abbreviation starting at index 0.
        be32(3600);
        block += '\0';
        block += '\0';
        block += std::string("CET\0", 4);
    };
    header('2');
    data();
    header('2');
    data();
    // The footer, a POSIX TZ string, sits between two newlines after the second data block.
    return block + "\n" + footer + "\n";
}

TEST(Tzif, FooterRuleGivesTheChangesOfLaterYears) {
    // In this rule CET is one hour east (the sign is inverted), and CEST runs from the last Sunday
    // of March at 02:00 local to the last Sunday of October at 03:00 local; both changes fall at
    // 01:00 UTC, checked on 2030-03-31 and 2030-10-27.
    const auto zone = calendar::parseTZif(footerOnlyFile("CET-1CEST,M3.5.0,M10.5.0/3"), "Test/Footer");
    ASSERT_TRUE(zone) << zone.error();
    EXPECT_EQ(zone->typeAt(utcOf("2030-03-31", 0, 59, 59)).Offset, 3600);
    EXPECT_EQ(zone->typeAt(utcOf("2030-03-31", 1)).Offset, 7200);
    EXPECT_EQ(zone->typeAt(utcOf("2030-10-27", 1)).Offset, 3600);
    EXPECT_EQ(zone->typeAt(utcOf("2030-10-27", 1)).Abbreviation, "CET");
    EXPECT_EQ(zone->typeAt(utcOf("2030-07-01", 0)).Abbreviation, "CEST");

    // Angle brackets allow an abbreviation with a sign, -5 means five hours east, and with no
    // daylight part the offset never changes.
    const auto fixed = calendar::parseTZif(footerOnlyFile("<+05>-5"), "Test/Fixed");
    ASSERT_TRUE(fixed) << fixed.error();
    EXPECT_EQ(fixed->typeAt(utcOf("2030-07-01", 0)).Offset, 5 * 3600);
    EXPECT_EQ(fixed->typeAt(utcOf("2030-07-01", 0)).Abbreviation, "+05");
}

TEST(Tzif, RefusesWhatIsNoZone) {
    // Rejected input: no bytes, the magic alone, a wrong prefix, and a file cut after 50 octets,
    // just past the 44-octet header.
    const std::string whole = footerOnlyFile("CET-1");
    for (const std::string& bytes : {std::string(), std::string("TZif"), std::string("NotTZif") + whole,
                                     whole.substr(0, 50)}) {
        EXPECT_FALSE(calendar::parseTZif(bytes, "x")) << bytes.size();
    }
    // Names that climb out of the zone directory, are absolute or empty, have an empty or hidden
    // component or contain a newline fail both the name check and the load.
    for (const char* name : {"../etc/passwd", "Europe/../../etc/passwd", "/etc/passwd", "", "Europe//Berlin",
                             ".hidden", "Europe/Berlin\n"}) {
        EXPECT_FALSE(calendar::isZoneName(name)) << name;
        EXPECT_FALSE(calendar::loadZone(name)) << name;
    }
    EXPECT_TRUE(calendar::isZoneName("America/Argentina/Buenos_Aires"));
    EXPECT_TRUE(calendar::isZoneName("Etc/GMT+3"));
    // A well-formed name with no zone file behind it still fails to load.
    EXPECT_FALSE(calendar::loadZone("Mars/Olympus_Mons"));
}

TEST(SystemZone, TheSettingOrTheMachinesZone) {
    EXPECT_EQ(calendar::zoneOfSetting("Europe/Moscow")->Name, "Europe/Moscow");
    const auto wrong = calendar::zoneOfSetting("Europe/Atlantis");
    ASSERT_FALSE(wrong);
    // An unknown setting is an error whose text names the TIMETABLE_TIMEZONE setting.
    EXPECT_NE(wrong.error().find("TIMETABLE_TIMEZONE"), std::string::npos);
    // No zone files at all: the machine's zone falls back to UTC rather than failing.
    const auto none = calendar::zoneOfSetting("", "/nonexistent");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Name, "UTC");
    EXPECT_EQ(calendar::machineZoneName("/nonexistent", "/nonexistent"), "UTC");
}

}  // namespace
