// The export's records and their JSON. Written by hand, not through Boost.JSON:
// the described bytes (member order, null for an empty list) must stay exact.
#include "api/export_records.hpp"

#include <map>
#include <unordered_map>

#include "json/escape.hpp"

namespace api::exporting {
namespace {

// Subject types with a meaning of their own in the generator's counts.
constexpr std::uint64_t STYPE_COMPUTER = 0;
// Compared with a subject's IDStype in subjectRecord; any other type counts as neither practice
// nor computer.
constexpr std::uint64_t STYPE_PRACTICE = 1;

void appendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

void appendMember(std::string& out, std::string_view name) {
    json::appendString(out, name);
    out += ':';
}

// Writes {"A":n,"B":m} with both halves as plain numbers.
void appendSubgroup(std::string& out, const schedule::Subgroup& s) {
    out += "{\"A\":" + std::to_string(s.A) + ",\"B\":" + std::to_string(s.B) + "}";
}

// The members are written in a fixed order, and the output bytes depend on it: reordering these
// lines changes the JSON.
void appendSubject(std::string& out, const schedule::Subject& s) {
    out += '{';
    appendMember(out, "Name");
    json::appendString(out, s.Name);
    out += ',';
    appendMember(out, "Teacher");
    json::appendString(out, s.Teacher);
    out += ',';
    appendMember(out, "Teacher2");
    json::appendString(out, s.Teacher2);
    out += ",\"IsComputer\":";
    appendBool(out, s.IsComputer);
    out += ",\"SaveWeek\":" + std::to_string(s.SaveWeek);
    out += ",\"Theory\":" + std::to_string(s.Theory);
    out += ",\"Practice\":";
    appendSubgroup(out, s.Practice);
    out += ",\"WeekLessons\":";
    appendSubgroup(out, s.WeekLessons);
    out += '}';
}

// The rows of a table by id; a missing id gives the all-zero record.
template <class R>
class ById {
public:
    explicit ById(const std::vector<R>& rows) {
        // emplace keeps the first row when an id repeats. The map holds pointers into `rows`, so
        // that vector must outlive this lookup and stay unchanged.
        for (const R& row : rows) map_.emplace(row.ID, &row);
    }
    const R& operator[](std::uint64_t id) const {
        // One shared default record stands for every missing id, so callers read fields without
        // checking, and a result with ID 0 means not found.
        static const R ZERO{};
        const auto it = map_.find(id);
        return it == map_.end() ? ZERO : *it->second;
    }

private:
    std::unordered_map<std::uint64_t, const R*> map_;
};

template <class T, class Append>
void appendListOrNull(std::string& out, const std::vector<T>& list, Append append) {
    // An empty list is written as null rather than [].
    if (list.empty()) {
        out += "null";
        return;
    }
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        append(out, list[i]);
    }
    out += ']';
}

void appendCabinet(std::string& out, const schedule::Cabinet& cabinet) {
    out += '{';
    appendMember(out, "name");
    json::appendString(out, cabinet.Name);
    out += ',';
    appendMember(out, "is_computer");
    appendBool(out, cabinet.IsComputer);
    out += '}';
}

}  // namespace

std::string shortTeacherName(const Teacher& teacher) {
    // Example: Name "Ivan", Surname "Petrov", Patronymic "Sergeevich" gives "Ivan Pe.Se."; substr
    // past the end just gives a shorter part, so an empty Surname leaves only ".".
    return teacher.Name + " " + teacher.Surname.substr(0, 2) + "." + teacher.Patronymic.substr(0, 2) + ".";
}

std::vector<schedule::Teacher> teacherRecords(const std::vector<Teacher>& teachers,
                                              const std::vector<Classroom>& rooms) {
    std::unordered_map<std::uint64_t, const Classroom*> roomOf;
    for (const Classroom& room : rooms) roomOf.emplace(room.ID, &room);
    std::vector<schedule::Teacher> entries;
    entries.reserve(teachers.size());
    for (const Teacher& teacher : teachers) {
        schedule::Teacher entry{shortTeacherName(teacher), {}};
        // A teacher whose IDClassroom matches no room keeps an empty cabinet list, which
        // appendTeachers writes as null.
        if (const auto room = roomOf.find(teacher.IDClassroom); room != roomOf.end()) {
            entry.Cabinets.push_back({room->second->Name, room->second->Iscomputer});
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

schedule::Subject subjectRecord(const Subject& subject, const Teacher& teacher, const Semester& semester,
                                std::uint64_t hours) {
    schedule::Subject entry;
    entry.Name = subject.Shortname;
    entry.Teacher = shortTeacherName(teacher);
    entry.Teacher2 = entry.Teacher;
    // Example for 72 hours: a practice subject gets Practice {36,36}, a computer subject
    // IsComputer and Theory 36; other types get neither.
    if (subject.IDStype == STYPE_PRACTICE) {
        entry.Practice = {hours / 2, hours / 2};
    } else if (subject.IDStype == STYPE_COMPUTER) {
        entry.IsComputer = true;
        entry.Theory = hours / 2;
    }
    // A semester of no weeks (or none found) gives no weekly lessons.
    if (semester.Weeksquantity != 0) {
        // Integer division, whole semester then halves: 72 hours over 18 weeks gives 72/18/2 = 2,
        // so WeekLessons {2,2}; 70 hours gives 70/18 = 3, then 1.
        const std::uint64_t perWeek = hours / semester.Weeksquantity / 2;
        entry.WeekLessons = {perWeek, perWeek};
    }
    return entry;
}

std::vector<ExportedGroup> exportedGroups(const GeneratorRows& rows) {
    const ById<Teacher> teacherOf(rows.teachers);
    const ById<Subject> subjectOf(rows.subjects);
    const ById<Semester> semesterOf(rows.semesters);
    std::map<std::uint64_t, std::vector<const Subjectofgroup*>> rowsOfGroup;
    // Groups the subject rows by IDGroup, each list in the order of rows.subjectRows. Rows naming
    // a group that is not in rows.groups are never exported.
    for (const Subjectofgroup& row : rows.subjectRows) rowsOfGroup[row.IDGroup].push_back(&row);

    std::vector<ExportedGroup> groups;
    groups.reserve(rows.groups.size());
    for (const Group& group : rows.groups) {
        // The pointer refers into rows.groups, so an ExportedGroup is only valid while `rows`
        // lives.
        ExportedGroup exported{&group, {}};
        // operator[] gives an empty list for a group with no subject rows, so such a group is
        // exported with no rows.
        for (const Subjectofgroup* row : rowsOfGroup[group.ID]) {
            const Semester& semester = semesterOf[row->IDSemester];
            exported.rows.push_back(
                {subjectRecord(subjectOf[row->IDSubject], teacherOf[row->IDTeacher], semester, row->Hoursquantity),
                 semester, row->Hoursquantity});
        }
        groups.push_back(std::move(exported));
    }
    return groups;
}

schedule::WeekInput weekInputFromRows(const GeneratorRows& rows) {
    std::vector<schedule::ExportedGroup> groups;
    for (const ExportedGroup& exported : exportedGroups(rows)) {
        schedule::ExportedGroup record{exported.group->Groupnumber, exported.group->Studentsquantity, {}};
        for (const ExportedRow& row : exported.rows) {
            record.Subjects.push_back(row.subject);
            record.Loads.push_back({row.hours, row.semester.Weeksquantity});
        }
        groups.push_back(std::move(record));
    }
    schedule::WeekInput input = schedule::weekInputFromRecords(groups, teacherRecords(rows.teachers, rows.rooms));
    // Times away by the teacher's name as the generator knows it. The routes store
    // only what they parsed, so a row that does not parse was written by hand and
    // is left out rather than guessed at.
    const ById<Teacher> teacherOf(rows.teachers);
    for (const Teacheravailability& row : rows.availability) {
        const Teacher& teacher = teacherOf[row.IDTeacher];
        if (teacher.ID == 0) continue;
        // Rows are applied in order, so a later row under the same short name replaces an earlier
        // one; an empty parsed set adds nothing.
        if (auto away = schedule::parseAvailability(row.Unavailable); away && !away->empty()) {
            input.Unavailable[shortTeacherName(teacher)] = *away;
        }
    }
    return input;
}

void appendTeachers(std::string& out, const std::vector<schedule::Teacher>& teachers) {
    appendListOrNull(out, teachers, [](std::string& o, const schedule::Teacher& t) {
        o += '{';
        appendMember(o, "name");
        json::appendString(o, t.Name);
        o += ',';
        appendMember(o, "cabinets");
        // A teacher with no cabinet writes "cabinets":null.
        appendListOrNull(o, t.Cabinets, appendCabinet);
        o += '}';
    });
}

void appendSubjects(std::string& out, const std::vector<schedule::Subject>& subjects) {
    appendListOrNull(out, subjects, appendSubject);
}

}  // namespace api::exporting
