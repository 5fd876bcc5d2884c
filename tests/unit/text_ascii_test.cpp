// ASCII case and character classes: only A-Z and a-z are letters, whatever the
// byte's value would mean in another character set.
#include <gtest/gtest.h>

#include "text/ascii.hpp"

namespace {

TEST(TextAscii, CaselessEqualityFoldsOnlyAsciiLetters) {
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    const Case cases[] = {
        {"Content-Type", "content-type", true},
        {"", "", true},
        {"close", "CLOSE", true},
        {"close", "closed", false},
        {"@", "`", false},         // 0x40 and 0x60 differ only in the case bit
        {"[", "{", false},         // 0x5B and 0x7B likewise
        {"\xC0", "\xE0", false},   // Latin-1 letters are not ASCII
        {"\xD0\x90", "\xD0\xB0", false},  // Cyrillic А and а in UTF-8
        {std::string_view("a\0b", 3), std::string_view("A\0c", 3), false},  // NUL ends nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ascii::equalsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(ascii::equalsIgnoreCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(TextAscii, LoweringKeepsEveryOtherByte) {
    EXPECT_EQ(ascii::toLower("IDSpecialty.HTML"), "idspecialty.html");
    EXPECT_EQ(ascii::toLower("Ä\xFF@[`{"), "Ä\xFF@[`{");
    EXPECT_EQ(ascii::toUpper('z'), 'Z');
    EXPECT_EQ(ascii::toUpper('{'), '{');
    EXPECT_EQ(ascii::toLower('@'), '@');
}

TEST(TextAscii, HexDigitValues) {
    const std::pair<char, int> digits[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15}};
    for (auto [c, value] : digits) EXPECT_EQ(ascii::hexDigitValue(c), value) << c;
    for (char c : {'g', 'G', '/', ':', '@', '`', ' ', '\0', '\xB0'}) EXPECT_FALSE(ascii::hexDigitValue(c)) << int(c);
}

}  // namespace
