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
bool text(const boost::json::value& v, std::string& out);
bool count(const boost::json::value& v, std::uint64_t& out);
bool boolean(const boost::json::value& v, bool& out);

// A teacher record {"name", "cabinets": [{"name", "is_computer"}]}.
bool teacher(const boost::json::value& v, Teacher& out);

// Parses a whole document (trailing bytes rejected, invalid UTF-8 kept as bytes);
// a failure is the parser's message.
Result<boost::json::value> parse(std::string_view text);

}  // namespace schedule::decode
