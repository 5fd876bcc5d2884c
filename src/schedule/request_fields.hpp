#pragma once
// Reading the fields of the timetable's edit and re-plan requests: whole numbers
// in a range, weeks, and records named by ID or by name. Every refusal names the
// field and the value as the body gave it ("bad Day 7: want 1 to 6").
#include <cstdint>
#include <functional>
#include <string>

#include <boost/json/fwd.hpp>

#include "schedule/result.hpp"

namespace schedule {

using NameResolver = std::function<Result<std::string>(std::uint64_t)>;

// "bad FIELD VALUE: want WANT" (the value left out when missing).
std::string badField(const char* field, const boost::json::value* v, const char* want);

// A whole number in [lo, hi]; 4.0 counts as 4, as scripts in the browser may write it.
bool wholeNumber(const boost::json::value& v, std::int64_t lo, std::int64_t hi, std::int64_t& out);

// The field as a whole number in [lo, hi].
Result<int> rangeField(const boost::json::object& o, const char* field, int lo, int hi, const char* want);

// A record named by its ID (a number, resolved through `resolve`) or by its name
// as the week writes it (a text). Missing: "" when not required.
Result<std::string> nameField(const boost::json::object& o, const char* field, const NameResolver& resolve,
                              bool required);

}  // namespace schedule
