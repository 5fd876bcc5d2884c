// Teachers' availability in its HTTP form: what each body means, what is refused
// and how the refusal names the field, and the canonical form written back.
#include <gtest/gtest.h>

#include "schedule/availability.hpp"

using namespace schedule;

namespace {

// One accepted body, with the grid cells it must set and the JSON that availabilityJSON must give
// back for it.
struct ReadCase {
    const char* name;
    const char* body;
    // Expected masks: {parity, day, mask}.
    std::vector<std::array<int, 3>> off;
    const char* written;  // the canonical form of the result
};

TEST(Availability, ReadsTheWeekGridAndWritesItBack) {
    // Pair p sets bit p-1, so Pairs [7,1,2] give 0b1000011 and pair 11 gives 1 << 10; parity 0 is
    // the odd week and 1 the even, and "both" fills the two. All eleven pairs equal WHOLE_DAY and
    // are written back as an empty list, and the written list is sorted.
    const ReadCase cases[] = {
        {"nothing", R"({"Unavailable":[]})", {}, R"({"Unavailable":[]})"},
        {"a whole day in both weeks", R"({"Unavailable":[{"Week":"both","Day":2,"Pairs":[]}]})",
         {{0, 2, WHOLE_DAY}, {1, 2, WHOLE_DAY}}, R"({"Unavailable":[{"Week":"both","Day":2,"Pairs":[]}]})"},
        {"some pairs of the odd week", R"({"Unavailable":[{"Week":"odd","Day":5,"Pairs":[7,1,2]}]})",
         {{0, 5, 0b1000011}}, R"({"Unavailable":[{"Week":"odd","Day":5,"Pairs":[1,2,7]}]})"},
        {"the even week only, pair 11", R"({"Unavailable":[{"Week":"even","Day":6,"Pairs":[11]}]})",
         {{1, 6, 1 << 10}}, R"({"Unavailable":[{"Week":"even","Day":6,"Pairs":[11]}]})"},
        {"entries of one day add up; odd and even the same become both",
         R"({"Unavailable":[{"Week":"odd","Day":1,"Pairs":[1]},{"Week":"even","Day":1,"Pairs":[1]},{"Week":"both","Day":1,"Pairs":[2]}]})",
         {{0, 1, 0b11}, {1, 1, 0b11}}, R"({"Unavailable":[{"Week":"both","Day":1,"Pairs":[1,2]}]})"},
        {"every pair listed is the whole day", R"({"Unavailable":[{"Week":"odd","Day":3,"Pairs":[1,2,3,4,5,6,7,8,9,10,11]}]})",
         {{0, 3, WHOLE_DAY}}, R"({"Unavailable":[{"Week":"odd","Day":3,"Pairs":[]}]})"},
        {"numbers written as floats, unknown members ignored",
         R"({"Unavailable":[{"Week":"both","Day":4.0,"Pairs":[3.0],"Note":"x"}],"Teacher":1})",
         {{0, 4, 0b100}, {1, 4, 0b100}}, R"({"Unavailable":[{"Week":"both","Day":4,"Pairs":[3]}]})"},
    };
    for (const ReadCase& c : cases) {
        auto got = parseAvailability(c.body);
        ASSERT_TRUE(got) << c.name << ": " << got.error();
        Availability want;
        // Cells left out keep the value of a default Availability, so each case lists every
        // nonzero cell and "nothing" expects a default grid.
        for (auto [parity, day, mask] : c.off) want.Off[parity][day] = static_cast<std::uint16_t>(mask);
        EXPECT_EQ(*got, want) << c.name;
        EXPECT_EQ(availabilityJSON(*got), c.written) << c.name;
        // Reading the canonical form again must give the same grid, so writing and reading
        // round-trip.
        auto again = parseAvailability(availabilityJSON(*got));
        ASSERT_TRUE(again) << c.name;
        EXPECT_EQ(*again, *got) << c.name;
    }
}

// A refusal quotes the offending value as JSON text: a string keeps its quotes, and 1.5, true,
// null or an integer too large for 64 bits stay as written. The value is left out when the member
// is missing. An empty body and a non-object share one message.
TEST(Availability, RefusesBadValuesNamingTheField) {
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {"", "bad availability: want {\"Unavailable\":[…]}"},
        {"[1]", "bad availability: want {\"Unavailable\":[…]}"},
        {"{}", "bad Unavailable: want a list"},
        {R"({"Unavailable":null})", "bad Unavailable null: want a list"},
        {R"({"Unavailable":[3]})", "bad Unavailable entry 3: want an object"},
        {R"({"Unavailable":[{"Day":1,"Pairs":[]}]})", "bad Week: want odd, even or both"},
        {R"({"Unavailable":[{"Week":"weekly","Day":1,"Pairs":[]}]})", "bad Week \"weekly\": want odd, even or both"},
        {R"({"Unavailable":[{"Week":"both","Day":7,"Pairs":[]}]})", "bad Day 7: want 1 to 6"},
        {R"({"Unavailable":[{"Week":"both","Day":0,"Pairs":[]}]})", "bad Day 0: want 1 to 6"},
        {R"({"Unavailable":[{"Week":"both","Day":-1,"Pairs":[]}]})", "bad Day -1: want 1 to 6"},
        {R"({"Unavailable":[{"Week":"both","Day":"2","Pairs":[]}]})", "bad Day \"2\": want 1 to 6"},
        {R"({"Unavailable":[{"Week":"both","Pairs":[]}]})", "bad Day: want 1 to 6"},
        {R"({"Unavailable":[{"Week":"both","Day":2}]})", "bad Pairs: want a list of pairs 1 to 11, empty for the whole day"},
        {R"({"Unavailable":[{"Week":"both","Day":2,"Pairs":[12]}]})", "bad Pair 12: want 1 to 11"},
        {R"({"Unavailable":[{"Week":"both","Day":2,"Pairs":[0]}]})", "bad Pair 0: want 1 to 11"},
        {R"({"Unavailable":[{"Week":"both","Day":2,"Pairs":[18446744073709551615]}]})",
         "bad Pair 18446744073709551615: want 1 to 11"},
        {R"({"Unavailable":[{"Week":"both","Day":2,"Pairs":[1.5]}]})", "bad Pair 1.5: want 1 to 11"},
        {R"({"Unavailable":[{"Week":"both","Day":2,"Pairs":[true]}]})", "bad Pair true: want 1 to 11"},
    };
    for (const auto& c : cases) {
        auto got = parseAvailability(c.body);
        ASSERT_FALSE(got) << c.body;
        EXPECT_EQ(got.error(), c.error) << c.body;
    }
}

// The third argument of away is a bit index, so 0b100 answers true at 2 and false at 3. Parity 2,
// day 7 or pair NUM_TABLES fall outside the grid and answer false.
TEST(Availability, AwayAnswersOnlyInsideTheGrid) {
    Availability a;
    a.Off[1][2] = 0b100;
    EXPECT_TRUE(a.away(1, 2, 2));
    EXPECT_FALSE(a.away(0, 2, 2));
    EXPECT_FALSE(a.away(1, 2, 3));
    EXPECT_FALSE(a.away(2, 2, 2));
    EXPECT_FALSE(a.away(1, 7, 2));
    EXPECT_FALSE(a.away(1, 2, NUM_TABLES));
    // A single set bit makes the grid non-empty, and a default-made one is empty.
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(Availability{}.empty());
}

}  // namespace
