// Hand edits from their JSON form, and conflicts to it.
#include "schedule/edit_json.hpp"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "json/escape.hpp"
#include "schedule/timetable_json.hpp"

namespace schedule {
namespace {

// Week is optional: `otherwise` when missing.
Result<int> weekField(const boost::json::object& o, int otherwise) {
    const boost::json::value* v = o.if_contains("Week");
    if (v == nullptr || v->is_null()) return otherwise;
    // Only a text is tried. A number, object or other kind leaves w empty and fails below with the
    // same message as an unknown week name.
    std::optional<int> w;
    if (v->is_string()) w = parseWeekName(v->get_string());
    if (!w) return fail<int>(badField("Week", v, "odd or even"));
    return *w;
}

// Week, Day and Pair are checked in that order and the first failure is returned, so one message
// names exactly one field.
Result<Slot> slotOf(const boost::json::object& o, int defaultWeek) {
    auto week = weekField(o, defaultWeek);
    if (!week) return fail<Slot>(week.error());
    auto day = rangeField(o, "Day", 1, 6, "1 to 6");
    if (!day) return fail<Slot>(day.error());
    auto pair = rangeField(o, "Pair", 1, static_cast<int>(NUM_TABLES), "1 to 11");
    if (!pair) return fail<Slot>(pair.error());
    return Slot{*week, *day, *pair};
}

// A missing or non-text Op leaves the name empty. That matches no kind, and badField then gets a
// null pointer for a missing Op.
Result<Edit> editOf(const boost::json::value& v, const NameOf& names) {
    const auto* o = v.if_object();
    if (o == nullptr) return fail<Edit>(badField("edit", &v, "an object"));
    Edit e;
    const boost::json::value* op = o->if_contains("Op");
    const std::string_view name = op != nullptr && op->is_string() ? std::string_view(op->get_string()) : "";
    if (name == "move") e.Kind = Edit::Op::Move;
    else if (name == "set") e.Kind = Edit::Op::Set;
    else if (name == "clear") e.Kind = Edit::Op::Clear;
    else if (name == "pin") e.Kind = Edit::Op::Pin;
    else if (name == "unpin") e.Kind = Edit::Op::Unpin;
    else return fail<Edit>(badField("Op", op, "move, set, clear, pin or unpin"));
    auto group = nameField(*o, "Group", names.Group, true);
    if (!group) return fail<Edit>(group.error());
    e.At.Group = std::move(*group);
    // Part is overwritten only when Half is present and not null; otherwise it keeps the default
    // it has in Edit.
    if (const boost::json::value* half = o->if_contains("Half"); half != nullptr && !half->is_null()) {
        std::optional<Half> h;
        if (half->is_string()) h = parseHalf(half->get_string());
        if (!h) return fail<Edit>(badField("Half", half, "A, B or ALL"));
        e.At.Part = *h;
    }
    // The lesson's slot uses week 0 when Week is absent. A move's target then falls back to
    // whatever week this produced, so a move without To.Week stays in the lesson's week.
    auto at = slotOf(*o, 0);
    if (!at) return fail<Edit>(at.error());
    e.At.At = *at;
    // To is read only for a move and is required there; other ops ignore it even when it is given.
    if (e.Kind == Edit::Op::Move) {
        const boost::json::value* to = o->if_contains("To");
        if (to == nullptr || !to->is_object()) return fail<Edit>(badField("To", to, "{\"Week\",\"Day\",\"Pair\"}"));
        auto slot = slotOf(to->get_object(), e.At.At.Week);
        // The prefix tells the caller that the bad Week, Day or Pair belongs to the target slot,
        // not the lesson's own slot.
        if (!slot) return fail<Edit>("To: " + slot.error());
        e.To = *slot;
    }
    // Subject, Teacher and Cabinet are read only for set; other ops ignore them.
    if (e.Kind == Edit::Op::Set) {
        auto subject = nameField(*o, "Subject", names.Subject, false);
        if (!subject) return fail<Edit>(subject.error());
        auto teacher = nameField(*o, "Teacher", names.Teacher, false);
        if (!teacher) return fail<Edit>(teacher.error());
        auto cabinet = nameField(*o, "Cabinet", names.Cabinet, false);
        if (!cabinet) return fail<Edit>(cabinet.error());
        // A set whose three names all come back empty would change nothing, so it is rejected.
        if (subject->empty() && teacher->empty() && cabinet->empty())
            return fail<Edit>("set names no Subject, Teacher or Cabinet to change");
        e.Subject = std::move(*subject), e.Teacher = std::move(*teacher), e.Cabinet = std::move(*cabinet);
    }
    return e;
}

}  // namespace

// The input is either an object holding Edits or a bare array. An object without Edits gives a
// null pointer, and that fails the same way as a non-list or an empty list.
Result<std::vector<Edit>> parseEdits(const boost::json::value& edits, const NameOf& names) {
    const boost::json::value* list = &edits;
    if (const auto* o = edits.if_object()) list = o->if_contains("Edits");
    if (list == nullptr || !list->is_array() || list->get_array().empty())
        return fail<std::vector<Edit>>(badField("Edits", list, "a list of edits"));
    std::vector<Edit> out;
    for (const boost::json::value& v : list->get_array()) {
        auto e = editOf(v, names);
        // Reading stops at the first bad edit. Since every earlier edit was pushed, out.size() + 1
        // is that edit's position counted from 1.
        if (!e) return fail<std::vector<Edit>>("edit " + std::to_string(out.size() + 1) + ": " + e.error());
        out.push_back(std::move(*e));
    }
    return out;
}

// Writes the week by name and the day and pair as numbers, for example
// {"Week":"odd","Day":3,"Pair":2}.
void appendSlot(std::string& out, const Slot& s) {
    out += "{\"Week\":\"";
    out += weekName(s.Week);
    out += "\",\"Day\":" + std::to_string(s.Day) + ",\"Pair\":" + std::to_string(s.Pair) + "}";
}

void appendConflicts(std::string& out, const std::vector<Conflict>& conflicts) {
    out += '[';
    for (std::size_t i = 0; i < conflicts.size(); ++i) {
        const Conflict& c = conflicts[i];
        // A comma goes before every item but the first; an empty list comes out as [].
        out += i ? ",{\"Kind\":" : "{\"Kind\":";
        // Kind and Text go through json::appendString so that any quotes or control characters in
        // them are escaped.
        json::appendString(out, c.Kind);
        out += ",\"Text\":";
        json::appendString(out, c.Text);
        out += ",\"Free\":";
        // Free is written as null when the conflict offers no free slot.
        if (c.Free) appendSlot(out, *c.Free);
        else out += "null";
        out += ",\"Edit\":" + std::to_string(c.Edit) + ",\"At\":";
        appendAddress(out, c.At);
        out += '}';
    }
    out += ']';
}

}  // namespace schedule
