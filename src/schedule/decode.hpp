#pragma once
// Strict decoding of JSON values into the generator's records: keys matched
// without regard to letter case, unknown keys ignored, null leaves a field as it
// is, and a value of the wrong kind (a negative or fractional count, a text
// where a count is expected) fails the whole document.
#include <boost/json/value.hpp>
#include <cstdint>
#include <string>
#include <string_view>

#include "schedule/model.hpp"
#include "schedule/result.hpp"

namespace schedule::decode {

bool keyIs(std::string_view key, std::string_view name);  // ASCII case-insensitive

// Each reads one value; null gives `kept` (the field's value so far), a value of
// another kind fails saying what was wanted.
Result<std::string> text(const boost::json::value& v, std::string kept = {});
Result<std::uint64_t> count(const boost::json::value& v, std::uint64_t kept = 0);
Result<bool> boolean(const boost::json::value& v, bool kept = false);
// A teacher record {"name", "cabinets": [{"name", "is_computer"}]}.
Result<Teacher> teacher(const boost::json::value& v, Teacher kept = {});

// Sets `field` to a decoded value, or passes its failure on.
template <class T>
Result<void> set(T& field, Result<T> decoded) {
    if (!decoded) return fail(std::move(decoded).error());
    field = std::move(*decoded);
    return {};
}

// Parses a whole document (trailing bytes rejected, invalid UTF-8 kept as bytes);
// a failure is the parser's message.
Result<boost::json::value> parse(std::string_view text);

}  // namespace schedule::decode
