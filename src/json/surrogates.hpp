#pragma once
// JSON texts whose \u escapes name half of a UTF-16 surrogate pair without the
// other half. The standard platform's decoder reads each such escape as U+FFFD;
// the parser here refuses them, so they are rewritten before parsing.
#include <optional>
#include <string>
#include <string_view>

namespace json {

// `text` with every lone surrogate escape inside a string replaced by "\uFFFD";
// nullopt when there is none (the common case: nothing is copied).
std::optional<std::string> replaceLoneSurrogates(std::string_view text);

}  // namespace json
