// Written by hand, not through Boost.JSON: the day, week and dump bytes are
// described exactly (member order, null for an empty day, the dump's indentation).
#include "schedule/json_form.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include "json/escape.hpp"
#include "schedule/decode.hpp"
#include "schedule/files.hpp"

namespace schedule {
namespace {

// A 64-bit value has at most 20 decimal digits, so the 24-byte buffer always holds it and to_chars
// cannot fail here.
void appendNumber(std::string& out, std::uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendPair(std::string& out, const std::array<std::string, 2>& pair) {
    out += '[';
    ::json::appendString(out, pair[0]);
    out += ',';
    ::json::appendString(out, pair[1]);
    out += ']';
}

// Indented JSON in the layout of the standard "MarshalIndent" with a tab:
// empty containers as {} and [], ": " after a key.
class Indented {
public:
    std::string out;

    // The new container starts out empty, so its first element gets no leading comma.
    void open(char c) {
        out += c;
        ++depth_;
        empty_ = true;
    }
    // Depth drops before the newline, so the closing bracket lines up with its opener. A container
    // with no elements stays on one line as {} or []. Clearing empty_ makes the next sibling take
    // a comma.
    void close(char c) {
        --depth_;
        if (!empty_) newline();
        out += c;
        empty_ = false;
    }
    // open('{'), key("A"), number(1), close('}') at depth 0 gives "{\n\t\"A\": 1\n}".
    void element() {
        if (!empty_) out += ',';
        newline();
        empty_ = false;
    }
    void key(std::string_view k) {
        element();
        ::json::appendString(out, k);
        out += ": ";
    }
    void text(std::string_view v) { ::json::appendString(out, v); }
    void number(std::uint64_t v) { appendNumber(out, v); }
    void boolean(bool v) { out += v ? "true" : "false"; }
    void null() { out += "null"; }

private:
    void newline() {
        out += '\n';
        out.append(static_cast<std::size_t>(depth_), '\t');
    }
    int depth_ = 0;
    bool empty_ = true;
};

void packSubgroup(Indented& w, const Subgroup& s) {
    w.open('{');
    w.key("A"), w.number(s.A);
    w.key("B"), w.number(s.B);
    w.close('}');
}

// Members are written in this fixed order, whatever order the struct declares them in.
void packSubject(Indented& w, const Subject& s) {
    w.open('{');
    w.key("Name"), w.text(s.Name);
    w.key("Teacher"), w.text(s.Teacher);
    w.key("Teacher2"), w.text(s.Teacher2);
    w.key("IsComputer"), w.boolean(s.IsComputer);
    w.key("SaveWeek"), w.number(s.SaveWeek);
    w.key("Theory"), w.number(s.Theory);
    w.key("Practice"), packSubgroup(w, s.Practice);
    w.key("WeekLessons"), packSubgroup(w, s.WeekLessons);
    w.close('}');
}

void packGroup(Indented& w, const Group& g) {
    w.open('{');
    w.key("Name"), w.text(g.Name);
    w.key("Quantity"), w.number(g.Quantity);
    w.key("Subjects");
    w.open('{');
    for (const auto& [name, s] : g.Subjects) w.key(name), packSubject(w, s);
    w.close('}');
    w.close('}');
}

void packTeacher(Indented& w, const Teacher& t) {
    w.open('{');
    w.key("name"), w.text(t.Name);
    w.key("cabinets");
    // A teacher with no cabinets is written as null, not as an empty list.
    if (t.Cabinets.empty()) {
        w.null();
    } else {
        w.open('[');
        for (const Cabinet& c : t.Cabinets) {
            w.element();
            w.open('{');
            w.key("name"), w.text(c.Name);
            w.key("is_computer"), w.boolean(c.IsComputer);
            w.close('}');
        }
        w.close(']');
    }
    w.close('}');
}

// Entries are sorted by key through pointers, so the dump's key order does not depend on how the
// map iterates and no lists are copied.
void packReservations(Indented& w, const ReservationMap& m) {
    std::vector<const ReservationMap::value_type*> sorted;
    sorted.reserve(m.size());
    for (const auto& e : m) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](auto* x, auto* y) { return x->first < y->first; });
    w.open('{');
    for (const auto* e : sorted) {
        w.key(e->first);
        w.open('[');
        for (bool b : e->second) w.element(), w.boolean(b);
        w.close(']');
    }
    w.close('}');
}

// --- decoding of the dump ---
namespace bj = boost::json;
using decode::keyIs;

// Each unpacker fills its record from an object; null leaves the record as it is,
// and a failure names the member that holds a value of the wrong kind.
Result<void> unpackSubgroup(const bj::value& v, Subgroup& s) {
    // Null keeps the record as it is, and keys other than A and B are ignored. The error prefix
    // builds a path, so a bad B inside Practice reports "Practice: B: ..." to the caller.
    if (v.is_null()) return {};
    if (!v.is_object()) return fail("want an object");
    for (const auto& m : v.get_object()) {
        Result<void> ok;
        if (keyIs(m.key(), "A")) ok = decode::set(s.A, decode::count(m.value(), s.A));
        else if (keyIs(m.key(), "B")) ok = decode::set(s.B, decode::count(m.value(), s.B));
        if (!ok) return fail(std::string(m.key()) + ": " + ok.error());
    }
    return {};
}

Result<void> unpackSubject(const bj::value& v, Subject& s) {
    if (v.is_null()) return {};
    if (!v.is_object()) return fail("want an object");
    for (const auto& m : v.get_object()) {
        std::string_view k = m.key();
        const bj::value& x = m.value();
        Result<void> ok;
        if (keyIs(k, "Name")) ok = decode::set(s.Name, decode::text(x, s.Name));
        else if (keyIs(k, "Teacher")) ok = decode::set(s.Teacher, decode::text(x, s.Teacher));
        else if (keyIs(k, "Teacher2")) ok = decode::set(s.Teacher2, decode::text(x, s.Teacher2));
        else if (keyIs(k, "IsComputer")) ok = decode::set(s.IsComputer, decode::boolean(x, s.IsComputer));
        else if (keyIs(k, "SaveWeek")) ok = decode::set(s.SaveWeek, decode::count(x, s.SaveWeek));
        else if (keyIs(k, "Theory")) ok = decode::set(s.Theory, decode::count(x, s.Theory));
        else if (keyIs(k, "Practice")) ok = unpackSubgroup(x, s.Practice);
        else if (keyIs(k, "WeekLessons")) ok = unpackSubgroup(x, s.WeekLessons);
        if (!ok) return fail(std::string(k) + ": " + ok.error());
    }
    return {};
}

// An object of records by name, each unpacked by `unpackOne(value, record)`;
// null adds nothing.
template <class Map, class UnpackOne>
Result<void> unpackByName(const bj::value& v, Map& out, UnpackOne unpackOne) {
    // `out[key]` creates the record or reuses an existing one, so a dump fills into entries
    // already present. A failure leaves the partly filled entry in the map.
    if (v.is_null()) return {};
    if (!v.is_object()) return fail("want an object");
    for (const auto& e : v.get_object())
        if (auto ok = unpackOne(e.value(), out[std::string(e.key())]); !ok)
            return fail(std::string(e.key()) + ": " + ok.error());
    return {};
}

Result<void> unpackGroup(const bj::value& v, Group& g) {
    if (v.is_null()) return {};
    if (!v.is_object()) return fail("want an object");
    for (const auto& m : v.get_object()) {
        Result<void> ok;
        if (keyIs(m.key(), "Name")) ok = decode::set(g.Name, decode::text(m.value(), g.Name));
        else if (keyIs(m.key(), "Quantity")) ok = decode::set(g.Quantity, decode::count(m.value(), g.Quantity));
        else if (keyIs(m.key(), "Subjects")) ok = unpackByName(m.value(), g.Subjects, unpackSubject);
        if (!ok) return fail(std::string(m.key()) + ": " + ok.error());
    }
    return {};
}

Result<void> unpackReservations(const bj::value& v, ReservationMap& out) {
    // Every item is decoded and checked, but only items below the list's current size are stored.
    // Error positions count from 1, so the third item is reported as "item 3".
    return unpackByName(v, out, [](const bj::value& x, ReservationList& list) -> Result<void> {
        if (x.is_null()) return {};
        if (!x.is_array()) return fail("want a list");
        const auto& a = x.get_array();
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto b = decode::boolean(a[i]);
            if (!b) return fail("item " + std::to_string(i + 1) + ": " + b.error());
            if (i < list.size()) list[i] = *b;
        }
        return {};
    });
}

Result<void> unpackTeacher(const bj::value& v, Teacher& t) { return decode::set(t, decode::teacher(v, t)); }

Result<void> unpackBlocked(const bj::value& v, bool& b) { return decode::set(b, decode::boolean(v, b)); }

Result<void> unpackReserved(const bj::value& v, Reserved& r) {
    if (v.is_null()) return {};
    if (!v.is_object()) return fail("want an object");
    for (const auto& e : v.get_object()) {
        Result<void> ok;
        if (keyIs(e.key(), "Teachers")) ok = unpackReservations(e.value(), r.Teachers);
        else if (keyIs(e.key(), "Cabinets")) ok = unpackReservations(e.value(), r.Cabinets);
        if (!ok) return fail(std::string(e.key()) + ": " + ok.error());
    }
    return {};
}

// The current day serves as the fallback for decode::count. Values above 255 are refused before
// the cast to DayType.
Result<void> unpackDay(const bj::value& v, DayType& d) {
    const auto day = decode::count(v, index(d));
    if (!day) return fail(day.error());
    if (*day > 255) return fail("want a day from 0 to 255");
    d = static_cast<DayType>(*day);
    return {};
}

Result<void> unpackGenerator(const bj::value& v, Generator& g) {
    if (v.is_null()) return {};
    if (!v.is_object()) return fail("want an object");
    for (const auto& m : v.get_object()) {
        std::string_view k = m.key();
        const bj::value& x = m.value();
        Result<void> ok;
        if (keyIs(k, "Day")) {
            ok = unpackDay(x, g.Day);
        } else if (keyIs(k, "Debug")) {
            ok = decode::set(g.Debug, decode::boolean(x, g.Debug));
        } else if (keyIs(k, "Groups")) {
            // A null Groups keeps the member as it is, which is nullopt in a fresh generator, so a
            // dump's "no input file" state survives a round trip. An object creates the map, and
            // any other kind fails with "want an object".
            if (x.is_null()) continue;
            if (x.is_object() && !g.Groups) g.Groups.emplace();
            ok = g.Groups ? unpackByName(x, *g.Groups, unpackGroup) : fail("want an object");
        } else if (keyIs(k, "Teachers")) {
            if (x.is_null()) continue;
            if (x.is_object() && !g.Teachers) g.Teachers.emplace();
            ok = g.Teachers ? unpackByName(x, *g.Teachers, unpackTeacher) : fail("want an object");
        } else if (keyIs(k, "Blocked")) {
            ok = unpackByName(x, g.Blocked, unpackBlocked);
        } else if (keyIs(k, "Reserved")) {
            ok = unpackReserved(x, g.Reserved);
        }
        // Nested prefixes give paths such as "Groups: G1: Subjects: Math: Theory: ...".
        if (!ok) return fail(std::string(k) + ": " + ok.error());
    }
    return {};
}

}  // namespace

// Written compactly with no whitespace; a day list with no records is written as null.
void appendDayList(std::string& out, const DayList& day) {
    if (day.empty()) {
        out += "null";
        return;
    }
    out += '[';
    bool firstRecord = true;
    for (const Schedule& s : day) {
        if (!firstRecord) out += ',';
        firstRecord = false;
        out += "{\"Day\":";
        appendNumber(out, index(s.Day));
        out += ",\"Group\":";
        ::json::appendString(out, s.Group);
        out += ",\"Table\":";
        // A schedule with no rows is written as null.
        if (s.Table.empty()) {
            out += "null";
        } else {
            out += '[';
            for (std::size_t i = 0; i < s.Table.size(); ++i) {
                if (i > 0) out += ',';
                const Row& r = s.Table[i];
                out += "{\"Subject\":";
                appendPair(out, r.Subject);
                out += ",\"Teacher\":";
                appendPair(out, r.Teacher);
                out += ",\"Cabinet\":";
                appendPair(out, r.Cabinet);
                out += '}';
            }
            out += ']';
        }
        out += '}';
    }
    out += ']';
}

void appendWeek(std::string& out, const Week& week) {
    out += '[';
    for (std::size_t i = 0; i < week.size(); ++i) {
        if (i > 0) out += ',';
        appendDayList(out, week[i]);
    }
    out += ']';
}

// The reservation is only an estimate of 96 bytes per table row plus 64. An underestimate only
// costs a regrowth, and the output is the same either way.
std::string weekJSON(const Week& week) {
    std::string out;
    std::size_t rows = 0;
    for (const DayList& d : week) rows += d.size() * NUM_TABLES;
    out.reserve(64 + rows * 96);
    appendWeek(out, week);
    return out;
}

// Members go out as Day, Debug, Groups, Teachers, Blocked, Reserved. A nullopt Groups or Teachers
// becomes null, which unpackGenerator reads back as still nullopt.
std::string packJSON(const Generator& g) {
    Indented w;
    w.open('{');
    w.key("Day"), w.number(index(g.Day));
    w.key("Debug"), w.boolean(g.Debug);
    w.key("Groups");
    if (!g.Groups) {
        w.null();
    } else {
        w.open('{');
        for (const auto& [name, group] : *g.Groups) w.key(name), packGroup(w, group);
        w.close('}');
    }
    w.key("Teachers");
    if (!g.Teachers) {
        w.null();
    } else {
        w.open('{');
        for (const auto& [name, t] : *g.Teachers) w.key(name), packTeacher(w, t);
        w.close('}');
    }
    w.key("Blocked");
    w.open('{');
    for (const auto& [name, b] : g.Blocked) w.key(name), w.boolean(b);
    w.close('}');
    w.key("Reserved");
    w.open('{');
    w.key("Teachers"), packReservations(w, g.Reserved.Teachers);
    w.key("Cabinets"), packReservations(w, g.Reserved.Cabinets);
    w.close('}');
    w.close('}');
    return std::move(w.out);
}

// Decoding starts from a default Generator, so members missing from the dump keep their defaults.
// Any decoding failure is prefixed with "not a generator dump: ".
Result<Generator> unpackJSON(std::string_view bytes) {
    const auto doc = decode::parse(bytes);
    if (!doc) return fail<Generator>(doc.error());
    Generator g;
    if (auto ok = unpackGenerator(*doc, g); !ok) return fail<Generator>("not a generator dump: " + ok.error());
    return g;
}

Result<void> writeJSON(const std::string& file, const Generator& g) { return writeFile(file, packJSON(g)); }

Result<void> Generator::Dump(const std::string& file) const { return writeJSON(file, *this); }

}  // namespace schedule
