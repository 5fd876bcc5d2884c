#include "json/surrogates.hpp"

#include "text/ascii.hpp"

namespace json {
namespace {

// The code unit of the escape "\uXXXX" at `at`, or -1 when none stands there.
long escapeAt(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    long unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const auto digit = ascii::hexDigitValue(text[i]);
        if (!digit) return -1;
        unit = unit * 16 + *digit;
    }
    return unit;
}

bool isHigh(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::optional<std::string> replaceLoneSurrogates(std::string_view text) {
    std::optional<std::string> out;
    std::size_t copied = 0;  // text before this offset is already in `out`
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            inString = !inString;
            continue;
        }
        if (!inString || c != '\\') continue;
        const long unit = escapeAt(text, i);
        if (unit < 0) {
            ++i;  // a two-character escape such as \" or \\ ends here
            continue;
        }
        if (isHigh(unit) && isLow(escapeAt(text, i + 6))) {
            i += 11;  // a whole pair
            continue;
        }
        if (isHigh(unit) || isLow(unit)) {
            if (!out) out.emplace();
            out->append(text.substr(copied, i - copied));
            out->append("\\uFFFD");
            copied = i + 6;
        }
        i += 5;
    }
    if (out) out->append(text.substr(copied));
    return out;
}

}  // namespace json
