/*
 * Tests the small text helpers that the API applies to request paths and methods: parsing an id,
 * classifying the method, stripping a route prefix, and checking an id against the largest id
 * stored. parseId returns either a value or an error text of the form 'strconv.ParseInt: parsing
 * "X": reason'. The tests pin that text down exactly, including how it escapes and cuts what it
 * quotes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "api/id_check.hpp"
#include "api/request_words.hpp"

namespace {

// Accepts one leading + or -, any number of leading zeros, and the full int64 range, so "-0" is 0.
// A 30-digit text made of leading zeros followed by 1 shows that length alone does not mean
// overflow.
TEST(ApiParseId, AcceptsOptionallySignedDecimals) {
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"5", 5},
        {"+5", 5},
        {"05", 5},
        {"0", 0},
        {"-3", -3},
        {"-0", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"000000000000000000000000000001", 1},
    };
    for (const auto& c : cases) {
        const api::ParsedId id = api::parseId(c.text);
        ASSERT_TRUE(id) << c.text;
        EXPECT_EQ(*id, c.value) << c.text;
    }
}

// Empty text, spaces, a lone sign, a double sign and exponent notation are all syntax errors. One
// past either end of the int64 range is out of range, but a syntax error wins over an overflow
// when a bad byte follows it. In the quoted text, a line feed becomes \x0a and a quote becomes \".
// Text longer than 2048 bytes is cut to 2048 and followed by "...[cut: N bytes]", where N is the
// full length, here 3001.
TEST(ApiParseId, NamesTheRejectedTextAndTheReason) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", R"(strconv.ParseInt: parsing "": invalid syntax)"},
        {"abc", R"(strconv.ParseInt: parsing "abc": invalid syntax)"},
        {"5/", R"(strconv.ParseInt: parsing "5/": invalid syntax)"},
        {" 5", R"(strconv.ParseInt: parsing " 5": invalid syntax)"},
        {"+", R"(strconv.ParseInt: parsing "+": invalid syntax)"},
        {"+-5", R"(strconv.ParseInt: parsing "+-5": invalid syntax)"},
        {"1e3", R"(strconv.ParseInt: parsing "1e3": invalid syntax)"},
        {"9223372036854775808", R"(strconv.ParseInt: parsing "9223372036854775808": value out of range)"},
        {"-9223372036854775809", R"(strconv.ParseInt: parsing "-9223372036854775809": value out of range)"},
        // A bad character after an overflow is still a syntax error.
        {"99999999999999999999x", R"(strconv.ParseInt: parsing "99999999999999999999x": invalid syntax)"},
        // Control bytes and quotes never reach the console raw.
        {std::string("a\n\"b", 4), R"(strconv.ParseInt: parsing "a\x0a\"b": invalid syntax)"},
        // A long text is cut, the cut named.
        {std::string(3000, '7') + "x",
         "strconv.ParseInt: parsing \"" + std::string(2048, '7') + "\"...[cut: 3001 bytes]: invalid syntax"},
    };
    for (const auto& c : cases) {
        const api::ParsedId id = api::parseId(c.text);
        ASSERT_FALSE(id) << c.text;
        EXPECT_EQ(id.error(), c.error);
    }
}

// The match is case-sensitive. PATCH and UPDATE both map to update, and HEAD, PUT, DELETE and the
// empty string fall to other.
TEST(ApiRequestWords, MethodsAreComparedExactly) {
    EXPECT_EQ(api::verbOf("GET"), api::Verb::get);
    EXPECT_EQ(api::verbOf("POST"), api::Verb::post);
    EXPECT_EQ(api::verbOf("PATCH"), api::Verb::update);
    EXPECT_EQ(api::verbOf("UPDATE"), api::Verb::update);
    for (const char* other : {"get", "Patch", "PUT", "DELETE", "HEAD", ""}) {
        EXPECT_EQ(api::verbOf(other), api::Verb::other) << other;
    }
}

// The prefix is removed wherever it first occurs, not only at the start. In
// "/api/groupschedule/xday/friday" the first "day/" is the one inside "xday/", which leaves
// "/api/groupschedule/xfriday". When the prefix does not occur at all, the whole path comes back
// unchanged.
TEST(ApiRequestWords, RemainderDropsTheFirstOccurrenceOfThePrefix) {
    EXPECT_EQ(api::remainderOf("/api/teacher/5", "/api/teacher/"), "5");
    EXPECT_EQ(api::remainderOf("/api/teacher/", "/api/teacher/"), "");
    EXPECT_EQ(api::remainderOf("/api/groupschedule/xday/friday", "day/"), "/api/groupschedule/xfriday");
    EXPECT_EQ(api::remainderOf("/api/semester/xweeks/5", "/api/semester/weeks/"), "/api/semester/xweeks/5");
}

// An id passes when it is between 0 and largest + 1. With largest 5, ids 0 to 6 pass while 7 and
// -1 fail; with largest 0, ids 0 and 1 pass. The last case expects int64 max to pass against
// uint64 max, where adding 1 would wrap in uint64 arithmetic.
TEST(ApiIdCheck, BoundIsLargestIdPlusOne) {
    const struct {
        std::int64_t id;
        std::uint64_t largest;
        bool passes;
    } cases[] = {
        {0, 0, true},   {1, 0, true},  {2, 0, false}, {-1, 5, false}, {6, 5, true},
        {7, 5, false},  {5, 5, true},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::uint64_t>::max(), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(api::withinBound(c.id, c.largest), c.passes) << c.id << " within " << c.largest;
    }
}

}  // namespace
