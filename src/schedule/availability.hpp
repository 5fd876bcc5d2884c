#pragma once
// When a teacher cannot teach: per week of the two-week cycle (0 odd, 1 even)
// and per working day (1 Monday to 6 Saturday), a mask of the slots they are
// away (bit s = slot s = pair s+1). The complete mode never places a teacher in
// such a slot; the report names those slots as a reason.
//
// The HTTP form, read and written here:
//   {"Unavailable":[{"Week":"odd|even|both","Day":1..6,"Pairs":[1..11]}]}
// an empty Pairs list is the whole day. The parser's error names the field and
// the value it refuses ("bad Day 7: want 1 to 6").
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "schedule/model.hpp"
#include "schedule/result.hpp"

namespace schedule {

inline constexpr std::uint16_t WHOLE_DAY = (1u << NUM_TABLES) - 1;

struct Availability {
    std::array<std::array<std::uint16_t, 7>, 2> Off{};  // [parity][day] -> slots away

    bool away(int parity, int day, std::size_t slot) const {
        return parity >= 0 && parity < 2 && day >= 0 && day < 7 && slot < NUM_TABLES &&
               (Off[static_cast<std::size_t>(parity)][static_cast<std::size_t>(day)] >> slot & 1u) != 0;
    }
    bool empty() const {
        for (const auto& week : Off)
            for (std::uint16_t m : week)
                if (m != 0) return false;
        return true;
    }
    bool operator==(const Availability&) const = default;
};

Result<Availability> parseAvailability(std::string_view body);

// The canonical form: days in order, one "both" entry where the weeks agree,
// otherwise one "odd" and one "even" entry; pairs ascending, [] for a whole day.
std::string availabilityJSON(const Availability& a);

}  // namespace schedule
