#pragma once
// Repair of text that should be UTF-8.
#include <string>
#include <string_view>

namespace json {

// Appends `text`, each byte that does not begin a valid UTF-8 sequence (overlong
// forms and surrogates included) replaced by U+FFFD.
void appendValidUtf8(std::string& out, std::string_view text);

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when none starts there.
std::size_t validUtf8Length(std::string_view text);

}  // namespace json
