#pragma once
// The text rules of iCalendar (RFC 5545 section 3.1 and 3.3.11): escaped TEXT
// values, content lines folded at 75 octets, CRLF line ends.
#include <string>
#include <string_view>

namespace calendar {

// A TEXT value: backslash, semicolon and comma escaped, a line end as \n, other
// control characters dropped.
std::string escapeText(std::string_view text);

// A parameter value (TZID=...): quoted when it holds ':', ';' or ',', quotes and
// control characters dropped.
std::string paramValue(std::string_view text);

// Appends one content line: folded so that no line is longer than 75 octets,
// never inside a UTF-8 sequence, each piece ended by CRLF and continued after a space.
void appendLine(std::string& out, std::string_view line);

}  // namespace calendar
