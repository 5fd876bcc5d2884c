#pragma once
// The JSON form of the described records: reading one from a request body and
// writing records and lists of records as compact JSON.
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include "text/result.hpp"

#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/escape.hpp"

namespace json {

namespace detail {

enum class FieldKind : unsigned char { Unsigned, Text, Flag };

// One field of a record being read: its JSON member name and where its value goes.
struct FieldRef {
    std::string_view name;
    FieldKind kind;
    void* target;  // std::uint64_t*, std::string* or bool*
};

template <class R>
using Members = boost::describe::describe_members<R, boost::describe::mod_public>;

// Reads the first JSON value of `body` into the fields, or gives the reason of the
// failure. Fields must start zero.
text::Result<void> readFields(std::string_view body, std::span<const FieldRef> fields);

inline void appendUnsigned(std::string& out, std::uint64_t value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

}  // namespace detail

// Reads one record from a request body: an object's members fill the fields of the
// same name (exact spelling first, then regardless of letter case; the later of two
// duplicates wins; null or missing leave zero). Wrong JSON types, and numbers an
// unsigned field cannot hold exactly (negative, fractional, exponent form, too large)
// fail, as do an empty body and malformed JSON. The body `null` gives the all-zero
// record. Only the first JSON value is read; what follows it is ignored.
template <class R>
text::Result<R> readRecord(std::string_view body) {
    R record{};
    constexpr std::size_t n = boost::mp11::mp_size<detail::Members<R>>::value;
    detail::FieldRef fields[n];
    std::size_t i = 0;
    boost::mp11::mp_for_each<detail::Members<R>>([&](auto D) {
        auto& field = record.*D.pointer;
        using T = std::remove_cvref_t<decltype(field)>;
        detail::FieldKind kind = std::is_same_v<T, bool>          ? detail::FieldKind::Flag
                                 : std::is_same_v<T, std::string> ? detail::FieldKind::Text
                                                                  : detail::FieldKind::Unsigned;
        static_assert(std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, std::uint64_t>);
        fields[i++] = detail::FieldRef{D.name, kind, &field};
    });
    if (auto read = detail::readFields(body, std::span(fields, n)); !read) {
        return text::fail<R>(read.error());
    }
    return record;
}

// Writes `record` as one compact JSON object, members in declaration order.
template <class R>
void appendRecord(std::string& out, const R& record) {
    out.push_back('{');
    bool first = true;
    boost::mp11::mp_for_each<detail::Members<R>>([&](auto D) {
        if (!first) out.push_back(',');
        first = false;
        out.push_back('"');
        out.append(D.name);
        out.append("\":");
        const auto& field = record.*D.pointer;
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>) out.append(field ? "true" : "false");
        else if constexpr (std::is_same_v<T, std::string>) appendString(out, field);
        else detail::appendUnsigned(out, field);
    });
    out.push_back('}');
}

// Writes a list of records as a JSON array, "[]" when empty.
template <class R>
void appendList(std::string& out, const std::vector<R>& list) {
    out.push_back('[');
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i != 0) out.push_back(',');
        appendRecord(out, list[i]);
    }
    out.push_back(']');
}

}  // namespace json
