/*
 * Converts a teacher's times away between the HTTP JSON form and the Availability bit masks.
 * parseAvailability checks each Unavailable entry's Week, Day and Pairs in that order and stops at
 * the first bad field. It then ORs the entry's slot mask into every week the entry names.
 * availabilityJSON writes the masks back in one fixed order, day by day.
 */
#include "schedule/availability.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include "schedule/request_fields.hpp"

namespace schedule {

Result<Availability> parseAvailability(std::string_view body) {
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(body, ec);
    if (ec || !doc.is_object()) return fail<Availability>("bad availability: want {\"Unavailable\":[…]}");
    const auto* list = doc.get_object().if_contains("Unavailable");
    if (list == nullptr || !list->is_array()) return fail<Availability>(badField("Unavailable", list, "a list"));
    Availability out;
    for (const boost::json::value& entry : list->get_array()) {
        if (!entry.is_object()) return fail<Availability>(badField("Unavailable entry", &entry, "an object"));
        const auto& e = entry.get_object();
        const auto* week = e.if_contains("Week");
        // The parities the entry covers, from to to inclusive: both keeps 0 to 1, odd narrows to 0
        // only, and even to 1 only.
        int from = 0, to = 1;
        if (week == nullptr || !week->is_string()) return fail<Availability>(badField("Week", week, "odd, even or both"));
        const std::string_view w = week->get_string();
        if (w == "odd") to = 0;
        else if (w == "even") from = 1;
        else if (w != "both") return fail<Availability>(badField("Week", week, "odd, even or both"));
        const auto* day = e.if_contains("Day");
        std::int64_t d = 0;
        if (day == nullptr || !wholeNumber(*day, 1, 6, d)) return fail<Availability>(badField("Day", day, "1 to 6"));
        const auto* pairs = e.if_contains("Pairs");
        if (pairs == nullptr || !pairs->is_array())
            return fail<Availability>(badField("Pairs", pairs, "a list of pairs 1 to 11, empty for the whole day"));
        std::uint16_t mask = 0;
        for (const boost::json::value& p : pairs->get_array()) {
            std::int64_t n = 0;
            if (!wholeNumber(p, 1, static_cast<std::int64_t>(NUM_TABLES), n)) return fail<Availability>(badField("Pair", &p, "1 to 11"));
            // Pair n is bit n-1, so Pairs [1,3] give 0b101, that is 5.
            mask = static_cast<std::uint16_t>(mask | 1u << (n - 1));
        }
        // An empty list means the whole day; a list naming every pair yields the same mask, so the
        // writer gives it back as [].
        if (mask == 0) mask = WHOLE_DAY;
        // OR, not assignment, so repeated entries for one day and week add up.
        for (int parity = from; parity <= to; ++parity)
            out.Off[static_cast<std::size_t>(parity)][static_cast<std::size_t>(d)] |= mask;
    }
    return out;
}

std::string availabilityJSON(const Availability& a) {
    std::string out = "{\"Unavailable\":[";
    bool first = true;
    auto entry = [&](const char* week, int day, std::uint16_t mask) {
        // Days with nothing away are left out, so an empty Availability writes {"Unavailable":[]}.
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
        // Equal masks give one both entry, e.g. mask 5 in both weeks on day 2 writes
        // {"Week":"both","Day":2,"Pairs":[1,3]}; otherwise each nonzero week gets its own entry.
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
