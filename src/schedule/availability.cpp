#include "schedule/availability.hpp"

#include <cstdio>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

namespace schedule {
namespace {

// "bad FIELD VALUE: want …" with the value as the body gave it (numbers plainly: 1.5, not 1.5E0).
std::string bad(const char* field, const boost::json::value* v, const char* want) {
    std::string s = std::string("bad ") + field;
    if (v != nullptr && v->is_double()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", v->get_double());
        s += std::string(" ") + buf;
    } else if (v != nullptr) {
        s += " " + boost::json::serialize(*v);
    }
    return s + ": want " + want;
}

// A whole number in [lo, hi]; a float with no fraction counts (4.0 is 4), as
// scripts in the browser may write it.
bool whole(const boost::json::value& v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (v.is_int64()) out = v.get_int64();
    else if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(hi)) out = static_cast<std::int64_t>(v.get_uint64());
    else if (v.is_double() && v.get_double() >= static_cast<double>(lo) && v.get_double() <= static_cast<double>(hi) &&
             v.get_double() == static_cast<double>(static_cast<std::int64_t>(v.get_double())))
        out = static_cast<std::int64_t>(v.get_double());
    else return false;
    return out >= lo && out <= hi;
}

}  // namespace

Result<Availability> parseAvailability(std::string_view body) {
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(body, ec);
    if (ec || !doc.is_object()) return fail<Availability>("bad availability: want {\"Unavailable\":[…]}");
    const auto* list = doc.get_object().if_contains("Unavailable");
    if (list == nullptr || !list->is_array()) return fail<Availability>(bad("Unavailable", list, "a list"));
    Availability out;
    for (const boost::json::value& entry : list->get_array()) {
        if (!entry.is_object()) return fail<Availability>(bad("Unavailable entry", &entry, "an object"));
        const auto& e = entry.get_object();
        const auto* week = e.if_contains("Week");
        int from = 0, to = 1;
        if (week == nullptr || !week->is_string()) return fail<Availability>(bad("Week", week, "odd, even or both"));
        const std::string_view w = week->get_string();
        if (w == "odd") to = 0;
        else if (w == "even") from = 1;
        else if (w != "both") return fail<Availability>(bad("Week", week, "odd, even or both"));
        const auto* day = e.if_contains("Day");
        std::int64_t d = 0;
        if (day == nullptr || !whole(*day, 1, 6, d)) return fail<Availability>(bad("Day", day, "1 to 6"));
        const auto* pairs = e.if_contains("Pairs");
        if (pairs == nullptr || !pairs->is_array())
            return fail<Availability>(bad("Pairs", pairs, "a list of pairs 1 to 11, empty for the whole day"));
        std::uint16_t mask = 0;
        for (const boost::json::value& p : pairs->get_array()) {
            std::int64_t n = 0;
            if (!whole(p, 1, static_cast<std::int64_t>(NUM_TABLES), n)) return fail<Availability>(bad("Pair", &p, "1 to 11"));
            mask = static_cast<std::uint16_t>(mask | 1u << (n - 1));
        }
        if (mask == 0) mask = WHOLE_DAY;
        for (int parity = from; parity <= to; ++parity)
            out.Off[static_cast<std::size_t>(parity)][static_cast<std::size_t>(d)] |= mask;
    }
    return out;
}

std::string availabilityJSON(const Availability& a) {
    std::string out = "{\"Unavailable\":[";
    bool first = true;
    auto entry = [&](const char* week, int day, std::uint16_t mask) {
        if (mask == 0) return;
        out += first ? "" : ",";
        first = false;
        out += std::string("{\"Week\":\"") + week + "\",\"Day\":" + std::to_string(day) + ",\"Pairs\":[";
        if (mask != WHOLE_DAY) {
            bool firstPair = true;
            for (std::size_t s = 0; s < NUM_TABLES; ++s)
                if (mask >> s & 1u) out += (firstPair ? "" : ",") + std::to_string(s + 1), firstPair = false;
        }
        out += "]}";
    };
    for (int d = 1; d <= 6; ++d) {
        const std::uint16_t odd = a.Off[0][static_cast<std::size_t>(d)], even = a.Off[1][static_cast<std::size_t>(d)];
        if (odd == even) {
            entry("both", d, odd);
        } else {
            entry("odd", d, odd);
            entry("even", d, even);
        }
    }
    return out + "]}";
}

}  // namespace schedule
