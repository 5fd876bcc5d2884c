// The JSON forms of the generator: generated days and weeks, and the dump.
#include <gtest/gtest.h>

#include "schedule/files.hpp"
#include "schedule/json_form.hpp"
#include "schedule_fixture.hpp"

using namespace schedule;

namespace {

// Seven empty days give seven nulls: a day with no records is written as null, never as [].
TEST(DayJSON, EmptyDayListsAreNull) {
    EXPECT_EQ(weekJSON(Week(7)), "[null,null,null,null,null,null,null]");
}

TEST(DayJSON, RecordForm) {
    Schedule s;
    // MONDAY is written as "Day":1 in the expected text.
    s.Day = DayType::MONDAY;
    s.Group = "ИС-11 <a&b>";
    // Only row 0 is filled; the default row 1 is still written in full, with an empty pair of
    // strings for Subject, Teacher and Cabinet.
    s.Table.resize(2);
    s.Table[0].Subject = {"Физика", ""};
    s.Table[0].Teacher = {"Иванова М.П.", ""};
    s.Table[0].Cabinet = {"101", ""};
    std::string out;
    appendDayList(out, DayList{s});
    EXPECT_EQ(out,
              R"([{"Day":1,"Group":"ИС-11 \u003ca\u0026b\u003e","Table":[)"
              R"({"Subject":["Физика",""],"Teacher":["Иванова М.П.",""],"Cabinet":["101",""]},)"
              R"({"Subject":["",""],"Teacher":["",""],"Cabinet":["",""]}]}])");
}

// Groups go in as b before a, and one teacher name holds <, & and >, so the dump can show sorted
// keys and escaped keys and values; teacher U has no cabinets and is written with "cabinets":
// null.
Generator smallGenerator() {
    Generator g;
    g.Day = DayType::TUESDAY;
    g.Groups.emplace();
    for (const char* name : {"b", "a"}) (*g.Groups)[name] = Group{name, 2, {}};
    (*g.Groups)["a"].Subjects["S"] = Subject{"S", "T<&>", "", true, 3, 1, {2, 2}, {3, 3}};
    g.Teachers.emplace();
    (*g.Teachers)["T<&>"] = Teacher{"T<&>", {{"1", true}}};
    (*g.Teachers)["U"] = Teacher{"U", {}};
    return g;
}

TEST(Dump, KeyOrderTabsAndEscapes) {
    // The dump is indented with tabs and keeps a fixed member order, with map keys sorted. Teacher
    // members are lowercase, unlike the rest, and maps left empty are written as {}.
    const std::string expected =
        "{\n"
        "\t\"Day\": 2,\n"
        "\t\"Debug\": false,\n"
        "\t\"Groups\": {\n"
        "\t\t\"a\": {\n"
        "\t\t\t\"Name\": \"a\",\n"
        "\t\t\t\"Quantity\": 2,\n"
        "\t\t\t\"Subjects\": {\n"
        "\t\t\t\t\"S\": {\n"
        "\t\t\t\t\t\"Name\": \"S\",\n"
        "\t\t\t\t\t\"Teacher\": \"T\\u003c\\u0026\\u003e\",\n"
        "\t\t\t\t\t\"Teacher2\": \"\",\n"
        "\t\t\t\t\t\"IsComputer\": true,\n"
        "\t\t\t\t\t\"SaveWeek\": 3,\n"
        "\t\t\t\t\t\"Theory\": 1,\n"
        "\t\t\t\t\t\"Practice\": {\n"
        "\t\t\t\t\t\t\"A\": 2,\n"
        "\t\t\t\t\t\t\"B\": 2\n"
        "\t\t\t\t\t},\n"
        "\t\t\t\t\t\"WeekLessons\": {\n"
        "\t\t\t\t\t\t\"A\": 3,\n"
        "\t\t\t\t\t\t\"B\": 3\n"
        "\t\t\t\t\t}\n"
        "\t\t\t\t}\n"
        "\t\t\t}\n"
        "\t\t},\n"
        "\t\t\"b\": {\n"
        "\t\t\t\"Name\": \"b\",\n"
        "\t\t\t\"Quantity\": 2,\n"
        "\t\t\t\"Subjects\": {}\n"
        "\t\t}\n"
        "\t},\n"
        "\t\"Teachers\": {\n"
        "\t\t\"T\\u003c\\u0026\\u003e\": {\n"
        "\t\t\t\"name\": \"T\\u003c\\u0026\\u003e\",\n"
        "\t\t\t\"cabinets\": [\n"
        "\t\t\t\t{\n"
        "\t\t\t\t\t\"name\": \"1\",\n"
        "\t\t\t\t\t\"is_computer\": true\n"
        "\t\t\t\t}\n"
        "\t\t\t]\n"
        "\t\t},\n"
        "\t\t\"U\": {\n"
        "\t\t\t\"name\": \"U\",\n"
        "\t\t\t\"cabinets\": null\n"
        "\t\t}\n"
        "\t},\n"
        "\t\"Blocked\": {},\n"
        "\t\"Reserved\": {\n"
        "\t\t\"Teachers\": {},\n"
        "\t\t\"Cabinets\": {}\n"
        "\t}\n"
        "}";
    EXPECT_EQ(packJSON(smallGenerator()), expected);
}

// A default Generator has no Groups or Teachers, so both are written as null. The reservation key
// z is inserted first yet is written after m.
TEST(Dump, MissingMapsAreNullAndReservationsSorted) {
    Generator g;
    // Setting index 10 gives z a list long enough to reach that index, while m's index 0 makes
    // true its first item.
    g.Reserved.Teachers["z"][10] = true;
    g.Reserved.Teachers["m"][0] = true;
    const std::string text = packJSON(g);
    EXPECT_NE(text.find("\t\"Groups\": null,\n\t\"Teachers\": null,\n"), std::string::npos) << text;
    EXPECT_LT(text.find("\"m\": [\n\t\t\t\ttrue,"), text.find("\"z\": ["));
}

TEST(Dump, CopyThroughJSONKeepsEverything) {
    // Debug, Blocked and both reservation maps are set away from what smallGenerator leaves, so a
    // member that unpackJSON drops would fail its comparison.
    Generator g = smallGenerator();
    g.Debug = true;
    g.Blocked["U"] = false;
    g.Reserved.Teachers["T<&>"][3] = true;
    g.Reserved.Cabinets["1"][10] = true;
    const auto unpacked = unpackJSON(packJSON(g));
    ASSERT_TRUE(unpacked);
    const Generator& copy = *unpacked;
    EXPECT_EQ(copy.Day, g.Day);
    EXPECT_EQ(copy.Debug, g.Debug);
    EXPECT_EQ(copy.Groups, g.Groups);
    EXPECT_EQ(copy.Teachers, g.Teachers);
    EXPECT_EQ(copy.Blocked, g.Blocked);
    EXPECT_EQ(copy.Reserved.Teachers, g.Reserved.Teachers);
    EXPECT_EQ(copy.Reserved.Cabinets, g.Reserved.Cabinets);
}

TEST(Dump, WritesTheFile) {
    // TempDir is used so the dump goes to a directory that exists. The path under no-such-dir must
    // make Dump return false rather than create the directory.
    const std::string file = testing::TempDir() + "tt_dump.json";
    Generator g = smallGenerator();
    EXPECT_TRUE(g.Dump(file));
    const auto written = readFile(file);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, packJSON(g));
    EXPECT_FALSE(g.Dump("no-such-dir/dump.json"));
}

// A dump that cannot be read says where the wrong value stands.
TEST(Dump, RejectedDumpNamesTheMember) {
    // Each case pairs a refused dump with a piece of its error. The error path joins member names
    // with ": " and counts list items from 1, so [true,"x"] fails at item 2.
    struct Case {
        const char* dump;
        const char* said;
    } cases[] = {
        {"[", "not valid JSON"},
        {"[]", "not a generator dump: want an object"},
        {R"({"Day":256})", "Day: want a day from 0 to 255"},
        {R"({"Debug":1})", "Debug: want true or false"},
        {R"({"Groups":{"G":{"Subjects":{"S":{"Practice":{"A":-1}}}}}})",
         "Groups: G: Subjects: S: Practice: A: want a whole number"},
        {R"({"Teachers":{"T":{"Cabinets":[{"Name":1}]}}})", "Teachers: T: Cabinets: item 1: Name: want a text"},
        {R"({"Reserved":{"Teachers":{"T":[true,"x"]}}})", "Reserved: Teachers: T: item 2: want true or false"},
        {R"({"Blocked":[]})", "Blocked: want an object"},
    };
    for (const Case& c : cases) {
        const auto unpacked = unpackJSON(c.dump);
        ASSERT_FALSE(unpacked) << c.dump;
        // The error only has to contain the piece, so it may carry more text around it.
        EXPECT_NE(unpacked.error().find(c.said), std::string::npos) << c.dump << " gave " << unpacked.error();
    }
}

}  // namespace
