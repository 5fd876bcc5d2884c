/*
 * Checks the database layout derived for each api record: its table name and the column names of
 * its fields in order. Each layout is written as one "table: col col" string and compared with the
 * expected text. A renamed field or a column missing or out of place changes the string and fails
 * its row.
 */
#include <gtest/gtest.h>

#include <string>

#include "api/records.hpp"
#include "db/layout.hpp"

namespace {

template <class R>
std::string tableAndColumns() {
    // layoutOf gives the table name and the field columns; the columns are listed in layout order,
    // separated by single spaces.
    const auto& l = db::detail::layoutOf<R>();
    std::string out = l.table + ":";
    for (const auto& f : l.fields) out += " " + f.column;
    return out;
}

// Every record maps to the tables of db/migrations; a misspelt field shows here.
TEST(RecordsColumns, EveryRecordMapsToItsTable) {
    // Column names are lower case with underscores between parts, so Classroom's IDBuilding maps
    // to id_building in the same position. Subjectofplan lists only four columns, matching the
    // four fields its JSON writer emits.
    const std::pair<std::string, const char*> cases[] = {
        {tableAndColumns<api::Attestation>(), "attestation: id name shortname"},
        {tableAndColumns<api::Building>(), "building: id address"},
        {tableAndColumns<api::Classroom>(), "classroom: id placequantity iscomputer id_building name"},
        {tableAndColumns<api::Cycle>(), "cycle: id name shortname"},
        {tableAndColumns<api::Group>(), "group: id id_specialty year id_teacher groupnumber studentsquantity"},
        {tableAndColumns<api::Lesson>(), "lesson: id timestart timeend"},
        {tableAndColumns<api::Professionalmodule>(), "professionalmodule: id name shortname id_cycle"},
        {tableAndColumns<api::Schedule>(), "schedule: id is_short id_group is_even_week weekday"},
        {tableAndColumns<api::Scheduleofgroup>(),
         "scheduleofgroup: id id_subject id_group id_schedule id_lessonnumber id_classroom"},
        {tableAndColumns<api::Semester>(), "semester: id weeksquantity"},
        {tableAndColumns<api::Specialty>(), "specialty: id code name id_duration"},
        {tableAndColumns<api::Studyplan>(), "studyplan: id id_specialty"},
        {tableAndColumns<api::Subject>(), "subject: id name shortname id_professionalmodule id_stype"},
        {tableAndColumns<api::Subjectofgroup>(),
         "subjectofgroup: id id_subject id_group id_teacher id_semester id_attestation hoursquantity"},
        {tableAndColumns<api::Subjectofplan>(), "subjectofplan: id id_plan id_subject hoursquantitytotal"},
        {tableAndColumns<api::Subjecttype>(), "subjecttype: id name"},
        {tableAndColumns<api::Teacher>(), "teacher: id name id_classroom surname patronymic"},
    };
    // Each row compares the whole string, so any difference in table name, column name or order
    // fails that row.
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

}  // namespace
