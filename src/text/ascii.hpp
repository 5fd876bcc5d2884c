#pragma once
// ASCII character classes and letter case, for the protocol texts the service
// reads and writes (header names, URL escapes, file extensions, SQL identifiers,
// JSON keys). Bytes outside ASCII are never letters and never change case,
// whatever the process's locale says.
#include <optional>
#include <string>
#include <string_view>

namespace ascii {

constexpr bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isLetter(char c) { return isUpper(c) || isLower(c); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLetterOrDigit(char c) { return isLetter(c) || isDigit(c); }

constexpr char toLower(char c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char toUpper(char c) { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The value of a hexadecimal digit (0-9, a-f, A-F); nothing for any other byte.
constexpr std::optional<int> hexDigitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The text with A-Z lowered; every other byte kept.
std::string toLower(std::string_view text);

// Whether the texts are equal once A-Z are lowered in both.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace ascii
