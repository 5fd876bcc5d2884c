/*
 * Parses TZif bytes into a Zone and answers offset questions about it. parseTZif reads a header
 * and a data block through Reader, and when a second, 64-bit block follows it keeps only that one.
 * It then reads the footer's POSIX rule and extends the transition list with the rule's yearly
 * changes up to a last year. typeAt finds the type in force by binary search over the ascending
 * transitions, and utcOfLocal inverts typeAt for wall-clock times; isZoneName vets a name before
 * loadZone builds a file path from it.
 */
#include "calendar/tzif.hpp"

#include <algorithm>
#include <optional>

#include "calendar/civil_date.hpp"
#include "files/whole_file.hpp"

namespace calendar {
namespace {

// Big-endian reads over the file's bytes; `ok` turns false on a short file.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
    bool ok = true;

    // A short read sets ok to false and yields 0, so callers can check ok once after a run of
    // reads.
    std::uint64_t number(std::size_t width) {
        if (bytes.size() - at < width || at > bytes.size()) {
            ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        at += width;
        return value;
    }
    std::int64_t signedNumber(std::size_t width) {
        const std::uint64_t raw = number(width);
        // Four-byte values are sign-extended through int32, so 0xFFFFFFFF reads as -1.
        if (width == 8) return static_cast<std::int64_t>(raw);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
    }
    std::string_view take(std::size_t n) {
        if (bytes.size() - at < n) {
            ok = false;
            return {};
        }
        const auto out = bytes.substr(at, n);
        at += n;
        return out;
    }
};

struct Header {
    char version = 0;
    std::uint64_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;
};

text::Result<Header> readHeader(Reader& in) {
    if (in.take(4) != "TZif") return text::fail<Header>("not a TZif file");
    Header h;
    const auto version = in.take(1);
    h.version = version.empty() ? 0 : version[0];
    // These are the 15 reserved bytes that follow the version byte.
    in.take(15);
    h.isutcnt = in.number(4);
    h.isstdcnt = in.number(4);
    h.leapcnt = in.number(4);
    h.timecnt = in.number(4);
    h.typecnt = in.number(4);
    h.charcnt = in.number(4);
    if (!in.ok) return text::fail<Header>("TZif header cut short");
    // The counts are bounded before they size any reads or reservations. The UT and standard
    // indicator counts must each be 0 or equal to the type count.
    if (h.typecnt == 0 || h.typecnt > 256 || h.charcnt == 0 || h.timecnt > 100000 || h.leapcnt > 10000 ||
        (h.isutcnt != 0 && h.isutcnt != h.typecnt) || (h.isstdcnt != 0 && h.isstdcnt != h.typecnt)) {
        return text::fail<Header>("TZif header counts are not valid");
    }
    return h;
}

// One data block: 4-byte times in version 1, 8-byte times after the second header.
text::Result<Zone> readBlock(Reader& in, const Header& h, std::size_t timeWidth, std::string name) {
    // FirstType stays 0, so type 0 covers the times before the first transition.
    Zone zone;
    zone.Name = std::move(name);
    zone.Transitions.reserve(h.timecnt);
    for (std::uint64_t i = 0; i < h.timecnt; ++i) zone.Transitions.push_back(in.signedNumber(timeWidth));
    for (std::uint64_t i = 0; i < h.timecnt; ++i) zone.TypeAfter.push_back(in.number(1));
    struct RawType {
        std::int32_t offset;
        bool dst;
        std::size_t abbreviation;
    };
    std::vector<RawType> raw;
    for (std::uint64_t i = 0; i < h.typecnt; ++i) {
        const auto offset = static_cast<std::int32_t>(in.signedNumber(4));
        const bool dst = in.number(1) != 0;
        // Each type record is six bytes: a 4-byte offset, a DST flag and an index into the
        // abbreviation characters.
        raw.push_back({offset, dst, in.number(1)});
    }
    const std::string_view names = in.take(h.charcnt);
    // Leap second records (a time plus a 4-byte correction) and the indicator bytes are skipped
    // without being read.
    in.take(h.leapcnt * (timeWidth + 4) + h.isstdcnt + h.isutcnt);
    if (!in.ok) return text::fail<Zone>("TZif data cut short");
    for (const RawType& t : raw) {
        if (t.abbreviation >= names.size()) return text::fail<Zone>("TZif abbreviation index out of range");
        // An abbreviation runs from its index to the next NUL, or to the end of the characters
        // when no NUL follows.
        const std::string_view rest = names.substr(t.abbreviation);
        zone.Types.push_back({t.offset, t.dst, std::string(rest.substr(0, rest.find('\0')))});
    }
    // Each transition must name an existing type and come strictly after the one before it, which
    // typeAt's binary search relies on.
    for (std::size_t i = 0; i < zone.Transitions.size(); ++i) {
        if (zone.TypeAfter[i] >= zone.Types.size()) return text::fail<Zone>("TZif transition type out of range");
        if (i > 0 && zone.Transitions[i] <= zone.Transitions[i - 1]) {
            return text::fail<Zone>("TZif transitions out of order");
        }
    }
    return zone;
}

// The POSIX TZ rule of the footer ("CET-1CEST,M3.5.0,M10.5.0/3"), Mm.w.d form only.
struct PosixRule {
    ZoneType standard, daylight;
    bool hasDst = false;
    struct When {
        int month = 0, week = 0, weekday = 0;
        int seconds = 7200;
    } start, end;
};

struct PosixReader {
    std::string_view s;
    std::size_t at = 0;

    bool more() const { return at < s.size(); }
    char peek() const { return more() ? s[at] : '\0'; }

    std::optional<std::string> abbreviation() {
        // A quoted <...> abbreviation may hold digits and signs, as in <+03>. An unquoted one must
        // be at least three letters.
        if (peek() == '<') {
            const auto close = s.find('>', at);
            if (close == std::string_view::npos) return std::nullopt;
            std::string out(s.substr(at + 1, close - at - 1));
            at = close + 1;
            return out;
        }
        const std::size_t from = at;
        while (more() && ((peek() >= 'A' && peek() <= 'Z') || (peek() >= 'a' && peek() <= 'z'))) ++at;
        if (at - from < 3) return std::nullopt;
        return std::string(s.substr(from, at - from));
    }
    std::optional<int> number() {
        const std::size_t from = at;
        int value = 0;
        while (more() && peek() >= '0' && peek() <= '9' && at - from < 4) value = value * 10 + (s[at++] - '0');
        if (at == from) return std::nullopt;
        return value;
    }
    // [+-]hh[:mm[:ss]] as seconds.
    std::optional<int> clock() {
        int sign = 1;
        if (peek() == '+' || peek() == '-') sign = s[at++] == '-' ? -1 : 1;
        auto hours = number();
        if (!hours) return std::nullopt;
        int total = *hours * 3600;
        for (int unit : {60, 1}) {
            if (peek() != ':') break;
            ++at;
            auto part = number();
            if (!part) return std::nullopt;
            total += *part * unit;
        }
        return sign * total;
    }
    std::optional<PosixRule::When> when() {
        if (peek() != 'M') return std::nullopt;  // Jn and n forms are not used by current zones
        ++at;
        PosixRule::When w;
        auto month = number();
        if (!month || peek() != '.') return std::nullopt;
        ++at;
        auto week = number();
        if (!week || peek() != '.') return std::nullopt;
        ++at;
        auto weekday = number();
        // Week 5 stands for the month's last such weekday, which ruleDay resolves.
        if (!weekday || *month < 1 || *month > 12 || *week < 1 || *week > 5 || *weekday > 6) return std::nullopt;
        w.month = *month;
        w.week = *week;
        w.weekday = *weekday;
        if (peek() == '/') {
            ++at;
            auto time = clock();
            if (!time) return std::nullopt;
            w.seconds = *time;
        }
        return w;
    }
};

std::optional<PosixRule> parsePosixRule(std::string_view text) {
    PosixReader in{text};
    PosixRule rule;
    auto stdName = in.abbreviation();
    auto stdOffset = in.clock();
    if (!stdName || !stdOffset) return std::nullopt;
    // POSIX offsets count west of UTC, so the sign flips: CET-1 reads as -3600 and gives an Offset
    // of 3600.
    rule.standard = {-*stdOffset, false, *stdName};
    // A rule with no daylight part, such as <+03>-3, ends here with hasDst false.
    if (!in.more()) return rule;
    auto dstName = in.abbreviation();
    if (!dstName) return std::nullopt;
    // Without an explicit daylight offset, daylight time is one hour ahead of standard time.
    int dstOffset = rule.standard.Offset + 3600;
    if (in.peek() != ',') {
        auto given = in.clock();
        if (!given) return std::nullopt;
        dstOffset = -*given;
    }
    rule.daylight = {dstOffset, true, *dstName};
    // A daylight name without ',' dates is not accepted, and parseTZif then leaves the zone
    // unextended.
    if (in.peek() != ',') return std::nullopt;
    ++in.at;
    auto start = in.when();
    if (!start || in.peek() != ',') return std::nullopt;
    ++in.at;
    auto end = in.when();
    if (!end || in.more()) return std::nullopt;
    rule.hasDst = true;
    rule.start = *start;
    rule.end = *end;
    return rule;
}

// The day (days since the epoch) of an Mm.w.d rule in a year.
std::int64_t ruleDay(int year, const PosixRule::When& w) {
    const std::int64_t first = daysFromCivil({year, static_cast<unsigned>(w.month), 1});
    const int firstWeekday = isoWeekday(first) % 7;  // 0 = Sunday
    // Example: if March 1 is a Wednesday, M3.5.0 gives March 1 + 4 + 28 = April 2, and the loop
    // below steps back to March 26, the last Sunday.
    std::int64_t day = first + (w.weekday - firstWeekday + 7) % 7 + (w.week - 1) * 7;
    const int nextMonth = w.month == 12 ? 1 : w.month + 1;
    const std::int64_t monthEnd = daysFromCivil({w.month == 12 ? year + 1 : year, static_cast<unsigned>(nextMonth), 1});
    while (day >= monthEnd) day -= 7;
    return day;
}

// An equal type (same offset, flag and abbreviation) is reused, so the repeated years do not grow
// Types.
std::size_t typeIndex(Zone& zone, const ZoneType& type) {
    const auto found = std::find(zone.Types.begin(), zone.Types.end(), type);
    if (found != zone.Types.end()) return static_cast<std::size_t>(found - zone.Types.begin());
    zone.Types.push_back(type);
    return zone.Types.size() - 1;
}

void appendTransition(Zone& zone, std::int64_t at, std::size_t type) {
    // A change that is not after the last transition, or that does not change the type in force,
    // is dropped, which keeps Transitions strictly ascending.
    if (!zone.Transitions.empty() && at <= zone.Transitions.back()) return;
    const std::size_t current = zone.Transitions.empty() ? zone.FirstType : zone.TypeAfter.back();
    if (current == type) return;
    zone.Transitions.push_back(at);
    zone.TypeAfter.push_back(type);
}

// Adds the footer rule's changes after the last listed transition, up to lastYear.
void extendByRule(Zone& zone, const PosixRule& rule, int lastYear) {
    // The standard type is added even when it is not used; only a zone with no transitions takes
    // it as FirstType.
    const std::size_t standard = typeIndex(zone, rule.standard);
    if (!rule.hasDst) {
        if (zone.Transitions.empty()) zone.FirstType = standard;
        return;
    }
    const std::size_t daylight = typeIndex(zone, rule.daylight);
    const std::int64_t from = zone.Transitions.empty() ? 0 : zone.Transitions.back();
    // Starting at the year of the day before the last transition picks up that year's later
    // changes; the check at > from filters out the earlier ones.
    const int firstYear = civilFromDays(from / 86400 - 1).Year;
    for (int year = firstYear; year <= lastYear; ++year) {
        // Each change happens at a wall time of the offset in force before it.
        const std::int64_t on = ruleDay(year, rule.start) * 86400 + rule.start.seconds - rule.standard.Offset;
        // For CET-1CEST,M3.5.0,M10.5.0/3, both changes land at 01:00 UTC: 7200 - 3600 for the
        // start and 10800 - 7200 for the end.
        const std::int64_t off = ruleDay(year, rule.end) * 86400 + rule.end.seconds - rule.daylight.Offset;
        // When daylight time spans the new year, the end falls before the start within a calendar
        // year, so the pair is applied end first.
        const bool southern = off < on;
        for (const auto& [at, type] : southern ? std::vector<std::pair<std::int64_t, std::size_t>>{{off, standard}, {on, daylight}}
                                               : std::vector<std::pair<std::int64_t, std::size_t>>{{on, daylight}, {off, standard}}) {
            if (at > from) appendTransition(zone, at, type);
        }
    }
}

bool namePartChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' ||
           c == '-' || c == '.';
}

}  // namespace

const ZoneType& Zone::typeAt(std::int64_t utc) const {
    // upper_bound finds the first transition after utc, so a transition at exactly utc is already
    // in force.
    const auto after = std::upper_bound(Transitions.begin(), Transitions.end(), utc);
    if (after == Transitions.begin()) return Types[FirstType];
    return Types[TypeAfter[static_cast<std::size_t>(after - Transitions.begin()) - 1]];
}

std::int64_t Zone::utcOfLocal(std::int64_t local) const {
    // Try the offsets in force a day either side; the earliest reading that maps back wins.
    std::optional<std::int64_t> best;
    for (std::int64_t probe : {local - 86400, local, local + 86400}) {
        const std::int64_t utc = local - typeAt(probe).Offset;
        // In a fall-back overlap both readings map back, and the smaller UTC value, which is the
        // first occurrence, wins. On a CET/CEST spring-forward day, local 02:30 read with 3600
        // gives 01:30 UTC, which is already CEST and maps back to 03:30. Read with 7200 it gives
        // 00:30 UTC, still CET, which maps back to 01:30. Neither matches, so the fallback below
        // returns 01:30 UTC.
        if (typeAt(utc).Offset + utc == local && (!best || utc < *best)) best = utc;
    }
    if (best) return *best;
    // Skipped by a change forward: the offset before the change.
    return local - typeAt(local - 86400).Offset;
}

Zone utcZone() {
    Zone zone;
    zone.Name = "UTC";
    zone.Types.push_back({0, false, "UTC"});
    return zone;
}

text::Result<Zone> parseTZif(std::string_view bytes, std::string name, int lastYear) {
    Reader in{bytes};
    auto first = readHeader(in);
    if (!first) return text::fail<Zone>(first.error());
    // The version 1 block is always read, because the 64-bit block follows it.
    auto zone = readBlock(in, *first, 4, name);
    if (!zone) return zone;
    // A version byte of '\0' marks version 1, which has only the 32-bit block and no footer.
    if (first->version == '\0') return zone;
    // Version 2 and later: a second header and block with 64-bit times, then the footer.
    auto second = readHeader(in);
    if (!second) return text::fail<Zone>(second.error());
    zone = readBlock(in, *second, 8, std::move(name));
    if (!zone) return zone;
    // The footer rule sits between two newlines. An empty rule or one that does not parse leaves
    // the listed transitions as they are.
    if (in.take(1) == "\n") {
        const std::string_view rest = bytes.substr(in.at);
        const auto end = rest.find('\n');
        if (end != std::string_view::npos && end > 0) {
            if (const auto rule = parsePosixRule(rest.substr(0, end))) extendByRule(*zone, *rule, lastYear);
        }
    }
    return zone;
}

bool isZoneName(std::string_view name) {
    // Each slash-separated part must be non-empty and must not start with '.' or '-'. Names
    // holding "..", "//", or a leading or trailing slash are therefore rejected.
    if (name.empty() || name.size() > 255) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part[0] == '.' || part[0] == '-') return false;
        for (char c : part) {
            if (!namePartChar(c)) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

text::Result<Zone> loadZone(const std::string& name, const std::string& dir) {
    if (!isZoneName(name)) return text::fail<Zone>("\"" + name + "\" is not a time zone name");
    // The name is joined under dir only after isZoneName has accepted it.
    auto bytes = files::readWholeFile(dir + "/" + name);
    if (!bytes) return text::fail<Zone>("time zone " + name + ": " + bytes.error());
    auto zone = parseTZif(*bytes, name);
    if (!zone) return text::fail<Zone>("time zone " + name + ": " + zone.error());
    return zone;
}

}  // namespace calendar
