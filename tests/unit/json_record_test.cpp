/*
 * Tests the JSON record reader and writer on the api record types: json::readRecord parses a body
 * into a record or returns an error, and json::appendRecord and json::appendList write compact
 * JSON. Most reading cases go through readAndWrite, which writes the parsed record back so that
 * fields left at zero are visible too. The reader matches member names without regard to letter
 * case and skips unknown members. It replaces invalid UTF-8 and lone surrogate escapes with
 * U+FFFD, and fails the whole read when a member has the wrong JSON type.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "api/records.hpp"
#include "json/record.hpp"

namespace {

// The record read from a body, written back, so one string shows every field.
template <class R>
std::string readAndWrite(std::string_view body) {
    auto r = json::readRecord<R>(body);
    // A failed read becomes the literal "fail", which the table rows use as their expected value;
    // the error text itself is checked in FailureNamesTheReason.
    if (!r) return "fail";
    std::string out;
    json::appendRecord(out, *r);
    return out;
}

struct Case {
    const char* name;
    std::string body;
    const char* expected;  // the record written back, or "fail"
};

TEST(JsonRecordReader, ReadsClassroomBodies) {
    // Rows before the blank line must parse and rows after it must fail. Absent and null members
    // leave a field zero or empty, and a null after a value keeps the value. Only the first JSON
    // value is read, so trailing bytes are ignored and a top-level null yields an all-zero record.
    // Integers must be plain non-negative digits up to 18446744073709551615; a sign, a fraction,
    // an exponent or one more than that maximum fails, as does any type unlike the field's.
    const Case cases[] = {
        {"all fields", R"({"ID":7,"Placequantity":30,"Iscomputer":true,"IDBuilding":2,"Name":"214"})",
         R"({"ID":7,"Placequantity":30,"Iscomputer":true,"IDBuilding":2,"Name":"214"})"},
        {"missing members stay zero", R"({"Name":"1"})",
         R"({"ID":0,"Placequantity":0,"Iscomputer":false,"IDBuilding":0,"Name":"1"})"},
        {"null members stay zero", R"({"ID":null,"Name":null,"Iscomputer":null})",
         R"({"ID":0,"Placequantity":0,"Iscomputer":false,"IDBuilding":0,"Name":""})"},
        {"any letter case", R"({"name":"a","PLACEQUANTITY":3,"iScOmPuTeR":true,"idbuilding":4})",
         R"({"ID":0,"Placequantity":3,"Iscomputer":true,"IDBuilding":4,"Name":"a"})"},
        {"later duplicate wins", R"({"Name":"a","name":"b","Name":"c","ID":1,"ID":2})",
         R"({"ID":2,"Placequantity":0,"Iscomputer":false,"IDBuilding":0,"Name":"c"})"},
        {"null after a value keeps the value", R"({"ID":5,"ID":null})",
         R"({"ID":5,"Placequantity":0,"Iscomputer":false,"IDBuilding":0,"Name":""})"},
        {"unknown members of any shape are ignored", R"({"X":[1,{"a":[]}],"Y":{"Name":"no"},"Z":-1.5,"ID":1})",
         R"({"ID":1,"Placequantity":0,"Iscomputer":false,"IDBuilding":0,"Name":""})"},
        {"largest unsigned", R"({"ID":18446744073709551615})",
         R"({"ID":18446744073709551615,"Placequantity":0,"Iscomputer":false,"IDBuilding":0,"Name":""})"},
        {"body null", "null", R"({"ID":0,"Placequantity":0,"Iscomputer":false,"IDBuilding":0,"Name":""})"},
        {"trailing bytes ignored", R"({"ID":1} {"ID":2} garbage)",
         R"({"ID":1,"Placequantity":0,"Iscomputer":false,"IDBuilding":0,"Name":""})"},
        {"leading whitespace", " \n\t{\"ID\":3}",
         R"({"ID":3,"Placequantity":0,"Iscomputer":false,"IDBuilding":0,"Name":""})"},
        {"null then garbage", "nullxyz", R"({"ID":0,"Placequantity":0,"Iscomputer":false,"IDBuilding":0,"Name":""})"},
        {"escapes in strings", R"({"Name":"a\"\\\/\u0416\ud83d\ude00\n"})",
         "{\"ID\":0,\"Placequantity\":0,\"Iscomputer\":false,\"IDBuilding\":0,\"Name\":\"a\\\"\\\\/Ж\xf0\x9f\x98\x80\\n\"}"},
        {"cyrillic text", R"({"Name":"Аудитория"})",
         R"({"ID":0,"Placequantity":0,"Iscomputer":false,"IDBuilding":0,"Name":"Аудитория"})"},

        {"empty body", "", "fail"},
        {"whitespace only", "  ", "fail"},
        {"malformed", R"({"ID":1,)", "fail"},
        {"cut short", R"({"ID":1)", "fail"},
        {"string for an unsigned", R"({"ID":"1"})", "fail"},
        {"string for a flag", R"({"Iscomputer":"yes"})", "fail"},
        {"number for a flag", R"({"Iscomputer":1})", "fail"},
        {"flag for a text", R"({"Name":true})", "fail"},
        {"number for a text", R"({"Name":5})", "fail"},
        {"object for a field", R"({"Name":{}})", "fail"},
        {"array for a field", R"({"ID":[1]})", "fail"},
        {"negative", R"({"ID":-1})", "fail"},
        {"negative zero", R"({"ID":-0})", "fail"},
        {"fraction", R"({"ID":1.5})", "fail"},
        {"integral fraction", R"({"ID":1.0})", "fail"},
        {"exponent", R"({"ID":1e2})", "fail"},
        {"above the largest unsigned", R"({"ID":18446744073709551616})", "fail"},
        {"array body", R"([{"ID":1}])", "fail"},
        {"number body", "5", "fail"},
        {"string body", R"("x")", "fail"},
        {"true body", "true", "fail"},
        {"wrong type after a good member", R"({"ID":1,"Placequantity":"x"})", "fail"},
    };
    for (const auto& c : cases) EXPECT_EQ(readAndWrite<api::Classroom>(c.body), c.expected) << c.name;
}

TEST(JsonRecordReader, MatchesNamesWithUnderscoresAndInternalFieldsNever) {
    // Lower-case names still reach fields spelt with underscores or capital runs, such as
    // ID_professionalmodule and IDStype, and the fields not named come out zero or empty.
    EXPECT_EQ(readAndWrite<api::Subject>(R"({"id_professionalmodule":4,"idstype":1})"),
              R"({"ID":0,"Name":"","Shortname":"","ID_professionalmodule":4,"IDStype":1})");
    // idepentwork and consulthours are not read even when named, and the writer test below shows
    // they are not written either.
    auto plan = json::readRecord<api::Subjectofplan>(R"({"ID":1,"idepentwork":5,"consulthours":6})");
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->ID, 1u);
    EXPECT_EQ(plan->idepentwork, 0u);
    EXPECT_EQ(plan->consulthours, 0u);
}

// The standard platform folds a few non-ASCII letters onto ASCII when matching names.
TEST(JsonRecordReader, CaseFoldingBeyondAscii) {
    // The first member name matches Shortname only after non-ASCII folding, while the second
    // matches no field, so ID stays zero.
    auto r = json::readRecord<api::Attestation>("{\"\xc5\xbfhortname\":\"x\",\"\xc4\xb1\xc4\x8f\":1}");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Shortname, "x");
    EXPECT_EQ(r->ID, 0u);  // "ıď": the second letter folds to nothing ASCII
}

// Invalid UTF-8 inside a string is read, each bad byte replaced by U+FFFD.
TEST(JsonRecordReader, InvalidUtf8InTextsBecomesReplacementCharacters) {
    // Each bad byte becomes the three-byte UTF-8 form of U+FFFD: an overlong pair gives two, a
    // truncated lead byte gives one, and valid letters before a bad byte are kept.
    const std::pair<std::string, std::string> cases[] = {
        {"a\x80z", "a\xef\xbf\xbdz"},
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xd0", "\xef\xbf\xbd"},
        {"Ж\xff", "Ж\xef\xbf\xbd"},
    };
    for (const auto& [raw, read] : cases) {
        auto r = json::readRecord<api::Building>("{\"Address\":\"" + raw + "\"}");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Address, read);
    }
}

// An escape naming half of a surrogate pair reads as U+FFFD; whole pairs and
// look-alikes outside strings or behind an escaped backslash stay as they are.
TEST(JsonRecordReader, LoneSurrogateEscapesBecomeReplacementCharacters) {
    // A high surrogate followed by anything but a low one gives one U+FFFD, and the next escape is
    // read on its own. A high-low pair gives one four-byte character, and after an escaped
    // backslash the letters stay plain text.
    const std::pair<std::string, std::string> cases[] = {
        {R"(\ud800)", "\xef\xbf\xbd"},
        {R"(\udc00x)", "\xef\xbf\xbdx"},
        {R"(\uD800\u0041)", "\xef\xbf\xbd" "A"},
        {R"(\ud800\ud800)", "\xef\xbf\xbd\xef\xbf\xbd"},
        {R"(\udbff\udfff)", "\xf4\x8f\xbf\xbf"},
        {R"(a\\ud800)", "a\\ud800"},
        {R"(\"\udc00)", "\"\xef\xbf\xbd"},
    };
    for (const auto& [escaped, read] : cases) {
        auto r = json::readRecord<api::Building>(R"({"ID":3,"Address":")" + escaped + "\"}");
        ASSERT_TRUE(r) << escaped;
        EXPECT_EQ(r->Address, read) << escaped;
        // ID is read before Address, so this shows that a replaced escape neither fails the read
        // nor disturbs the other members.
        EXPECT_EQ(r->ID, 3);
    }
    // An escape outside a string is not valid JSON, so the read fails instead of substituting.
    EXPECT_FALSE(json::readRecord<api::Building>(R"({"Address":\ud800})"));
}

TEST(JsonRecordReader, FailureNamesTheReason) {
    // The error text must name the offending member, and even empty or cut-off bodies must give a
    // non-empty error.
    auto r = json::readRecord<api::Classroom>(R"({"Iscomputer":"yes"})");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("Iscomputer"), std::string::npos) << r.error();
    EXPECT_FALSE(json::readRecord<api::Classroom>("").error().empty());
    EXPECT_FALSE(json::readRecord<api::Classroom>("{").error().empty());
}

TEST(JsonRecordWriter, WritesCompactObjectsInDeclarationOrder) {
    api::Teacher t{3, "Иван <b>", 12, "Петров", "\"И\""};
    std::string out;
    json::appendRecord(out, t);
    EXPECT_EQ(out, R"({"ID":3,"Name":"Иван \u003cb\u003e","IDClassroom":12,"Surname":"Петров","Patronymic":"\"И\""})");

    out.clear();
    json::appendRecord(out, api::Attestation{});
    EXPECT_EQ(out, R"({"ID":0,"Name":"","Shortname":""})");

    out.clear();
    // The record is built from six values, but only its first four fields are written.
    json::appendRecord(out, api::Subjectofplan{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(out, R"({"ID":1,"IDPlan":2,"IDSubject":3,"Hoursquantitytotal":4})");

    out.clear();
    // The largest 64-bit ID is written in full, and flags are written as true or false.
    json::appendRecord(out, api::Schedule{18446744073709551615u, true, 0, false, "monday"});
    EXPECT_EQ(out, R"({"ID":18446744073709551615,"IsShort":true,"IDGroup":0,"IsEvenWeek":false,"Weekday":"monday"})");
}

TEST(JsonRecordWriter, WritesLists) {
    // An empty vector writes "[]". Elements are joined by commas with no spaces, each written as
    // appendRecord would write it.
    std::string out;
    json::appendList(out, std::vector<api::Semester>{});
    EXPECT_EQ(out, "[]");
    out.clear();
    json::appendList(out, std::vector<api::Semester>{{1, 17}, {2, 22}});
    EXPECT_EQ(out, R"([{"ID":1,"Weeksquantity":17},{"ID":2,"Weeksquantity":22}])");
    out.clear();
    std::vector<api::token> tokens{{"admin", "t<1>"}};
    json::appendList(out, tokens);
    EXPECT_EQ(out, R"([{"Name":"admin","Token":"t\u003c1\u003e"}])");
}

}  // namespace
