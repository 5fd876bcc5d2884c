#pragma once
// Writing a text as a JSON string, the one escaper of every JSON writer.
#include <string>
#include <string_view>

namespace json {

// Appends `text` as a quoted JSON string: \" \\ \n \r \t, other control characters
// as \u00XX, < > & U+2028 U+2029 as \u escapes, invalid UTF-8 as \ufffd, every
// other character (Cyrillic included) as it is.
void appendString(std::string& out, std::string_view text);

}  // namespace json
