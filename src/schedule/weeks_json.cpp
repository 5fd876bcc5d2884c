// Kept weeks to JSON and back.
#include "schedule/weeks_json.hpp"

#include <boost/json.hpp>

#include "schedule/decode.hpp"
#include "schedule/json_form.hpp"

namespace schedule {
namespace {

// A missing or null field gives two empty texts; any other value must be an array of exactly two
// strings.
Result<std::array<std::string, 2>> pairOf(const boost::json::value* v) {
    std::array<std::string, 2> out;
    if (v == nullptr || v->is_null()) return out;
    const auto* a = v->if_array();
    if (a == nullptr || a->size() != 2 || !(*a)[0].is_string() || !(*a)[1].is_string())
        return fail<std::array<std::string, 2>>("a row's field is not two texts");
    for (std::size_t i = 0; i < 2; ++i) out[i] = std::string((*a)[i].as_string());
    return out;
}

Result<Row> rowOf(const boost::json::value& v) {
    const auto* o = v.if_object();
    if (o == nullptr) return fail<Row>("a row is not an object");
    Row row;
    // All three fields are decoded before any is checked, and a failure is reported in the order
    // Subject, Teacher, Cabinet.
    auto subject = pairOf(o->if_contains("Subject"));
    auto teacher = pairOf(o->if_contains("Teacher"));
    auto cabinet = pairOf(o->if_contains("Cabinet"));
    if (!subject) return fail<Row>(subject.error());
    if (!teacher) return fail<Row>(teacher.error());
    if (!cabinet) return fail<Row>(cabinet.error());
    row.Subject = std::move(*subject);
    row.Teacher = std::move(*teacher);
    row.Cabinet = std::move(*cabinet);
    return row;
}

Result<Schedule> dayOf(const boost::json::value& v) {
    const auto* o = v.if_object();
    if (o == nullptr) return fail<Schedule>("a day record is not an object");
    Schedule s;
    const auto* day = o->if_contains("Day");
    const auto* group = o->if_contains("Group");
    // Day may be a signed or unsigned JSON integer; a number with a fraction, or a text, is
    // rejected here.
    if (day == nullptr || !(day->is_uint64() || day->is_int64()) || group == nullptr || !group->is_string())
        return fail<Schedule>("a day record lacks its day or group");
    const auto n = day->to_number<std::int64_t>();
    if (n < 0 || n > 6) return fail<Schedule>("a day record's day is out of range");
    s.Day = static_cast<DayType>(n);
    s.Group = std::string(group->as_string());
    // Every day always has NUM_TABLES rows. A missing or null Table leaves them all empty, a
    // shorter list fills only the leading rows, and a longer one is rejected.
    s.Table.assign(NUM_TABLES, Row{});
    if (const auto* table = o->if_contains("Table"); table != nullptr && !table->is_null()) {
        const auto* rows = table->if_array();
        if (rows == nullptr || rows->size() > NUM_TABLES) return fail<Schedule>("a day table is not a list of rows");
        for (std::size_t i = 0; i < rows->size(); ++i) {
            auto row = rowOf((*rows)[i]);
            if (!row) return fail<Schedule>(row.error());
            s.Table[i] = std::move(*row);
        }
    }
    return s;
}

}  // namespace

// An empty vector gives "[]".
std::string weeksJSON(const std::vector<Week>& weeks) {
    std::string out = "[";
    for (std::size_t i = 0; i < weeks.size(); ++i) {
        if (i > 0) out += ',';
        appendWeek(out, weeks[i]);
    }
    out += ']';
    return out;
}

// The first error anywhere rejects the whole text, and no partial weeks are returned.
Result<std::vector<Week>> weeksFromJSON(std::string_view text) {
    auto doc = decode::parse(text);
    if (!doc) return fail<std::vector<Week>>(doc.error());
    const auto* weeks = doc->if_array();
    if (weeks == nullptr) return fail<std::vector<Week>>("the weeks are not a list");
    std::vector<Week> out;
    for (const auto& w : *weeks) {
        const auto* days = w.if_array();
        // Each week must list exactly seven days, indexed as the Week of seven day lists that is
        // built below. A null entry leaves that day empty.
        if (days == nullptr || days->size() != 7) return fail<std::vector<Week>>("a week is not seven day lists");
        Week week(7);
        for (std::size_t d = 0; d < 7; ++d) {
            if ((*days)[d].is_null()) continue;
            const auto* list = (*days)[d].if_array();
            if (list == nullptr) return fail<std::vector<Week>>("a day list is not a list");
            for (const auto& rec : *list) {
                auto day = dayOf(rec);
                if (!day) return fail<std::vector<Week>>(day.error());
                week[d].push_back(std::move(*day));
            }
        }
        out.push_back(std::move(week));
    }
    return out;
}

}  // namespace schedule
