/*
 * Reads an environment variable as a whole number from 1 up to a bound, using the fallback when it
 * is unset or empty and giving nothing for any other text.
 */
#include "settings/whole_number.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace settings {

std::optional<unsigned long> wholeNumberSetting(const char* name, unsigned long fallback, unsigned long largest) {
    const char* raw = std::getenv(name);
    if (raw == nullptr || *raw == '\0') return fallback;
    const std::string_view text(raw);
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A leading sign or space, trailing text, overflow and 0 all fail here.
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > largest) {
        return std::nullopt;
    }
    return value;
}

}  // namespace settings
