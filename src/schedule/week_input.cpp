/*
 * Builds a WeekInput from one of three sources: the two JSON texts, the two input files on disk,
 * or group records from the database export or the input files. The text and file readers only
 * decode groups and teachers, so Blocked, Loads and Unavailable stay empty. File records are first
 * turned into ExportedGroup values and then go through weekInputFromRecords. That function merges
 * repeated subjects, clears a second teacher equal to the first, and collects the loads. Later,
 * lessonsPerWeek reads Loads through pairsPerTwoWeeks to split a subject between the odd and the
 * even week, and availabilityOf looks teachers up in Unavailable.
 */
#include "schedule/week_input.hpp"

#include <algorithm>
#include <sys/stat.h>

#include "schedule/files.hpp"

namespace schedule {
namespace {

// Keys each teacher by Name, so a lookup by a subject's teacher name finds the record.
TeacherMap teacherMap(const std::vector<Teacher>& teachers) {
    TeacherMap map;
    for (const Teacher& t : teachers) map[t.Name] = t;  // a later entry replaces an earlier one
    return map;
}

// stat follows symbolic links, so a link to a regular file passes; a directory, a missing path or
// any other stat failure gives false.
bool isFile(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

Result<WeekInput> weekInputFromJSON(std::string_view groupsText, std::string_view teachersText) {
    auto groups = decodeGroups(groupsText);
    // Groups are checked first, so when both texts are bad the error names the groups.
    if (!groups) return std::string("the groups are not a valid JSON list of groups");
    auto teachers = decodeTeachers(teachersText);
    if (!teachers) return std::string("the teachers are not a valid JSON list of teachers");
    return WeekInput{std::move(*groups), std::move(*teachers), {}, {}, {}};
}

Result<WeekInput> readWeekInput(const std::string& groupsFile, const std::string& teachersFile) {
    // Both paths are checked for existence before either is decoded, so a missing teachers file is
    // reported even when the groups file would not decode.
    for (const std::string* f : {&groupsFile, &teachersFile})
        if (!isFile(*f)) return *f + ": no such file";
    auto groups = ReadGroups(groupsFile);
    if (!groups) return groupsFile + ": not a valid list of groups";
    auto teachers = ReadTeachers(teachersFile);
    if (!teachers) return teachersFile + ": not a valid list of teachers";
    return WeekInput{std::move(*groups), std::move(*teachers), {}, {}, {}};
}

WeekInput weekInputFromRecords(const std::vector<ExportedGroup>& groups, const std::vector<Teacher>& teachers) {
    WeekInput in;
    in.Teachers = teacherMap(teachers);
    for (const ExportedGroup& eg : groups) {
        // A repeated group name reuses the same map entry, and the next line resets it, so the
        // later group replaces the earlier group's subjects.
        Group& g = in.Groups[eg.Name];
        g = Group{eg.Name, eg.Quantity, {}};
        for (const Subject& record : eg.Subjects) {
            auto it = g.Subjects.find(record.Name);
            // A repeated subject keeps its first record; if the teachers differ, the later
            // record's teacher becomes Teacher2, e.g. Math/Ivanov then Math/Petrov gives Teacher
            // Ivanov, Teacher2 Petrov. A third record would overwrite Teacher2 again.
            if (it != g.Subjects.end()) {
                if (record.Teacher != it->second.Teacher) it->second.Teacher2 = record.Teacher;
                continue;
            }
            // The range-for gives no index, so the record's position is found by pointer
            // difference. Loads run parallel to Subjects, and a shorter Loads list leaves the
            // later subjects without a load.
            const std::size_t at = static_cast<std::size_t>(&record - eg.Subjects.data());
            if (at < eg.Loads.size()) in.Loads[{eg.Name, record.Name}] = eg.Loads[at];
            Subject s = record;
            if (s.Teacher2 == s.Teacher) s.Teacher2.clear();
            // With no week count, the larger counter is used, e.g. A=3, B=2 gives SaveWeek 3. Both
            // counters are then set to it, so A and B are always equal afterwards.
            if (s.SaveWeek == 0) s.SaveWeek = std::max(s.WeekLessons.A, s.WeekLessons.B);
            s.WeekLessons = {s.SaveWeek, s.SaveWeek};
            g.Subjects.emplace(s.Name, std::move(s));
        }
    }
    return in;
}

// Returns 0 when Weeks is 0, which also avoids a division by zero.
std::uint64_t pairsPerTwoWeeks(const SubjectLoad& load) {
    if (load.Weeks == 0) return 0;
    // Adding W to 2H before dividing by 2W rounds H/W half up: H=72, W=16 gives 160/32 = 5 (4.5
    // rounds up); H=70, W=16 gives 156/32 = 4.
    return (2 * load.Hours + load.Weeks) / (2 * load.Weeks);
}

std::vector<std::uint64_t> lessonsPerWeek(const WeekInput& in, const std::string& group, const Subject& s, int weeks) {
    // A single planned week ignores any load and returns only the week count.
    if (weeks < 2) return {s.SaveWeek};
    auto load = in.Loads.find({group, s.Name});
    if (load == in.Loads.end() || load->second.Weeks == 0) return {s.SaveWeek, s.SaveWeek};
    const std::uint64_t p = pairsPerTwoWeeks(load->second);
    // The odd week takes the extra pair: p=5 gives {3, 2}, p=4 gives {2, 2}, and p=0 gives {0, 0}.
    return {(p + 1) / 2, p / 2};
}

const Availability* availabilityOf(const WeekInput& in, std::string_view teacher) {
    // The transparent std::less<> comparator lets a string_view be looked up without building a
    // string.
    auto it = in.Unavailable.find(teacher);
    // An empty slot set counts as always available. The pointer refers into the input and is valid
    // only while that map is unchanged.
    return it == in.Unavailable.end() || it->second.empty() ? nullptr : &it->second;
}

// GroupJSON carries no loads, so the resulting input has an empty Loads map and lessonsPerWeek
// always falls back to the week count.
WeekInput weekInputFromFileRecords(const std::vector<GroupJSON>& groups, const std::vector<Teacher>& teachers) {
    std::vector<ExportedGroup> records;
    records.reserve(groups.size());
    for (const GroupJSON& gj : groups) {
        ExportedGroup eg{gj.Name, gj.Quantity, {}};
        for (const SubjectJSON& sj : gj.Subjects) {
            eg.Subjects.push_back(subjectFromFile(sj));
        }
        records.push_back(std::move(eg));
    }
    return weekInputFromRecords(records, teachers);
}

}  // namespace schedule
