/*
 * Checks and repairs UTF-8. validUtf8Length decides, from the lead byte, the sequence length and
 * the allowed range of the second byte. appendValidUtf8 copies ASCII runs and valid sequences and
 * replaces each other byte by U+FFFD.
 */
#include "json/utf8.hpp"

namespace json {

std::size_t validUtf8Length(std::string_view s) {
    if (s.empty()) return 0;
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n;
    // Narrowing the second byte shuts out overlong forms after E0 and F0, surrogates after ED (ED
    // A0 80 fails as A0 > 9F) and values above U+10FFFF after F4.
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c == 0xED) n = 3, hi = 0x9F;  // no surrogates
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else return 0;
    if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    return n;
}

void appendValidUtf8(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of ASCII are copied in one go.
        std::size_t j = i;
        while (j < text.size() && static_cast<unsigned char>(text[j]) < 0x80) ++j;
        out.append(text.substr(i, j - i));
        i = j;
        if (i >= text.size()) break;
        std::size_t n = validUtf8Length(text.substr(i));
        // Only one byte is skipped, so a truncated E2 82 yields two replacements: E2 fails for
        // lack of length, then 82 is no lead byte.
        if (n == 0) {
            out.append("\xEF\xBF\xBD");
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
}

}  // namespace json
