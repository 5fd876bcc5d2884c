// Fields of the edit and re-plan requests.
#include "schedule/request_fields.hpp"

#include <cstdio>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

namespace schedule {
namespace {

// A text result holding a name (a bare string would read as the error as well).
Result<std::string> named(std::string name) { return Result<std::string>(boost::system::in_place_value, std::move(name)); }

}  // namespace

// Doubles print with %.17g, enough significant digits to tell any two doubles apart, so 4.5 shows
// as 4.5.
std::string badField(const char* field, const boost::json::value* v, const char* want) {
    std::string s = std::string("bad ") + field;
    if (v != nullptr && v->is_double()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", v->get_double());
        s += std::string(" ") + buf;
    } else if (v != nullptr) {
        // Other values go in as JSON, so a text keeps its quotes.
        s += " " + boost::json::serialize(*v);
    }
    return s + ": want " + want;
}

// Unsigned values count only up to hi, and doubles only in range and without a fraction: 4.5 casts
// to 4, which differs from 4.5, so it is refused.
bool wholeNumber(const boost::json::value& v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (v.is_int64()) out = v.get_int64();
    else if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(hi)) out = static_cast<std::int64_t>(v.get_uint64());
    else if (v.is_double() && v.get_double() >= static_cast<double>(lo) && v.get_double() <= static_cast<double>(hi) &&
             v.get_double() == static_cast<double>(static_cast<std::int64_t>(v.get_double())))
        out = static_cast<std::int64_t>(v.get_double());
    else return false;
    // A signed integer is range-checked only here, so out may hold it even when false comes back.
    return out >= lo && out <= hi;
}

Result<int> rangeField(const boost::json::object& o, const char* field, int lo, int hi, const char* want) {
    const boost::json::value* v = o.if_contains(field);
    std::int64_t n = 0;
    // A missing field is reported with no value: "bad Day: want 1 to 6".
    if (v == nullptr || !wholeNumber(*v, lo, hi, n)) return fail<int>(badField(field, v, want));
    return static_cast<int>(n);
}

Result<std::string> nameField(const boost::json::object& o, const char* field, const NameResolver& resolve,
                              bool required) {
    const boost::json::value* v = o.if_contains(field);
    // JSON null counts as missing.
    if (v == nullptr || v->is_null()) {
        if (required) return fail<std::string>(badField(field, nullptr, "an ID or a name"));
        return named("");
    }
    if (v->is_string()) {
        // An empty text is refused, so "" only ever means "not given".
        if (v->get_string().empty()) return fail<std::string>(badField(field, v, "an ID or a name"));
        return named(std::string(v->get_string()));
    }
    std::int64_t id = 0;
    // IDs must be whole and non-negative; -1 or 2.5 is refused with its value.
    if (!wholeNumber(*v, 0, INT64_MAX, id)) return fail<std::string>(badField(field, v, "an ID or a name"));
    // With no resolver an ID cannot become a name, so the sender is asked for the name.
    if (!resolve) return fail<std::string>(std::string(field) + " " + std::to_string(id) + ": give its name");
    auto name = resolve(static_cast<std::uint64_t>(id));
    if (!name) return fail<std::string>(std::string(field) + " " + std::to_string(id) + ": " + name.error());
    return named(std::move(*name));
}

}  // namespace schedule
