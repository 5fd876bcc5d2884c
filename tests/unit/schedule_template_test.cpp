// The week template and the workbook it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "schedule/json_form.hpp"
#include "schedule/random.hpp"
#include "schedule/workbook.hpp"
#include "schedule_fixture.hpp"

using namespace schedule;

namespace {

Generator weekGenerator(DayType day) {
    Subject s = fixture::subject(0, 30, 30);
    Generator g = fixture::generator(day, 20, s);
    // Subscripting the groups map adds an entry for "H" when it is missing, and the next line then
    // overwrites it, so "H" always starts with 10 students and no subjects.
    Group& other = (*g.Groups)["H"];
    other = Group{"H", 10, {}};
    // By argument order, this subject has 30 theory lessons, no practice and 30 week lessons. It
    // is the mirror of the fixture subject `s` above, which has only practice.
    Subject t = fixture::subject(30, 0, 30);
    // T2 is a second teacher, apart from the fixture's T1, so each of the two groups has a teacher
    // of its own.
    t.Teacher = "T2";
    other.Subjects["S"] = t;
    return g;
}

// Returns true as soon as any slot of any group's record has a subject in either half. An empty
// day, or records whose rows are all blank, gives false.
bool hasLessons(const DayList& day) {
    for (const Schedule& s : day)
        for (const Row& r : s.Table)
            if (!r.Subject[HALF_A].empty() || !r.Subject[HALF_B].empty()) return true;
    return false;
}

// Runs the test body in a fresh working directory (with or without output/).
class InTempDir : public testing::Test {
protected:
    // Relative paths such as "output/template.xlsx" resolve inside the new directory, because the
    // working directory changes only after mkdtemp has filled in the XXXXXX part of the pattern. A
    // failed ASSERT here ends the test before its body runs.
    void SetUp() override {
        char pattern[] = "/tmp/tt-template-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        ASSERT_FALSE(dir_.empty());
        // On success, getcwd returns the buffer it was given, so comparing the result with `old_`
        // checks that the call succeeded.
        ASSERT_EQ(::getcwd(old_, sizeof old_), old_);
        ASSERT_EQ(::chdir(dir_.c_str()), 0);
    }
    // The test returns to the saved directory before deleting, so the process is not left inside a
    // removed directory.
    void TearDown() override {
        ASSERT_EQ(::chdir(old_), 0);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    static bool exists(const char* path) {
        struct stat st {};
        return ::stat(path, &st) == 0;
    }
    std::string dir_;
    // getcwd fails when the current path, with its terminating null, does not fit in these 4096
    // bytes.
    char old_[4096] = {};
};

// The reservation set at T1 slot 4 gives the packed JSON a non-default part, so the check also
// catches any change that Template makes to reservations.
TEST(WeekTemplate, SourceIsLeftAsItWas) {
    Generator g = weekGenerator(DayType::MONDAY);
    g.Reserved.Teachers["T1"][4] = true;
    const std::string before = packJSON(g);
    Week week = g.Template();
    EXPECT_EQ(packJSON(g), before);
    EXPECT_EQ(week.size(), 7u);
}

// Reseeding makes the random choices repeat on every run. Each day must hold exactly two records,
// one per group, and each record's Day must match its position in the week. Every day except
// Sunday must have lessons.
TEST(WeekTemplate, StartingOnMondayTheSundayComesLast) {
    reseedRandom(3);
    Generator g = weekGenerator(DayType::MONDAY);
    Week week = g.Template();
    for (std::size_t d = 0; d < 7; ++d) {
        ASSERT_EQ(week[d].size(), 2u) << d;
        for (const Schedule& s : week[d]) EXPECT_EQ(index(s.Day), d);
        EXPECT_EQ(hasLessons(week[d]), d != index(DayType::SUNDAY)) << d;
    }
}

// Every week counter is zero before the call. Because Monday still gets lessons, the counters must
// be refilled once Sunday has passed and before Monday is filled.
TEST(WeekTemplate, StartingOnSundayRefillsFirst) {
    Generator g = weekGenerator(DayType::SUNDAY);
    for (auto& [n, group] : *g.Groups)
        for (auto& [sn, s] : group.Subjects) s.WeekLessons = {0, 0};
    Week week = g.Template();
    EXPECT_FALSE(hasLessons(week[index(DayType::SUNDAY)]));
    EXPECT_TRUE(hasLessons(week[index(DayType::MONDAY)]));
}

// Debug is off, so no workbook appears even though output/ exists.
TEST_F(InTempDir, WithoutDebugNoWorkbook) {
    ASSERT_EQ(::mkdir("output", 0777), 0);
    weekGenerator(DayType::MONDAY).Template();
    EXPECT_FALSE(exists("output/template.xlsx"));
}

// With Debug on, the captured stdout is thrown away so that debug printing does not clutter the
// test log. The week must still come back filled, and the output folder must not be created.
TEST_F(InTempDir, WithDebugButNoOutputFolderTheWeekIsStillGenerated) {
    Generator g = weekGenerator(DayType::MONDAY);
    g.Debug = true;
    testing::internal::CaptureStdout();
    Week week = g.Template();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(hasLessons(week[index(DayType::MONDAY)]));
    EXPECT_FALSE(exists("output/template.xlsx"));
    EXPECT_FALSE(exists("output"));
}

// The first call fails because output/ is missing, and its error text names the path. After mkdir,
// the same call writes the file, leaves no .tmp file beside it, and the model holds a single sheet
// named "Init".
TEST_F(InTempDir, CreateWorkbook) {
    const auto none = CreateXLSX("output/book.xlsx");
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().find("output/book.xlsx"), std::string::npos) << none.error();

    ASSERT_EQ(::mkdir("output", 0777), 0);
    auto wb = CreateXLSX("output/book.xlsx");
    ASSERT_TRUE(wb);
    EXPECT_TRUE(exists("output/book.xlsx"));
    EXPECT_FALSE(exists("output/book.xlsx.tmp"));
    ASSERT_EQ(wb->sheets().size(), 1u);
    EXPECT_EQ(wb->sheets()[0].name, "Init");
}

// --- the day sheet, as kept in the workbook model that every save writes out ---

Schedule record(const std::string& group) {
    // A blank record for one group: NUM_TABLES empty rows and no lessons in either half.
    Schedule s;
    s.Group = group;
    s.Table.resize(NUM_TABLES);
    return s;
}

const std::string& cell(const Sheet& s, std::uint32_t row, std::uint32_t col) {
    static const std::string none = "<none>";
    auto it = s.cells.find({row, col});
    return it == s.cells.end() ? none : it->second;
}

// The generator's Day is the day after the one written, so TUESDAY names the sheet "Monday-1",
// where 1 is the number passed in. An empty day still gets one block of 13 rows: row 0 is "Пара"
// and rows 1 to 12 are "0" to "11". These 13 column-0 cells are the only cells on the sheet, and
// all nine columns are 30 wide.
TEST_F(InTempDir, EmptyDaySheet) {
    ASSERT_EQ(::mkdir("output", 0777), 0);
    const std::string file = "output/t.xlsx";
    auto wb = CreateXLSX(file);
    ASSERT_TRUE(wb);
    Generator g;
    g.Day = DayType::TUESDAY;  // the day just generated is Monday
    ASSERT_TRUE(g.WriteXLSX(*wb, file, {}, 1));
    const Sheet& s = wb->sheets().at(1);
    EXPECT_EQ(s.name, "Monday-1");
    EXPECT_EQ(s.rowHeights.size(), 13u);
    for (const auto& [row, h] : s.rowHeights) EXPECT_EQ(h, 30) << row;
    EXPECT_EQ(s.cells.size(), 13u);
    EXPECT_EQ(cell(s, 0, 0), "Пара");
    EXPECT_EQ(cell(s, 1, 0), "0");
    EXPECT_EQ(cell(s, 12, 0), "11");
    for (std::uint32_t col = 1; col <= 9; ++col) EXPECT_EQ(s.colWidths.at(col), 30) << col;
    EXPECT_TRUE(s.merges.empty());
}

// A block holds three groups at columns 1, 4 and 7, so the fourth group starts a second 13-row
// block at row 13. Each group header is merged over its three columns, which gives 4 merges.
// Lesson slot n lands on row n+2 of its block. When the halves differ, the subject shows
// "(A)"/"(B)" and each field is joined with "\n"; an empty half leaves a leading "\n". When both
// halves have the same subject, only one name appears, and the cabinet collapses to "101" while
// the two different teachers stay joined. Cabinet columns are 10 wide; the others are 30.
TEST_F(InTempDir, FourGroupsTakeTwoBlocks) {
    ASSERT_EQ(::mkdir("output", 0777), 0);
    const std::string file = "output/t.xlsx";
    auto wb = CreateXLSX(file);
    ASSERT_TRUE(wb);
    Generator g;
    g.Day = DayType::SUNDAY;  // the day just generated is Saturday
    DayList day{record("A"), record("B"), record("C"), record("D")};
    day[0].Table[0].Subject = {"Physics", "Chemistry"};
    day[0].Table[0].Teacher = {"T1", "T2"};
    day[0].Table[0].Cabinet = {"101", "102"};
    day[0].Table[1].Subject = {"", "Chemistry"};
    day[0].Table[1].Teacher = {"", "T2"};
    day[0].Table[1].Cabinet = {"", "102"};
    day[0].Table[2].Subject = {"Math", "Math"};
    day[0].Table[2].Teacher = {"T1", "T3"};  // a double lesson
    day[0].Table[2].Cabinet = {"101", "101"};
    ASSERT_TRUE(g.WriteXLSX(*wb, file, day, 13));
    const Sheet& s = wb->sheets().at(1);
    EXPECT_EQ(s.name, "Saturday-13");
    EXPECT_EQ(s.rowHeights.size(), 26u);
    EXPECT_EQ(cell(s, 13, 0), "Пара");
    EXPECT_EQ(cell(s, 25, 0), "11");

    EXPECT_EQ(cell(s, 0, 1), "Группа A");
    EXPECT_EQ(cell(s, 0, 4), "Группа B");
    EXPECT_EQ(cell(s, 0, 7), "Группа C");
    EXPECT_EQ(cell(s, 13, 1), "Группа D");
    EXPECT_EQ(cell(s, 13, 4), "<none>");
    EXPECT_EQ(cell(s, 14, 1), "Предмет");
    EXPECT_EQ(cell(s, 14, 2), "Преподаватель");
    EXPECT_EQ(cell(s, 14, 3), "Кабинет");
    ASSERT_EQ(s.merges.size(), 4u);
    EXPECT_EQ(s.merges[3].firstRow, 13u);
    EXPECT_EQ(s.merges[3].firstCol, 1u);
    EXPECT_EQ(s.merges[3].lastRow, 13u);
    EXPECT_EQ(s.merges[3].lastCol, 3u);

    EXPECT_EQ(cell(s, 2, 1), "Physics (A)\nChemistry (B)");
    EXPECT_EQ(cell(s, 2, 2), "T1\nT2");
    EXPECT_EQ(cell(s, 2, 3), "101\n102");
    EXPECT_EQ(cell(s, 3, 1), "\nChemistry (B)");
    EXPECT_EQ(cell(s, 3, 2), "\nT2");
    EXPECT_EQ(cell(s, 3, 3), "\n102");
    EXPECT_EQ(cell(s, 4, 1), "Math");
    EXPECT_EQ(cell(s, 4, 2), "T1\nT3");
    EXPECT_EQ(cell(s, 4, 3), "101");
    EXPECT_EQ(cell(s, 5, 1), "");

    for (std::uint32_t col : {1u, 2u, 4u, 5u, 7u, 8u}) EXPECT_EQ(s.colWidths.at(col), 30) << col;
    for (std::uint32_t col : {3u, 6u, 9u}) EXPECT_EQ(s.colWidths.at(col), 10) << col;
}

// A second write of the sheet with the same name ("Monday-1") fails and adds nothing, so only
// "Init" and one day sheet remain.
TEST_F(InTempDir, SameSheetTwiceFails) {
    ASSERT_EQ(::mkdir("output", 0777), 0);
    const std::string file = "output/t.xlsx";
    auto wb = CreateXLSX(file);
    ASSERT_TRUE(wb);
    Generator g;
    g.Day = DayType::TUESDAY;
    EXPECT_TRUE(g.WriteXLSX(*wb, file, {}, 1));
    EXPECT_FALSE(g.WriteXLSX(*wb, file, {}, 1));
    EXPECT_EQ(wb->sheets().size(), 2u);
}

// The save fails because the folder "gone" does not exist, yet the "Tuesday-2" sheet stays in the
// model as the second sheet.
TEST_F(InTempDir, FailedSaveKeepsTheSheetInMemory) {
    ASSERT_EQ(::mkdir("output", 0777), 0);
    const std::string file = "output/t.xlsx";
    auto wb = CreateXLSX(file);
    ASSERT_TRUE(wb);
    Generator g;
    g.Day = DayType::WEDNESDAY;
    EXPECT_FALSE(g.WriteXLSX(*wb, "gone/t.xlsx", {}, 2));
    ASSERT_EQ(wb->sheets().size(), 2u);
    EXPECT_EQ(wb->sheets()[1].name, "Tuesday-2");
}

}  // namespace
