/*
 * Decodes the groups and teachers input files into maps, and reads and writes whole files.
 * readInputFile reads the bytes and hands them to decodeGroups or decodeTeachers. Those parse with
 * decode::parse and walk the document with readList and readObject, whose per-record lambdas map
 * keys to fields through decode::set. A failure therefore gathers a prefix at each level, for
 * example "FILE: list of groups, item 2: subjects: item 1: lessons: week: want a whole number…".
 */
#include "schedule/files.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "files/file_handle.hpp"
#include "files/replace_file.hpp"
#include "files/whole_file.hpp"
#include "schedule/decode.hpp"

namespace schedule {
namespace json = boost::json;
namespace {

// A JSON list, each item read by `readItem(item)`; null gives `kept`. A failure
// names the item (counted from 1).
template <class T, class ReadItem>
Result<std::vector<T>> readList(const json::value& list, std::vector<T> kept, ReadItem readItem) {
    // An array replaces kept entirely rather than appending to it; only null keeps it.
    if (list.is_null()) return kept;
    if (!list.is_array()) return fail<std::vector<T>>("want a list");
    std::vector<T> out;
    out.reserve(list.get_array().size());
    for (const json::value& item : list.get_array()) {
        auto read = readItem(item);
        // Every earlier item succeeded, so out.size() + 1 is the failing item's position.
        if (!read) return fail<std::vector<T>>("item " + std::to_string(out.size() + 1) + ": " + read.error());
        out.push_back(std::move(*read));
    }
    return out;
}

// An object's members, each handed to `readMember(record, key, value)` to set a field of
// `record`; null gives `record` as it is. A failure names the member.
template <class T, class ReadMember>
Result<T> readObject(const json::value& v, T record, ReadMember readMember) {
    if (v.is_null()) return record;
    if (!v.is_object()) return fail<T>("want an object");
    // Members are handled one by one in the object's iteration order. Two keys that differ only in
    // letter case set the same field, and the later one wins.
    for (const auto& m : v.get_object()) {
        const std::string_view key = m.key();
        if (auto read = readMember(record, key, m.value()); !read)
            return fail<T>(std::string(key) + ": " + read.error());
    }
    return record;
}

// Starting from kept means a lessons object that gives only some counts changes only those.
Result<LessonsJSON> readLessons(const json::value& v, LessonsJSON kept) {
    return readObject(v, kept, [](LessonsJSON& out, std::string_view key, const json::value& value) -> Result<void> {
        if (decode::keyIs(key, "theory")) return decode::set(out.Theory, decode::count(value, out.Theory));
        if (decode::keyIs(key, "practice")) return decode::set(out.Practice, decode::count(value, out.Practice));
        if (decode::keyIs(key, "week")) return decode::set(out.Week, decode::count(value, out.Week));
        return {};
    });
}

Result<SubjectJSON> readSubject(const json::value& v) {
    // Each subject item starts from a fresh record, so fields it omits take SubjectJSON's
    // defaults.
    return readObject(v, SubjectJSON{}, [](SubjectJSON& out, std::string_view key, const json::value& value) -> Result<void> {
        if (decode::keyIs(key, "name")) return decode::set(out.Name, decode::text(value, out.Name));
        if (decode::keyIs(key, "teacher")) return decode::set(out.Teacher, decode::text(value, out.Teacher));
        if (decode::keyIs(key, "is_computer")) return decode::set(out.IsComputer, decode::boolean(value, out.IsComputer));
        if (decode::keyIs(key, "lessons")) return decode::set(out.Lessons, readLessons(value, out.Lessons));
        return {};
    });
}

Result<GroupJSON> readGroup(const json::value& v) {
    return readObject(v, GroupJSON{}, [](GroupJSON& out, std::string_view key, const json::value& value) -> Result<void> {
        if (decode::keyIs(key, "name")) return decode::set(out.Name, decode::text(value, out.Name));
        if (decode::keyIs(key, "quantity")) return decode::set(out.Quantity, decode::count(value, out.Quantity));
        // The list of subjects goes through readList, with readSubject reading each entry.
        if (decode::keyIs(key, "subjects"))
            return decode::set(out.Subjects, readList(value, out.Subjects, readSubject));
        return {};
    });
}

Result<Cabinet> readCabinet(const json::value& v) {
    return readObject(v, Cabinet{}, [](Cabinet& out, std::string_view key, const json::value& value) -> Result<void> {
        if (decode::keyIs(key, "name")) return decode::set(out.Name, decode::text(value, out.Name));
        if (decode::keyIs(key, "is_computer")) return decode::set(out.IsComputer, decode::boolean(value, out.IsComputer));
        return {};
    });
}

}  // namespace

// kept is moved into readObject, so a null value gives back the caller's record unchanged.
Result<Teacher> decode::teacher(const json::value& v, Teacher kept) {
    return readObject(v, std::move(kept), [](Teacher& out, std::string_view key, const json::value& value) -> Result<void> {
        if (decode::keyIs(key, "name")) return decode::set(out.Name, decode::text(value, out.Name));
        if (decode::keyIs(key, "cabinets")) return decode::set(out.Cabinets, readList(value, out.Cabinets, readCabinet));
        return {};
    });
}

// The file gives one practice count and one weekly count; both halves get the same value, and the
// weekly count also fills SaveWeek.
Subject subjectFromFile(const SubjectJSON& sj) {
    Subject s;
    s.Name = sj.Name;
    s.Teacher = sj.Teacher;
    s.IsComputer = sj.IsComputer;
    s.SaveWeek = sj.Lessons.Week;
    s.Theory = sj.Lessons.Theory;
    s.Practice = {sj.Lessons.Practice, sj.Lessons.Practice};
    s.WeekLessons = {sj.Lessons.Week, sj.Lessons.Week};
    return s;
}

Result<GroupMap> decodeGroups(std::string_view text) {
    const auto doc = decode::parse(text);
    if (!doc) return fail<GroupMap>(doc.error());
    GroupMap groups;
    // A null document means no groups. Any other non-list is rejected here before readList is
    // called, because readList would accept null.
    if (doc->is_null()) return groups;
    if (!doc->is_array()) return fail<GroupMap>("not a list of groups");
    auto entries = readList(*doc, std::vector<GroupJSON>{}, readGroup);
    if (!entries) return fail<GroupMap>("list of groups, " + entries.error());

    for (const GroupJSON& e : *entries) {
        // A later entry of the same name replaces the earlier group.
        Group& g = groups[e.Name];
        // Reassigning a fresh Group also drops subjects collected from an earlier entry of the
        // same name.
        g = Group{e.Name, e.Quantity, {}};
        for (const SubjectJSON& sj : e.Subjects) {
            auto it = g.Subjects.find(sj.Name);
            // Only the first listing's counts and flags are kept. Each repeat only sets Teacher2,
            // so a third listing overwrites the second's teacher.
            if (it != g.Subjects.end()) {
                // A subject listed again names its second teacher: a double lesson.
                it->second.Teacher2 = sj.Teacher;
                continue;
            }
            g.Subjects.emplace(sj.Name, subjectFromFile(sj));
        }
    }
    return groups;
}

Result<TeacherMap> decodeTeachers(std::string_view text) {
    const auto doc = decode::parse(text);
    if (!doc) return fail<TeacherMap>(doc.error());
    TeacherMap teachers;
    if (doc->is_null()) return teachers;
    if (!doc->is_array()) return fail<TeacherMap>("not a list of teachers");
    // The lambda is needed because decode::teacher has a defaulted second parameter, so it cannot
    // be passed directly as a one-argument reader.
    auto entries = readList(*doc, std::vector<Teacher>{}, [](const json::value& v) { return decode::teacher(v); });
    if (!entries) return fail<TeacherMap>("list of teachers, " + entries.error());
    // A later teacher with the same name replaces the earlier one.
    for (Teacher& t : *entries) teachers[t.Name] = std::move(t);
    return teachers;
}

namespace {

// The file decoded by `decodeText`; a failure names the file.
template <class Map, class Decode>
Result<Map> readInputFile(const std::string& file, Decode decodeText) {
    auto bytes = readFile(file);
    // readFile's failure already names the file, so it is passed on without the prefix that decode
    // failures get below.
    if (!bytes) return fail<Map>(bytes.error());
    auto decoded = decodeText(*bytes);
    if (!decoded) return fail<Map>(file + ": " + decoded.error());
    return decoded;
}

}  // namespace

Result<GroupMap> ReadGroups(const std::string& file) { return readInputFile<GroupMap>(file, decodeGroups); }

Result<TeacherMap> ReadTeachers(const std::string& file) { return readInputFile<TeacherMap>(file, decodeTeachers); }

Result<std::string> readFile(const std::string& file) { return files::readWholeFile(file); }

Result<void> writeFile(const std::string& file, std::string_view text) {
    // O_TRUNC empties an existing file at open, so a write that fails part way leaves it short or
    // empty. O_CLOEXEC keeps the descriptor out of any program this process execs.
    const files::FileHandle fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) return fail("open " + file + ": " + std::strerror(errno));
    // errno is read straight after the failing call, before anything else can change it.
    if (!files::writeAll(fd.get(), text)) return fail("write " + file + ": " + std::strerror(errno));
    return {};
}

}  // namespace schedule
