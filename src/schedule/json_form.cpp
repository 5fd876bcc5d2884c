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

    void open(char c) {
        out += c;
        ++depth_;
        empty_ = true;
    }
    void close(char c) {
        --depth_;
        if (!empty_) newline();
        out += c;
        empty_ = false;
    }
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

bool unpackSubgroup(const bj::value& v, Subgroup& s) {
    if (v.is_null()) return true;
    if (!v.is_object()) return false;
    for (const auto& m : v.get_object()) {
        bool ok = true;
        if (keyIs(m.key(), "A")) ok = decode::count(m.value(), s.A);
        else if (keyIs(m.key(), "B")) ok = decode::count(m.value(), s.B);
        if (!ok) return false;
    }
    return true;
}

bool unpackSubject(const bj::value& v, Subject& s) {
    if (v.is_null()) return true;
    if (!v.is_object()) return false;
    for (const auto& m : v.get_object()) {
        std::string_view k = m.key();
        const bj::value& x = m.value();
        bool ok = true;
        if (keyIs(k, "Name")) ok = decode::text(x, s.Name);
        else if (keyIs(k, "Teacher")) ok = decode::text(x, s.Teacher);
        else if (keyIs(k, "Teacher2")) ok = decode::text(x, s.Teacher2);
        else if (keyIs(k, "IsComputer")) ok = decode::boolean(x, s.IsComputer);
        else if (keyIs(k, "SaveWeek")) ok = decode::count(x, s.SaveWeek);
        else if (keyIs(k, "Theory")) ok = decode::count(x, s.Theory);
        else if (keyIs(k, "Practice")) ok = unpackSubgroup(x, s.Practice);
        else if (keyIs(k, "WeekLessons")) ok = unpackSubgroup(x, s.WeekLessons);
        if (!ok) return false;
    }
    return true;
}

bool unpackGroup(const bj::value& v, Group& g) {
    if (v.is_null()) return true;
    if (!v.is_object()) return false;
    for (const auto& m : v.get_object()) {
        bool ok = true;
        if (keyIs(m.key(), "Name")) {
            ok = decode::text(m.value(), g.Name);
        } else if (keyIs(m.key(), "Quantity")) {
            ok = decode::count(m.value(), g.Quantity);
        } else if (keyIs(m.key(), "Subjects")) {
            if (m.value().is_null()) continue;
            if (!m.value().is_object()) return false;
            for (const auto& s : m.value().get_object())
                if (!unpackSubject(s.value(), g.Subjects[std::string(s.key())])) return false;
        }
        if (!ok) return false;
    }
    return true;
}

bool unpackReservations(const bj::value& v, ReservationMap& out) {
    if (v.is_null()) return true;
    if (!v.is_object()) return false;
    for (const auto& e : v.get_object()) {
        ReservationList& list = out[std::string(e.key())];
        if (e.value().is_null()) continue;
        if (!e.value().is_array()) return false;
        const auto& a = e.value().get_array();
        for (std::size_t i = 0; i < a.size(); ++i) {
            bool b = false;
            if (!decode::boolean(a[i], b)) return false;
            if (i < list.size()) list[i] = b;
        }
    }
    return true;
}

bool unpackGenerator(const bj::value& v, Generator& g) {
    if (v.is_null()) return true;
    if (!v.is_object()) return false;
    for (const auto& m : v.get_object()) {
        std::string_view k = m.key();
        const bj::value& x = m.value();
        if (keyIs(k, "Day")) {
            std::uint64_t day = index(g.Day);
            if (!decode::count(x, day) || day > 255) return false;
            g.Day = static_cast<DayType>(day);
        } else if (keyIs(k, "Debug")) {
            if (!decode::boolean(x, g.Debug)) return false;
        } else if (keyIs(k, "Groups")) {
            if (x.is_null()) continue;
            if (!x.is_object()) return false;
            if (!g.Groups) g.Groups.emplace();
            for (const auto& e : x.get_object())
                if (!unpackGroup(e.value(), (*g.Groups)[std::string(e.key())])) return false;
        } else if (keyIs(k, "Teachers")) {
            if (x.is_null()) continue;
            if (!x.is_object()) return false;
            if (!g.Teachers) g.Teachers.emplace();
            for (const auto& e : x.get_object())
                if (!decode::teacher(e.value(), (*g.Teachers)[std::string(e.key())])) return false;
        } else if (keyIs(k, "Blocked")) {
            if (x.is_null()) continue;
            if (!x.is_object()) return false;
            for (const auto& e : x.get_object())
                if (!decode::boolean(e.value(), g.Blocked[std::string(e.key())])) return false;
        } else if (keyIs(k, "Reserved")) {
            if (x.is_null()) continue;
            if (!x.is_object()) return false;
            for (const auto& e : x.get_object()) {
                bool ok = true;
                if (keyIs(e.key(), "Teachers")) ok = unpackReservations(e.value(), g.Reserved.Teachers);
                else if (keyIs(e.key(), "Cabinets")) ok = unpackReservations(e.value(), g.Reserved.Cabinets);
                if (!ok) return false;
            }
        }
    }
    return true;
}

}  // namespace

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

std::string weekJSON(const Week& week) {
    std::string out;
    std::size_t rows = 0;
    for (const DayList& d : week) rows += d.size() * NUM_TABLES;
    out.reserve(64 + rows * 96);
    appendWeek(out, week);
    return out;
}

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

Result<Generator> unpackJSON(std::string_view bytes) {
    const auto doc = decode::parse(bytes);
    if (!doc) return fail<Generator>(doc.error());
    Generator g;
    if (!unpackGenerator(*doc, g)) return fail<Generator>("not a generator dump: a value of the wrong kind");
    return g;
}

Result<void> writeJSON(const std::string& file, const Generator& g) { return writeFile(file, packJSON(g)); }

Result<void> Generator::Dump(const std::string& file) const { return writeJSON(file, *this); }

}  // namespace schedule
