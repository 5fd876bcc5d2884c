#pragma once
// Time zones read from the system's TZif files (RFC 8536, /usr/share/zoneinfo):
// the UTC offsets a zone has used and the moments it changed between them. The
// calendar feeds describe their zone from this (VTIMEZONE) and place lessons in
// its wall-clock time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/result.hpp"

namespace calendar {

inline constexpr const char* ZONEINFO_DIR = "/usr/share/zoneinfo";

// One kind of local time: its offset east of UTC in seconds, whether it is
// daylight saving time, and its abbreviation (MSK, CEST).
struct ZoneType {
    std::int32_t Offset = 0;
    bool IsDst = false;
    std::string Abbreviation;
    bool operator==(const ZoneType&) const = default;
};

struct Zone {
    std::string Name;
    std::vector<ZoneType> Types;           // never empty
    std::vector<std::int64_t> Transitions;  // UTC seconds, ascending
    std::vector<std::size_t> TypeAfter;     // the type in force from each transition on
    std::size_t FirstType = 0;              // the type before the first transition

    // The type in force at a UTC moment.
    const ZoneType& typeAt(std::int64_t utc) const;
    // The UTC moment of a wall-clock time (seconds since the epoch as if local
    // time were UTC). A time skipped by a change forward is read with the offset
    // before the change; a time that occurs twice is the first occurrence.
    std::int64_t utcOfLocal(std::int64_t local) const;
};

// UTC with no changes; the fallback when no zone data can be read.
Zone utcZone();

// A zone from the bytes of a TZif file (versions 1 to 4). Times after the file's
// last transition follow its footer rule (Mm.w.d rules), expanded up to `lastYear`.
text::Result<Zone> parseTZif(std::string_view bytes, std::string name, int lastYear = 2100);

// A zone name as TZif files are named: letters, digits and "/_+-" in parts that
// do not start with "." (so no name reaches outside the zone directory).
bool isZoneName(std::string_view name);

// The zone `name` read from `dir`; the reason when the name is not a zone name,
// or the file is missing or not TZif.
text::Result<Zone> loadZone(const std::string& name, const std::string& dir = ZONEINFO_DIR);

}  // namespace calendar
