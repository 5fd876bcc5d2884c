#pragma once
// The records of the college's reference tables. Each kind is declared once; its
// JSON form, table name and column names are derived from the described members.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <string>

namespace api {

struct Attestation {
    std::uint64_t ID = 0;
    std::string Name;
    std::string Shortname;
};
BOOST_DESCRIBE_STRUCT(Attestation, (), (ID, Name, Shortname))

struct Building {
    std::uint64_t ID = 0;
    std::string Address;
};
BOOST_DESCRIBE_STRUCT(Building, (), (ID, Address))

struct Classroom {
    std::uint64_t ID = 0;
    std::uint64_t Placequantity = 0;
    bool Iscomputer = false;
    std::uint64_t IDBuilding = 0;
    std::string Name;
};
BOOST_DESCRIBE_STRUCT(Classroom, (), (ID, Placequantity, Iscomputer, IDBuilding, Name))

struct Cycle {
    std::uint64_t ID = 0;
    std::string Name;
    std::string Shortname;
};
BOOST_DESCRIBE_STRUCT(Cycle, (), (ID, Name, Shortname))

struct Group {
    std::uint64_t ID = 0;
    std::uint64_t IDSpecialty = 0;
    std::uint64_t Year = 0;
    std::uint64_t IDTeacher = 0;
    std::string Groupnumber;
    std::uint64_t Studentsquantity = 0;
};
BOOST_DESCRIBE_STRUCT(Group, (), (ID, IDSpecialty, Year, IDTeacher, Groupnumber, Studentsquantity))

struct Lesson {
    std::uint64_t ID = 0;
    std::string Timestart;
    std::string Timeend;
};
BOOST_DESCRIBE_STRUCT(Lesson, (), (ID, Timestart, Timeend))

struct Professionalmodule {
    std::uint64_t ID = 0;
    std::string Name;
    std::string Shortname;
    std::uint64_t IDCycle = 0;
};
BOOST_DESCRIBE_STRUCT(Professionalmodule, (), (ID, Name, Shortname, IDCycle))

struct Schedule {
    std::uint64_t ID = 0;
    bool IsShort = false;
    std::uint64_t IDGroup = 0;
    bool IsEvenWeek = false;
    std::string Weekday;
};
BOOST_DESCRIBE_STRUCT(Schedule, (), (ID, IsShort, IDGroup, IsEvenWeek, Weekday))

struct Scheduleofgroup {
    std::uint64_t ID = 0;
    std::uint64_t IDSubject = 0;
    std::uint64_t IDGroup = 0;
    std::uint64_t IDSchedule = 0;
    std::uint64_t IDLessonnumber = 0;
    std::uint64_t IDClassroom = 0;
};
BOOST_DESCRIBE_STRUCT(Scheduleofgroup, (), (ID, IDSubject, IDGroup, IDSchedule, IDLessonnumber, IDClassroom))

struct Semester {
    std::uint64_t ID = 0;
    std::uint64_t Weeksquantity = 0;
};
BOOST_DESCRIBE_STRUCT(Semester, (), (ID, Weeksquantity))

struct Specialty {
    std::uint64_t ID = 0;
    std::string Code;
    std::string Name;
    std::uint64_t IDDuration = 0;
};
BOOST_DESCRIBE_STRUCT(Specialty, (), (ID, Code, Name, IDDuration))

struct Studyplan {
    std::uint64_t ID = 0;
    std::uint64_t IDSpecialty = 0;
};
BOOST_DESCRIBE_STRUCT(Studyplan, (), (ID, IDSpecialty))

struct Subject {
    std::uint64_t ID = 0;
    std::string Name;
    std::string Shortname;
    std::uint64_t ID_professionalmodule = 0;
    std::uint64_t IDStype = 0;
};
BOOST_DESCRIBE_STRUCT(Subject, (), (ID, Name, Shortname, ID_professionalmodule, IDStype))

struct Subjectofgroup {
    std::uint64_t ID = 0;
    std::uint64_t IDSubject = 0;
    std::uint64_t IDGroup = 0;
    std::uint64_t IDTeacher = 0;
    std::uint64_t IDSemester = 0;
    std::uint64_t IDAttestation = 0;
    std::uint64_t Hoursquantity = 0;
};
BOOST_DESCRIBE_STRUCT(Subjectofgroup, (),
                      (ID, IDSubject, IDGroup, IDTeacher, IDSemester, IDAttestation, Hoursquantity))

// idepentwork and consulthours are internal: left out of the described members, so
// they are neither columns nor JSON members, and stay 0.
struct Subjectofplan {
    std::uint64_t ID = 0;
    std::uint64_t IDPlan = 0;
    std::uint64_t IDSubject = 0;
    std::uint64_t Hoursquantitytotal = 0;
    std::uint64_t idepentwork = 0;
    std::uint64_t consulthours = 0;
};
BOOST_DESCRIBE_STRUCT(Subjectofplan, (), (ID, IDPlan, IDSubject, Hoursquantitytotal))

struct Subjecttype {
    std::uint64_t ID = 0;
    std::string Name;
};
BOOST_DESCRIBE_STRUCT(Subjecttype, (), (ID, Name))

struct Teacher {
    std::uint64_t ID = 0;
    std::string Name;
    std::uint64_t IDClassroom = 0;
    std::string Surname;
    std::string Patronymic;
};
BOOST_DESCRIBE_STRUCT(Teacher, (), (ID, Name, IDClassroom, Surname, Patronymic))

// When a teacher cannot teach: the JSON text of the availability routes.
struct Teacheravailability {
    std::uint64_t ID = 0;
    std::uint64_t IDTeacher = 0;
    std::string Unavailable;
};
BOOST_DESCRIBE_STRUCT(Teacheravailability, (), (ID, IDTeacher, Unavailable))

// One kept timetable (never changed once stored): where it came from, what it
// placed, and its weeks, pins and report as JSON texts.
struct Timetableversion {
    std::uint64_t ID = 0;
    std::uint64_t IDParent = 0;  // 0: generated, not edited from another version
    std::string Created;         // UTC, 2026-09-01T08:30:00Z
    std::string Author;
    std::string Note;
    std::string Mode;    // described | complete
    std::string Source;  // db | files
    std::uint64_t Seed = 0;
    std::uint64_t Weeks = 1;
    bool Cut = false;
    std::uint64_t Required = 0;
    std::uint64_t Placed = 0;
    std::string Fingerprint;  // of the input it was made from
    std::string Inputs;       // {"Groups":{name:hash},"Teachers":{name:hash}} of that input
    std::string Body;         // the weeks (schedule/weeks_json.hpp)
    std::string Pins;         // [{"Group","Half","Week","Day","Pair"}]
    std::string Report;
};
BOOST_DESCRIBE_STRUCT(Timetableversion, (),
                      (ID, IDParent, Created, Author, Note, Mode, Source, Seed, Weeks, Cut, Required, Placed,
                       Fingerprint, Inputs, Body, Pins, Report))

// A version made the college's timetable; the newest row is the one in force.
struct Timetablepublication {
    std::uint64_t ID = 0;
    std::uint64_t IDVersion = 0;
    std::string PublishedAt;  // UTC, as Created
    std::string PublishedBy;
    std::string TermStart;    // the term's first Monday (an odd week), 2026-09-07
    std::uint64_t TermWeeks = 0;
    std::string Holidays;     // ["2026-11-04", …]
};
BOOST_DESCRIBE_STRUCT(Timetablepublication, (),
                      (ID, IDVersion, PublishedAt, PublishedBy, TermStart, TermWeeks, Holidays))

// One record of the trail (db/migrations/005_audit.sql).
struct Auditrecord {
    std::uint64_t ID = 0;
    std::string Created;    // UTC, 2026-09-01T08:30:00Z
    std::string Author;     // the token's name; empty without a token
    std::string Tablename;
    std::uint64_t IDRow = 0;
    std::string Before;     // the row's JSON; empty for a creation
    std::string After;
    std::string Request;
    std::uint64_t IDUndone = 0;  // the record an undo undid
};
BOOST_DESCRIBE_STRUCT(Auditrecord, (), (ID, Created, Author, Tablename, IDRow, Before, After, Request, IDUndone))

// One entry of the access-token list (tokens.json); not a table.
struct token {
    std::string Name;
    std::string Token;
    // "viewer", "editor" or "admin"; "" is editor (files older than roles). Read by
    // the token file's reader, outside the described record's two members.
    std::string Role;
};
BOOST_DESCRIBE_STRUCT(token, (), (Name, Token))

}  // namespace api
