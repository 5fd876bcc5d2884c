// Lesson addresses to JSON and back.
#include "schedule/timetable_json.hpp"

#include <boost/json.hpp>

#include "json/escape.hpp"
#include "schedule/decode.hpp"

namespace schedule {

// Fields go out in a fixed order; only the group is escaped, while the half and week are written
// as halfName and weekName give them and day and pair as bare numbers.
void appendAddress(std::string& out, const LessonAddress& at) {
    out += "{\"Group\":";
    ::json::appendString(out, at.Group);
    out += ",\"Half\":\"";
    out += halfName(at.Part);
    out += "\",\"Week\":\"";
    out += weekName(at.At.Week);
    out += "\",\"Day\":" + std::to_string(at.At.Day) + ",\"Pair\":" + std::to_string(at.At.Pair) + "}";
}

std::string addressesJSON(const std::vector<LessonAddress>& list) {
    std::string out = "[";
    for (const LessonAddress& at : list) {
        // out holds just "[" until the first address is added, so commas go only between
        // addresses.
        if (out.size() > 1) out += ',';
        appendAddress(out, at);
    }
    out += ']';
    return out;
}

// The first bad entry fails the whole list; no partial list is returned.
Result<std::vector<LessonAddress>> addressesFromJSON(std::string_view text) {
    auto doc = decode::parse(text);
    if (!doc) return fail<std::vector<LessonAddress>>(doc.error());
    if (!doc->is_array()) return fail<std::vector<LessonAddress>>("the addresses are not a list");
    std::vector<LessonAddress> out;
    for (const auto& v : doc->as_array()) {
        const auto* o = v.if_object();
        const auto* group = o ? o->if_contains("Group") : nullptr;
        const auto* half = o ? o->if_contains("Half") : nullptr;
        const auto* week = o ? o->if_contains("Week") : nullptr;
        const auto* day = o ? o->if_contains("Day") : nullptr;
        const auto* pair = o ? o->if_contains("Pair") : nullptr;
        // Day and pair must be JSON integers held as int64, so 3.0 or "3" fails; their range is
        // not checked here.
        if (!group || !group->is_string() || !half || !half->is_string() || !week || !week->is_string() || !day ||
            !day->is_int64() || !pair || !pair->is_int64())
            return fail<std::vector<LessonAddress>>("an address lacks a field");
        // Either the half or the week text failing to parse rejects the list.
        const auto h = parseHalf(half->as_string());
        const auto w = parseWeekName(week->as_string());
        if (!h || !w) return fail<std::vector<LessonAddress>>("an address has a bad half or week");
        out.push_back({std::string(group->as_string()), *h,
                       Slot{*w, static_cast<int>(day->as_int64()), static_cast<int>(pair->as_int64())}});
    }
    return out;
}

}  // namespace schedule
