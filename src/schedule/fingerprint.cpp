/*
 * Hashes a week input into 16-digit hex texts. fingerprint covers the whole input;
 * partFingerprints gives one text per group and one per teacher, so a change can be traced to the
 * records it touches. Both first serialize fields into a Canon, then hash the text with fnv1a and
 * format the result with hex16. The order of fields and of map iteration is part of the text, so
 * reordering any step here changes every fingerprint.
 */
#include "schedule/fingerprint.hpp"

#include <cstdint>
#include <cstdio>

namespace schedule {
namespace {

// Every field goes in with its length or as a number, and a separator, so that
// no two different inputs make the same text.
class Canon {
public:
    // "ab" becomes "2;ab". The length prefix marks where the text ends, so no separator is needed
    // after it.
    void text(std::string_view s) {
        number(s.size());
        out_.append(s);
    }
    void number(std::uint64_t n) {
        out_ += std::to_string(n);
        out_ += ';';
    }
    const std::string& str() const { return out_; }

private:
    std::string out_;
};

std::uint64_t fnv1a(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    // Each byte is xored in before the multiply; unsigned arithmetic wraps the product modulo
    // 2^64.
    for (const unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex16(std::uint64_t h) {
    char hex[17];
    // The buffer holds 16 digits plus the terminating NUL; the number is zero-padded and
    // lowercase, so every result is exactly 16 characters.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace

std::string fingerprint(const WeekInput& in) {
    Canon c;
    // Each collection's size is written first, so records moving between collections, or one
    // collection growing while another shrinks, still change the text.
    c.number(in.Groups.size());
    for (const auto& [name, g] : in.Groups) {
        c.text(name);
        c.number(g.Quantity);
        c.number(g.Subjects.size());
        for (const auto& [key, s] : g.Subjects) {
            c.text(key);
            c.text(s.Name);
            c.text(s.Teacher);
            c.text(s.Teacher2);
            // IsComputer enters as 0 or 1 alongside the counts.
            for (const std::uint64_t n : {std::uint64_t{s.IsComputer}, s.SaveWeek, s.Theory, s.Practice.A, s.Practice.B,
                                          s.WeekLessons.A, s.WeekLessons.B})
                c.number(n);
        }
    }
    c.number(in.Teachers.size());
    for (const auto& [name, t] : in.Teachers) {
        c.text(name);
        c.number(t.Cabinets.size());
        for (const Cabinet& cab : t.Cabinets) {
            c.text(cab.Name);
            c.number(cab.IsComputer);
        }
    }
    // Blocked is fed per name as a single number.
    c.number(in.Blocked.size());
    for (const auto& [name, blocked] : in.Blocked) {
        c.text(name);
        c.number(blocked);
    }
    c.number(in.Loads.size());
    for (const auto& [key, load] : in.Loads) {
        c.text(key.first);
        c.text(key.second);
        c.number(load.Hours);
        c.number(load.Weeks);
    }
    c.number(in.Unavailable.size());
    for (const auto& [name, away] : in.Unavailable) {
        c.text(name);
        for (const auto& week : away.Off)
            for (const std::uint16_t mask : week) c.number(mask);
    }
    return hex16(fnv1a(c.str()));
}

PartFingerprints partFingerprints(const WeekInput& in) {
    PartFingerprints parts;
    // The group's name is left out of its own text; it is the key under which the result is
    // stored.
    for (const auto& [name, g] : in.Groups) {
        Canon c;
        c.number(g.Quantity);
        for (const auto& [key, s] : g.Subjects) {
            c.text(key);
            c.text(s.Teacher);
            c.text(s.Teacher2);
            for (const std::uint64_t n : {std::uint64_t{s.IsComputer}, s.SaveWeek, s.Theory, s.Practice.A, s.Practice.B,
                                          s.WeekLessons.A, s.WeekLessons.B})
                c.number(n);
            // A load is fed only when one exists for this group and subject key.
            if (auto load = in.Loads.find({name, key}); load != in.Loads.end()) {
                c.number(load->second.Hours);
                c.number(load->second.Weeks);
            }
        }
        parts.Groups[name] = hex16(fnv1a(c.str()));
    }
    // A part is made only for names in in.Teachers. Their blocked and unavailable entries are
    // folded in only when an entry is found.
    for (const auto& [name, t] : in.Teachers) {
        Canon c;
        for (const Cabinet& cab : t.Cabinets) {
            c.text(cab.Name);
            c.number(cab.IsComputer);
        }
        if (auto b = in.Blocked.find(name); b != in.Blocked.end()) c.number(b->second);
        if (auto away = in.Unavailable.find(name); away != in.Unavailable.end())
            for (const auto& week : away->second.Off)
                for (const std::uint16_t mask : week) c.number(mask);
        parts.Teachers[name] = hex16(fnv1a(c.str()));
    }
    return parts;
}

}  // namespace schedule
