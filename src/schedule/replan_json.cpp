// The absences of a re-plan request, and the lessons a re-plan left out.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "json/escape.hpp"
#include "schedule/replan.hpp"
#include "schedule/timetable_diff.hpp"

namespace schedule {
namespace {

// Reads an optional or required list of integers in the range 1 to hi. A missing field and a null
// field are handled the same way. For a required list, missing, null, non-array or empty input
// fails. For an optional list, missing or null input gives an empty list. Duplicates and order are
// kept as given.
Result<std::vector<int>> numbers(const boost::json::object& o, const char* field, int hi, const char* want,
                                 bool required) {
    std::vector<int> out;
    const boost::json::value* v = o.if_contains(field);
    if (v == nullptr || v->is_null()) {
        if (required) return fail<std::vector<int>>(badField(field, v, want));
        return out;
    }
    // An empty array is accepted only when the list is optional; it then yields the empty list
    // that the caller reads as the whole day.
    if (!v->is_array() || (required && v->get_array().empty())) return fail<std::vector<int>>(badField(field, v, want));
    for (const boost::json::value& n : v->get_array()) {
        std::int64_t x = 0;
        // The first element outside 1..hi, or one that wholeNumber rejects, fails the list and
        // names that element rather than the whole array.
        if (!wholeNumber(n, 1, hi, x)) return fail<std::vector<int>>(badField(field, &n, want));
        out.push_back(static_cast<int>(x));
    }
    return out;
}

// Builds one absence from an object. Teacher, Days and Pairs are read in that order, so the first
// bad field is the one reported. A missing or null Week leaves the default -1.
Result<Absence> absenceOf(const boost::json::value& v, const NameOf& names) {
    const auto* o = v.if_object();
    if (o == nullptr) return fail<Absence>(badField("absence", &v, "an object"));
    Absence a;
    auto teacher = nameField(*o, "Teacher", names.Teacher, true);
    if (!teacher) return fail<Absence>(teacher.error());
    a.Teacher = std::move(*teacher);
    if (const boost::json::value* week = o->if_contains("Week"); week != nullptr && !week->is_null()) {
        // A non-string Week becomes an empty view, which matches none of the three words and so
        // falls through to the error.
        const std::string_view w = week->is_string() ? std::string_view(week->get_string()) : "";
        if (w == "odd") a.Week = 0;
        else if (w == "even") a.Week = 1;
        else if (w != "both") return fail<Absence>(badField("Week", week, "odd, even or both"));
    }
    auto days = numbers(*o, "Days", 6, "a list of days 1 to 6", true);
    if (!days) return fail<Absence>(days.error());
    a.Days = std::move(*days);
    auto pairs = numbers(*o, "Pairs", static_cast<int>(NUM_TABLES), "a list of pairs 1 to 11, empty for the whole day", false);
    if (!pairs) return fail<Absence>(pairs.error());
    a.Pairs = std::move(*pairs);
    return a;
}

}  // namespace

// Accepts either an object carrying "Absent" or the bare array. An object without "Absent" leaves
// list null, which fails like a non-array or an empty list.
Result<std::vector<Absence>> parseAbsences(const boost::json::value& absent, const NameOf& names) {
    const boost::json::value* list = &absent;
    if (const auto* o = absent.if_object()) list = o->if_contains("Absent");
    if (list == nullptr || !list->is_array() || list->get_array().empty())
        return fail<std::vector<Absence>>(badField("Absent", list, "a list of absences"));
    std::vector<Absence> out;
    for (const boost::json::value& v : list->get_array()) {
        auto a = absenceOf(v, names);
        // Every earlier entry has already been pushed, so out.size() + 1 is the 1-based position
        // of the failing entry.
        if (!a) return fail<std::vector<Absence>>("absence " + std::to_string(out.size() + 1) + ": " + a.error());
        out.push_back(std::move(*a));
    }
    return out;
}

// Writes a JSON array with one object per unplaced lesson. It relies on appendLesson ending each
// lesson with its closing brace, which is then replaced.
void appendUnplaced(std::string& out, const std::vector<UnplacedLesson>& unplaced) {
    out += '[';
    for (std::size_t i = 0; i < unplaced.size(); ++i) {
        if (i) out += ',';
        appendLesson(out, unplaced[i].What);
        out.pop_back();  // the lesson's closing brace: the reason joins its fields
        out += ",\"Reason\":";
        json::appendString(out, unplaced[i].Reason);
        out += '}';
    }
    out += ']';
}

}  // namespace schedule
