// The report's JSON form: one compact object, members in a fixed order. Written
// by hand: fractions keep three decimals and some keys differ from field names.
#include <cstdio>

#include "json/escape.hpp"
#include "schedule/report.hpp"

namespace schedule {
namespace {

// Writes the comma that separates members, then the quoted key and a colon. Callers pass
// first=true only for the opening member of each object, so no object starts with a comma and none
// ends with one.
void member(std::string& out, const char* key, bool first = false) {
    if (!first) out += ',';
    ::json::appendString(out, key);
    out += ':';
}
void text(std::string& out, const char* key, const std::string& v, bool first = false) {
    member(out, key, first);
    ::json::appendString(out, v);
}
void number(std::string& out, const char* key, std::uint64_t v, bool first = false) {
    member(out, key, first);
    // std::to_string gives bare decimal digits with no quotes, so counts are written as JSON
    // numbers.
    out += std::to_string(v);
}
// Has no first flag, so it only follows another member; Day, Slot and the hour differences never
// open an object. A whole-day Slot of -1 is written as -1.
void signedNumber(std::string& out, const char* key, std::int64_t v) {
    member(out, key);
    out += std::to_string(v);
}
// Three decimals, always the same text for the same figure.
void fraction(std::string& out, const char* key, double v, bool first = false) {
    member(out, key, first);
    char buf[32];
    // "%.3f" rounds to three decimals, so a mean first pair of 7/3 is written as 2.333 and 0.5 as
    // 0.500.
    std::snprintf(buf, sizeof buf, "%.3f", v);
    out += buf;
}

// Writes the key and then an array holding one object per item, and an empty vector gives []. The
// write callback fills in each object's members, so its first member must pass first=true.
template <class T, class F>
void list(std::string& out, const char* key, const std::vector<T>& items, F write) {
    member(out, key);
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += '{';
        write(items[i]);
        out += '}';
    }
    out += ']';
}

}  // namespace

// Appends to out and never clears it, so the report can be written into a larger buffer. The
// member order below is fixed, and nested objects open and close by hand around their members.
void appendReport(std::string& out, const Report& r) {
    out += '{';
    number(out, "Required", r.Required, true);
    number(out, "Placed", r.Placed);
    number(out, "Unplaced", r.Unplaced);
    number(out, "Placeable", r.Placeable);
    number(out, "Unplaceable", r.Unplaceable);
    // GroupsAffected is an array of bare strings rather than objects, so it cannot use list.
    member(out, "GroupsAffected");
    out += '[';
    for (std::size_t i = 0; i < r.GroupsAffected.size(); ++i) {
        if (i) out += ',';
        ::json::appendString(out, r.GroupsAffected[i]);
    }
    out += ']';
    list(out, "Lines", r.Lines, [&](const ReportLine& l) {
        // The comma operator runs these calls left to right, which keeps the members in the order
        // they are written.
        text(out, "Group", l.Group, true), text(out, "Subject", l.Subject), text(out, "Half", l.Half);
        number(out, "Required", l.Required), number(out, "Placed", l.Placed), number(out, "Unplaced", l.Unplaced);
    });
    list(out, "Reasons", r.Reasons, [&](const UnplacedReason& u) {
        text(out, "Group", u.Group, true), text(out, "Subject", u.Subject), text(out, "Half", u.Half);
        number(out, "Units", u.Units), text(out, "Reason", u.Reason), text(out, "Move", u.Move);
    });
    member(out, "Violations");
    out += '{';
    // Total comes from Report::violations(), not from a sum of the counts written below.
    number(out, "Total", r.violations(), true);
    member(out, "Counts");
    out += '{';
    // Writes one key per name in kViolationKinds, in that order. If ViolationCounts is shorter,
    // the missing kinds are written as 0, so the object always has every kind.
    for (std::size_t k = 0; k < std::size(kViolationKinds); ++k)
        number(out, kViolationKinds[k], k < r.ViolationCounts.size() ? r.ViolationCounts[k] : 0, k == 0);
    out += '}';
    list(out, "List", r.Violations, [&](const Violation& v) {
        text(out, "Kind", v.Kind, true), signedNumber(out, "Day", v.Day), signedNumber(out, "Slot", v.Slot);
        text(out, "Group", v.Group), text(out, "Half", v.Half), text(out, "Teacher", v.Teacher);
        text(out, "Cabinet", v.Cabinet), text(out, "Text", v.Text);
    });
    out += '}';
    member(out, "Windows");
    out += '{';
    number(out, "Groups", r.GroupWindowsTotal, true);
    number(out, "Teachers", r.TeacherWindowsTotal);
    member(out, "WorstTeacher");
    out += '{';
    // Only the worst teacher's name and windows are written; its Half is left out.
    text(out, "Name", r.WorstTeacher.Name, true), number(out, "Windows", r.WorstTeacher.Windows);
    out += '}';
    list(out, "GroupList", r.GroupWindows, [&](const WindowLine& w) {
        // In the lists the key is "Group" or "Teacher" rather than the field name Name, and the
        // teacher list leaves Half out.
        text(out, "Group", w.Name, true), text(out, "Half", w.Half), number(out, "Windows", w.Windows);
    });
    list(out, "TeacherList", r.TeacherWindows, [&](const WindowLine& w) {
        text(out, "Teacher", w.Name, true), number(out, "Windows", w.Windows);
    });
    out += '}';
    list(out, "Bound", r.Bound, [&](const BoundLine& b) {
        text(out, "Kind", b.Kind, true), text(out, "Name", b.Name), number(out, "Units", b.Units), text(out, "Text", b.Text);
    });
    // The week count is a top-level member and sits between Bound and Hours.
    number(out, "Weeks", static_cast<std::uint64_t>(r.Weeks));
    member(out, "Hours");
    out += '{';
    number(out, "Plan", r.PlanHours, true);
    number(out, "Delivered", r.DeliveredHours);
    signedNumber(out, "Difference", r.HoursDifference);
    list(out, "List", r.Hours, [&](const HoursLine& h) {
        text(out, "Group", h.Group, true), text(out, "Subject", h.Subject), text(out, "Half", h.Half);
        number(out, "Weeks", h.Weeks), number(out, "Plan", h.Plan), number(out, "Delivered", h.Delivered);
        signedNumber(out, "Difference", h.Difference);
    });
    out += '}';
    const Shape& s = r.DayShape;
    member(out, "Shape");
    out += '{';
    fraction(out, "MeanFirstPair", s.MeanFirstPair, true);
    number(out, "LatePairs", s.LatePairs);
    number(out, "SingleDays", s.SingleDays);
    number(out, "GroupDays", s.GroupDays);
    fraction(out, "SingleShare", s.SingleShare);
    number(out, "GroupWindows", s.GroupWindows);
    number(out, "TeacherDays", s.TeacherDays);
    number(out, "TeacherWindows", s.TeacherWindows);
    out += '}';
    out += '}';
}

// Starts from an empty string, so the result holds exactly one object.
std::string reportJSON(const Report& r) {
    std::string out;
    appendReport(out, r);
    return out;
}

}  // namespace schedule
