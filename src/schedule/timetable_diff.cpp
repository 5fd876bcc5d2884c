// Comparison of two kept timetables.
#include "schedule/timetable_diff.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include "json/escape.hpp"
#include "schedule/timetable_json.hpp"

namespace schedule {
namespace {

using Key = std::tuple<std::string, Half, std::string>;  // group, half, subject

// Moves pair only lessons of the same group, half and subject; the slot, teacher and cabinet may
// differ.
Key keyOf(const Lesson& l) { return {l.At.Group, l.At.Part, l.Subject}; }

// Every field of the lesson, joined by the 0x1F unit separator so neighbouring fields cannot run
// into one another unless a field holds that character.
std::string fullKey(const Lesson& l) {
    return l.At.Group + '\x1f' + halfName(l.At.Part) + '\x1f' + std::to_string(l.At.At.Week) + '\x1f' +
           std::to_string(l.At.At.Day) + '\x1f' + std::to_string(l.At.At.Pair) + '\x1f' + l.Subject + '\x1f' + l.Teacher +
           '\x1f' + l.Cabinet;
}

// Lessons of `from` equal to one of `to` are matched one to one and dropped from both.
void dropEqual(std::vector<Lesson>& from, std::vector<Lesson>& to) {
    std::map<std::string, int> unmatched;  // lessons of `to` not matched yet
    // Counts rather than a set, so repeated equal lessons match one for one: two equal lessons in
    // from against one in to leave one in from.
    for (const Lesson& l : to) ++unmatched[fullKey(l)];
    std::map<std::string, int> matched;
    std::vector<Lesson> keptFrom, keptTo;
    for (Lesson& l : from) {
        std::string k = fullKey(l);
        auto it = unmatched.find(k);
        // Each match is recorded so that exactly that many copies are dropped from to below.
        if (it != unmatched.end() && it->second > 0) --it->second, ++matched[std::move(k)];
        else keptFrom.push_back(std::move(l));
    }
    for (Lesson& l : to) {
        auto it = matched.find(fullKey(l));
        if (it != matched.end() && it->second > 0) --it->second;
        else keptTo.push_back(std::move(l));
    }
    from = std::move(keptFrom);
    to = std::move(keptTo);
}

}  // namespace

TimetableDiff diffTimetables(const std::vector<Week>& fromWeeks, const std::vector<Week>& toWeeks) {
    std::vector<Lesson> from = lessonsOf(fromWeeks), to = lessonsOf(toWeeks);
    dropEqual(from, to);
    TimetableDiff d;
    std::map<Key, std::vector<Lesson>> left, right;
    for (Lesson& l : from) left[keyOf(l)].push_back(std::move(l));
    for (Lesson& l : to) right[keyOf(l)].push_back(std::move(l));
    for (auto& [key, gone] : left) {
        auto it = right.find(key);
        std::vector<Lesson> none;
        // With no lessons of this key in to, an empty list is used, so every lesson of the key
        // ends up removed.
        std::vector<Lesson>& came = it == right.end() ? none : it->second;
        // A lesson still at its slot (another teacher or cabinet) pairs with itself first.
        for (auto g = gone.begin(); g != gone.end();) {
            // When a pair forms, erase advances g; otherwise it is advanced by hand.
            auto c = std::find_if(came.begin(), came.end(), [&](const Lesson& x) { return x.At.At == g->At.At; });
            if (c == came.end()) {
                ++g;
                continue;
            }
            d.Moved.push_back({std::move(*g), std::move(*c)});
            came.erase(c);
            g = gone.erase(g);
        }
        // The rest pair in list order, which is lessonsOf's order; three gone and two came make
        // two moves and one removal.
        const std::size_t pairs = std::min(gone.size(), came.size());
        for (std::size_t i = 0; i < pairs; ++i) d.Moved.push_back({std::move(gone[i]), std::move(came[i])});
        for (std::size_t i = pairs; i < gone.size(); ++i) d.Removed.push_back(std::move(gone[i]));
        // Paired arrivals are erased so that only unpaired ones reach Added.
        came.erase(came.begin(), came.begin() + static_cast<std::ptrdiff_t>(pairs));
    }
    // Whatever remains in right, including keys never seen in from, is added.
    for (auto& [key, came] : right)
        for (Lesson& l : came) d.Added.push_back(std::move(l));
    auto byPlace = [](const Lesson& a, const Lesson& b) {
        // Order by week, day and pair, then group, then half in the Half enum's order A, B, ALL.
        return std::tie(a.At.At, a.At.Group, a.At.Part) < std::tie(b.At.At, b.At.Group, b.At.Part);
    };
    std::sort(d.Added.begin(), d.Added.end(), byPlace);
    std::sort(d.Removed.begin(), d.Removed.end(), byPlace);
    std::sort(d.Moved.begin(), d.Moved.end(), [&](const MovedLesson& a, const MovedLesson& b) { return byPlace(a.From, b.From); });
    return d;
}

void appendLesson(std::string& out, const Lesson& l) {
    appendAddress(out, l.At);
    // Overwrites the last character appendAddress wrote with a comma, so the lesson's fields
    // continue the same object.
    out.back() = ',';  // the address's fields, then the lesson's own
    out += "\"Subject\":";
    json::appendString(out, l.Subject);
    out += ",\"Teacher\":";
    json::appendString(out, l.Teacher);
    out += ",\"Cabinet\":";
    json::appendString(out, l.Cabinet);
    out += '}';
}

void appendDiff(std::string& out, const TimetableDiff& d) {
    out += "{\"Moved\":[";
    for (std::size_t i = 0; i < d.Moved.size(); ++i) {
        out += i ? ",{\"From\":" : "{\"From\":";
        appendLesson(out, d.Moved[i].From);
        out += ",\"To\":";
        appendLesson(out, d.Moved[i].To);
        out += '}';
    }
    auto list = [&](const char* name, const std::vector<Lesson>& lessons) {
        // Each call first closes the previous array, so Moved's array is closed by the Added call;
        // an empty diff comes out as {"Moved":[],"Added":[],"Removed":[]}.
        out += "],\"";
        out += name;
        out += "\":[";
        for (std::size_t i = 0; i < lessons.size(); ++i) {
            if (i) out += ',';
            appendLesson(out, lessons[i]);
        }
    };
    list("Added", d.Added);
    list("Removed", d.Removed);
    out += "]}";
}

}  // namespace schedule
