// Decoding of the generator's input files.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "schedule/files.hpp"

using namespace schedule;

namespace {

// The decoded map, or nullopt when decoding failed (the reason is checked apart).
template <class Map>
std::optional<Map> mapOf(const Result<Map>& decoded) {
    // A failed decode becomes nullopt, so a whole map and its failure can be compared in one
    // EXPECT_EQ.
    return decoded ? std::optional<Map>(*decoded) : std::nullopt;
}

// One group with one subject; `quantity` and `lessons` are spliced in.
std::string groupFile(const std::string& quantity, const std::string& lessons) {
    // One group G whose subject S is taught by T; quantity and lessons are spliced in as raw JSON,
    // so they may be any JSON value.
    return R"([{"name":"G","quantity":)" + quantity +
           R"(,"subjects":[{"name":"S","teacher":"T","is_computer":true,"lessons":)" + lessons + "}]}]";
}

// A file is decoded whole or refused. null and [] give an empty map; an empty file, a non-list,
// malformed JSON or trailing bytes are refused. Counts must be non-negative integers with no
// fraction or exponent, up to 18446744073709551615, and one more is refused. A null field counts
// as absent.
TEST(GroupFile, RejectedWholeOrRead) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::size_t> groups;  // nullopt: no map
    } cases[] = {
        {"valid", groupFile("20", R"({"theory":1,"practice":2,"week":3})"), 1},
        {"null gives an empty map", "null", 0},
        {"empty array", "[]", 0},
        {"empty file", "", std::nullopt},
        {"object instead of array", R"({"name":"G"})", std::nullopt},
        {"malformed", "[{", std::nullopt},
        {"trailing bytes", "[] []", std::nullopt},
        {"negative quantity", groupFile("-1", "{}"), std::nullopt},
        {"fractional quantity", groupFile("1.5", "{}"), std::nullopt},
        {"exponent quantity", groupFile("1e2", "{}"), std::nullopt},
        {"text quantity", groupFile(R"("20")", "{}"), std::nullopt},
        {"negative theory", groupFile("20", R"({"theory":-1})"), std::nullopt},
        {"text week", groupFile("20", R"({"week":"2"})"), std::nullopt},
        {"lessons as a list", groupFile("20", "[1]"), std::nullopt},
        {"flag as text", R"([{"name":"G","subjects":[{"is_computer":"yes"}]}])", std::nullopt},
        {"name as number", R"([{"name":5}])", std::nullopt},
        {"subjects as object", R"([{"name":"G","subjects":{}}])", std::nullopt},
        {"null fields keep zero", R"([{"name":"G","quantity":null,"subjects":null}])", 1},
        {"huge count", groupFile("18446744073709551615", "{}"), 1},
        {"count beyond 64 bits", groupFile("18446744073709551616", "{}"), std::nullopt},
    };
    for (const Case& c : cases) {
        auto groups = decodeGroups(c.text);
        ASSERT_EQ(groups.has_value(), c.groups.has_value()) << c.name;
        if (groups) {
            EXPECT_EQ(groups->size(), *c.groups) << c.name;
        }
    }
}

TEST(GroupFile, FieldsAndCounters) {
    // The unknown key is ignored. Practice 2 is copied to both halves, and week 3 appears both on
    // its own and for each half.
    auto groups = decodeGroups(groupFile("20", R"({"theory":1,"practice":2,"week":3,"unknown":[1]})"));
    ASSERT_TRUE(groups);
    const Group& g = groups->at("G");
    EXPECT_EQ(g.Name, "G");
    EXPECT_EQ(g.Quantity, 20u);
    Subject expected{"S", "T", "", true, 3, 1, {2, 2}, {3, 3}};
    EXPECT_EQ(g.Subjects.at("S"), expected);
}

TEST(GroupFile, KeysInAnyCase) {
    for (const char* text : {
             R"([{"Name":"G","Quantity":20,"Subjects":[{"Name":"S","Teacher":"T","Is_Computer":true,"Lessons":{"Theory":1,"Practice":2,"Week":3}}]}])",
             R"([{"NAME":"G","QUANTITY":20,"SUBJECTS":[{"NAME":"S","TEACHER":"T","IS_COMPUTER":true,"LESSONS":{"THEORY":1,"PRACTICE":2,"WEEK":3}}]}])",
         }) {
        auto groups = decodeGroups(text);
        ASSERT_TRUE(groups) << text;
        EXPECT_EQ(groups->at("G").Subjects.at("S"), (Subject{"S", "T", "", true, 3, 1, {2, 2}, {3, 3}})) << text;
    }
}

TEST(GroupFile, MissingKeysLeaveZero) {
    // With every key missing, both the group and the subject are filed under the empty name, and
    // the subject equals a default one.
    auto groups = decodeGroups(R"([{"subjects":[{}]}])");
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->at("").Subjects.at(""), Subject{});
}

// Repeats keep the first entry's flag and counts, and the latest repeat's teacher fills the second
// teacher field. So T3 replaces T2, and the 9s are dropped.
TEST(GroupFile, RepeatedSubjectNamesTheSecondTeacher) {
    auto groups = decodeGroups(R"([{"name":"G","quantity":20,"subjects":[
        {"name":"S","teacher":"T1","is_computer":true,"lessons":{"theory":1,"practice":2,"week":3}},
        {"name":"S","teacher":"T2","is_computer":false,"lessons":{"theory":9,"practice":9,"week":9}},
        {"name":"S","teacher":"T3"}]}])");
    ASSERT_TRUE(groups);
    const Subject& s = groups->at("G").Subjects.at("S");
    EXPECT_EQ(s, (Subject{"S", "T1", "T3", true, 3, 1, {2, 2}, {3, 3}}));
}

// A repeated group replaces the earlier entry wholly, subjects included.
TEST(GroupFile, RepeatedGroupKeepsOnlyTheLastEntry) {
    auto groups = decodeGroups(R"([{"name":"G","quantity":1,"subjects":[{"name":"Old"}]},
                                   {"name":"G","quantity":2,"subjects":[{"name":"New"}]}])");
    ASSERT_TRUE(groups);
    const Group& g = groups->at("G");
    EXPECT_EQ(g.Quantity, 2u);
    ASSERT_EQ(g.Subjects.size(), 1u);
    EXPECT_TRUE(g.Subjects.count("New"));
}

// Cabinets keep file order and their flags. Null cabinets, or a later entry without them, give an
// empty list. The flag must be a JSON boolean, so 1 is refused.
TEST(TeacherFile, Decoding) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<TeacherMap> expected;
    } cases[] = {
        {"cabinets in file order",
         R"([{"name":"T","cabinets":[{"name":"2","is_computer":true},{"name":"1","is_computer":false}]}])",
         TeacherMap{{"T", Teacher{"T", {{"2", true}, {"1", false}}}}}},
        {"null cabinets", R"([{"name":"T","cabinets":null}])", TeacherMap{{"T", Teacher{"T", {}}}}},
        {"later entry replaces", R"([{"name":"T","cabinets":[{"name":"1"}]},{"Name":"T"}])",
         TeacherMap{{"T", Teacher{"T", {}}}}},
        {"keys in any case", R"([{"NAME":"T","Cabinets":[{"Name":"1","IS_COMPUTER":true}]}])",
         TeacherMap{{"T", Teacher{"T", {{"1", true}}}}}},
        {"null file", "null", TeacherMap{}},
        {"object", R"({"name":"T"})", std::nullopt},
        {"flag as number", R"([{"name":"T","cabinets":[{"name":"1","is_computer":1}]}])", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(mapOf(decodeTeachers(c.text)), c.expected) << c.name;
}

TEST(InputFiles, MissingFileGivesNoMap) {
    EXPECT_FALSE(ReadGroups("no-such-dir/groups.json"));
    EXPECT_FALSE(ReadTeachers("no-such-dir/teachers.json"));
    const auto text = readFile("no-such-dir/file");
    ASSERT_FALSE(text);
    // rfind from position 0 checks that the message starts with the open prefix and path.
    EXPECT_EQ(text.error().rfind("open no-such-dir/file: ", 0), 0u) << text.error();
}

// A failure tells the user which file and what is wrong with it.
TEST(InputFiles, FailureNamesTheFileAndTheReason) {
    // Each case writes its file into the test temp dir unless its content is nullptr, reads it
    // with ReadGroups, and checks that every listed piece is in the message.
    const std::string dir = testing::TempDir();
    struct Case {
        const char* name;
        std::string file;
        const char* content;  // nullptr: the file is not written
        std::vector<std::string> said;
    } cases[] = {
        {"missing", dir + "tt_no_groups.json", nullptr, {"open ", "tt_no_groups.json"}},
        {"malformed", dir + "tt_bad_groups.json", "[{", {"tt_bad_groups.json: ", "not valid JSON"}},
        {"an object", dir + "tt_object_groups.json", R"({"name":"G"})", {"tt_object_groups.json: ", "not a list of groups"}},
        {"wrong kind", dir + "tt_kind_groups.json", R"([{"quantity":"20"}])", {"tt_kind_groups.json: ", "item 1: quantity: want a whole number"}},
    };
    for (const Case& c : cases) {
        if (c.content) ASSERT_TRUE(writeFile(c.file, c.content)) << c.name;
        const auto groups = ReadGroups(c.file);
        ASSERT_FALSE(groups) << c.name;
        for (const std::string& part : c.said)
            EXPECT_NE(groups.error().find(part), std::string::npos) << c.name << ": " << groups.error();
    }
    // The message traces the path to the bad value, counting from 1: the second group's first
    // subject has a negative week.
    const auto nested = decodeGroups(R"([{"name":"G"},{"subjects":[{"lessons":{"week":-1}}]}])");
    ASSERT_FALSE(nested);
    EXPECT_EQ(nested.error(), "list of groups, item 2: subjects: item 1: lessons: week: want a whole number from 0 to 18446744073709551615");
    // A teacher file holding an object is refused with the file name and the expected shape.
    ASSERT_TRUE(writeFile(dir + "tt_list_teachers.json", "{}"));
    const auto teachers = ReadTeachers(dir + "tt_list_teachers.json");
    ASSERT_FALSE(teachers);
    EXPECT_NE(teachers.error().find("tt_list_teachers.json: not a list of teachers"), std::string::npos) << teachers.error();
}

TEST(InputFiles, WriteThenRead) {
    const std::string file = testing::TempDir() + "tt_input_roundtrip.json";
    EXPECT_TRUE(writeFile(file, R"([{"name":"T"}])"));
    auto teachers = ReadTeachers(file);
    ASSERT_TRUE(teachers);
    EXPECT_TRUE(teachers->count("T"));
    // Writing into a directory that does not exist returns false.
    EXPECT_FALSE(writeFile("no-such-dir/file", "x"));
}

}  // namespace
