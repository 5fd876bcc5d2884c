/*
 * Checks json::appendString against a table of inputs, each paired with the quoted JSON text it
 * must append. The table covers the required escapes, HTML-sensitive characters, the two Unicode
 * line separators and invalid UTF-8.
 */
#include <gtest/gtest.h>

#include "json/escape.hpp"

namespace {

struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(JsonEscape, WritesTheEscapesOfTheReplyFormat) {
    const Case cases[] = {
        {"plain", "abc", R"("abc")"},
        {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
        {"newline, return, tab", "\n\r\t", R"("\n\r\t")"},
        {"other control characters", std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {"nul", std::string(1, '\0'), R"("\u0000")"},
        {"html characters", "<a>&", R"("\u003ca\u003e\u0026")"},
        {"line and paragraph separators", "\xe2\x80\xa8\xe2\x80\xa9", R"("\u2028\u2029")"},
        {"cyrillic stays raw", "Жжжж Б.В.", "\"Жжжж Б.В.\""},
        {"four-byte character stays raw", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
        {"lone continuation byte", "a\x80z", R"("a\ufffdz")"},
        {"cut two-byte sequence", "\xd0", R"("\ufffd")"},
        {"overlong encoding", "\xc0\xaf", R"("\ufffd\ufffd")"},
        {"surrogate half", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"delete is not escaped", "\x7f", "\"\x7f\""},
    };
    for (const auto& c : cases) {
        // appendString appends, so out starts empty for each case.
        std::string out;
        json::appendString(out, c.input);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

}  // namespace
