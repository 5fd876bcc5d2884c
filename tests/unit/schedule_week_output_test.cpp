// The week's input from files and exported records, the output files of the
// tools, and the whole-week workbook.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "files/replace_file.hpp"
#include "schedule/files.hpp"
#include "schedule/week_input.hpp"
#include "schedule/generator.hpp"
#include "schedule/json_form.hpp"
#include "schedule/random.hpp"
#include "schedule/week_service.hpp"
#include "schedule/week_workbook.hpp"
#include "schedule_week_fixture.hpp"

using namespace schedule;

namespace {

// Unlike InTempDir, this fixture keeps the working directory and builds absolute paths inside the
// temporary folder.
class TempDir : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        char name[] = "/tmp/tt-week-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // A failed ASSERT inside this helper returns only from `put`; the failure is recorded, but the
    // calling test goes on.
    void put(const std::string& name, const std::string& text) const { ASSERT_TRUE(writeFile(path(name), text)); }
};

using WeekInputFiles = TempDir;

// The "week" count in the groups file becomes SaveWeek. Each error starts with the full path of
// the file at fault. A missing file and the directory "." both read "no such file". A quantity of
// -1 and empty text are "not a valid list of groups". An object where a list is expected is "not a
// valid list of teachers".
TEST_F(WeekInputFiles, ErrorsNameTheFile) {
    put("groups.json", R"([{"name":"G","quantity":3,"subjects":[{"name":"M","teacher":"T","lessons":{"week":2}}]}])");
    put("teachers.json", R"([{"name":"T","cabinets":[{"name":"C1"}]}])");
    put("bad.json", R"([{"name":"G","quantity":-1}])");
    put("empty.json", "");
    put("object.json", R"({"name":"T"})");
    auto ok = readWeekInput(path("groups.json"), path("teachers.json"));
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_EQ(ok->Groups.at("G").Subjects.at("M").SaveWeek, 2u);
    EXPECT_EQ(ok->Teachers.at("T").Cabinets.size(), 1u);

    const struct {
        std::string groups, teachers, error;
    } cases[] = {
        {"missing.json", "teachers.json", path("missing.json") + ": no such file"},
        {"groups.json", "missing.json", path("missing.json") + ": no such file"},
        {"bad.json", "teachers.json", path("bad.json") + ": not a valid list of groups"},
        {"empty.json", "teachers.json", path("empty.json") + ": not a valid list of groups"},
        {"groups.json", "object.json", path("object.json") + ": not a valid list of teachers"},
        {"groups.json", ".", path(".") + ": no such file"},
    };
    for (const auto& c : cases) {
        auto r = readWeekInput(path(c.groups), path(c.teachers));
        ASSERT_FALSE(r) << c.groups << " " << c.teachers;
        EXPECT_EQ(r.error(), c.error);
    }
}

// Two exported records for Math in G, each with its own teacher, merge into one subject whose
// Teacher2 is the second teacher. H's single record gets an empty Teacher2 even though the export
// repeated the teacher there. SaveWeek is taken from the week count of 2.
TEST(WeekInputRecords, ExportedRecordsBecomeTheInput) {
    Subject exported;
    exported.Name = "Math";
    exported.Teacher = exported.Teacher2 = "Ivanova M.P.";  // the export repeats the teacher
    exported.Theory = 20;
    exported.WeekLessons = {2, 2};  // and leaves the week count out
    Subject second = exported;
    second.Teacher = "Petrov S.A.";
    const WeekInput in = weekInputFromRecords({{"G", 20, {exported, second}}, {"H", 10, {exported}}},
                                              {Teacher{"Ivanova M.P.", {{"101", false}}}});
    const Subject& g = in.Groups.at("G").Subjects.at("Math");
    EXPECT_EQ(g.Teacher2, "Petrov S.A.");  // named twice: a double lesson
    EXPECT_EQ(g.SaveWeek, 2u);
    EXPECT_EQ(g.WeekLessons, (Subgroup{2, 2}));
    EXPECT_EQ(in.Groups.at("H").Subjects.at("Math").Teacher2, "");
    EXPECT_EQ(in.Groups.at("G").Quantity, 20u);
    EXPECT_EQ(in.Teachers.size(), 1u);

    // Traced through the fields: lessons {4, 6, 3} give theory 4, practice 6 for each half and
    // SaveWeek 3, and the `true` in the subject record marks a computer subject.
    const WeekInput files = weekInputFromFileRecords(
        {GroupJSON{"G", 20, {SubjectJSON{"Math", "Ivanova M.P.", true, LessonsJSON{4, 6, 3}}}}}, {});
    const Subject& f = files.Groups.at("G").Subjects.at("Math");
    EXPECT_EQ(f.Theory, 4u);
    EXPECT_EQ(f.Practice, (Subgroup{6, 6}));
    EXPECT_EQ(f.SaveWeek, 3u);
    EXPECT_TRUE(f.IsComputer);
}

using OutputFiles = TempDir;

// The old text is fully replaced, and the file ends up with mode 0640. Writing to /dev/full fails
// with the path in the error. A missing folder gives an error that starts with "path: ". The final
// shell check counts the folder's entries and expects only week.json, so no extra file is left
// behind.
TEST_F(OutputFiles, ReplacedWholeWithMode0640OrLeftAlone) {
    put("week.json", "old");
    ASSERT_TRUE(files::replaceFile(path("week.json"), "new"));
    const auto replaced = readFile(path("week.json"));
    ASSERT_TRUE(replaced) << replaced.error();
    EXPECT_EQ(*replaced, "new");
    struct stat st {};
    ASSERT_EQ(::stat(path("week.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    const auto full = files::replaceFile("/dev/full", "text");
    ASSERT_FALSE(full);
    const std::string& err = full.error();
    EXPECT_NE(err.find("/dev/full"), std::string::npos) << err;
    const std::string missing = path("no/such/week.json");
    const auto none = files::replaceFile(missing, "x");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().rfind(missing + ": ", 0), 0u);
    // Nothing else is left in the folder.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir + "' | wc -l) -eq 1").c_str()), 0);
}

// Day sheets run Monday to Saturday, with no Sunday, numbered 1 to 6, followed by the report sheet
// "Отчёт". Without a report there are only the six day sheets. The Monday lesson at slot 0 lands
// on row 2 under the group header on row 0. The bytes start with "PK", the ZIP signature that xlsx
// files carry.
TEST(WeekWorkbook, DaySheetsAndReportSheet) {
    const WeekInput in = weekfix::input({{"G", "Math", "T1", 2, 0, 2}}, {{"T1", {"C1"}}});
    const Week week = weekfix::week(in, {{1, "G", 0, -1, "Math", "T1", "C1"}});
    const Report report = makeReport(in, week);
    const Workbook wb = weekWorkbook(week, &report);
    std::vector<std::string> names;
    for (const Sheet& s : wb.sheets()) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Monday-1", "Tuesday-2", "Wednesday-3", "Thursday-4", "Friday-5",
                                               "Saturday-6", "Отчёт"}));
    EXPECT_EQ(wb.sheets()[0].cells.at({2, 1}), "Math");
    EXPECT_EQ(wb.sheets()[0].cells.at({0, 1}), "Группа G");
    const auto bytes = workbookBytes(wb);
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(bytes->substr(0, 2), "PK");
    EXPECT_EQ(weekWorkbook(week, nullptr).sheets().size(), 6u);
}

// Reseeding with 99 between the two runs shows that generateWeek reseeds with its own seed. For
// the complete mode, the required count is the sum of the week counts: 4 (G Math) + 3 (G Art) + 4
// (H Math) = 11, and all 11 are placed. parseWeekMode accepts only the lowercase names.
TEST(WeekService, SeededWeekInEitherModeWithItsReport) {
    const WeekInput in = weekfix::input({{"G", "Math", "T1", 4, 0, 4}, {"G", "Art", "T2", 0, 4, 3}, {"H", "Math", "T1", 4, 0, 4}},
                                        {{"T1", {"C1"}}, {"T2", {"C2"}}});
    // The described week is the one a generator reseeded with the seed makes,
    // whatever the shared sequence has drawn meanwhile.
    reseedRandom(11);
    Generator g;
    g.Groups = in.Groups;
    g.Teachers = in.Teachers;
    const Week expected = g.Template();
    reseedRandom(99);
    const GeneratedWeek described = generateWeek(in, WeekMode::Described, 11);
    EXPECT_EQ(weekJSON(described.Days), weekJSON(expected));
    EXPECT_EQ(generatedWeekJSON(described).rfind("{\"Seed\":11,\"Mode\":\"described\",\"Week\":[", 0), 0u);

    const GeneratedWeek complete = generateWeek(in, WeekMode::Complete, 11);
    EXPECT_EQ(complete.Quality.Placed, 11u);
    const std::string json = generatedWeekJSON(complete);
    EXPECT_NE(json.find("\"Mode\":\"complete\""), std::string::npos);
    EXPECT_NE(json.find(",\"Report\":{\"Required\":11,\"Placed\":11,"), std::string::npos) << json;
    const auto bytes = generatedWeekWorkbook(complete);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->substr(0, 2), "PK");

    EXPECT_EQ(parseWeekMode("complete"), WeekMode::Complete);
    EXPECT_EQ(parseWeekMode("described"), WeekMode::Described);
    EXPECT_EQ(parseWeekMode("Complete"), std::nullopt);
}

}  // namespace
